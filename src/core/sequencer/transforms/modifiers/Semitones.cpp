#include "core/sequencer/transforms/modifiers/Semitones.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

Semitones::Semitones(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : KeyShift(uid, owner, undoManager, serialize,
               { .key = Keys::semitones, .name = "Semitones", .semitonesPerUnit = 1, .maximumUnits = 12 })
{
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
