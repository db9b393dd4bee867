#pragma once

#include "core/sequencer/transforms/Transform.h"
#include "core/sequencer/transforms/voicing/VoicingData.h"
#include "core/sequencer/transforms/voicing/VoicingMode.h"

namespace Orvanta::Core::Sequencer::Voicing
{

/** Re-voices every chord of a sequence, which may change how many notes it has. A new note takes its timing and
    velocity from the old note most like it.
*/
class Transform final : public Sequencer::Transform
{
public:
    struct Keys : Sequencer::Transform::Keys
    {
        static constexpr auto mode = "mode";
    };

    /** What becomes of the transform's own copy of the project's extracted voicing. */
    enum class Extracted
    {
        keep,
        copyFromProject
    };

    Transform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::voicing; }

    /** False, with the notes as they were, without a project scale or when a note belongs to no chord. */
    bool apply(TransformedNotes& notes) override;

    bool hasEffect() const override { return getMode() != Mode::none; }
    bool isInPlaceModifier() const override { return true; }

    Mode getMode() const;
    void setMode(Mode mode, Extracted extracted, const ActionContext& context);

    SerializedData serialize() const override;
    DeferredStep deserialize(const SerializedData& data) override;

private:
    void copyOwnStateTo(Sequencer::Transform& duplicate) const override;
    void copyExtractedVoicing();
    void voiceChord(TransformedNotes& chordNotes, const MusicTheory::ScalePtr& scale) const;

    /** A copy, so that extracting another voicing leaves the clips alone that use this one. */
    Data extractedVoicing;
};

} // namespace Orvanta::Core::Sequencer::Voicing
