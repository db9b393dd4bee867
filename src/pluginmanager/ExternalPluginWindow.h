#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** The desktop window that owns and shows a hosted plug-in's editor. Closing only hides it. It must be destroyed
    before its plug-in. Message thread only. */
class ExternalPluginWindow final : public juce::DocumentWindow
{
public:
    /** The window stays empty for a plug-in without an editor. */
    explicit ExternalPluginWindow(juce::AudioPluginInstance& plugin);
    ~ExternalPluginWindow() override;

    bool hitTest(int x, int y) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void closeButtonPressed() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExternalPluginWindow)
};
