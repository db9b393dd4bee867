/*
 * Tests the transport's three displays: position, tempo and time signature. The fixture's
 * processor holds the parameters and the transport they show, and each test builds its own
 * displays on it. Tempo is changed by real drags in a window, by mouse events made by hand, and by
 * typing into the field that a double-click opens; the result is then read back from the bpm
 * parameter. The position label is handed quarter notes directly and reads them against the
 * transport's signature.
 */
#include "ui/components/transport/TransportDisplays.h"

#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using Orvanta::Testing::TestProcessor;
using Orvanta::Testing::TestWindow;
using UI::Components::BpmLabelSlider;
using UI::Components::TimeSigDoubleSlider;
using UI::Components::TransportLabelComponent;
namespace Ui = Orvanta::Testing::Ui;

/** Types into the field as the keyboard does, through its input filter. A test window need not have the keyboard
    focus (there may be no window manager to give it), so the text is handed to the field itself. */
void typeInto(juce::TextEditor& editor, const juce::String& text)
{
    // With everything selected, the inserted text replaces the old tempo rather than being added
    // to it.
    editor.selectAll();
    editor.insertTextAtCaret(text);
}

void pressReturn(juce::TextEditor& editor)
{
    // The key goes straight to the field, and the messages are pumped so that work queued by it is
    // done before the caller looks at the display.
    editor.keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    Orvanta::Testing::pumpPendingMessages();
}

/** The field that a double-click opened in the tempo display. */
juce::TextEditor* openEditor(juce::Component& display)
{
    // Looks at direct children only and stops at the first label. The result is null when that
    // label is not being edited, so callers check it before typing.
    for (auto* child : display.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label->getCurrentTextEditor();
    return nullptr;
}

class TransportDisplays : public ::testing::Test
{
protected:
    float bpm() const { return processor->getParameterManager().getValue(ParameterIds::bpm); }
    void setBpm(float value) { processor->getParameterManager().setValue(ParameterIds::bpm, value); }

    TestProcessor processor;
};

TEST_F(TransportDisplays, PositionReadsBarAndBeatOfTheTimeSignature)
{
    TransportLabelComponent label(*processor);
    struct Case
    {
        int numerator, denominator;
        float quarters;
        const char* shown;
        bool dimmedZeros;
    };
    // A bar lasts numerator * 4 / denominator quarters. In 6/8 that is 3, so 3.0 opens bar 2,
    // while 2.5 is five eighths in and reads as beat 6. Beats are rounded down: 2.99 in 3/4 is
    // still beat 3. At 3996 quarters in 4/4, 999 bars have passed and the number grows to four
    // digits.
    const Case cases[] = {
        { 4, 4, 0.0f, "001.1", true },      { 6, 8, 3.0f, "002.1", true },     { 6, 8, 2.5f, "001.6", true },
        { 3, 4, 2.99f, "001.3", true },     { 4, 4, -0.0001f, "001.1", true }, // a rewind stops a hair before the start
        { 4, 4, 3996.0f, "1000.1", false }, { 7, 16, 1.75f, "002.1", true },
    };
    for (const auto& c : cases)
    {
        processor->getTransport().setTimeSignature(c.numerator, c.denominator);
        label.setPosition(c.quarters);
        const auto& text = label.getText();
        EXPECT_EQ(text.getText(), c.shown) << c.numerator << "/" << c.denominator << " at " << c.quarters;
        // Leading zeros have a colour run of their own, so "001.1" has two runs and "1000.1", with
        // nothing to dim, has one.
        EXPECT_EQ(text.getNumAttributes(), c.dimmedZeros ? 2 : 1) << c.shown;
    }
}

TEST_F(TransportDisplays, PositionFollowsAChangeOfSignatureAtTheSamePlace)
{
    TransportLabelComponent label(*processor);
    processor->getTransport().setTimeSignature(4, 4);
    label.setPosition(6.0f);
    EXPECT_EQ(label.getText().getText(), "002.3");
    processor->getTransport().setTimeSignature(3, 4);
    // The same position is given again on purpose: the label must not skip it as unchanged, since
    // 6 quarters are bar 2 beat 3 in 4/4 but bar 3 beat 1 in 3/4.
    label.setPosition(6.0f);
    EXPECT_EQ(label.getText().getText(), "003.1");
}

TEST_F(TransportDisplays, TempoDragStepsByWholeBeatsOnTheLeftAndTenthsOnTheRight)
{
    BpmLabelSlider slider(processor->getParameterManager(), ParameterIds::bpm);
    slider.setSize(80, 30);
    TestWindow window(slider);

    // 120.25 lies on neither a whole beat nor a tenth, so the checks below show that the drag
    // snaps the value and does not just add steps to it.
    setBpm(120.25f);
    Ui::drag(slider, { 20, 15 }, { 20, 0 });
    const auto whole = bpm();
    EXPECT_GT(whole, 120.25f);
    EXPECT_FLOAT_EQ(whole, std::round(whole));

    setBpm(120.25f);
    // The same 15 pixels as before, but starting at x 60 of 80, in the right half.
    Ui::drag(slider, { 60, 15 }, { 60, 0 });
    const auto tenths = bpm();
    EXPECT_GT(tenths, 120.25f);
    EXPECT_LT(tenths, whole) << "the right half needs four times the distance";
    // Tenths have no exact float form, so the value times ten is compared with its rounding within
    // a small tolerance.
    EXPECT_NEAR(tenths * 10.0f, std::round(tenths * 10.0f), 1.0e-3f);
}

TEST_F(TransportDisplays, CtrlMakesTheDragFinerWithoutAJump)
{
    BpmLabelSlider slider(processor->getParameterManager(), ParameterIds::bpm);
    slider.setSize(80, 30);
    TestWindow window(slider);
    setBpm(120.0f);

    // Delivered to the control itself, so that Ctrl can go down in the middle of the drag.
    const auto at = [&](float y, juce::ModifierKeys keys)
    {
        const auto now = juce::Time::getCurrentTime();
        // The press position stays at y 15 for each event, as in one continuous drag, and the last
        // argument marks the event as moved once y differs from it.
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), { 60.0f, y },
                                keys.withFlags(juce::ModifierKeys::leftButtonModifier),
                                juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                                juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                juce::MouseInputSource::defaultTiltY, &slider, &slider, now, { 60.0f, 15.0f }, now, 1,
                                y != 15.0f);
    };
    const auto ctrl = juce::ModifierKeys::ctrlModifier;
    // The right half: 12,000 pixels for the range of 979, or 36,000 with Ctrl; steps of 0.1.
    slider.mouseDown(at(15.0f, {}));
    // 30 pixels up are 30 * 979 / 12,000 = 2.45, so 122.45 snaps to 122.4.
    slider.mouseDrag(at(-15.0f, {}));
    EXPECT_NEAR(bpm(), 122.4f, 1.0e-3f);
    slider.mouseDrag(at(-15.0f, ctrl));
    EXPECT_NEAR(bpm(), 122.4f, 1.0e-3f) << "pressing Ctrl does not jump";
    // Another 30 pixels, now 30 * 979 / 36,000 = 0.82. They count from the snapped 122.4 and give
    // 123.2; counted from the unsnapped 122.45 they would give 123.3.
    slider.mouseDrag(at(-45.0f, ctrl));
    EXPECT_NEAR(bpm(), 123.2f, 1.0e-3f);
    slider.mouseDrag(at(-45.0f, {}));
    EXPECT_NEAR(bpm(), 123.2f, 1.0e-3f) << "releasing it does not jump either";
    slider.mouseUp(at(-45.0f, {}));
}

TEST_F(TransportDisplays, TypedTempoAppliesWithinTheRangeOnly)
{
    BpmLabelSlider slider(processor->getParameterManager(), ParameterIds::bpm);
    slider.setSize(80, 30);
    TestWindow window(slider);
    setBpm(120.0f);

    struct Case
    {
        const char* typed;
        float expected;
    };
    // The cases run in order on one slider, so a rejected entry must leave the tempo of the case
    // before it: "12" and "999.5" lie outside 20 to 999 and keep 92.5, and an empty field keeps
    // 140. The last two are the limits themselves, which are accepted.
    const Case cases[] = {
        { "92.5", 92.5f }, // after a press on the whole-beat half: the drag's step must not round it
        { "12", 92.5f },   { "999.5", 92.5f },  { "140", 140.0f },
        { "", 140.0f },    { "1a4-2", 142.0f }, // only digits and the point can be typed
        { "20", 20.0f },   { "999", 999.0f },
    };
    for (const auto& c : cases)
    {
        Ui::doubleClick(slider, juce::Point<int> { 20, 15 });
        ASSERT_TRUE(slider.isEditing()) << c.typed;
        auto* editor = openEditor(slider);
        ASSERT_NE(editor, nullptr);
        typeInto(*editor, c.typed);
        pressReturn(*editor);
        EXPECT_FALSE(slider.isEditing());
        // The tempo may reach the parameter after the field has closed, so it is given up to half
        // a second.
        ASSERT_TRUE(Orvanta::Testing::pumpUntil([&] { return std::abs(bpm() - c.expected) < 1.0e-4f; },
                                                std::chrono::milliseconds(500)))
            << "typed " << c.typed << ", tempo " << bpm();
    }
}

TEST_F(TransportDisplays, TypedTempoIsLimitedToSixCharacters)
{
    BpmLabelSlider slider(processor->getParameterManager(), ParameterIds::bpm);
    slider.setSize(80, 30);
    TestWindow window(slider);

    Ui::doubleClick(slider);
    auto* editor = openEditor(slider);
    ASSERT_NE(editor, nullptr);

    // Eight characters are offered at once; the first six are kept, the point included, and the
    // rest are dropped without refusing the whole text.
    typeInto(*editor, "123.4567");
    EXPECT_EQ(editor->getText(), "123.45");
}

TEST_F(TransportDisplays, TimeSignatureShowsTheParametersAndIgnoresClicksInAPlugIn)
{
    auto& manager = processor->getParameterManager();
    TimeSigDoubleSlider signature(manager, ParameterIds::timeSignatureNumerator,
                                  ParameterIds::timeSignatureDenominator);
    EXPECT_EQ(signature.getDisplayedText(), "4/4");

    manager.setValue(ParameterIds::timeSignatureNumerator, 6.0f);
    // The denominator parameter does not hold the number shown: its value 3 reads as 8.
    manager.setValue(ParameterIds::timeSignatureDenominator, 3.0f);
    EXPECT_EQ(signature.getDisplayedText(), "6/8");

    signature.setSize(60, 30);
    TestWindow window(signature);
    // The drag goes up over the display, yet the text must stay at the 6/8 set through the
    // parameters.
    Ui::drag(signature, { 10, 15 }, { 10, 0 });
    EXPECT_EQ(signature.getDisplayedText(), "6/8");
}

TEST_F(TransportDisplays, Gallery)
{
    auto& manager = processor->getParameterManager();
    juce::Component strip;
    strip.setSize(240, 30);
    BpmLabelSlider tempo(manager, ParameterIds::bpm);
    TimeSigDoubleSlider signature(manager, ParameterIds::timeSignatureNumerator,
                                  ParameterIds::timeSignatureDenominator);
    TransportLabelComponent position(*processor);
    tempo.setBounds(0, 0, 80, 30);
    signature.setBounds(80, 0, 60, 30);
    position.setBounds(150, 0, 90, 30);
    for (auto* child : std::initializer_list<juce::Component*> { &tempo, &signature, &position })
        strip.addAndMakeVisible(child);

    // Gives the displays a solid colour to stand on, so that the pictures do not depend on what
    // they leave unpainted.
    struct Background final : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF262626)); }
    } background;
    background.setSize(strip.getWidth(), strip.getHeight());
    background.addAndMakeVisible(strip);

    setBpm(92.5f);
    processor->getTransport().setTimeSignature(4, 4);
    // 13 quarters in 4/4 are three full bars and one beat, which is bar 4 beat 2.
    position.setPosition(13.0f);
    const auto image = Orvanta::Testing::snapshot(background, 2.0f);
    // The strip is 240 wide and the snapshot is taken at scale 2, hence 480 pixels.
    EXPECT_EQ(image.getWidth(), 480);
    EXPECT_TRUE(tempo.getTextFromValue(tempo.getValue()).contains("92.5"));
    EXPECT_EQ(signature.getDisplayedText(), "4/4");
    for (const auto scale : { 1.0f, 2.0f })
        Orvanta::Testing::saveScreenshot(background, "transport_displays", scale);
}
} // namespace
