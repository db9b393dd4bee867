/*
 * Changes the rhythm of a list of notes in a fixed order: density first, then rotation, then
 * length. apply reads the settings through getters that supply defaults for missing values, and
 * calls rotate, which asks shiftWithinLoop where each note ends up. applyToNote goes the other way
 * and undoes only the length scaling. The length helpers take a key, so that a derived class can
 * keep a length factor of its own beside this one.
 */
#include "core/sequencer/transforms/modifiers/Timing.h"

#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/transforms/modifiers/BarDensity.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

namespace
{

constexpr int densityRange = 16;
constexpr float neutralLength = 1.0f;
constexpr float percent = 100.0f;
// At the finest resolution, 1/16 bars, this comes to 32 / 16 = 2 bars.
constexpr int maximumRotateIncrement = 32;

constexpr std::array rotateResolutionNames { "1 bar", "1/2 bars", "1/4 bars", "1/8 bars", "1/16 bars" };
constexpr int numRotateResolutions = std::ssize(rotateResolutionNames);
constexpr int defaultRotateResolution = 1;

/** A note that starts this close to the end of the loop anticipates the next pass, so it wraps to the front. */
constexpr double anticipationTicks = ticksPerQuarterNote / 4.0;

/** Of such a note only the part from tick 0 is kept, and only if it is this long. */
constexpr double shortestWrappedTicks = ticksPerQuarterNote / 8.0;

/** Where the note lies in the loop after the shift; none if nothing is left of it. */
std::optional<TimeInterval> shiftWithinLoop(const TimeInterval& note, double shift, double loopLength)
{
    auto start = note.start + shift;
    // Takes off whole loops, but never adds one to an early note. In a loop of 4 quarters, a note
    // shifted to 3.8 is judged at 3.8 + 0.25 = 4.05, so one loop comes off and it starts at -0.2;
    // if it is 1 quarter long, it is kept from 0 to 0.8.
    start -= loopLength * std::max(0.0, std::floor((start + anticipationTicks) / loopLength));
    const auto end = std::min(loopLength, start + note.length);

    if (start < 0.0)
        return end >= shortestWrappedTicks ? std::optional(TimeInterval(0.0, end)) : std::nullopt;

    // Here start lies more than anticipationTicks before the loop's end, so the cut at loopLength
    // cannot use up a note; only one of zero length is dropped.
    return end == start ? std::nullopt : std::optional(TimeInterval(start, end - start));
}

void rotate(TransformedNotes& notes, double step, int increment)
{
    if (increment == 0 || notes.empty())
        return;

    // A note that ends one tick past a step does not make the loop a step longer.
    const auto loopLength = std::ceil((notes.back().getEnd() - 1.0) / step) * step;

    // Notes that end within the first tick give a loop of 0, by which shiftWithinLoop would
    // divide.
    if (loopLength <= 0.0)
        return;

    TransformedNotes rotated;

    for (auto& note : notes)
    {
        if (const auto time = shiftWithinLoop(note, increment * step, loopLength))
        {
            note.start = time->start;
            note.length = time->length;
            rotated.push_back(std::move(note));
        }
    }

    // The list keeps its order, so a note that wrapped to the front of the loop can stand behind
    // later ones.
    notes = std::move(rotated);
}

} // namespace

Timing::Timing(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Transform(uid, owner, undoManager, serialize)
{
    static const auto resolutions =
        Parameters::IdChoices::numbered({ rotateResolutionNames.data(), numRotateResolutions });

    declareParameter(
        Keys::density,
        [] { return Parameters::makeIntParameter(Keys::density, "Density", -densityRange, densityRange, 0); });
    createLengthParameter(Keys::length);
    declareParameter(Keys::rotateResolution,
                     []
                     {
                         return Parameters::makeOptionParameter(Keys::rotateResolution, "Rotate resolution",
                                                                resolutions, defaultRotateResolution);
                     });
    declareParameter(Keys::rotateIncrement,
                     [] {
                         return Parameters::makeIntParameter(Keys::rotateIncrement, "Rotate increment", 0,
                                                             maximumRotateIncrement, 0);
                     });
}

bool Timing::apply(TransformedNotes& notes)
{
    if (notes.empty())
        return false;

    // Only a failed density change makes the result false; rotation and scaling run all the same.
    const auto densityApplied = getDensity() == 0 || changeBarDensity(notes, getDensity());
    // Halves a whole note once per level: resolution 2 gives a quarter note, 4 a sixteenth.
    rotate(notes, std::ldexp(ticksPerWholeNote, -getRotateResolution()), getRotateIncrement());

    const auto factor = static_cast<double>(getLength());

    // Scaling follows the rotation, so a lengthened note may ring past the loop end that rotate
    // cut it to.
    for (auto& note : notes)
        note.length *= factor;

    return densityApplied;
}

void Timing::applyToNote(NoteData& note) const
{
    // A stored 0 gets through getLengthFactor and would be a division by zero here, so the length
    // then stays as it is.
    if (const auto factor = getLength(); factor != 0.0f)
        note.length /= static_cast<double>(factor);
}

int Timing::getDensity() const
{
    return getProperties().get(Keys::density, 0);
}

void Timing::createLengthParameter(const char* key)
{
    declareParameter(
        key,
        [key]
        {
            auto length = Parameters::makeFloatParameter(key, "Length", { 0.05f, 2.0f, 0.05f }, neutralLength);
            length.valueToText = [](float value, int, const Parameters::ParamData&)
            { return juce::String(value * percent); };
            length.textToValue = [](const juce::String& text) { return text.getFloatValue() / percent; };
            return length;
        });
}

float Timing::getLengthFactor(const char* key) const
{
    const auto factor = getProperties().get(key, neutralLength);
    return std::isfinite(factor) ? factor : neutralLength;
}

int Timing::getRotateResolution() const
{
    return std::clamp(getProperties().get(Keys::rotateResolution, defaultRotateResolution), 0,
                      numRotateResolutions - 1);
}

int Timing::getRotateIncrement() const
{
    return getProperties().get(Keys::rotateIncrement, 0);
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
