#pragma once

#include "core/sequencer/transforms/Transform.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Moves the notes of each chord along a ladder made of the chord's own pitch classes and the project's scale, so
    that the result stays in key. A note that would step off the ladder is removed.
*/
class Pitch final : public Transform
{
public:
    struct Keys : Transform::Keys
    {
        /** Steps that every note moves up. */
        static constexpr auto transpose = "transpose";

        /** Steps that the notes move away from the chord's middle; towards it, and no further, when negative. */
        static constexpr auto range = "range";
    };

    Pitch(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::pitch; }
    bool apply(TransformedNotes& notes) override;

private:
    void applyToChord(TransformedNotes& chord) const;
    int getSteps(const char* key) const;
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
