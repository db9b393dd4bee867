#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/WhenEditEnds.h"
#include "state/browse/Browse.h"
#include "ui/components/guitar/GuitarChordComponent.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"

#include <map>
#include <optional>

namespace Orvanta::UI::Layout
{
/** The "Chord Charts" pop-up: a guitar chart for every chord clip of the main track, in the order of the clips, in a
    strip that scrolls sideways. It is modeless, so that it stays open while the user edits the track, and it follows
    the track's clips and chords. Each chart keeps the shape the user stepped to until the Browse scale changes.
    Message thread only. */
class GuitarChordsPopUpComponent final : public Components::PopUpComponent,
                                         public Core::Sequencer::Track::Observer,
                                         public Core::Sequencer::Arrangement::Observer,
                                         public State::Browse::Listener
{
public:
    using Track = Core::Sequencer::Track;
    using Arrangement = Core::Sequencer::Arrangement;
    using Uid = Core::Sequencer::Uid;

    explicit GuitarChordsPopUpComponent(Plugin::PluginAudioProcessor& processor);
    ~GuitarChordsPopUpComponent() override;

    /** Makes the charts anew; forgetting the positions returns every chart to its first shape. */
    void rebuild(bool forgetPositions);

    /** One to a chord clip, in their order: null for one that is not near the view. */
    const std::vector<std::unique_ptr<Components::GuitarChordComponent>>& getCharts() const { return charts; }
    Components::ViewportWithScrollbar& getViewport() { return viewport; }
    juce::Component& getStrip() { return strip; }

    /** How many times the charts were made anew, each of which walks the whole main track. */
    int getNumRebuilds() const { return numRebuilds; }

    void unload() override;
    void load() override;

    void visibilityChanged() override;
    void resized() override;

    void onClipAttached(Track&, Uid) override;
    void onClipDetached(Track&, Uid) override;
    void onClipMoved(Track&, Uid) override;
    void onClipChanged(Track&, Uid) override;

    void onClipAdded(Arrangement&, Uid) override;
    void onClipRemoved(Arrangement&, const std::shared_ptr<Core::Sequencer::Clip>& clip) override;
    void onTrackAdded(Arrangement&, Uid) override;
    void onTrackDeleted(Arrangement&, const std::shared_ptr<Track>& track) override;
    void onArrangementDeserialized(Arrangement&) override;

    void selectedScaleChanged(const State::Browse::ScalePtr&) override;

private:
    /** Rebuilds once the edit under way is complete while the pop-up shows, else once it shows: a long detection or a
        paste adds thousands of chords, each of which is announced. An edit can stay open across messages, as a drag
        does; the charts follow it as it goes. */
    void mainTrackChanged(bool forgetPositions);
    void rebuildIfShowing();
    void observeModel();
    void layOutCharts();
    /** Makes the charts in view and a view's width on either side, and lets go of the others: a long song has
        thousands of chords. The shape each was stepped to stays in the positions. */
    void makeChartsInView();
    bool isChordClip(Uid clipUid) const;
    std::unique_ptr<Components::GuitarChordComponent> makeChart(Uid clipUid);

    Plugin::PluginAudioProcessor& processor;
    std::optional<Core::Sequencer::ScopedObserver<GuitarChordsPopUpComponent, Track>> trackObserver;
    std::optional<Core::Sequencer::ScopedObserver<GuitarChordsPopUpComponent, Arrangement>> arrangementObserver;
    Components::ViewportWithScrollbar viewport { false, true };
    juce::Component strip;
    std::vector<Uid> chordClips;
    std::vector<std::unique_ptr<Components::GuitarChordComponent>> charts;
    /** The indices of the charts that may be made. */
    juce::Range<int> madeCharts;
    std::map<Uid, int> positions;
    bool forgetPositionsWhenShown = false;
    Core::Sequencer::WhenEditEnds rebuildWhenEditEnds { [this] { rebuildIfShowing(); } };
    int numRebuilds = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GuitarChordsPopUpComponent)
};
} // namespace Orvanta::UI::Layout
