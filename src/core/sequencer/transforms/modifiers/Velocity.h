/*
 * Declares a modifier that changes nothing about a note but its velocity, and can work back from a
 * played velocity to its source.
 */
#pragma once

#include "core/sequencer/transforms/Transform.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Scales every velocity, but never silences a note. */
class Velocity final : public Transform
{
public:
    struct Keys : Transform::Keys
    {
        static constexpr auto scale = "velocity-scale";
    };

    Velocity(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::velocity; }
    bool apply(TransformedNotes& notes) override;
    void applyToNote(NoteData& note) const override;
    // Replaces the velocity in played with one that apply turns into it; on false, played is left
    // as it was.
    bool findSourceNote(NoteData& played, Uid uid) const override;
    bool hasEffect() const override;
    bool isInPlaceModifier() const override { return true; }

private:
    float getScale() const;
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
