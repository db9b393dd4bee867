/*
 * Tests the horizontal slider and the caption attached to it. Mouse events are built by hand and
 * passed to the slider where the modifier keys must change during a drag, while clicks on the
 * caption go through a window. A slider either follows an attachment, whose changes a Setting
 * stores as undoable properties, or stands alone with a range set by the test. The caption shows
 * the slider's name at rest and its value during hover, and it can be edited.
 */
#include "ui/components/horizontal/HorizontalSlider.h"
#include "ui/components/horizontal/SliderAttachedLabel.h"

#include "core/parameters/DynamicAttachment.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/base/Properties.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/UndoManager.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace Core::Parameters;
using UI::Components::HorizontalSlider;
using UI::Components::SliderAttachedLabel;
namespace Ui = Testing::Ui;

/** One step of a drag, delivered to the component itself, so that the keys held can change in the middle. */
struct Drag
{
    juce::MouseEvent at(float x, juce::ModifierKeys keys) const
    {
        // One time serves for both the event and the press.
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 { x, 10.0f },
                 keys.withFlags(juce::ModifierKeys::leftButtonModifier),
                 juce::MouseInputSource::defaultPressure,
                 juce::MouseInputSource::defaultOrientation,
                 juce::MouseInputSource::defaultRotation,
                 juce::MouseInputSource::defaultTiltX,
                 juce::MouseInputSource::defaultTiltY,
                 &component,
                 &component,
                 now,
                 { pressX, 10.0f },
                 now,
                 1,
                 x != pressX };
    }

    juce::Component& component;
    float pressX;
};

/** Keeps a value's changes in a property, in undo steps by the value's gestures, as the model's owners do. */
struct Setting : IAttachment::Observer
{
    Setting(Core::Sequencer::UndoManager& history, std::shared_ptr<DynamicAttachment> value)
        : properties(history), attachment(std::move(value))
    {
    }

    // A new undo step begins only when the value reports the start of a change. The later values
    // of the same gesture join that step.
    void onAttachmentParameterChanged(IAttachment&, float value, bool startsChange) override
    {
        properties.set("value", value, Core::Sequencer::ActionContext::userEdit().withNewTransaction(startsChange));
    }

    // The fallback of 0.2 equals the initial value used in the drag test, so get() returns 0.2
    // again once undo has taken back the stored change.
    float get() const { return properties.get("value", 0.2f); }

    Core::Sequencer::Properties properties;
    std::shared_ptr<DynamicAttachment> attachment;
    // The observation comes last because it needs the attachment, and it is also the first field
    // to be destroyed.
    Core::Sequencer::ScopedObserver<Setting, IAttachment> observation { *this, *attachment };
};

class HorizontalSliders : public ::testing::Test
{
protected:
    std::shared_ptr<DynamicAttachment> makeValue(float lowest, float highest, float initial)
    {
        // The label is set on the record before the attachment is made from it, and the slider
        // then uses it as its caption name.
        auto record = makeFloatParameter("gain", "Gain", { lowest, highest }, initial);
        record.label = "dB";
        return std::make_shared<DynamicAttachment>(undoManager, record);
    }

    Testing::TestProcessor processor;
    Core::Sequencer::UndoManager undoManager;
};

TEST_F(HorizontalSliders, ADragWithShiftPressedHalfwayIsOneUndoStepWithoutAJump)
{
    const auto value = makeValue(0.0f, 1.0f, 0.2f);
    Setting setting(undoManager, value);
    HorizontalSlider slider(*processor, value);
    slider.setSize(214, 20); // a slider area of 200 pixels
    Testing::TestWindow window(slider);
    EXPECT_EQ(slider.getCaptionName(), "dB");
    EXPECT_EQ(slider.getNormalDistance(), 200);

    // The press is at x = 50 with the value at 0.2, and 200 pixels cover the whole range.
    const Drag drag { slider, 50.0f };
    slider.mouseDown(drag.at(50.0f, {}));
    slider.mouseDrag(drag.at(90.0f, {}));
    // The 40 pixels moved give 40 / 200 = 0.2 on top of the initial 0.2.
    EXPECT_NEAR(slider.getValue(), 0.4, 1.0e-6);
    // The position is the same and only the key differs. Were the finer scale applied to the whole
    // drag so far, the value would fall to 0.2 + 40 / 600, about 0.27.
    slider.mouseDrag(drag.at(90.0f, juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(slider.getValue(), 0.4, 1.0e-6) << "pressing Shift does not jump";
    // With Shift held the range takes 600 pixels, so 60 pixels add 0.1.
    slider.mouseDrag(drag.at(150.0f, juce::ModifierKeys::shiftModifier));
    EXPECT_NEAR(slider.getValue(), 0.5, 1.0e-6) << "60 pixels at 600 for the range";
    // Releasing the key counts from here as well. Measured from the press at normal speed, the
    // value would be 0.2 + 100 / 200 = 0.7.
    slider.mouseDrag(drag.at(150.0f, {}));
    // Another 20 pixels at normal speed add 20 / 200 = 0.1.
    slider.mouseDrag(drag.at(170.0f, {}));
    EXPECT_NEAR(slider.getValue(), 0.6, 1.0e-6) << "releasing Shift does not jump either";
    slider.mouseUp(drag.at(170.0f, {}));
    EXPECT_NEAR(setting.get(), 0.6f, 1.0e-6f);

    undoManager.undo();
    EXPECT_NEAR(setting.get(), 0.2f, 1.0e-6f) << "the whole drag is one step";
    // Nothing may be left to undo, which rules out extra steps made when Shift was pressed or
    // released.
    EXPECT_FALSE(undoManager.canUndo());
}

TEST_F(HorizontalSliders, ASymmetricRangeFillsFromTheMiddle)
{
    struct Case
    {
        float lowest, highest, at;
        int filledX, unfilledX;
    };
    // The slider area runs from 7 to 207; the groove is on row 10.
    const Case cases[] = {
        { -1.0f, 1.0f, -0.5f, 85, 30 },  // thumb at 57, fill from 107 to the left
        { -1.0f, 1.0f, 0.5f, 130, 180 }, // thumb at 157
        { 0.0f, 1.0f, 0.5f, 30, 180 },   // from the left edge
    };
    // Pixel 30 is empty in the first case and filled in the last. There the range starts at 0, so
    // the fill runs from the left edge to the thumb at 7 + 0.5 * 200 = 107.
    for (const auto& c : cases)
    {
        const auto value = makeValue(c.lowest, c.highest, c.at);
        HorizontalSlider slider(*processor, value);
        slider.setSize(214, 20);
        const auto image = Testing::snapshot(slider);
        EXPECT_GT(image.getPixelAt(c.filledX, 10).getBrightness(), 0.2f) << c.lowest << " " << c.at;
        EXPECT_LT(image.getPixelAt(c.unfilledX, 10).getBrightness(), 0.1f) << c.lowest << " " << c.at;
    }
}

/** A slider with its caption beneath, as an owner lays them out. */
struct CaptionedSlider
{
    CaptionedSlider(Testing::TestProcessor& processor, float value) : slider(*processor, "Volume")
    {
        // The range comes before the value, because a slider limits a new value to the range it
        // has at that moment.
        slider.setRange(0.0, 1.0);
        slider.setValue(value);
        sheet.setSize(214, 40);
        slider.setBounds(0, 0, 214, 20);
        caption.setBounds(0, 20, 214, 20);
        sheet.addAndMakeVisible(slider);
        sheet.addAndMakeVisible(caption);
    }

    // The first child of the caption is the label that holds the text and opens the editor.
    juce::Label& label() { return *dynamic_cast<juce::Label*>(caption.getChildComponent(0)); }

    juce::Component sheet;
    HorizontalSlider slider;
    // The caption refers to the slider, so it is declared after it and destroyed before it.
    SliderAttachedLabel caption { slider };
};

TEST_F(HorizontalSliders, TheCaptionShowsTheValueWhileThePointerIsOnTheSlider)
{
    CaptionedSlider shown(processor, 0.26f);
    EXPECT_EQ(shown.caption.getText(), "Volume");

    const Drag pointer { shown.slider, 50.0f };
    shown.slider.mouseEnter(pointer.at(50.0f, {}));
    EXPECT_EQ(shown.caption.getText(), "0.3") << "one decimal";
    // The pointer is still on the slider, so a new value has to reach the caption at once.
    shown.slider.setValue(0.5);
    EXPECT_EQ(shown.caption.getText(), "0.5");
    shown.slider.mouseExit(pointer.at(50.0f, {}));
    // The name does not have to be back immediately, so the test waits for up to two seconds.
    EXPECT_TRUE(Testing::pumpUntil([&] { return shown.caption.getText() == "Volume"; }, std::chrono::seconds(2)));

    shown.slider.setEnabled(false);
    shown.slider.mouseEnter(pointer.at(50.0f, {}));
    EXPECT_EQ(shown.caption.getText(), "Volume") << "a disabled slider keeps its name";
}

TEST_F(HorizontalSliders, AValueTypedIntoTheCaptionIsTakenOnlyWhenConfirmed)
{
    CaptionedSlider shown(processor, 0.7f);
    Testing::TestWindow window(shown.sheet);

    Ui::doubleClick(shown.caption);
    // The label has an editor only while it is being edited, so the pointer must be fetched again
    // for each edit.
    auto* editor = shown.label().getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getText(), "0.7") << "the value, not the name";
    // A test window may have no keyboard focus to give, so the keys go to the field itself.
    editor->setText("0.25", false);
    editor->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    // The messages are processed before the result is read and before the editor is expected to be
    // gone.
    Testing::pumpPendingMessages();
    EXPECT_NEAR(shown.slider.getValue(), 0.25, 1.0e-9);
    EXPECT_EQ(shown.label().getCurrentTextEditor(), nullptr);

    // Escape writes nothing, not even the rounded value that the caption shows.
    Ui::doubleClick(shown.caption);
    editor = shown.label().getCurrentTextEditor();
    ASSERT_NE(editor, nullptr);
    editor->setText("0.9", false);
    editor->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
    Testing::pumpPendingMessages();
    // The slider must still hold exactly 0.25. The caption works with one decimal, so writing its
    // text back would change the value, and the small tolerance would catch that.
    EXPECT_NEAR(shown.slider.getValue(), 0.25, 1.0e-9);
    EXPECT_TRUE(Testing::pumpUntil([&] { return shown.caption.getText() == "Volume"; }, std::chrono::seconds(2)));
}

TEST(SliderAttachedLabels, TheEditorStartsWithThePlainNumber)
{
    const struct
    {
        const char* shown;
        const char* edited;
    } cases[] = {
        { "2.5 kHz", "2500" }, { "12", "12" },     { "12 dB", "12" },
        { "3.14 dB", "3.1" },  { "-0.5", "-0.5" }, { "1.25 khz", "1250" },
    };
    // The kilo factor is applied before rounding to one decimal: "1.25 khz" gives 1250, while
    // rounding first would give 1300. The unit matches in either case, and whole numbers get no
    // decimal.
    for (const auto& [shown, edited] : cases)
        EXPECT_EQ(UI::Components::editableValueText(shown), edited) << shown;
}

TEST_F(HorizontalSliders, ADisabledSliderDrawsAtHalfAlpha)
{
    auto& manager = processor->getParameterManager();
    HorizontalSlider slider(*processor, manager, ParameterIds::metronomeVolume, "Volume");
    // The slider records the ID of its parameter as a component property.
    EXPECT_EQ(slider.getProperties()["COMPONENT_ATTACHED_PARAM_ID"].toString(), ParameterIds::metronomeVolume);
    slider.setEnabled(false);
    // JUCE keeps a component's alpha in eight bits, so a half cannot be stored exactly and the
    // comparison needs a tolerance.
    EXPECT_NEAR(slider.getAlpha(), 0.5f, 0.01f);
    slider.setEnabled(true);
    EXPECT_FLOAT_EQ(slider.getAlpha(), 1.0f);

    struct Background final : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF383838)); }
    } sheet;
    sheet.setSize(240, 120);
    const auto bipolarValue = makeValue(-1.0f, 1.0f, 0.4f);
    HorizontalSlider bipolar(*processor, bipolarValue);
    HorizontalSlider disabled(*processor, "Off");
    disabled.setRange(0.0, 1.0);
    disabled.setValue(0.7);
    disabled.setEnabled(false);
    SliderAttachedLabel sliderCaption(slider), bipolarCaption(bipolar), disabledCaption(disabled);
    // This puts the value in the caption without a pointer, so the saved picture shows one caption
    // with a value beside two with names.
    bipolar.beginShowingValue();
    slider.setBounds(10, 0, 214, 20);
    sliderCaption.setBounds(10, 20, 214, 20);
    bipolar.setBounds(10, 40, 214, 20);
    bipolarCaption.setBounds(10, 60, 214, 20);
    disabled.setBounds(10, 80, 214, 20);
    disabledCaption.setBounds(10, 100, 214, 20);
    // Each slider has its caption 20 pixels below it, so the three pairs fill the sheet's 120
    // pixels.
    for (auto* child : std::initializer_list<juce::Component*> { &slider, &sliderCaption, &bipolar, &bipolarCaption,
                                                                 &disabled, &disabledCaption })
        sheet.addAndMakeVisible(child);
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(sheet, "horizontal_sliders", scale);
}
} // namespace
