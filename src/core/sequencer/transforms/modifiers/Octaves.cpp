/*
 * Sets up the shared key shift with an octave as its unit, and reads and writes the number of
 * octaves within its limits.
 */
#include "core/sequencer/transforms/modifiers/Octaves.h"

#include "core/music_theory/Pitch.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

// The base copies the setting but not its strings, which must outlive it, as literals do.
Octaves::Octaves(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : KeyShift(uid, owner, undoManager, serialize,
               { .key = Keys::octave,
                 .name = "Octaves",
                 .semitonesPerUnit = MusicTheory::semitonesPerOctave,
                 .maximumUnits = maximumOctaves })
{
}

int Octaves::getOctave() const
{
    // Reads 0 when nothing is stored, and a stored 5 as 3.
    return std::clamp(getProperties().get(Keys::octave, 0), -maximumOctaves, maximumOctaves);
}

void Octaves::setOctave(int octave, const ActionContext& context)
{
    getProperties().set(Keys::octave, std::clamp(octave, -maximumOctaves, maximumOctaves), context);
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
