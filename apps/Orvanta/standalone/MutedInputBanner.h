#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Standalone
{
/** Tells the user that the audio input is muted against feedback. Message thread only. */
class MutedInputBanner final : public juce::Component
{
public:
    static constexpr int height = 30;

    MutedInputBanner(std::function<void()> openSettings, std::function<void()> close);

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    juce::Label message { "notification",
                          "Your audio input has been muted automatically to prevent feedback loop issues." };
    juce::TextButton settingsButton { "Settings..." };
    juce::TextButton closeButton { "Close" };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MutedInputBanner)
};
} // namespace Orvanta::Standalone
