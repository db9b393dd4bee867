#include "core/sequencer/transforms/motions/library/Passage.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer::Passages
{
using namespace MusicTheory;

namespace
{
/** Events that start together, lowest first. */
using Run = std::span<Data::ExpressionEvent>;

constexpr size_t fewestNotesInChord = 3;

/** Pitches or pitch classes, at most one of each class. */
class ClassList
{
public:
    void add(int value) { values[size++] = value; }

    std::span<const int> view() const { return std::span(values).first(size); }

private:
    std::array<int, semitonesPerOctave> values {};
    std::size_t size = 0;
};

/** The members of the set, going up from the class of the given pitch. */
ClassList listClassesFrom(int first, const PitchClassSet& classes)
{
    ClassList listed;

    for (int interval = 0; interval < semitonesPerOctave; ++interval)
        if (classes[pitchClassIndex(first + interval)])
            listed.add(pitchClassOf(first + interval));

    return listed;
}

/** Cuts the events, in the order given, into runs of one position, each sorted by note as a stable sort does. */
void groupEventsByPosition(const Data::ExpressionEvents& events, PassageRoom& room)
{
    room.events.assign(events.begin(), events.end());
    room.runs.clear();

    for (auto start = room.events.begin(); start != room.events.end();)
    {
        const auto end =
            std::find_if(start, room.events.end(),
                         [position = start->position](const auto& event) { return event.position != position; });

        // Each event moves back past those of higher notes only, which keeps equal ones in their order.
        for (auto next = start; next != end; ++next)
            std::rotate(std::ranges::upper_bound(start, next, next->noteNumber, {}, &Data::ExpressionEvent::noteNumber),
                        next, std::next(next));

        room.runs.emplace_back(start, end);
        start = end;
    }
}

/** The chord that a pattern was written over. */
struct WrittenChord
{
    WrittenChord(const std::vector<int>& noteNumbers, std::span<const Run> runs)
    {
        const auto block = std::ranges::find_if(runs, [](const auto& run) { return run.size() >= fewestNotesInChord; });
        const auto base = block != runs.end() ? block->front().noteNumber : noteNumbers.front();
        PitchClassSet seen;
        auto hasRepeated = false;

        for (const auto noteNumber : noteNumbers)
        {
            if (noteNumber < base)
                continue;

            hasRepeated = hasRepeated || seen[pitchClassIndex(noteNumber)];
            seen.set(pitchClassIndex(noteNumber));

            if (!hasRepeated)
                toneList.add(noteNumber);
        }

        classList = listClassesFrom(base, seen);
        tones = toneList.view();
        classes = classList.view();
    }

    WrittenChord(const WrittenChord&) = delete;

    /** The position in classes of a note's own class, or else of the next one above it. */
    size_t findClass(int noteNumber) const
    {
        const auto above = std::ranges::min_element(
            classes, {}, [noteNumber](int pitchClass) { return pitchClassOf(pitchClass - noteNumber); });
        return static_cast<size_t>(above - classes.begin());
    }

    ClassList toneList, classList;

    /** The notes from the chord's lowest up to the first that repeats a pitch class. */
    std::span<const int> tones;

    /** The pitch classes of all notes from the chord's lowest up, starting with that one's. */
    std::span<const int> classes;
};

class PassageWriter
{
public:
    PassageWriter(const WrittenChord& writtenChord, const TransformedNotes& chordNotes, ClassList classesFromRoot,
                  double cycleLength, int patternLength, std::size_t mostNotesToWrite, TransformedNotes& passageToWrite)
        : written(writtenChord),
          chord(chordNotes),
          chordClassList(classesFromRoot),
          chordClasses(chordClassList.view()),
          cycleTicks(cycleLength),
          patternTicks(patternLength),
          mostNotes(mostNotesToWrite),
          passage(passageToWrite)
    {
        passage.clear();
    }

    void write(std::vector<Run>& runs) &&
    {
        for (auto& run : runs)
            takeBlockChord(run);

        for (auto& run : runs)
            takeChordTones(run);

        std::erase_if(runs, [](const auto& run) { return run.empty(); });

        for (const auto& run : runs)
            if (run.front().noteNumber > written.tones.back())
                writeRun(run, Side::above);

        for (const auto& run : runs)
            if (run.front().noteNumber < written.tones.front())
                writeRun(run, Side::below);
    }

private:
    enum class Side
    {
        above,
        below
    };

    void takeBlockChord(Run& run)
    {
        const auto block = run.first(std::min(run.size(), written.tones.size()));

        if (!std::ranges::equal(block, written.tones, {}, &Data::ExpressionEvent::noteNumber))
            return;

        const auto longest = std::ranges::max(block, {}, &Data::ExpressionEvent::duration);

        for (size_t i = 0; i < chord.size(); ++i)
            add(chord[i], chord[i].key, chord[i].velocity, i < block.size() ? block[i] : longest);

        run = run.first(0);
    }

    /** Keeps the events that are no chord tone, in their order. */
    void takeChordTones(Run& run)
    {
        std::size_t numOthers = 0;

        for (const auto& event : run)
        {
            if (const auto tone = std::ranges::find(written.tones, event.noteNumber); tone != written.tones.end())
            {
                const auto& note = chord[static_cast<size_t>(tone - written.tones.begin()) % chord.size()];
                add(note, note.key, note.velocity, event);
            }
            else
            {
                run[numOthers++] = event;
            }
        }

        run = run.first(numOthers);
    }

    /** Climbs from the chord's outer note on that side, in the octave where the run was written. */
    void writeRun(const Run& run, Side side)
    {
        const auto [lowest, highest] = std::ranges::minmax_element(chord, {}, &TransformedNote::key);
        const auto writtenEdge = side == Side::above ? written.tones.back() : written.tones.front();
        const auto octaves = floorDivide(run.front().noteNumber - writtenEdge, semitonesPerOctave);
        auto key = (side == Side::above ? highest : lowest)->key + semitonesPerOctave * octaves;

        for (const auto& event : run)
        {
            const auto pitchClass = chooseClass(event.noteNumber, side);
            key += pitchClassOf(pitchClass - key);

            const auto source =
                std::ranges::find(chord, pitchClass, [](const auto& note) { return pitchClassOf(note.key); });
            add(*source, key, getAverageVelocity(chord), event);
        }
    }

    /** The chord's last class is kept for the pattern's last, and only above the chord. */
    int chooseClass(int noteNumber, Side side) const
    {
        const auto position = written.findClass(noteNumber);

        if (chordClasses.size() == 1 || (side == Side::above && position + 1 == written.classes.size()))
            return chordClasses.back();

        return chordClasses[position % (chordClasses.size() - 1)];
    }

    void add(const TransformedNote& source, int key, int velocity, const Data::ExpressionEvent& event)
    {
        if (passage.size() >= mostNotes)
            return;

        const TimeInterval time { event.position * cycleTicks / patternTicks,
                                  event.duration * cycleTicks / patternTicks };

        for (auto& earlier : passage)
            if (earlier.key == key && earlier.start < time.start && earlier.getEnd() > time.start)
                earlier.length = time.start - earlier.start;

        addPatternNote(passage, source, key, time, velocity);
    }

    const WrittenChord& written;
    const TransformedNotes& chord;
    const ClassList chordClassList;
    const std::span<const int> chordClasses;
    const double cycleTicks;
    const int patternTicks;
    const std::size_t mostNotes;
    TransformedNotes& passage;
};
} // namespace

void PassageRoom::reserve(std::size_t mostEvents, std::size_t mostNotes)
{
    events.reserve(mostEvents);
    runs.reserve(mostEvents);
    passage.reserve(mostNotes);
}

bool voicePassage(const Data::ExpressionsData& pattern, const TransformedNotes& chord, int rootPitchClass,
                  double cycleLength, std::size_t mostNotes, PassageRoom& room)
{
    const auto& metaData = pattern.metaData;
    PitchClassSet classes;

    for (const auto& note : chord)
        classes.set(pitchClassIndex(note.key));

    if (chord.size() < fewestNotesInChord || !isPitchClass(rootPitchClass) || !classes[pitchClassIndex(rootPitchClass)])
        return false;

    if (metaData.allNotesNumber.empty() || metaData.lastPosition < 1 || metaData.ticksPerBeat < 1)
        return false;

    groupEventsByPosition(pattern.events, room);
    const WrittenChord written(metaData.allNotesNumber, room.runs);

    if (written.tones.empty())
        return false;

    PassageWriter(written, chord, listClassesFrom(rootPitchClass, classes), cycleLength, metaData.lastPosition,
                  mostNotes, room.passage)
        .write(room.runs);
    return true;
}
} // namespace Orvanta::Core::Sequencer::Passages
