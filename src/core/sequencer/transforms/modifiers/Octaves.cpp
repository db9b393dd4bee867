#include "core/sequencer/transforms/modifiers/Octaves.h"

#include "core/music_theory/Pitch.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

Octaves::Octaves(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : KeyShift(uid, owner, undoManager, serialize,
               { .key = Keys::octave,
                 .name = "Octaves",
                 .semitonesPerUnit = MusicTheory::semitonesPerOctave,
                 .maximumUnits = 3 })
{
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
