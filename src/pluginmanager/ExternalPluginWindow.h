#pragma once

#include "platform/TitleBar.h"

#include <juce_audio_processors/juce_audio_processors.h>

/** The desktop window that owns and shows a hosted plug-in's editor. Closing only hides it. It must be destroyed
    before its plug-in. Message thread only.

    Escape closes it while it has the keyboard focus, the editor's too: other makers' editors may keep every key that
    reaches them, so the window takes Escape before they do and leaves them all the others. Where the system draws no
    title bar, the window draws its own, with a close button. */
class ExternalPluginWindow final : public juce::DocumentWindow, private juce::KeyListener
{
public:
    /** The window stays empty for a plug-in without an editor. */
    explicit ExternalPluginWindow(juce::AudioPluginInstance& plugin);
    ~ExternalPluginWindow() override;

    /** Called as the window stops being the active one, or is hidden: what the user did in the editor is done. */
    std::function<void()> onLeft;

    bool hitTest(int x, int y) override;
    bool keyPressed(const juce::KeyPress& key) override;
    void closeButtonPressed() override;
    void visibilityChanged() override;

private:
    void activeWindowStatusChanged() override;

    /** Heard from the editor before the editor itself. */
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;

    Orvanta::Platform::EscapeKey escapeKey { [this] { closeButtonPressed(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ExternalPluginWindow)
};
