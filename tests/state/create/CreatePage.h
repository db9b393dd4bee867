/*
 * Gives the Create page tests a processor that opens on that page in C major, and free functions
 * that turn a row into something easy to compare: a uid, a clip count, rendered notes or chord
 * names. A row is a weak reference, locked anew in each function without a check for null, so the
 * arrangement behind it must still be alive when a function is called.
 */
#pragma once

#include "core/music_theory/TheoryTesting.h"
#include "state/create/CreateArrangementManager.h"
#include "support/TestProcessor.h"

namespace Orvanta::State
{
using Core::MusicTheory::chordNamed;
using Core::MusicTheory::identified;
using Core::MusicTheory::scaleNamed;
using Core::Sequencer::ActionContext;
using Manager = CreateArrangementManager;
using Row = Manager::Row;
using Testing::bar;
using Testing::Keys;

/** A processor that shows the Create page, in C major. */
class CreatePage : public Testing::TestProcessor
{
public:
    CreatePage()
    {
        set(ParameterIds::mainTabs, 1);
        selectScale("C Major scale");
    }

    Create& create() const { return (*this)->getCreate(); }
    Manager& rows() const { return *(*this)->getCreateArrangementManager(); }

    void selectScale(const char* name) const { (*this)->getBrowse().setSelectedScale(scaleNamed(name)->getId()); }
    void selectDestination(const char* name) const { create().setSelectedDestinationScale(scaleNamed(name)->getId()); }

    void addToRow(const Row& row, const char* chordName, int slot) const
    {
        rows().addChordClip(row, chordNamed(chordName), nullptr, slot, ActionContext::unrecorded());
    }
};

inline Core::Sequencer::Uid uidOf(const Row& row)
{
    return row.lock()->getUid();
}

inline std::size_t countClips(const Row& row)
{
    return row.lock()->getClips().size();
}

inline Testing::PlayedNotes render(const Row& row)
{
    return Testing::render(*row.lock()->getMasterTrack());
}

/** What is heard in a slot of one bar. */
inline Keys keysIn(const Row& row, int slot)
{
    return Testing::keysAt(render(row), slot * bar);
}

/** The chord in each slot, with "none" for an empty one. */
inline std::string describeRow(const Row& row)
{
    const auto arrangement = row.lock();
    Core::MusicTheory::ChordList chords;

    for (const auto& clip : arrangement->getMasterTrack()->getPlacedClips())
    {
        // A clip's start over its length is its slot, so resizing first pads the slots it skipped
        // with null chords: a one-bar clip at bar 2 lands at index 2. This needs clips of equal
        // length in order of start, as a smaller slot would cut off chords already listed.
        chords.resize(static_cast<std::size_t>(clip.start / clip.length));
        chords.push_back(arrangement->getNoteSequence(clip.clipUid)->getChord()->getChord(true));
    }

    return Core::MusicTheory::describe(chords);
}

inline Testing::PlayedNotes shifted(Testing::PlayedNotes notes, int semitones)
{
    for (auto& note : notes)
        note.key += semitones;

    return notes;
}
} // namespace Orvanta::State
