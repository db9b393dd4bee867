#pragma once

#include <optional>
#include <span>
#include <string_view>

namespace Orvanta::Core::Sequencer
{
/** Identifies a concrete transform class. The numbers are never stored: saved state holds the type's name. */
enum class TransformType
{
    master,
    arpeggio,
    strumming,
    passages,
    performances,
    melodic,
    rhythms,
    strummedSequences,
    pitch,
    timing,
    voicing,
    inversion,
    semitones,
    octaves,
    humanize,
    chordDensity,
    velocity,
    bassFollow,
    divisi
};

/** The name under which transforms of this type are saved, such as "timingModifierTransform". */
std::string_view getTransformTypeName(TransformType type);

/** The type saved under exactly this name. */
std::optional<TransformType> findTransformType(std::string_view name);

/** The types that turn held chords into movement, the follow types among them. */
std::span<const TransformType> getMotionTransformTypes();
bool isMotionType(TransformType type);

/** The motions that pick voices out of a chord: bass follow and divisi. */
std::span<const TransformType> getFollowTransformTypes();
bool isFollowType(TransformType type);

/** The modifiers that every detached clip has, in the order they are created. */
std::span<const TransformType> getDefaultModifierTypes();

/** True for the default modifiers and the master transform; the other types rest while their clip is detached. */
bool appliesToDetachedClip(TransformType type);
} // namespace Orvanta::Core::Sequencer
