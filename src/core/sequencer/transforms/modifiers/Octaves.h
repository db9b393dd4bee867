#pragma once

#include "core/sequencer/transforms/modifiers/KeyShift.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Moves every note by whole octaves. */
class Octaves final : public KeyShift
{
public:
    struct Keys : Transform::Keys
    {
        static constexpr auto octave = "octave";
    };

    Octaves(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::octaves; }
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
