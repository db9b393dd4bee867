#pragma once

#include "platform/FileChooser.h"
#include "ui/layout/main/AudioSettingsWindow.h"

#include <juce_audio_utils/juce_audio_utils.h>

namespace juce
{
class StandalonePluginHolder;
}

namespace Orvanta::Standalone
{
class SessionKeeper;
class StandaloneContent;

/** The standalone program's window, which owns the processor and its devices. It takes the place of JUCE's own, whose
    banner cannot be replaced. Message thread only. */
class StandaloneWindow final : public juce::DocumentWindow, public UI::Layout::AudioSettingsWindow, private juce::Timer
{
public:
    /** The session is kept in that file, written again a few seconds after each change. */
    StandaloneWindow(const juce::String& title, juce::PropertySet& settingsToUse, const juce::File& sessionFile);
    ~StandaloneWindow() override;

    void closeButtonPressed() override;
    void resized() override;

    /** For the editor's settings menu. */
    void showAudioSettingsDialog() override;

    /** Through the program's own notices, in its editor. */
    void showWarning(const juce::String& title, const juce::String& message);

private:
    /** Lets the window take only the sizes that the editor inside it accepts. */
    struct EditorSizeConstrainer final : juce::ComponentBoundsConstrainer
    {
        explicit EditorSizeConstrainer(StandaloneWindow& owner) : window(owner) {}

        void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previous,
                         const juce::Rectangle<int>& limits, bool top, bool left, bool bottom, bool right) override;

        StandaloneWindow& window;
    };

    void timerCallback() override;
    StandaloneContent* getContent() const;
    void createContent();
    void restorePosition();
    void showOptions();
    void askUserToSaveState();
    void askUserToLoadState();
    void loadState(const juce::File& file);
    void saveState(const juce::File& file);
    void resetToDefaultState();

    juce::PropertySet& settings;
    const juce::File sessionFile;
    std::unique_ptr<juce::StandalonePluginHolder> holder;
    std::unique_ptr<SessionKeeper> session;
    EditorSizeConstrainer editorSizes { *this };
    juce::TextButton optionsButton { "Options" };
    Platform::FileChooser stateChooser;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(StandaloneWindow)
};
} // namespace Orvanta::Standalone
