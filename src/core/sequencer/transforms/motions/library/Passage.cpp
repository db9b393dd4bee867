#include "core/sequencer/transforms/motions/library/Passage.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"

#include <algorithm>
#include <span>

namespace Orvanta::Core::Sequencer::Passages
{
using namespace MusicTheory;

namespace
{
/** Events that start together, lowest first. */
using Run = Data::ExpressionEvents;

constexpr size_t fewestNotesInChord = 3;

/** The members of the set, going up from the class of the given pitch. */
std::vector<int> listClassesFrom(int first, const PitchClassSet& classes)
{
    std::vector<int> listed;

    for (int interval = 0; interval < semitonesPerOctave; ++interval)
        if (classes[pitchClassIndex(first + interval)])
            listed.push_back(pitchClassOf(first + interval));

    return listed;
}

/** The chord that a pattern was written over. */
struct WrittenChord
{
    WrittenChord(const std::vector<int>& noteNumbers, const std::vector<Run>& runs)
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
                tones.push_back(noteNumber);
        }

        classes = listClassesFrom(base, seen);
    }

    /** The position in classes of a note's own class, or else of the next one above it. */
    size_t findClass(int noteNumber) const
    {
        const auto above = std::ranges::min_element(
            classes, {}, [noteNumber](int pitchClass) { return pitchClassOf(pitchClass - noteNumber); });
        return static_cast<size_t>(above - classes.begin());
    }

    /** The notes from the chord's lowest up to the first that repeats a pitch class. */
    std::vector<int> tones;

    /** The pitch classes of all notes from the chord's lowest up, starting with that one's. */
    std::vector<int> classes;
};

class PassageWriter
{
public:
    PassageWriter(const WrittenChord& writtenChord, const TransformedNotes& chordNotes,
                  std::vector<int> classesFromRoot, double cycleLength, int patternLength)
        : written(writtenChord),
          chord(chordNotes),
          chordClasses(std::move(classesFromRoot)),
          cycleTicks(cycleLength),
          patternTicks(patternLength)
    {
    }

    TransformedNotes write(std::vector<Run> runs) &&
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

        return std::move(passage);
    }

private:
    enum class Side
    {
        above,
        below
    };

    void takeBlockChord(Run& run)
    {
        const auto block = std::span(run).first(std::min(run.size(), written.tones.size()));

        if (!std::ranges::equal(block, written.tones, {}, &Data::ExpressionEvent::noteNumber))
            return;

        const auto longest = std::ranges::max(block, {}, &Data::ExpressionEvent::duration);

        for (size_t i = 0; i < chord.size(); ++i)
            add(chord[i], chord[i].key, chord[i].velocity, i < block.size() ? block[i] : longest);

        run.clear();
    }

    void takeChordTones(Run& run)
    {
        Run others;

        for (const auto& event : run)
        {
            if (const auto tone = std::ranges::find(written.tones, event.noteNumber); tone != written.tones.end())
            {
                const auto& note = chord[static_cast<size_t>(tone - written.tones.begin()) % chord.size()];
                add(note, note.key, note.velocity, event);
            }
            else
            {
                others.push_back(event);
            }
        }

        run = std::move(others);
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
        const TimeInterval time { event.position * cycleTicks / patternTicks,
                                  event.duration * cycleTicks / patternTicks };

        for (auto& earlier : passage)
            if (earlier.key == key && earlier.start < time.start && earlier.getEnd() > time.start)
                earlier.length = time.start - earlier.start;

        addPatternNote(passage, source, key, time, velocity);
    }

    const WrittenChord& written;
    const TransformedNotes& chord;
    const std::vector<int> chordClasses;
    const double cycleTicks;
    const int patternTicks;
    TransformedNotes passage;
};
} // namespace

std::optional<TransformedNotes> voicePassage(const Data::ExpressionsData& pattern, const TransformedNotes& chord,
                                             int rootPitchClass, double cycleLength)
{
    const auto& metaData = pattern.metaData;
    PitchClassSet classes;

    for (const auto& note : chord)
        classes.set(pitchClassIndex(note.key));

    if (chord.size() < fewestNotesInChord || !isPitchClass(rootPitchClass) || !classes[pitchClassIndex(rootPitchClass)])
        return std::nullopt;

    if (metaData.allNotesNumber.empty() || metaData.lastPosition < 1 || metaData.ticksPerBeat < 1)
        return std::nullopt;

    auto runs = Data::ExpressionSet::groupEventsByPosition(pattern.events);
    const WrittenChord written(metaData.allNotesNumber, runs);

    if (written.tones.empty())
        return std::nullopt;

    return PassageWriter(written, chord, listClassesFrom(rootPitchClass, classes), cycleLength, metaData.lastPosition)
        .write(std::move(runs));
}
} // namespace Orvanta::Core::Sequencer::Passages
