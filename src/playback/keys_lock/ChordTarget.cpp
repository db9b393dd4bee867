/*
 * Turns a chord into what the keys lock plays from it: the chord's own pitches, a stack of thirds
 * with names, and a mode that fits. Both public functions end in buildInScale(). One searches for
 * the mode first; the other takes it from an earlier target, so a change of scale skips the
 * search. The stack comes from the given scale where the chord belongs to it, and otherwise from
 * the chord table.
 */
#include "playback/keys_lock/ChordTarget.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/music_theory/tables/ChordsData.h"

namespace Orvanta::Playback
{
using namespace Core::MusicTheory;

namespace
{
constexpr int minorSeventh = 10;

ScalePtr findChordScale(const ChordPtr& chord)
{
    ScaleAnalyser analyser;
    analyser.setChords({ chord });
    analyser.findBestMode();

    const auto results = analyser.getResults();
    return results != nullptr && !results->empty() ? results->front().scale : nullptr;
}

const char* chooseThirteenthChord(const ChordType& type)
{
    // A triad without a seventh counts as major here: with intervals 0, 4, 7 there is no 10, so it
    // gets "maj13".
    if (type.isMinor())
        return type.containsInterval(Interval::tritone) ? "dim13" : "min13";

    return type.containsInterval(minorSeventh) ? "13" : "maj13";
}

Scale::StackedThirds extend(const ChordPtr& chord, const ScalePtr& scale)
{
    const auto& root = chord->getRoot();

    // The empty result leaves extensionNotes empty, and KeyMap then maps keys to themselves under
    // chordExtensions.
    if (root == nullptr || chord->getType() == nullptr)
        return {};

    if (scale != nullptr && scale->isHeptatonic() && scale->containsChord(chord))
        return scale->stackThirds(root, numDegrees, defaultOctave);

    const auto thirteenth =
        ChordsData::getInstance()->getChord(root->getName(), chooseThirteenthChord(*chord->getType()));

    if (thirteenth == nullptr)
        return {};

    return { thirteenth->getNotes(), transposed(thirteenth->getType()->getIntervals(), middleC + root->getPitch()) };
}

juce::String nameOf(const Note& note, const ScalePtr& scale)
{
    // Spelling follows the scale where it has a name for the pitch; the sharp name covers a null
    // scale too.
    const auto spelled = scale != nullptr ? scale->getSpelledNoteName(note.getPitch()) : juce::String();
    return spelled.isNotEmpty() ? spelled : note.getSharpName();
}

ChordTarget buildInScale(const ChordPtr& chord, const ScalePtr& scale, ScalePtr chordScale)
{
    auto extensions = extend(chord, scale);

    ChordTarget target { .chordNotes = chord->getMidiPitches(),
                         .extensionNotes = std::move(extensions.pitches),
                         .chordScale = std::move(chordScale) };

    for (const auto& note : extensions.notes)
        target.extensionNames.add(nameOf(*note, scale));

    return target;
}
} // namespace

ChordTarget buildTargetNotes(const ChordPtr& chord, const ScalePtr& scale)
{
    return buildInScale(chord, scale, findChordScale(chord));
}

ChordTarget rebuildInScale(const ChordTarget& built, const ChordPtr& chord, const ScalePtr& scale)
{
    return buildInScale(chord, scale, built.chordScale);
}
} // namespace Orvanta::Playback
