/*
 * Tests rotary and vertical sliders bound to a parameter held in memory, covering drags, captions
 * and the drawing of the value arc. The test and the slider share the attachment, so a drag on the
 * slider can be read back from the held record along with the number of gestures it made. Drags go
 * either through a test window or, where Shift changes midway, through Gesture, which calls the
 * mouse handlers itself. Captions are followed by a listener that keeps the latest text.
 */
#include "ui/components/controls/VerticalSliderWithMeter.h"
#include "ui/components/sliders/RotarySlider.h"
#include "ui/components/sliders/VerticalSlider.h"

#include "core/parameters/PropertyParameters.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/UiDriver.h"
#include "ui/components/HeldAttachment.h"

#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace Orvanta;
using UI::Components::RotarySlider;
using UI::Components::VerticalSlider;
using UI::Components::VerticalSliderWithMeter;

// The range is 0 to 1, so the held value equals the fraction of the slider's travel that a drag
// has covered. The default stays 0 whatever the starting value.
std::shared_ptr<Testing::HeldAttachment> amount(float value = 0.0f)
{
    auto record = Core::Parameters::makeFloatParameter("amount", "Amount", { 0.0f, 1.0f }, 0.0f);
    record.value = value;
    return std::make_shared<Testing::HeldAttachment>(record);
}

/** A press, moves and a release delivered straight to the slider, with Shift held or not at each step. */
class Gesture
{
public:
    Gesture(juce::Component& target, juce::Point<float> at) : component(target), downAt(at)
    {
        // Constructing a Gesture is the press. Nothing releases it automatically, so a test has to
        // call release() to end the drag.
        component.mouseDown(event(at, {}));
    }

    void moveTo(juce::Point<float> at, juce::ModifierKeys mods) { component.mouseDrag(event(at, mods)); }

    void release(juce::Point<float> at) { component.mouseUp(event(at, {})); }

private:
    juce::MouseEvent event(juce::Point<float> at, juce::ModifierKeys mods) const
    {
        // The left button is added to whatever modifiers are passed, and the original press
        // position goes with each event, as in a real drag.
        return Testing::Ui::eventFor(component, at, mods.withFlags(juce::ModifierKeys::leftButtonModifier), downAt);
    }

    juce::Component& component;
    juce::Point<float> downAt;
};

struct Caption final : UI::Utility::ControlAttachedLabelEmitter::Listener
{
    void labelTextChanged(const juce::String& text) override { shown = text; }
    juce::String shown;
};

TEST(Sliders, ShiftDragsThreeTimesFinerOverTheirOwnDistances)
{
    const struct
    {
        bool knob;
        juce::ModifierKeys mods;
        double change;
    } cases[] {
        // The knob covers its range in 250 px; the fader, 200 px high with a thumb radius of 12, in 176.
        { true, {}, 100.0 / 250.0 },
        { true, juce::ModifierKeys::shiftModifier, 100.0 / 750.0 },
        { false, {}, 88.0 / 176.0 },
        { false, juce::ModifierKeys::shiftModifier, 88.0 / 528.0 },
    };

    // The knob is dragged up 100 pixels and the fader 150 - 62 = 88. The fader's travel is its
    // height less a thumb radius at each end, 200 - 2 * 12 = 176. Shift triples both distances, to
    // 750 and 528, so the fader moves 0.5 without it and about 0.167 with it.
    for (const auto& [knob, mods, change] : cases)
    {
        const auto held = amount();
        std::unique_ptr<juce::Slider> slider;
        if (knob)
            slider = std::make_unique<RotarySlider>(held, "Amount", RotarySlider::ArcOrigin::start);
        else
            slider = std::make_unique<VerticalSlider>(held, "Amount");
        slider->setBounds(0, 0, knob ? 60 : 24, 200);
        Testing::TestWindow window(*slider);

        Testing::Ui::drag(*slider, { 12, 150 }, { 12, knob ? 50 : 62 }, mods);

        EXPECT_NEAR(held->record.value, change, 0.01) << (knob ? "knob" : "fader") << mods.isShiftDown();
    }
}

TEST(Sliders, ShiftMidwayChangesTheDistanceWithoutAJumpInOneGesture)
{
    const struct
    {
        const char* name;
        std::function<std::unique_ptr<juce::Slider>(std::shared_ptr<Testing::HeldAttachment>)> make;
        juce::Rectangle<int> bounds;
        float pressY, normalY, shiftY, fineY;
        double atShift, atEnd;
    } cases[] {
        // The knob covers its range in 250 px (750 with Shift); the faders, 200 px high, in 176 (528).
        { "knob",
          [](auto held) { return std::make_unique<RotarySlider>(held, "Amount", RotarySlider::ArcOrigin::start); },
          { 0, 0, 60, 60 },
          100.0f,
          50.0f,
          40.0f,
          25.0f,
          50.0 / 250.0,
          50.0 / 250.0 + 15.0 / 750.0 },
        { "fader",
          [](auto held) { return std::make_unique<VerticalSlider>(held, "Amount"); },
          { 0, 0, 24, 200 },
          150.0f,
          106.0f,
          100.0f,
          56.0f,
          44.0 / 176.0,
          44.0 / 176.0 + 44.0 / 528.0 },
        { "metered fader",
          [](auto held) { return std::make_unique<VerticalSliderWithMeter>(held, "Amount"); },
          { 0, 0, 40, 200 },
          150.0f,
          106.0f,
          100.0f,
          56.0f,
          44.0 / 176.0,
          44.0 / 176.0 + 44.0 / 528.0 },
    };

    for (const auto& c : cases)
    {
        const auto held = amount();
        const auto slider = c.make(held);
        slider->setBounds(c.bounds);

        Gesture gesture(*slider, { 12.0f, c.pressY });
        gesture.moveTo({ 12.0f, c.normalY }, {});
        // The first move with Shift sets a new starting point and adds nothing itself: the knob's
        // 10 pixels from 50 to 40 leave the value at 50 / 250 = 0.2. Even at the fine rate they
        // would add 0.013, more than the tolerance.
        gesture.moveTo({ 12.0f, c.shiftY }, juce::ModifierKeys::shiftModifier);
        EXPECT_NEAR(held->record.value, c.atShift, 0.002) << c.name << ": pressing Shift does not jump";
        // Further movement counts from where Shift came in. The knob adds 15 / 750 = 0.02 and ends
        // at 0.22; the faders go from 0.25 by 44 / 528 to about 0.333.
        gesture.moveTo({ 12.0f, c.fineY }, juce::ModifierKeys::shiftModifier);
        gesture.release({ 12.0f, c.fineY });

        EXPECT_NEAR(held->record.value, c.atEnd, 0.002) << c.name;
        // Changing the drag distance midway must not end one gesture and begin another, or undo
        // would take back just part of the drag.
        EXPECT_EQ(held->gesturesBegun, 1) << c.name << ": the drag is one undo step";
        EXPECT_EQ(held->gesturesEnded, 1) << c.name;
    }
}

TEST(Sliders, CaptionShowsTheValueOnHoverOnlyWhileEnabled)
{
    for (const auto enabled : { true, false })
    {
        VerticalSlider fader(amount(0.5f), "Attack");
        fader.setBounds(0, 0, 24, 200);
        Caption caption;
        fader.addListener(&caption);
        fader.setEnabled(enabled);
        EXPECT_EQ(caption.shown, "Attack");

        // Passed straight to mouseEnter, so no window or real pointer is involved.
        const juce::MouseEvent hover(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f,
                                     0.0f, &fader, &fader, {}, {}, {}, 0, false);
        fader.mouseEnter(hover);

        // Compares two truths: the caption has to change when the fader is enabled and stay
        // "Attack" when it is not.
        EXPECT_EQ(caption.shown != "Attack", enabled) << caption.shown;
        // The caption is declared after the fader and destroyed first, so it has to be removed
        // while both exist; otherwise the fader would keep a dangling listener.
        fader.removeListener(&caption);
    }
}

TEST(Sliders, TypedCaptionSetsTheValue)
{
    const auto held = amount();
    RotarySlider knob(held, "Amount", RotarySlider::ArcOrigin::start);
    Caption caption;
    knob.addListener(&caption);

    knob.valueTextEntered("0.75");

    // Waits on the message loop, so the value need not have arrived when valueTextEntered returns.
    EXPECT_TRUE(Testing::pumpUntil([&] { return std::abs(held->record.value - 0.75f) < 1.0e-4f; }));
    EXPECT_TRUE(knob.isShowingValue());
    knob.removeListener(&caption);
}

/** Black behind the knob, so that the arcs can be told apart. */
struct Backdrop final : juce::Component
{
    explicit Backdrop(juce::Component& shown)
    {
        // Takes its size from the component shown, which must therefore have its bounds before the
        // backdrop is built.
        setSize(shown.getWidth(), shown.getHeight());
        addAndMakeVisible(shown);
    }

    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }
};

TEST(Sliders, KnobAtTheMiddleDrawsNoValueArcFromTheTop)
{
    // On a 60 px knob the arcs have a radius of 29 about (30, 30); at 288 degrees the arc from the start is lit.
    const auto angle = 1.6f * juce::MathConstants<float>::pi;
    // Angles run clockwise from the top, hence sine for x and minus cosine for y. At 288 degrees
    // this gives x = 30 - 27.6 and y = 30 - 9.0, so pixel (2, 21), on the left and a little above
    // the middle.
    const juce::Point<int> onArc(juce::roundToInt(30.0f + 29.0f * std::sin(angle)),
                                 juce::roundToInt(30.0f - 29.0f * std::cos(angle)));
    // Grey and black have equal red and green, so the unlit track and the backdrop cannot pass as
    // teal.
    const auto isTeal = [](juce::Colour colour) { return colour.getGreen() > colour.getRed() + 40; };

    const struct
    {
        RotarySlider::ArcOrigin origin;
        const char* name;
        bool lit;
    } cases[] { { RotarySlider::ArcOrigin::start, "knob_from_start", true },
                { RotarySlider::ArcOrigin::top, "knob_from_top", false } };

    for (const auto& [origin, name, lit] : cases)
    {
        // At 0.5 the knob points to the top. An arc from the start then passes the sampled pixel,
        // while one from the top has no length.
        RotarySlider knob(amount(0.5f), "Pan", origin);
        knob.setBounds(0, 0, 60, 60);
        Backdrop backdrop(knob);
        const auto image = Testing::snapshot(backdrop);
        Testing::saveScreenshot(backdrop, name, 1.0f);
        Testing::saveScreenshot(backdrop, name, 2.0f);

        EXPECT_EQ(isTeal(image.getPixelAt(onArc.x, onArc.y)), lit) << name;
    }
}
} // namespace
