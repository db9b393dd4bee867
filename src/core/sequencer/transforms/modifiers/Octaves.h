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

    static constexpr int maximumOctaves = 3;

    Octaves(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::octaves; }

    int getOctave() const;

    /** Stops at maximumOctaves in either direction. */
    void setOctave(int octave, const ActionContext& context);
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
