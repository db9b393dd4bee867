/*
 * Records the texts a label emitter sends to its listeners as it switches between a control's name
 * and its value. A listener hears the current text on being added, and later ones as they change.
 * Ending the value display starts a timer, and the name comes back only when that fires.
 */
#include "support/MessageLoop.h"
#include "ui/utility/ControlAttachedLabelEmitter.h"

#include <gtest/gtest.h>

namespace
{
using Orvanta::UI::Utility::ControlAttachedLabelEmitter;

struct Caption final : ControlAttachedLabelEmitter::Listener
{
    void labelTextChanged(const juce::String& text) override { heard.add(text); }
    juce::StringArray heard;
};

constexpr float timeoutMs = 40.0f;

TEST(ControlAttachedLabelEmitter, ShowsTheValueWhilePointedAtAndTheNameAfterwards)
{
    ControlAttachedLabelEmitter emitter("Volume", timeoutMs);
    Caption caption;
    emitter.addListener(&caption);
    // Adding the same listener twice or adding null has no effect, so the name is heard once.
    emitter.addListener(&caption);
    emitter.addListener(nullptr);
    EXPECT_EQ(caption.heard.joinIntoString("|"), "Volume");

    emitter.setValueText("-6.0 dB");
    EXPECT_EQ(caption.heard.size(), 1) << "a value is kept silently while the name shows";

    emitter.beginShowingValue();
    emitter.setValueText("-3.0 dB");
    EXPECT_EQ(caption.heard.joinIntoString("|"), "Volume|-6.0 dB|-3.0 dB");

    Caption late;
    emitter.addListener(&late);
    EXPECT_EQ(late.heard.joinIntoString("|"), "-3.0 dB");

    emitter.endShowingValue();
    ASSERT_TRUE(Orvanta::Testing::pumpUntil([&] { return caption.heard.size() == 4; }));
    EXPECT_EQ(caption.heard[3], "Volume");
    EXPECT_FALSE(emitter.isTimerRunning());
    emitter.removeListener(&late);
}

TEST(ControlAttachedLabelEmitter, BringsTheNameBackAfterOneTimeoutWhenTheValueNeverShowed)
{
    ControlAttachedLabelEmitter emitter("Pan", timeoutMs);
    Caption caption;
    emitter.addListener(&caption);

    emitter.endShowingValue();
    EXPECT_TRUE(emitter.isTimerRunning());
    // The name is not repeated at once, only after the timeout, although no value was ever shown.
    EXPECT_EQ(caption.heard.size(), 1);
    ASSERT_TRUE(Orvanta::Testing::pumpUntil([&] { return caption.heard.size() == 2; }));
    EXPECT_EQ(caption.heard.joinIntoString("|"), "Pan|Pan");
}
} // namespace
