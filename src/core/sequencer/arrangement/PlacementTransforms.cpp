/*
 * Tops up a sequence that has been placed on a track with the transforms it lacks. The track
 * decides the set: a detached one first detaches the sequence, a master track ties it to the
 * arrangement's global transforms, and another track gives it its own modifiers. Types already
 * present are kept, so their settings survive a move.
 */
#include "core/sequencer/arrangement/PlacementTransforms.h"

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"

namespace Orvanta::Core::Sequencer
{

namespace
{

constexpr int bassOctave = -1;

void addIfMissing(NoteSequence& sequence, TransformType type, const ActionContext& context,
                  TransformScope scope = TransformScope::any)
{
    if (!sequence.hasTransformOfType(type, scope))
        sequence.createAndAttachTransform(type, context);
}

void equipForMasterTrack(NoteSequence& sequence, const ActionContext& context)
{
    // The sequence's own motion has to go before the global transforms are attached, or it would
    // stand beside the arrangement's global one.
    if (sequence.getArrangement().shouldApplyGlobalMotionTransform())
        if (const auto ownMotion = sequence.getMotionTransform(TransformScope::nonGlobal).lock())
            sequence.detachTransform(ownMotion->getUid(), context);

    sequence.attachGlobalTransforms(context);

    for (const auto type : { TransformType::semitones, TransformType::octaves, TransformType::chordDensity })
        addIfMissing(sequence, type, context);

    // A global voicing does not count here: the sequence still gets one of its own.
    addIfMissing(sequence, TransformType::voicing, context, TransformScope::nonGlobal);
}

/** A bass line starts out an octave below its chords. */
void addOctavesIfMissing(NoteSequence& sequence, const ActionContext& context)
{
    if (sequence.hasTransformOfType(TransformType::octaves))
        return;

    const auto uid = sequence.createAndAttachTransform(TransformType::octaves, context);
    const auto motion = sequence.getMotionTransform(TransformScope::nonGlobal).lock();

    // Only a sequence that follows the bass is lowered, to octave -1; with another motion, or
    // none, the new transform keeps its initial octave.
    if (motion != nullptr && motion->getTypeIndex() == TransformType::bassFollow)
        if (const auto octaves = sequence.getProject().getTransform<Transforms::Modifiers::Octaves>(uid).lock())
            octaves->setOctave(bassOctave, context);
}

void equipForOtherTrack(NoteSequence& sequence, const ActionContext& context)
{
    if (sequence.isDetached())
    {
        sequence.createDefaultModifiers(context);
    }
    else
    {
        addIfMissing(sequence, TransformType::pitch, context);
        addOctavesIfMissing(sequence, context);
        addIfMissing(sequence, TransformType::voicing, context);
    }

    addIfMissing(sequence, TransformType::humanize, context);
}

} // namespace

void givePlacementTransforms(NoteSequence& sequence, const Track& track, const ActionContext& context)
{
    if (track.isDetached() && !sequence.isDetached())
    {
        sequence.detachClip(true, ActionContext::silent());

        // Detaching adds the default modifiers, so nothing below is left to run the chain over the new notes.
        sequence.reapplyTransforms();
    }

    // Asked again because the sequence may have been detached just above.
    if (!sequence.isDetached())
        addIfMissing(sequence, TransformType::inversion, context);

    if (track.isMaster())
        equipForMasterTrack(sequence, context);
    else
        equipForOtherTrack(sequence, context);

    addIfMissing(sequence, TransformType::velocity, context);
}

} // namespace Orvanta::Core::Sequencer
