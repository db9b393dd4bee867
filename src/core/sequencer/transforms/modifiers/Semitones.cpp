/*
 * Configures KeyShift as a shift of one semitone per unit with a maximum of 12 units, and compares
 * before writing, so that an unchanged shift never reaches the property's setter.
 */
#include "core/sequencer/transforms/modifiers/Semitones.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

Semitones::Semitones(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : KeyShift(uid, owner, undoManager, serialize,
               { .key = Keys::semitones, .name = "Semitones", .semitonesPerUnit = 1, .maximumUnits = 12 })
{
}

void Semitones::setSemitones(int semitones, const ActionContext& context)
{
    auto& properties = getProperties();

    if (properties.get(Keys::semitones, 0) != semitones)
        properties.setAny(Keys::semitones, semitones, context);
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
