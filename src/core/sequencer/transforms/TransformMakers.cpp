/*
 * Turns a transform type, or the name it is saved under, into a new object of the matching class.
 * A name is first resolved to a type, the type is looked up in a constant table, and the function
 * found there constructs the object. Arguments known only at run time travel in one struct, so
 * that all table entries can share a signature. An unknown name or a type without an entry gives
 * an empty pointer.
 */
#include "core/sequencer/transforms/TransformMakers.h"

#include "core/sequencer/transforms/MasterTransform.h"
#include "core/sequencer/transforms/modifiers/ChordDensity.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/modifiers/Inversion.h"
#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/modifiers/Pitch.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "core/sequencer/transforms/modifiers/Timing.h"
#include "core/sequencer/transforms/modifiers/Velocity.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/BassFollow.h"
#include "core/sequencer/transforms/motions/Divisi.h"
#include "core/sequencer/transforms/motions/StrummingTransform.h"
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "core/sequencer/transforms/motions/library/PerformancesTransform.h"
#include "core/sequencer/transforms/motions/library/RhythmsTransform.h"
#include "core/sequencer/transforms/motions/library/StrummedSequencesTransform.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"

#include <algorithm>
#include <array>

namespace Orvanta::Core::Sequencer
{
namespace
{
// Lives for a single lookup and call. It holds references and keeps nothing alive, so a maker must
// not store it; the pattern may be a temporary of the caller, as it is when a factory restores its
// template.
struct Request
{
    Uid uid;
    Project& project;
    UndoManager& undoManager;
    bool serialize;
    const juce::Uuid& pattern;
};

/** Makes a T, passing its constructor these further arguments after the four that every transform takes. */
template <typename T, auto... arguments>
std::shared_ptr<Transform> make(const Request& request)
{
    // The extra arguments are template parameters, so each combination is a function of its own
    // whose address fits the table. They must therefore be compile-time constants.
    return std::make_shared<T>(request.uid, request.project, request.undoManager, request.serialize, arguments...);
}

// The pattern is known only at run time and cannot be a template argument as in make, hence a
// second function that takes it from the request.
template <typename T>
std::shared_ptr<Transform> makeWithPattern(const Request& request)
{
    return std::make_shared<T>(request.uid, request.project, request.undoManager, request.serialize, request.pattern);
}

struct Maker
{
    TransformType type;
    std::shared_ptr<Transform> (*make)(const Request&);
};

// Rows are found by type, so their order has no effect. A new type needs a row here as well as one
// in the table of saved names; without this one, creating it returns an empty pointer. Constructor
// arguments beyond the common four and the pattern are fixed here, as with up and eighth for the
// arpeggio.
constexpr std::array makers {
    Maker { TransformType::master, make<MasterTransform> },
    Maker { TransformType::arpeggio, make<Arpeggio::Transform, Arpeggio::PatternType::up, Arpeggio::StepSize::eighth> },
    Maker { TransformType::strumming, make<Strumming::Transform, Strumming::ProfileType::slow> },
    Maker { TransformType::passages, makeWithPattern<Passages::Transform> },
    Maker { TransformType::performances, makeWithPattern<Expression::Performances::Transform> },
    Maker { TransformType::melodic, makeWithPattern<Expression::MelodicTransform> },
    Maker { TransformType::rhythms, makeWithPattern<Expression::Rhythms::Transform> },
    Maker { TransformType::strummedSequences, makeWithPattern<Expression::StrummedSequences::Transform> },
    Maker { TransformType::pitch, make<Transforms::Modifiers::Pitch> },
    Maker { TransformType::timing, make<Transforms::Modifiers::Timing> },
    Maker { TransformType::voicing, make<Voicing::Transform> },
    Maker { TransformType::inversion, make<Transforms::Modifiers::Inversion> },
    Maker { TransformType::semitones, make<Transforms::Modifiers::Semitones> },
    Maker { TransformType::octaves, make<Transforms::Modifiers::Octaves> },
    Maker { TransformType::humanize, make<Humanize::Transform> },
    Maker { TransformType::chordDensity, make<Transforms::Modifiers::ChordDensity> },
    Maker { TransformType::velocity, make<Transforms::Modifiers::Velocity> },
    Maker { TransformType::bassFollow, make<BassFollow> },
    Maker { TransformType::divisi, make<Divisi> },
};
} // namespace

std::shared_ptr<Transform> createTransformOfType(Project& project, UndoManager& undoManager, TransformType type,
                                                 Uid uid, const juce::Uuid& pattern, bool serialize)
{
    const auto maker = std::ranges::find(makers, type, &Maker::type);
    return maker != makers.end() ? maker->make({ uid, project, undoManager, serialize, pattern }) : nullptr;
}

std::shared_ptr<Transform> createTransformByTypeName(Project& project, UndoManager& undoManager,
                                                     std::string_view typeName, Uid uid, const juce::Uuid& pattern,
                                                     bool serialize)
{
    // Only a full saved name works: "timingModifierTransform" leads to the timing maker, while
    // "timing" finds no type and ends here.
    const auto type = findTransformType(typeName);
    return type ? createTransformOfType(project, undoManager, *type, uid, pattern, serialize) : nullptr;
}
} // namespace Orvanta::Core::Sequencer
