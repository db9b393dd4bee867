/*
 * Holds the constant tables that tie each transform type to its saved name and to the groups it
 * belongs to. One table serves name lookups in both directions, and questions about groups are
 * answered by searching short lists. The spans and names handed out refer to constants that live
 * as long as the program, so callers may keep them.
 */
#include "core/sequencer/transforms/TransformType.h"

#include <algorithm>
#include <array>

namespace Orvanta::Core::Sequencer
{
namespace
{
using enum TransformType;

struct NamedType
{
    TransformType type;
    std::string_view name;
};

// The strings are part of the saved format: after a change, data saved under the old name no
// longer finds its type. They cannot be derived from the enumerators, as "passageTransform" for
// passages and "voiceGroupingTransform" for voicing show.
constexpr std::array namedTypes {
    NamedType { master, "masterTransform" },
    NamedType { arpeggio, "arpeggioTransform" },
    NamedType { strumming, "strummingTransform" },
    NamedType { passages, "passageTransform" },
    NamedType { performances, "performancesTransform" },
    NamedType { melodic, "melodicTransform" },
    NamedType { rhythms, "rhythmsTransform" },
    NamedType { strummedSequences, "strummedSequencesTransform" },
    NamedType { pitch, "pitchModifierTransform" },
    NamedType { timing, "timingModifierTransform" },
    NamedType { voicing, "voiceGroupingTransform" },
    NamedType { inversion, "inversionTransform" },
    NamedType { semitones, "semitonesModifierTransform" },
    NamedType { octaves, "octaveModifierTransform" },
    NamedType { humanize, "humanizeTransform" },
    NamedType { chordDensity, "chordDensityTransform" },
    NamedType { velocity, "velocityTransform" },
    NamedType { bassFollow, "bassFollowTransform" },
    NamedType { divisi, "divisiTransform" },
};

// bassFollow and divisi stand both here and in followTypes, so isMotionType is true for them too.
constexpr std::array motionTypes { arpeggio, strumming,         passages,   performances, rhythms,
                                   melodic,  strummedSequences, bassFollow, divisi };
constexpr std::array followTypes { bassFollow, divisi };
constexpr std::array defaultModifierTypes { octaves, semitones, timing, humanize, velocity };

bool contains(std::span<const TransformType> types, TransformType type)
{
    return std::ranges::find(types, type) != types.end();
}
} // namespace

std::string_view getTransformTypeName(TransformType type)
{
    // Relies on each type having a row in namedTypes, so a new enumerator needs one.
    return std::ranges::find(namedTypes, type, &NamedType::type)->name;
}

std::optional<TransformType> findTransformType(std::string_view name)
{
    const auto found = std::ranges::find(namedTypes, name, &NamedType::name);
    return found != namedTypes.end() ? std::optional(found->type) : std::nullopt;
}

std::span<const TransformType> getMotionTransformTypes()
{
    return motionTypes;
}

bool isMotionType(TransformType type)
{
    return contains(motionTypes, type);
}

std::span<const TransformType> getFollowTransformTypes()
{
    return followTypes;
}

bool isFollowType(TransformType type)
{
    return contains(followTypes, type);
}

std::span<const TransformType> getDefaultModifierTypes()
{
    return defaultModifierTypes;
}

bool appliesToDetachedClip(TransformType type)
{
    // The master transform is tested apart because it is not among the default modifiers. Pitch,
    // for example, is in neither group and gives false.
    return type == master || contains(defaultModifierTypes, type);
}
} // namespace Orvanta::Core::Sequencer
