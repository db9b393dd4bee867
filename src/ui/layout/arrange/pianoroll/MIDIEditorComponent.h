#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/WhenEditEnds.h"
#include "ui/base/TimerWhileShowing.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"
#include "ui/components/timeline/PlayheadComponent.h"
#include "ui/layout/arrange/pianoroll/MIDIKeysComponent.h"
#include "ui/layout/arrange/pianoroll/MIDINotesComponent.h"
#include "ui/layout/arrange/pianoroll/MIDITimelineComponent.h"
#include "ui/utility/WhenSettled.h"

#include <set>
#include <unordered_map>

namespace Orvanta::UI::Layout
{
/** The piano roll of the Arrange page: the selected main-arrangement clips of one track, each as a note grid at its
    place on the track, under a ruler and beside the keys, with a playhead. It owns the time scale, zooms in both
    directions, keeps its three scrolling areas aligned and switches the tool of all its grids. Message thread only. */
class MIDIEditorComponent final : public juce::Component,
                                  public Utility::ITimeline,
                                  public Utility::ClipSelection::Observer,
                                  public Core::Sequencer::Track::Observer,
                                  public ParameterManager::Listener,
                                  private juce::Timer,
                                  private juce::AsyncUpdater
{
public:
    using juce::Timer::isTimerRunning;

    using Clip = Core::Sequencer::Clip;
    using Track = Core::Sequencer::Track;

    static constexpr int barWidth = 250;
    static constexpr int keysWidth = MIDIKeysComponent::keyWidth;
    static constexpr int rulerHeight = 17;
    static constexpr int contentHeightAtZoom1 = 865;
    static constexpr float initialVerticalZoom = 1.3f;
    static constexpr float minimumZoom = 0.8f;
    static constexpr float maximumZoom = 4.5f;
    static constexpr int timerMs = 30;

    /** The content of the note viewport: it makes and reuses the grids, places them and draws the clips' edges. */
    class SelectedMidiComponents final : public juce::Component
    {
    public:
        SelectedMidiComponents(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* clipSelection,
                               MIDIEditorComponent& roll, Components::NoteSelection* noteSelection,
                               MIDIKeysComponent* keys);

        void updateClips();
        void setEditMode(int tool);

        /** "display_chord_notes" changed: every grid lays itself out and repaints, in one step for all of them. */
        void chordNotesSwitched();
        int getEditMode() const { return editMode; }

        /** The grids that show a clip now. */
        std::vector<MIDINotesComponent*> getVisibleGrids() const;
        MIDINotesComponent* findGridOf(Core::Sequencer::Uid clipUid) const;

        int getClipsEndTicks() const;
        int getClipsStartPixels() const;
        int getClipsSpanPixels() const;

        /** Gives one grid its place on the track, as resized() gives every grid. */
        void placeGrid(MIDINotesComponent& grid);

        void resized() override;
        void paint(juce::Graphics& g) override;
        void paintOverChildren(juce::Graphics& g) override;

    private:
        /** The track that holds a grid's clip, in the clip's arrangement. */
        std::shared_ptr<Track> trackOf(const MIDINotesComponent& grid) const;

        /** The x of the left and right edges of the grids shown that lie within those pixels, sorted. The track finds
            the clips there, so that a paint costs the clips in the part painted, not all those shown. */
        std::vector<int> edgesWithin(juce::Range<int> pixels) const;

        Plugin::PluginAudioProcessor& processor;
        Utility::ClipSelection* clipSelection;
        MIDIEditorComponent& roll;
        Utility::ITimeline* timeline;
        Components::NoteSelection* noteSelection;
        MIDIKeysComponent* keys;
        std::vector<std::unique_ptr<MIDINotesComponent>> grids;

        /** The pencil length of each place among the grids, kept when its grid goes for the grid made there next. */
        std::vector<float> pencilLengths;

        /** The grids that show a clip, by the clip's uid. */
        std::unordered_map<Core::Sequencer::Uid, MIDINotesComponent*> gridsByClip;
        int editMode = 0;
        Core::Sequencer::Uid trackUid = 0;
    };

    MIDIEditorComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* clipSelection,
                        Components::NoteSelection* noteSelection);
    ~MIDIEditorComponent() override;

    void setEditMode(int tool);

    static std::set<std::shared_ptr<Clip>> selectMainArrangementClips(Plugin::PluginAudioProcessor& processor,
                                                                      Utility::ClipSelection* clipSelection);

    SelectedMidiComponents& getClipsContent() { return clipsContent; }
    MIDIKeysComponent& getKeys() { return keys; }
    MIDITimelineComponent& getRuler() { return ruler; }
    Components::ViewportWithScrollbar& getGridViewport() { return gridViewport; }
    Components::PlayheadComponent& getPlayhead() { return playhead; }
    float getVerticalZoom() const { return verticalZoom; }
    const std::shared_ptr<Track>& getObservedTrack() const { return observedTrack; }

    void applyZoom(float fraction, bool startEndDragged, bool horizontal);
    void resetZoom(bool vertical);
    void zoomToClips();

    /** How many times the roll has laid itself out: what a change costs is counted by it. */
    int getNumLayouts() const { return numLayouts; }

    /** The playhead's place for a play position in quarter notes; empty where it cannot be shown. */
    juce::Rectangle<int> playheadBoundsAt(double quarterNotes) const;

    // ITimeline
    double getContentLengthTicks() const override;
    void timelineChanged(bool relayout) override;
    void timelineLayoutChanged() override;

    void onSelectedItemsChanged(const std::shared_ptr<Clip>& item, bool selected) override;

    /** Any thread: a switch of the chord notes' setting reaches all the grids in one update. */
    void parameterChanged(const juce::String& id, float value) override;

    void onClipAttached(Track&, Core::Sequencer::Uid clipUid) override;
    void onClipMoved(Track&, Core::Sequencer::Uid clipUid) override;
    void onClipResized(Track&, Core::Sequencer::Uid clipUid) override;
    void onClipContentOffsetChanged(Track&, Core::Sequencer::Uid clipUid) override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;

    /** Runs the rebuild that selection and track changes ask for, now rather than at the next message. */
    void flushUpdate() { handleUpdateNowIfNeeded(); }
    void timerCallback() override;

private:
    /** While one lives, the layouts that grids ask for as they are placed one after another wait, and the last to go
        runs one layout for them all, with the view put back in proportion where it was at the first request. */
    class HeldLayouts final
    {
    public:
        explicit HeldLayouts(MIDIEditorComponent& roll);
        HeldLayouts(const HeldLayouts&) = delete;
        HeldLayouts& operator=(const HeldLayouts&) = delete;
        ~HeldLayouts();

    private:
        MIDIEditorComponent& roll;
    };

    void handleAsyncUpdate() override;

    /** During an edit of the document, as a drop of a long selection is, each chord it moves changes what a grid shows:
        the layouts that they ask for wait until the edit is complete, or for the next message while it stays open, as
        a drag's does. True when the layout asked for now waits. */
    bool holdsLayoutsForEdit();
    void endEditHold();

    /** Where the view is across the content's spare width and height, from 0 at the start to 1 at the end. */
    juce::Point<double> viewFractions() const;

    /** Lays the roll out and puts the view back at those fractions of the content. */
    void layOutAt(juce::Point<double> fractions);
    void updateObservedTrack();

    /** Whether the view follows the playhead: two clips or more of the main arrangement are selected. It stops at the
        second, since the playhead asks every tick and a selection may hold a whole long song. */
    bool selectsSeveralMainArrangementClips() const;
    void replaceGridOf(Core::Sequencer::Uid clipUid, bool contentMoved);

    MIDITimelineComponent ruler;
    Components::ViewportWithScrollbar rulerViewport { false, true };
    Components::PlayheadComponent playhead;
    double lastPosition = 0.0;

    /** The layout or the view changed: the next tick places the playhead even if the position did not change. */
    bool playheadNeedsPlacing = true;
    bool wasPlaying = false;
    double lastLoopEnd = 0.0;
    int totalWidth = 0;
    MIDIKeysComponent keys;
    Components::ViewportWithScrollbar keysViewport { true, false };
    SelectedMidiComponents clipsContent;

    /** Lets the grids go of the cells that the view has left, once it settles: one message for all the grids, which a
        long selection has thousands of. Before the viewport, whose changes ask for it until it has gone. */
    Utility::WhenSettled cellsReleased { [this]
                                         {
                                             for (auto* grid : clipsContent.getVisibleGrids())
                                                 grid->releaseCellsOutOfView();
                                         } };
    Components::ViewportWithScrollbar gridViewport { true, true };
    Utility::ClipSelection* clipSelection;
    std::optional<Core::Sequencer::ScopedObserver<MIDIEditorComponent, Utility::ClipSelection>> clipObservation;
    std::shared_ptr<Track> observedTrack;
    std::unique_ptr<Core::Sequencer::ScopedObserver<MIDIEditorComponent, Track>> trackObservation;
    float verticalZoom = initialVerticalZoom;
    float wheelRemainder = 0.0f;

    /** A roll made while clips are selected fits its view to them once its grids have a width and a height to fit
        them into: the Arrange page is made when it is first shown, after the click that chose them, and its editor
        area may be at its least height then. */
    bool fitWhenSized = false;
    int layoutsHeld = 0;
    bool layoutAsked = false;
    juce::Point<double> fractionsWhenAsked;
    int numLayouts = 0;

    /** Ends the hold that an edit in progress puts on the layouts, when the edit ends or on the next message. */
    Core::Sequencer::WhenEditEnds editHoldEnd { [this] { endEditHold(); } };

    /** Carries a switch of the chord notes' setting from whichever thread made it to the message thread, once. */
    struct ChordNotesSwitch final : Orvanta::Core::PolledAsyncUpdater
    {
        explicit ChordNotesSwitch(SelectedMidiComponents& gridsToTell) : grids(gridsToTell) {}
        ~ChordNotesSwitch() override { cancelPendingUpdate(); }
        void handleAsyncUpdate() override { grids.chordNotesSwitched(); }
        SelectedMidiComponents& grids;
    };
    ChordNotesSwitch chordNotesSwitch { clipsContent };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDIEditorComponent)

    std::optional<Base::TimerWhileShowing> timerWhileShowing;
};
} // namespace Orvanta::UI::Layout
