#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "playback/engines/PlaybackEngine.h"
#include "ui/components/buttons/IconButtons.h"

#include <array>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The order in which the arrows move from one category of built-in sounds to the next. */
inline constexpr std::array<const char*, 6> soundCategoryOrder { "Piano",  "Synth",     "Guitar",
                                                                 "Hybrid", "Orchestra", "Bass" };

/** The sound library's group of each category. */
struct SoundGroup
{
    const char* category;
    int groupIndex;
};

inline constexpr std::array<SoundGroup, 6> soundGroupIndex { {
    { "Bass", 0 },
    { "Guitar", 1 },
    { "Hybrid", 2 },
    { "Orchestra", 3 },
    { "Piano", 4 },
    { "Synth", 5 },
} };

/** The sound chooser of the main track: the name of what plays it, arrows that step through the built-in sounds on
    hover, and a button that opens the instrument's editor. It observes the engine the main track had when it was made.
    Message thread only. */
class MainTrackCombo final : public juce::Component,
                             public Playback::PlaybackEngine::Observer,
                             public juce::SettableTooltipClient
{
public:
    explicit MainTrackCombo(Plugin::PluginAudioProcessor& processor);
    ~MainTrackCombo() override;

    void selectPreviousSound();
    void selectNextSound();
    void openInstrumentEditor();

    void instrumentChanged(Playback::PlaybackEngine&, const juce::String& id, const juce::String& name) override;

    bool isBuiltInSound() const { return builtInSound; }
    juce::String getShownName() const { return nameLabel.getText(); }
    juce::Button& getPreviousButton() { return previousButton; }
    juce::Button& getNextButton() { return nextButton; }
    juce::Button& getEditorButton() { return editorButton; }
    juce::Label& getNameLabel() { return nameLabel; }

    void mouseDown(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void resized() override;

private:
    Playback::PlaybackEngine* findMainEngine() const;
    void showName(const juce::String& id, const juce::String& name);
    void step(int direction);

    Plugin::PluginAudioProcessor& processor;
    std::optional<Core::Sequencer::ScopedObserver<MainTrackCombo, Playback::PlaybackEngine>> engineRegistration;
    juce::ImageComponent background;
    juce::Label nameLabel;
    juce::Rectangle<int> nameBounds;
    IconButton previousButton { leftArrowIcon() };
    IconButton nextButton { rightArrowIcon() };
    IconButton editorButton;
    bool builtInSound = true;
};
} // namespace Orvanta::UI::Components
