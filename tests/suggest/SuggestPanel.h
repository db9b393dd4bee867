#pragma once

#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryTesting.h"
#include "suggest/Model.h"
#include "support/TestProcessor.h"

namespace Orvanta::Suggest
{
using Core::MusicTheory::chordNamed;
using Core::MusicTheory::describe;
using Core::MusicTheory::scaleNamed;
using Core::Sequencer::Arrangement;
using Core::Sequencer::Uid;
namespace Ids = ParameterIds;

/** A processor in C major with the Suggest panel open and three chords, C, G and Am, on its main track. The model's
    timer runs on its own too; `tick()` runs it at once. */
class SuggestPanel : public Testing::TestProcessor, public Model::Observer
{
public:
    SuggestPanel()
    {
        selectScale("C Major scale");
        set(Ids::mainTabs, 1);
        set(Ids::suggestOpen, 1);
        tick();
        observation.emplace(*this, model());
    }

    Model& model() const { return (*this)->getSuggestModel(); }
    void tick() const { model().timerCallback(); }

    void selectScale(const char* name) const { (*this)->getBrowse().setSelectedScale(scaleNamed(name)->getId()); }

    /** Alone, or beside what is selected already. */
    void select(Uid clipUid, bool alone = true) const
    {
        auto& selection = (*this)->getClipSelection();

        if (alone)
            selection.clearSelection(UI::Utility::SelectionGesture::continues);

        selection.addItem(arrangement().getClip(clipUid), UI::Utility::SelectionGesture::finished);
    }

    /** The chord that a clip of the main track holds. */
    ChordPtr chordOf(Uid clipUid) const { return sequence(clipUid).getChord()->getChord(true); }

    /** The chords of a row of suggestions, from left to right. */
    static ChordList offered(const std::shared_ptr<Arrangement>& row)
    {
        ChordList chords;

        for (const auto uid : row->getMasterTrack()->getClipUidsSortedByStart())
            chords.push_back(row->getNoteSequence(uid)->getChord()->getChord(true));

        return chords;
    }

    ChordList discover() const { return offered((*this)->getSuggestArrangement()); }
    ChordList variations() const { return offered((*this)->getVariationsArrangement()); }

    static std::vector<Uid> clipUidsOf(const std::shared_ptr<Arrangement>& row)
    {
        return row->getMasterTrack()->getClipUidsSortedByStart();
    }

    void discoverUpdated(const ChordPtr& currentChord, const ScalePtr&) override
    {
        ++notifications;
        lastNotifiedChord = currentChord;
    }

    const std::vector<Uid> clips = addChords({ Testing::cMajor, Testing::gMajor, Testing::aMinor });
    int notifications = 0;
    ChordPtr lastNotifiedChord;

private:
    std::optional<Core::Sequencer::ScopedObserver<SuggestPanel, Model>> observation;
};
} // namespace Orvanta::Suggest
