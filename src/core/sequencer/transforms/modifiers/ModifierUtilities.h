#pragma once

#include "core/music_theory/Handles.h"
#include "core/sequencer/clips/TransformedNote.h"

#include <functional>
#include <optional>

namespace Orvanta::Core::Sequencer
{

class Project;

/** Lets the function rewrite each run of notes that belong to one chord. Hand-drawn notes belong to none: if there is
    one among the notes, all stay as they are and the result is false.
*/
bool forEachChord(TransformedNotes& notes, const std::function<void(TransformedNotes&)>& rewriteChord);

/** Ascending, each once. */
std::vector<std::uint8_t> distinctKeysOf(const TransformedNotes& notes);

constexpr bool isTransformedKey(int key)
{
    return key >= lowestTransformedKey && key <= highestTransformedKey;
}

/** A copy of the note on another key. */
TransformedNote withKey(TransformedNote note, int key);

/** Truncates into 1 to 127: a velocity of 0 would be a note-off. */
std::uint8_t toAudibleVelocity(float velocity);

/** The velocity, nearest to a first guess, that a change of velocities turns into the one wanted; none when no
    velocity of 1 to 127 does. */
std::optional<std::uint8_t> findVelocityTurnedInto(std::uint8_t wanted, int guess,
                                                   const std::function<std::uint8_t(std::uint8_t)>& change);

/** Null while the project has no scale. */
MusicTheory::ScalePtr getProjectScale(const Project& project);

} // namespace Orvanta::Core::Sequencer
