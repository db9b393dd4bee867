#pragma once

#include "core/sequencer/transforms/modifiers/KeyShift.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Moves every note by semitones. */
class Semitones final : public KeyShift
{
public:
    struct Keys : Transform::Keys
    {
        static constexpr auto semitones = "semitones";
    };

    Semitones(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::semitones; }

    /** Records nothing when the shift is that already; a missing value counts as none. */
    void setSemitones(int semitones, const ActionContext& context);
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
