#pragma once

#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/Transform.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Inverts each chord a number of times, up or down. A note keeps its place in the order of the chord's keys, so a
    pattern keeps its shape.
*/
class Inversion final : public Transform
{
public:
    struct Keys : Transform::Keys
    {
        static constexpr auto inversion = "inversion";
    };

    enum class Direction
    {
        up,
        down
    };

    Inversion(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::inversion; }
    bool apply(TransformedNotes& notes) override;
    bool hasEffect() const override { return getSteps() != 0; }
    bool isInPlaceModifier() const override { return true; }

    /** Moves the lowest key up by octaves to the first free key above the next lowest, or the highest one down
        likewise. It is lost if that is off the keyboard. A single key stays. The keys come back in no defined order.
    */
    static void rotateOnce(std::vector<std::uint8_t>& keys, Direction direction);

    static void sortNotes(std::vector<std::uint8_t>& keys, SortDirection direction = SortDirection::ascending);

    /** Sets the number of inversions; nothing happens when it is set already, or holds a value of another type. */
    void setInversion(int value, const ActionContext& context);

private:
    static void invertChord(TransformedNotes& chord, int steps);
    int getSteps() const;
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
