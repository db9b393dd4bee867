/*
 * Builds one cycle of strums from a chord and a pattern. applyExpression checks the divisors,
 * moves the chord to the start of the cycle and passes the fitted pattern to strumCycle, which
 * splits the events into groups of equal position. For each group it picks chord notes, lets
 * strumChord shape them and has CycleWriter append them; a final pass then settles the lengths.
 * The stroke direction is carried from group to group, so groups must be handled in order.
 */
#include "core/sequencer/transforms/motions/library/StrummedSequencesTransform.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"
#include "core/sequencer/transforms/motions/Strum.h"

#include <algorithm>
#include <cmath>

namespace Orvanta::Core::Sequencer::Expression::StrummedSequences
{
namespace
{
using Strumming::Direction, Strumming::ProfileType, Strumming::Stroke;

constexpr auto defaultDirection = Direction::alternate;
constexpr auto defaultProfile = ProfileType::medium;

enum class Beat
{
    barStart,
    halfBar,
    weak
};

// Tests the whole bar first, because its multiples also fall on half bars. Periods are cut to
// whole ticks: with a barLength of 7, position 7 is a bar start, 3 and 6 are half bars and 5 is
// weak. A period below 1 never matches, which also keeps a zero out of fmod.
Beat findBeat(int position, double barLength)
{
    const auto fallsOn = [position](double period)
    { return period >= 1.0 && std::fmod(position, std::trunc(period)) == 0.0; };

    return fallsOn(barLength) ? Beat::barStart : fallsOn(barLength / 2.0) ? Beat::halfBar : Beat::weak;
}

float getAccent(Beat beat)
{
    constexpr auto halfBarAccent = 0.85f, weakAccent = 0.65f;
    return beat == Beat::barStart ? 1.0f : beat == Beat::halfBar ? halfBarAccent : weakAccent;
}

// Needs at least one event, as it divides by their number. strumCycle's groups meet this because
// each starts from an existing event.
double getAverageDuration(const Data::ExpressionEvents& events)
{
    auto sum = 0.0;

    for (const auto& event : events)
        sum += event.duration;

    return sum / static_cast<double>(events.size());
}

double findLastEnd(const Data::ExpressionEvents& events)
{
    auto end = 0.0;

    for (const auto& event : events)
        end = std::max(end, static_cast<double>(event.position) + event.duration);

    return end;
}

/** The shorter a strum and the more strings it has, the more of them it misses. */
int countAvoidedNotes(std::ptrdiff_t noteCount, double durationInBeats, Beat beat)
{
    struct Rule
    {
        int fewestNotes;
        double beatsBelow;
        int avoided;
    };

    // The first matching rule wins, so rows with more notes, and then those with shorter limits,
    // must come first. Six notes of 0.75 beats skip the first row and match the second: two are
    // avoided on a weak beat and one on a half bar. At least two notes remain in every case.
    static constexpr std::array rules {
        Rule { .fewestNotes = 6, .beatsBelow = 0.5, .avoided = 3 },
        Rule { .fewestNotes = 6, .beatsBelow = 1.0, .avoided = 2 },
        Rule { .fewestNotes = 6, .beatsBelow = 1.5, .avoided = 1 },
        Rule { .fewestNotes = 4, .beatsBelow = 0.5, .avoided = 2 },
        Rule { .fewestNotes = 4, .beatsBelow = 1.0, .avoided = 1 },
    };

    if (beat != Beat::barStart)
        for (const auto& rule : rules)
            if (noteCount >= rule.fewestNotes && durationInBeats < rule.beatsBelow)
                return beat == Beat::halfBar ? rule.avoided - 1 : rule.avoided;

    return 0;
}

/** The notes of the chord that a group of simultaneous events strums. */
void pickStrumNotes(const TransformedNotes& chord, const Data::ExpressionEvents& events, int ticksPerBeat, Beat beat,
                    Alternative alternative, TransformedNotes& strum)
{
    // With six chord notes, four events and one note to avoid, avoidLows takes the chord's notes 1
    // to 3 and avoidHighs 0 to 2, counted from 0. The strum never has more notes than there are
    // events, which add relies on when it indexes both alike.
    const auto count = std::min(std::ssize(events), std::ssize(chord));
    const auto avoided = countAvoidedNotes(count, getAverageDuration(events) / ticksPerBeat, beat);

    strum.assign(chord.begin() + (alternative == Alternative::avoidLows ? avoided : 0),
                 chord.begin() + count - (alternative == Alternative::avoidHighs ? avoided : 0));
}

/** Turns strums into the notes of one cycle. */
struct CycleWriter
{
    /** Gives each note the time and velocity of the event in its place. The hand abandons a strum when the next one
        is due. */
    void add(const TransformedNotes& strum, const Data::ExpressionEvents& events, Beat beat, double nextStrumStart)
    {
        for (std::size_t i = 0; i < strum.size(); ++i)
        {
            const auto& note = strum[i];
            const auto& event = events[i];
            const auto position = event.position * ticksPerPatternTick;

            // Once the limit is reached, later strums add nothing either, since the list no longer
            // grows.
            if (notes.size() == mostNotes)
                return;

            // A note's lag is measured from the strum's first note. With a strum at 480 and the
            // next at 500, a note lagging by 10 is kept and one lagging by 30 is left out. Events
            // whose noteIndex is outside the chord are skipped.
            if (juce::isPositiveAndBelow(event.noteIndex, chordSize)
                && note.start - strum.front().start + position < nextStrumStart)
                addPatternNote(notes, note, note.key + transposition,
                               { note.start + position, event.duration * ticksPerPatternTick },
                               blendVelocities(note.velocity, event.velocity, getAccent(beat)));
        }
    }

    /** Lets each note ring until its key is struck again, but not beyond the cycle: a late note of the last strum
        that reached into the next bar would make the cycle a silent bar longer. */
    void finish(double cycleLength)
    {
        // Extending comes before the limit to the cycle, which would otherwise be undone. A note
        // that starts at or after the end of the cycle gets a length of zero or less there, so
        // erasing has to come last.
        limitToNextSameKey(notes, SameKeyLimit::cutOrExtend);

        for (auto& note : notes)
            note.length = std::min(note.length, cycleLength - note.start);

        std::erase_if(notes, [](const auto& note) { return note.length <= 0.0; });
    }

    // Converts pattern ticks to the ticks of the notes, with the speed already included.
    double ticksPerPatternTick;
    int transposition;
    int chordSize;
    // The caller's list, which must be empty at the start because finish treats all that it holds
    // as part of the cycle.
    TransformedNotes& notes;
    std::size_t mostNotes;
};
} // namespace

void Transform::refreshParameters()
{
    ExpressionTransform::refreshParameters();

    createOptionParameter(Keys::direction, "Direction", Strumming::getDirectionNames(),
                          static_cast<int>(defaultDirection));
    createOptionParameter(Keys::profile, "Profile", Strumming::getProfileNames(), static_cast<int>(defaultProfile));
    // The names must stay in the order of Alternative's enumerators, because the option is read
    // back as one of them by number.
    createOptionParameter(Keys::alternative, "Alternative", { "Off", "Avoid Lows", "Avoid Highs" },
                          static_cast<int>(Alternative::off));
}

bool Transform::applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord&,
                                double speedFactor)
{
    const auto& metaData = set->expressionsData.metaData;

    // strumCycle divides by both values. Returning here leaves the notes untouched.
    if (getProjectTimeSignature().second <= 0 || metaData.ticksPerBeat < 1)
        return false;

    // Event positions are added to the notes' own starts later, so the chord has to be moved
    // first.
    moveToCycleStart(notes);
    strumCycle(notes, fitToNoteCount(*set, notes.size()), set->octaveDiff, speedFactor);
    return true;
}

void Transform::reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes)
{
    ExpressionTransform::reserveWorkspace(mostChordNotes, mostCycleNotes);
    reserveFittedRoom(mostChordNotes);
    chord.reserve(mostChordNotes);
    strum.reserve(mostChordNotes);

    // A group is at most all of the events.
    if (const auto set = getPattern(); set != nullptr)
    {
        // Fitting can change the number of events, so the larger of the fitted and the original
        // count sets the room.
        const auto mostEvents =
            std::max(set->withNoteCount(static_cast<int>(mostChordNotes)).expressionsData.events.size(),
                     set->expressionsData.events.size());
        group.reserve(mostEvents);
        groupRoom.reserve(mostEvents);
    }
}

void Transform::strumCycle(TransformedNotes& notes, const Data::ExpressionsData& pattern, int octaveDiff,
                           double speedFactor)
{
    const auto& [metaData, events] = pattern;
    const auto [numerator, denominator] = getProjectTimeSignature();
    // A speedFactor of 2 halves the length of the bar and that of a pattern tick alike.
    const auto barLength = ticksPerWholeNote / speedFactor * numerator / denominator;
    const auto ticksPerPatternTick = ticksPerQuarterNote / speedFactor / metaData.ticksPerBeat;
    const auto cycleLength = roundUpToResolution(findLastEnd(events) * ticksPerPatternTick);

    const auto alternative = getOption(Keys::alternative, Alternative::off);
    const auto direction = getOption(Keys::direction, defaultDirection);
    const auto profile = getOption(Keys::profile, defaultProfile);

    // The list is both input and output, so the chord has to be copied out before it is cleared.
    chord.assign(notes.begin(), notes.end());
    notes.clear();

    CycleWriter cycle { .ticksPerPatternTick = ticksPerPatternTick,
                        .transposition = MusicTheory::semitonesPerOctave * octaveDiff,
                        .chordSize = static_cast<int>(chord.size()),
                        .notes = notes,
                        .mostNotes = getMostCycleNotes() };
    // Kept outside the loop so that a group on a weak beat goes on from the stroke before it.
    // Starting with up makes a first alternating stroke go down.
    auto previous = Stroke::up;

    // The events of one position, in the order given, make a group, each sorted by note.
    for (auto first = events.begin(); first != events.end();)
    {
        const auto position = first->position;
        // Only neighbouring events are joined, so events of equal position must stand together in
        // the pattern. The event found here also tells when the hand must leave this strum.
        const auto next =
            std::find_if(first, events.end(), [&](const auto& event) { return event.position != position; });
        group.assign(first, next);
        // Sorting by note number pairs the lowest event with the first picked note when the cycle
        // is written.
        Platform::stableSort(group, groupRoom, std::ranges::less {}, &Data::ExpressionEvent::noteNumber);
        first = next;

        const auto beat = findBeat(position, barLength);

        // Alternating strokes go down at the start of a bar and up at its middle, whatever came before.
        if (beat != Beat::weak)
            previous = beat == Beat::barStart ? Stroke::up : Stroke::down;

        pickStrumNotes(chord, group, metaData.ticksPerBeat, beat, alternative, strum);
        Strumming::strumChord(strum, direction, profile, getProjectTempo(), previous);
        // The last strum has no successor, so the end of the cycle takes the place of the next
        // start.
        cycle.add(strum, group, beat, next != events.end() ? next->position * ticksPerPatternTick : cycleLength);
    }

    cycle.finish(cycleLength);
}
} // namespace Orvanta::Core::Sequencer::Expression::StrummedSequences
