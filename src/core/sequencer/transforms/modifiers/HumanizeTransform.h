#pragma once

#include "core/sequencer/transforms/StepSize.h"
#include "core/sequencer/transforms/Transform.h"

namespace Orvanta::Core::Sequencer::Humanize
{

/** Stored by number. */
enum class Mode
{
    off,
    velocity,
    timing,
    both,
    swing,
    quantize
};

/** In the order of Mode. */
const juce::StringArray& getModeNames();

/** Loosens or tightens a performance: small offsets to starts and velocities, swing, or a pull towards a grid.
    The offsets are drawn from the notes themselves, so a note always gets the same ones.
*/
class Transform final : public Sequencer::Transform
{
public:
    struct Keys : Sequencer::Transform::Keys
    {
        static constexpr auto mode = "mode";

        /** The grid of swing and quantising, as the number of an Arpeggio::StepSize. */
        static constexpr auto resolution = "resolution";

        /** How far they move the notes, from 0 to 1. */
        static constexpr auto depth = "depth";
    };

    Transform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::humanize; }
    bool apply(TransformedNotes& notes) override;

    /** Not applyToNote: a note drawn into a clip is humanized as it is. */
    bool findSourceNote(NoteData& played, Uid uid) const override;

    Mode getMode() const;
    Arpeggio::StepSize getGrid() const;
    float getDepth() const;
};

} // namespace Orvanta::Core::Sequencer::Humanize
