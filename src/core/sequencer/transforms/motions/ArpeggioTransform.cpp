/*
 * Makes one arpeggio cycle from each chord that MotionTransform hands over. generatePattern
 * spreads the chord over the octaves into stepNotes, has makeStepOrder write indexes into
 * stepOrder, and then refills the chord's list with one note per index, evenly spaced from tick 0.
 * These buffers are members, so their room carries over from chord to chord, and reserveWorkspace
 * can size them ahead.
 */
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"

#include "core/music_theory/Pitch.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer::Arpeggio
{
namespace
{
using MusicTheory::semitonesPerOctave;

constexpr int narrowestOctaveRange = 1;
constexpr int widestOctaveRange = 4;

double getShareOfStep(NoteDuration duration)
{
    return duration == NoteDuration::quarter ? 0.25 : duration == NoteDuration::half ? 0.5 : 1.0;
}

/** Copies that would lie above the keyboard are left out, so the arpeggio turns early and has no gaps. */
void spreadOverOctaves(const TransformedNotes& chord, int octaveRange, TransformedNotes& spread)
{
    constexpr auto octavesOfKeyboard = highestTransformedKey / semitonesPerOctave + 1;
    spread.clear();

    // The keyboard's octaves cap whatever range is stored. Keys 60, 64, 67 over two octaves give
    // 60, 64, 67, 72, 76, 79.
    for (int octave = 0; octave < std::min(octaveRange, octavesOfKeyboard); ++octave)
        for (const auto& note : chord)
            addPatternNote(spread, note, note.key + octave * semitonesPerOctave, note, note.velocity);
}
} // namespace

Transform::Transform(Uid uidToUse, Project& owner, UndoManager& history, bool serialize, PatternType pattern,
                     StepSize stepSize)
    : MotionTransform(uidToUse, owner, history, serialize)
{
    // Set first, because createOptionParameter takes the value it finds here as the parameter's
    // default.
    getProperties().set(Keys::pattern, static_cast<int>(pattern), ActionContext::silent());
    getProperties().set(Keys::stepSize, static_cast<int>(stepSize), ActionContext::silent());

    createOptionParameter(Keys::pattern, "Pattern", getPatternNames(), static_cast<int>(pattern));
    createOptionParameter(Keys::stepSize, "Timing", getStepSizeNames(), static_cast<int>(stepSize));
    createOptionParameter(Keys::noteDuration, "Note Length", { "Quarter", "Half", "Full" },
                          static_cast<int>(NoteDuration::full));
    declareParameter(Keys::octaveRange,
                     []
                     {
                         return Parameters::makeIntParameter(Keys::octaveRange, "Octave Range", narrowestOctaveRange,
                                                             widestOctaveRange, narrowestOctaveRange);
                     });
}

juce::String Transform::getPatternName() const
{
    return getPatternNames()[static_cast<int>(getPatternType())];
}

double Transform::getResolution() const
{
    // The base class rounds the cycle up to a multiple of this: three notes of quarter length end
    // at 2.25 steps, yet the cycle lasts 3.
    return static_cast<double>(getStepLengthTicks(getStepSize()));
}

void Transform::reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes)
{
    MotionTransform::reserveWorkspace(mostChordNotes, mostCycleNotes);

    // A pattern plays each note at most six times in its cycle, and runs over twice as many.
    const auto mostSteps = mostChordNotes * static_cast<std::size_t>(widestOctaveRange);
    // Chords of 10 notes take room for 40 step notes, 240 indexes and a run of 80.
    stepNotes.reserve(mostSteps);
    stepOrder.reserve(6 * mostSteps);
    stepRun.reserve(2 * mostSteps);
}

bool Transform::generatePattern(TransformedNotes& notes)
{
    // Must come before notes.clear(), since notes is both the chord and the result.
    spreadOverOctaves(notes, getProperties().get(Keys::octaveRange, narrowestOctaveRange), stepNotes);
    makeStepOrder(static_cast<int>(stepNotes.size()), getPatternType(), stepOrder, stepRun);

    const auto step = getResolution();
    const auto length = step * getShareOfStep(getOption(Keys::noteDuration, NoteDuration::full));

    notes.clear();

    for (const auto index : stepOrder)
    {
        if (notes.size() == getMostCycleNotes())
            break;

        // Read before emplace_back raises the size: the first note starts at 0, the third at 2
        // steps.
        const auto start = static_cast<double>(notes.size()) * step;
        auto& note = notes.emplace_back(stepNotes[static_cast<std::size_t>(index)]);
        note.start = start;
        note.length = length;
    }

    // True even without notes, as makeCycle tests for an empty cycle itself.
    return true;
}
} // namespace Orvanta::Core::Sequencer::Arpeggio
