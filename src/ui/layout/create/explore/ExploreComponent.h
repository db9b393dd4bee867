#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "playback/live/LivePlaybackEngine.h"
#include "state/create/Create.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/combos/HighlightCombo.h"
#include "ui/components/controls/LinkToggle.h"
#include "ui/layout/create/explore/ExploreTrackViewComponent.h"
#include "ui/utility/ClipSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** The Explore tool of the Create page: picks one Explore chord set by genre and mood and shows its sixteen chords on
    a constellation. The workspace state fills, transposes and re-scales the chords; this chooses the set, drives
    those operations and shows the result. Choosing or playing a pad finds the scale that best fits that chord, and
    with "Dynamic Scale" on gives it to every Explore chord. Message thread only, but for parameterChanged. */
class ExploreComponent final : public juce::Component,
                               public ParameterManager::Listener,
                               public Orvanta::Core::PolledAsyncUpdater,
                               public State::Create::Observer,
                               public Utility::ClipSelection::Observer,
                               public Playback::LivePlaybackEngine::Observer
{
public:
    using Clip = Core::Sequencer::Clip;
    using ClipPtr = std::shared_ptr<Clip>;
    using Uid = Core::Sequencer::Uid;

    enum class Mood
    {
        Bright = 0,
        Dark = 1,
        Neutral = 2
    };

    struct ChordSetEntry
    {
        juce::Uuid uuid = juce::Uuid::null();
        Mood mood = Mood::Neutral;
        juce::String genre;
    };

    /** "Bright", "Dark", "Neutral"; empty for any other value. */
    static juce::String getMoodName(Mood mood);

    explicit ExploreComponent(Plugin::PluginAudioProcessor& processor);
    ~ExploreComponent() override;

    /** Moves the controls, but not the constellation, down by this many pixels. */
    void setContentOffset(int offset);

    /** Clears the tool's selection and selects the Explore chord that starts first. */
    void selectFirstChord();

    /** Any thread: away from the message thread it only schedules the lock update. */
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;

    void exploreChordSetChanged(const juce::Uuid& uuid) override;
    void onSelectedItemsChanged(const ClipPtr& clip, bool selected) override;
    void livePlaybackChanged(Uid arrangementUid, Uid trackUid, Uid clipUid, Playback::RequestKind state) override;

    void mouseMove(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    // For the tests and the Create page.
    Components::HighlightCombo& getGenreBox() { return genreBox; }
    Components::HighlightCombo& getMoodBox() { return moodBox; }
    Components::HighlightCombo& getScaleBox() { return scaleBox; }
    juce::Button& getDynamicScaleToggle() { return dynamicScaleToggle; }
    juce::Button& getLockToggle() { return lockToggle; }
    juce::Button& getTransposeDownButton() { return transposeDownButton; }
    juce::Button& getTransposeUpButton() { return transposeUpButton; }
    Components::LinkToggle& getLinkToggle() { return linkToggle; }
    Components::ExploreTrackViewComponent* getStrip() const { return strip.get(); }
    Utility::ClipSelection& getSelection() { return selection; }
    const juce::Label& getDarkSideLabel() const { return darkSideLabel; }
    const juce::Label& getLightSideLabel() const { return lightSideLabel; }
    const juce::StringArray& getGenres() const { return genres; }
    const ChordSetEntry& getCurrentEntry() const { return currentEntry; }

    /** The menu that a press on the genre or the mood box opened last, to pick from in a test. */
    const juce::PopupMenu& getShownMenu() const { return shownMenu; }

private:
    enum class Box
    {
        genre,
        mood
    };

    void buildControls();
    void loadGenres();
    void setBoxActions();
    void applySelection();

    void showGenreMenu();
    void chooseGenre(const juce::String& genre);
    void stepGenre(int step);
    void showMoodMenu();
    void chooseMoodItem(int position);
    void stepMood(int step);
    void showMenu(juce::PopupMenu menu, Box box);

    const std::vector<ChordSetEntry>* findGenre(const juce::String& genre) const;
    std::shared_ptr<Core::Sequencer::Arrangement> getExploreArrangement() const;
    void updateDynamicScale(const ClipPtr& clip);
    void updateLocks();
    void transpose(int semitones);

    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::ScopedObserver<ExploreComponent, State::Create> createRegistration;
    Utility::ClipSelection selection;
    std::unique_ptr<Components::ExploreTrackViewComponent> strip;
    juce::ImageComponent picture;
    juce::Label genreLabel;
    juce::Label moodLabel;
    juce::Label dynamicScaleLabel;
    Components::HighlightCombo genreBox;
    Components::HighlightCombo moodBox;
    Components::HighlightCombo scaleBox;
    Components::IconToggle dynamicScaleToggle;
    std::unique_ptr<Core::Parameters::ButtonAttachment> dynamicScaleAttachment;
    Components::IconToggle lockToggle;
    std::unique_ptr<Core::Parameters::ButtonAttachment> lockAttachment;
    Components::LinkToggle linkToggle;
    juce::Label darkSideLabel;
    juce::Label lightSideLabel;
    int contentOffset = 0;
    std::map<juce::String, std::vector<ChordSetEntry>> genreMap;
    juce::StringArray genres;
    const juce::StringArray moodNames { "Bright", "Dark", "Neutral" };
    ChordSetEntry currentEntry;
    juce::Label semiLabel;
    Components::IconButton transposeDownButton;
    Components::IconButton transposeUpButton;
    std::unique_ptr<Core::Sequencer::ScopedObserver<ExploreComponent, Utility::ClipSelection>> selectionRegistration;
    bool lastScaleLock = false;
    Core::Sequencer::ScopedObserver<ExploreComponent, Playback::LivePlaybackEngine> liveRegistration;
    Uid lastHandledUid = 0;
    juce::PopupMenu shownMenu;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ExploreComponent)
};
} // namespace Orvanta::UI::Layout
