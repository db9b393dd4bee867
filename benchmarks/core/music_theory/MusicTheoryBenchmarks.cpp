/*
 * Times the loading of the theory tables, the identifying and naming of chords, and the ranking of
 * scales for a list of chords. Apart from the loading, the cases take the shared table instances
 * and prepare their chords and scales before the loop, so only the lookup or the analysis is
 * measured.
 */
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/music_theory/tables/ChordTypeData.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/music_theory/tables/TableHelpers.h"
#include "support/Target.h"

#include <TheoryResources.h>

namespace Orvanta::Core::MusicTheory
{
namespace
{
/** Every chord of that many different notes, closely voiced on middle C: also the many that no type fits. */
std::vector<std::vector<int>> allChordsOfSize(std::int64_t numNotes)
{
    std::vector<std::vector<int>> chords;

    // Each bit of the set is a semitone above middle C. Starting at 1 and stepping by 2 keeps bit
    // 0 set, so middle C is always the lowest note. The set 145, for instance, has bits 0, 4 and 7
    // and gives the C major triad. Three notes make 55 chords, six make 462.
    for (unsigned set = 1; set < 1 << semitonesPerOctave; set += 2)
    {
        std::vector<int> pitches;

        for (int interval = 0; interval < semitonesPerOctave; ++interval)
            if ((set >> interval & 1) != 0)
                pitches.push_back(middleC + interval);

        if (std::ssize(pitches) == numNotes)
            chords.push_back(std::move(pitches));
    }

    return chords;
}

void loadTheoryTables(benchmark::State& state)
{
    using namespace Resources::Theory;
    Testing::setTarget(state, "under 50 ms");

    for (auto _ : state)
    {
        const auto notes = TableHelpers::load<NotesData>(notes_json, notes_jsonSize);
        const auto types = TableHelpers::load<ChordTypeData>(chords_json, chords_jsonSize);
        const auto scales = TableHelpers::load<ScalesData>(scales_json, scales_jsonSize);
        const ChordsData catalogue;
        benchmark::ClobberMemory();
    }
}

void identifyChord(benchmark::State& state)
{
    Testing::setTarget(state, "under 4 us");
    const auto* catalogue = ChordsData::getInstance();
    const auto chords = allChordsOfSize(state.range(0));
    std::size_t next = 0;

    // Goes round all the chords in turn, so the time is a mean over those that fit a type and
    // those that don't.
    for (auto _ : state)
        benchmark::DoNotOptimize(catalogue->identifyChord(chords[next++ % chords.size()]));
}

void nameChordOutsideScale(benchmark::State& state)
{
    // D, F, A flat and B flat: the last two are not in C major.
    const auto chord = ChordsData::getInstance()->identifyChord({ 62, 65, 68, 70 });
    const auto scale = ScalesData::getInstance()->getScale("C Major scale");

    for (auto _ : state)
        benchmark::DoNotOptimize(chord->getName(scale, SlashBass::shown));
}

void rankScalesForSixteenChords(benchmark::State& state)
{
    Testing::setTarget(state, "under 5 ms");
    auto chords = ScalesData::getInstance()->getScale("C Major scale")->getChords(4, Scale::LowRoots::raise, 3);

    // Nine chords on top of those of the scale, some with notes outside it, such as the G sharp of
    // E 7.
    for (const auto* name : { "C maj", "A min", "F maj", "G maj", "E 7", "A 7", "D 9", "F min6", "Bb maj" })
        chords.push_back(ChordsData::getInstance()->getChord(name));

    ScaleAnalyser analyser;

    for (auto _ : state)
    {
        // The analyser is kept from one iteration to the next, so it is cleared before the chords
        // are set again.
        analyser.clear();
        analyser.setChords(chords);
        analyser.analyse();
        benchmark::DoNotOptimize(analyser.getResults());
    }
}
} // namespace

BENCHMARK(loadTheoryTables)->Unit(benchmark::kMillisecond);
BENCHMARK(identifyChord)->DenseRange(3, 6)->Unit(benchmark::kMicrosecond);
BENCHMARK(nameChordOutsideScale)->Unit(benchmark::kMicrosecond);
BENCHMARK(rankScalesForSixteenChords)->Unit(benchmark::kMillisecond);
} // namespace Orvanta::Core::MusicTheory
