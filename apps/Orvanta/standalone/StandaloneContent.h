#pragma once

#include "Orvanta/standalone/MutedInputBanner.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::Standalone
{
/** The editor, beneath a banner while the audio input is muted. Follows the editor's size, and passes its own on to
    the editor. Message thread only. */
class StandaloneContent final : public juce::Component, private juce::Value::Listener
{
public:
    StandaloneContent(juce::AudioProcessor& processor, const juce::Value& inputMuted,
                      std::function<void()> openSettings);
    ~StandaloneContent() override;

    juce::AudioProcessorEditor& getEditor() { return *editor; }

    /** How much higher than the editor this is at present. */
    int getBannerHeight() const { return banner.isVisible() ? MutedInputBanner::height : 0; }

    void resized() override;
    void childBoundsChanged(juce::Component* child) override;

private:
    void valueChanged(juce::Value&) override;
    void showBanner(bool shouldShow);
    void fitAroundEditor();

    std::unique_ptr<juce::AudioProcessorEditor> editor;
    MutedInputBanner banner;
    juce::Value isInputMuted;
    bool isFollowingEditor = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneContent)
};
} // namespace Orvanta::Standalone
