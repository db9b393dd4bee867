/*
 * Small helpers for rewriting notes chord by chord, handling their keys and velocities, and
 * looking up the project's scale. They keep no state of their own.
 */
#include "core/sequencer/transforms/modifiers/ModifierUtilities.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/NoteUtilities.h"

#include <set>

namespace Orvanta::Core::Sequencer
{

bool forEachChord(TransformedNotes& notes, const std::function<void(TransformedNotes&)>& rewriteChord)
{
    auto chords = groupNotesBySource(notes);

    // No groups can mean hand-drawn notes or simply no notes; only the second counts as success.
    if (chords.empty())
        return notes.empty();

    // The groups hold their own notes, so the list can be emptied and refilled. A rewritten chord
    // may come back shorter or empty, and the result is not sorted again.
    notes.clear();

    for (auto& chord : chords)
    {
        rewriteChord(chord);
        std::ranges::move(chord, std::back_inserter(notes));
    }

    return true;
}

std::vector<std::uint8_t> distinctKeysOf(const TransformedNotes& notes)
{
    std::set<std::uint8_t> keys;

    for (const auto& note : notes)
        keys.insert(note.key);

    return { keys.begin(), keys.end() };
}

TransformedNote withKey(TransformedNote note, int key)
{
    // The cast would wrap a key outside 0 to 255, so callers check the range first.
    note.key = static_cast<std::uint8_t>(key);
    return note;
}

std::uint8_t toAudibleVelocity(float velocity)
{
    // In this order, so that a NaN comes out as the lowest.
    return static_cast<std::uint8_t>(std::max<float>(lowestVelocity, std::min<float>(velocity, highestVelocity)));
}

std::optional<std::uint8_t> findVelocityTurnedInto(std::uint8_t wanted, int guess,
                                                   const std::function<std::uint8_t(std::uint8_t)>& change)
{
    guess = std::clamp(guess, lowestVelocity, highestVelocity);

    // Tries outwards from the guess, the lower one first: 100, 99, 101, 98. Distances up to 126
    // reach the whole range from any guess.
    for (int distance = 0; distance < highestVelocity; ++distance)
        for (const auto velocity : { guess - distance, guess + distance })
            if (velocity >= lowestVelocity && velocity <= highestVelocity
                && change(static_cast<std::uint8_t>(velocity)) == wanted)
                return static_cast<std::uint8_t>(velocity);

    return std::nullopt;
}

MusicTheory::ScalePtr getProjectScale(const Project& project)
{
    const auto id = project.getScaleId();
    return id.isNull() ? nullptr : MusicTheory::ScalesData::getInstance()->getScale(id);
}

} // namespace Orvanta::Core::Sequencer
