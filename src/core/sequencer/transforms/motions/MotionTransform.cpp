#include "core/sequencer/transforms/motions/MotionTransform.h"

#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "platform/FloatComparison.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace Orvanta::Core::Sequencer
{
struct MotionTransform::Cycle
{
    TransformedNotes notes;
    double length = 0.0;

    /** The tick of the cycle that falls on the chord's start. */
    double phase = 0.0;
};

/** The time that one chord's pattern has to fill. All but the length are ticks of the sequence. */
struct MotionTransform::Slot
{
    double start;
    double length;
    double startLimit;
    double endLimit;
};

namespace
{
constexpr double leadIn = ticksPerQuarterNote / 4.0;
constexpr double longestStub = ticksPerQuarterNote / 8.0;
constexpr double unlimited = std::numeric_limits<double>::infinity();

/** Far more than any music has. It ends the tiling of a chord to which damaged state gives an absurd length. */
constexpr std::size_t mostNotesPerChord = 1 << 16;

/** The most room that a motion's result takes as it grows, for each of the notes it is given or holds by then, if
    more: enough that a long song's motion is written once, and so little that no chord can have it take far more than
    the song needs. */
constexpr std::size_t mostRoomPerNote = 8;

bool areNotesOfChords(const TransformedNotes& notes)
{
    return std::ranges::all_of(notes, [&notes](const auto& note)
                               { return note.link != nullptr && note.fromChord == notes.front().fromChord; });
}

void removeTrailingStubs(TransformedNotes& notes, double chordLength)
{
    std::erase_if(notes, [chordLength](const auto& note)
                  { return note.length <= longestStub && Platform::approximatelyEqual(note.getEnd(), chordLength); });
}

void holdChordUntilPlayed(TransformedNotes& notes, std::span<const TransformedNote> chord)
{
    sortAndRemoveDuplicates(notes);

    for (auto held : chord)
    {
        if (const auto first = std::ranges::find(notes, held.key, &TransformedNote::key); first != notes.end())
            held.length = first->start;

        held.start = 0.0;

        if (held.length > 0.0)
            notes.push_back(held);
    }

    sortNotes(notes);
    limitToNextSameKey(notes);
}
} // namespace

bool MotionTransform::apply(TransformedNotes& notes)
{
    if (notes.empty() || !areNotesOfChords(notes))
        return false;

    // Only a reserved workspace keeps the room it sorted in: another's would grow with the song.
    if (isWorkspaceReserved)
        sortNotes(notes, sortRoom);
    else
        sortNotes(notes);

    return notes.front().isOpenEnded() ? generatePattern(notes) : applyMotion(notes);
}

void MotionTransform::reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycle)
{
    sortRoom.reserve(mostChordNotes);
    mostCycleNotes = mostCycle;
    isWorkspaceReserved = true;
}

bool MotionTransform::isSameKindAs(const Transform& other) const
{
    return isMotionType(other.getTypeIndex());
}

double MotionTransform::getPatternOffset() const
{
    return -leadIn;
}

void MotionTransform::createOptionParameter(const char* key, const juce::String& name, const juce::StringArray& options,
                                            int fallback)
{
    // The default is the setting that the transform has now.
    declareParameter(
        key, [key, name, options, initial = getProperties().get(key, fallback)]
        { return Parameters::makeOptionParameter(key, name, Parameters::IdChoices::numbered(options), initial); });
}

double MotionTransform::roundUpToResolution(double ticks) const
{
    const auto resolution = getResolution();

    // Scaled lengths can add up to a hair more than the multiple they stand for, which must not cost a silent step.
    constexpr auto roundingError = 1.0e-9;
    return resolution > 0.0 ? std::ceil(ticks / resolution - roundingError) * resolution : ticks;
}

bool MotionTransform::applyMotion(TransformedNotes& notes)
{
    const auto chords = findRunsBySource(notes);

    if (chords.empty())
        return false;

    const auto contentEnd = roundUpToResolution(std::ranges::max_element(notes, noteEndsAfter)->getEnd());

    // One chord's cycle and notes at a time, in room that each chord takes over from the one before: a long song's
    // motion tiles thousands of chords, and each of them took two allocations of its own.
    Cycle cycle;
    TransformedNotes played;
    TransformedNotes result;

    for (auto chord = chords.begin(); chord != chords.end(); ++chord)
    {
        const auto& first = chord->front();

        if (Platform::approximatelyEqual(first.getEnd(), openEndedLength))
            return false;

        if (!makeCycle(*chord, notes.front().start, cycle))
            return false;

        const auto* next = chord + 1 != chords.end() ? &chord[1].front() : nullptr;
        Slot slot { .start = first.start, .length = first.length, .startLimit = unlimited, .endLimit = unlimited };

        // A chord sequence keeps whole cycles; its clip does the cutting.
        if (!first.fromChord)
        {
            slot.startLimit = first.getEnd() + (next != nullptr ? getPatternOffset() : 0.0);
            slot.endLimit = extendsPastChord() ? contentEnd : first.getEnd();
        }

        tile(cycle, slot, played);

        if (trimsTrailingNotes() && (next == nullptr || !Platform::approximatelyEqual(next->start, first.getEnd())))
            removeTrailingStubs(played, first.length);

        if (sustainsChordNotes())
            holdChordUntilPlayed(played, *chord);

        for (auto& note : played)
            note.start += first.start;

        // Room for as many notes in each chord still to come as in this one: the chords of a song mostly make alike,
        // and a long song's motion is then written once, where growing it by doubling wrote it about three times over,
        // each time into memory that was not in the cache. One chord can make far more than the others, as a long
        // held chord before short ones does, so never more than a few times the notes given or held by then; and
        // never less than half as much again, as it grows.
        if (result.capacity() - result.size() < played.size())
        {
            const auto held = result.size() + played.size();
            const auto chordsLeft = static_cast<std::size_t>(chords.end() - chord);
            const auto guess =
                std::min(result.size() + played.size() * chordsLeft, mostRoomPerNote * std::max(held, notes.size()));
            result.reserve(std::max(guess, result.capacity() + result.capacity() / 2));
        }

        result.insert(result.end(), std::make_move_iterator(played.begin()), std::make_move_iterator(played.end()));
    }

    // No chord's notes tell how many the others have. What the sequence keeps lasts as long as the song, and so it
    // keeps no more room than its notes take.
    result.shrink_to_fit();
    notes = std::move(result);
    return true;
}

bool MotionTransform::makeCycle(std::span<const TransformedNote> chord, double firstChordStart, Cycle& cycle)
{
    const auto& first = chord.front();
    cycle.notes.assign(chord.begin(), chord.end());
    cycle.length = 0.0;
    cycle.phase = 0.0;
    const auto isPattern = generatePattern(cycle.notes);

    if (cycle.notes.empty())
        return false;

    for (auto& note : cycle.notes)
    {
        if (first.fromChord || note.start < first.getEnd())
        {
            note.isInsideChord = note.start < first.getEnd();
            cycle.length = std::max(cycle.length, note.getEnd());
        }
    }

    cycle.length = roundUpToResolution(cycle.length);

    // A chord that got no pattern still stands at its own ticks, so its cycle begins with the sequence.
    const auto origin = !isPattern ? 0.0 : restartsAtEachChord() ? first.start : firstChordStart;

    if (cycle.length > 0.0)
        cycle.phase = std::fmod(first.start - origin, cycle.length);

    if (!isGlobal())
        Timing::apply(cycle.notes);

    return true;
}

/** The starts of the result count from the slot's. */
void MotionTransform::tile(const Cycle& cycle, const Slot& slot, TransformedNotes& played) const
{
    played.clear();

    if (cycle.length <= 0.0 || cycle.notes.empty())
        return;

    const auto offset = getPatternOffset();
    const auto filledLength =
        std::min(slot.length + offset, cycle.length * static_cast<double>(mostNotesPerChord / cycle.notes.size()));
    auto phase = cycle.phase;

    // Room for every cycle that the slot can hold at once, rather than an allocation for each note.
    const auto cycles = std::ceil(std::max(filledLength, 0.0) / cycle.length) + 1.0;
    const auto room =
        std::min(cycles * static_cast<double>(cycle.notes.size()), static_cast<double>(mostNotesPerChord));
    played.reserve(static_cast<std::size_t>(room));

    for (auto covered = 0.0; covered < filledLength; covered += cycle.length - std::exchange(phase, 0.0))
    {
        for (const auto& note : cycle.notes)
        {
            const auto start = note.start - phase + slot.start + covered;
            const auto end = std::min(start + note.length, slot.endLimit);

            if (note.start < std::max(phase + offset, 0.0) || start >= slot.startLimit || end <= start)
                continue;

            auto& copy = played.emplace_back(note);
            copy.start = start - slot.start;
            copy.length = end - start;
            copy.isRepeat = note.isRepeat || covered > 0.0;
        }
    }
}
} // namespace Orvanta::Core::Sequencer
