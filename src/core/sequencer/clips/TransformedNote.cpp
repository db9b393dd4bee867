/*
 * Makes notes that point to their chord without owning it, and keeps the owning handles in a
 * separate list. Handles gathered by hold() may repeat and stand in any order; keepOnlyThoseOf()
 * then sorts them by address, drops repeats and unused ones, and clears the links that no handle
 * covers. Lookup is a binary search, so holdThoseOf() must read from a list left in that sorted
 * state.
 */
#include "core/sequencer/clips/TransformedNote.h"

#include <algorithm>
#include <bitset>
#include <functional>
#include <iterator>
#include <utility>

namespace Orvanta::Core::Sequencer
{
namespace
{
const Chord* pointerOf(const std::shared_ptr<const Chord>& chord)
{
    return chord.get();
}
} // namespace

TransformedNote::TransformedNote(const Note& source, bool sourceIsChord)
    : TimeInterval(source.start, source.length),
      sourceUid(source.getUid()),
      key(source.key),
      velocity(source.velocity),
      fromChord(sourceIsChord)
{
}

TransformedNote::TransformedNote(const Note& source, bool sourceIsChord, HeldChords& holder)
    : TransformedNote(source, sourceIsChord)
{
    // The locked handle keeps the chord alive until the holder takes it over; an expired link
    // gives null, which hold() passes over.
    auto chord = source.link.lock();
    link = chord.get();
    holder.hold(std::move(chord));
}

void HeldChords::hold(std::shared_ptr<const Chord> chord)
{
    // The notes of one chord come together: most repeats are the last one held.
    if (chord != nullptr && (chords.empty() || chords.back() != chord))
        chords.push_back(std::move(chord));
}

void HeldChords::holdThoseOf(const TransformedNotes& notes, const HeldChords& other)
{
    const Chord* last = nullptr;

    for (const auto& note : notes)
    {
        // The exchange stores the new link while comparing it with the old one, so a run of notes
        // costs one search: links A, A, B, A search three times.
        if (note.link == nullptr || std::exchange(last, note.link) == note.link)
            continue;

        if (const auto found = other.find(note.link); found != other.chords.end())
            hold(*found);
    }
}

HeldChords::Chords::const_iterator HeldChords::find(const Chord* chord) const
{
    const auto found = std::ranges::lower_bound(chords, chord, std::less {}, pointerOf);
    return found != chords.end() && found->get() == chord ? found : chords.end();
}

void HeldChords::handOver(HeldChords& other)
{
    if (other.chords.empty())
    {
        std::swap(other.chords, chords);
        return;
    }

    other.chords.insert(other.chords.end(), std::make_move_iterator(chords.begin()),
                        std::make_move_iterator(chords.end()));
    // The handles moved out are null but still count as elements, so the list is emptied.
    chords = {};
}

void HeldChords::keepOnlyThoseOf(std::initializer_list<TransformedNotes*> noteLists)
{
    // Sorting comes first because unique drops only neighbouring repeats and find() needs address
    // order. The marks below are indexes into this list, so it must not change until they are
    // used.
    std::ranges::sort(chords, std::less {}, pointerOf);
    const auto repeats = std::ranges::unique(chords, std::equal_to {}, pointerOf);
    chords.erase(repeats.begin(), repeats.end());

    // Marked in place for the few chords that a clip's notes have; a long clip below the master track has thousands.
    constexpr std::size_t mostMarkedInPlace = 64;
    std::bitset<mostMarkedInPlace> isPointedToInPlace;
    std::vector<bool> isPointedToBeyond(chords.size() > mostMarkedInPlace ? chords.size() : 0, false);
    const auto isPointedTo = [&](std::size_t index)
    { return chords.size() > mostMarkedInPlace ? isPointedToBeyond[index] : isPointedToInPlace[index]; };
    const auto markPointedTo = [&](std::size_t index)
    {
        if (chords.size() > mostMarkedInPlace)
            isPointedToBeyond[index] = true;
        else
            isPointedToInPlace.set(index);
    };

    for (auto* notes : noteLists)
    {
        const Chord* last = nullptr;
        auto isLastHeld = false;

        for (auto& note : *notes)
        {
            if (note.link == nullptr)
                continue;

            // Runs of notes share a chord, which is looked up once for each run.
            if (note.link != last)
            {
                last = note.link;
                const auto found = find(last);
                isLastHeld = found != chords.end();

                if (isLastHeld)
                    markPointedTo(static_cast<std::size_t>(found - chords.begin()));
            }

            if (!isLastHeld)
                note.link = nullptr;
        }
    }

    std::size_t kept = 0;

    // Closes the gaps in place without losing the order. With 0, 2 and 3 marked out of four, 0
    // stays, 2 moves to 1, 3 moves to 2, and the resize cuts the list to three.
    for (std::size_t index = 0; index < chords.size(); ++index)
        if (isPointedTo(index) && kept++ != index)
            chords[kept - 1] = std::move(chords[index]);

    chords.resize(kept);
}

std::size_t removeOutOfRangeKeys(TransformedNotes& notes)
{
    // Both bounds are kept: key 12 stays and key 11 goes.
    return std::erase_if(notes, [](const TransformedNote& note)
                         { return note.key < lowestTransformedKey || note.key > highestTransformedKey; });
}

} // namespace Orvanta::Core::Sequencer
