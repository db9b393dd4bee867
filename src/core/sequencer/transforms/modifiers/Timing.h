#pragma once

#include "core/sequencer/transforms/Transform.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Reshapes a rhythm: thins out or fills in each bar, rotates the whole by a number of steps, and scales the lengths
    of the notes. The motions derive from it, and apply it to the patterns they generate.
*/
class Timing : public Transform
{
public:
    struct Keys : Transform::Keys
    {
        static constexpr auto density = "timingDensity";
        static constexpr auto length = "timingLength";
        static constexpr auto rotateResolution = "timingRotateResolution";
        static constexpr auto rotateIncrement = "timingRotateIncrement";
    };

    Timing(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::timing; }
    bool apply(TransformedNotes& notes) override;
    void applyToNote(NoteData& note) const override;

    /** How many notes each bar gains, or loses when negative. */
    int getDensity() const;

    float getLength() const { return getLengthFactor(Keys::length); }

    /** How often a bar is halved to give the step of the rotation. */
    int getRotateResolution() const;

    /** By how many steps the notes are rotated. */
    int getRotateIncrement() const;

protected:
    /** Declares a "Length" parameter: a factor for the lengths of notes, shown in percent. */
    void createLengthParameter(const char* key);

    float getLengthFactor(const char* key) const;
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
