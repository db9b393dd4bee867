#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/UidOwner.h"
#include "state/browse/Browse.h"

#include <optional>

namespace Orvanta::Core::Sequencer
{
class Track;
}

namespace Orvanta::State
{
/** Keeps one row of the Browse page filled with the chords of what is chosen, back to back. While nothing is chosen
    the row is left as it is, and so is a row that holds those chords already: a loaded song keeps its rows' clips,
    and a save of it that follows no change holds what was loaded.

    The row derives from choices that cannot be undone, so its rebuilds stay out of the undo history: undoing one
    would lay old chords over the current ones. Message thread only. */
class BrowseTrackManager final : private Browse::Listener,
                                 private Orvanta::Core::PolledAsyncUpdater,
                                 private ParameterManager::Listener
{
public:
    using Track = Core::Sequencer::Track;

    enum class Content
    {
        chordSet, ///< The chosen set; under the chord-set lock, carried into the chosen scale.
        scale     ///< The triads of the chosen scale, coloured.
    };

    /** The chords that the colour gives the scale's row in place of its triads; none where it gives none. A null
        chord is a slot that stays empty. */
    using ColouredChords = std::function<std::optional<Core::MusicTheory::ChordList>(
        Core::Sequencer::Uid arrangementUid, const ColourSettings&)>;

    struct Config
    {
        Content content = Content::chordSet;

        /** In quarter notes. */
        double chordDuration = 4.0;

        /** Re-harmonises the scale's row. May be empty. */
        ColouredChords colouredChords {};
    };

    /** Fills the track at once. */
    BrowseTrackManager(std::weak_ptr<Track> trackToFill, Browse& browseState, ParameterManager& parameterManager,
                       Config initialConfig);
    ~BrowseTrackManager() override;

    /** The row follows on the next turn of the message loop. */
    void setChordDuration(double quarterNotes);

private:
    void selectedChordSetChanged(const Browse::ChordSetPtr& newChordSet) override;
    void selectedScaleChanged(const Browse::ScalePtr&) override { rebuildScaleTrack(); }
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;

    void chordSetChanged();
    void rebuildScaleTrack();
    Core::MusicTheory::ChordList getChordsOfSet() const;

    void replaceChords(Track& row, const Core::MusicTheory::ChordList& chords) const;
    bool holdsChords(const Track& row, const Core::MusicTheory::ChordList& chords) const;
    double getClipLength() const;
    static void clearClips(Track& row);
    void createAndAttachClip(Track& row, const Core::MusicTheory::ChordPtr& chord, int index) const;

    const std::weak_ptr<Track> track;
    Browse& browse;
    ParameterManager& parameters;
    Config config;

    /** Kept, so that the row outlasts a set that leaves the library. */
    Browse::ChordSetPtr chordSet;

    std::atomic<bool> wasLocked;

    JUCE_DECLARE_NON_COPYABLE(BrowseTrackManager)
};
} // namespace Orvanta::State
