/*
 * Times edits, undo and restoring on sequencer documents of growing size. buildSong() lays out a
 * main track of chords and the tracks that follow it, a case changes or restores the document, and
 * readAllClips() then asks every clip for its notes. That reading belongs inside the measured
 * part, as work that a clip has put off would otherwise be missing from the figure.
 */
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "support/FiguresAtSizes.h"
#include "support/Target.h"
#include "support/TestDocument.h"

#include <chrono>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

namespace
{
constexpr int followingTracks = 8;

/** A bar for each chord, and tracks that follow them with clips of so many bars. */
std::vector<Uid> buildSong(TestDocument& document, int bars, int tracks, int barsPerClip)
{
    // Chords are one bar long and placed end to end, and their uids are returned in order of
    // start, so an index into the result is also a bar number.
    const std::array progression { cMajor, gMajor, aMinor };
    std::vector<Uid> chords;

    for (int i = 0; i < bars; ++i)
        chords.push_back(
            document.addChord(progression[static_cast<std::size_t>(i) % progression.size()], i * bar, bar));

    for (int t = 0; t < tracks; ++t)
    {
        auto& track = document.addTrack();

        // Over 64 bars, clips of one bar make 64 on each track and clips of 64 bars make one.
        // Where the bars don't divide evenly, the last clip reaches beyond the last chord.
        for (int i = 0; i < bars; i += barsPerClip)
            document.addFollower(track, i * bar, barsPerClip * bar);
    }

    return chords;
}

/** Has every clip work out what it plays, which it may have put off until someone asks. */
void readAllClips(const TestDocument& document)
{
    for (const auto& [uid, clip] : document.arrangement().getClips())
        benchmark::DoNotOptimize(clip->getNoteSequence()->getTransformedNotes().data());
}

void editAMasterChord(benchmark::State& state)
{
    TestDocument document;
    const auto chords = buildSong(document, 64, followingTracks, static_cast<int>(state.range(0)));
    auto useMinor = false;

    for ([[maybe_unused]] auto iteration : state)
    {
        // Chord 30 starts as C major, then alternates between A minor and G major, so every
        // iteration makes a real change.
        useMinor = !useMinor;
        document.sequence(chords[30]).setChord(useMinor ? aMinor : gMajor, ActionContext::userEdit());
        readAllClips(document);
    }

    setTarget(state, "under 10 ms");
}

void addNotes(benchmark::State& state)
{
    const auto count = static_cast<int>(state.range(0));

    for ([[maybe_unused]] auto iteration : state)
    {
        // A new document each time, so that every iteration starts from an empty phrase; making it
        // is part of the time.
        TestDocument document;
        auto& sequence = document.sequence(document.addPhrase(document.addTrack(), 0.0, count * beat, {}));

        // One note a beat, with pitches that climb from 48 to 83 and start over, so neighbouring
        // notes differ.
        for (int i = 0; i < count; ++i)
            sequence.createNote({ static_cast<std::uint8_t>(48 + i % 36), 100, i * beat, beat },
                                ActionContext::userEdit());

        readAllClips(document);
    }

    setTarget(state, "5000 under 200 ms; ten times the notes at most 15 times as long");
}

void restoreClips(benchmark::State& state)
{
    // The range counts clips over all tracks, chords included: 500 gives 100 bars, with 100 chords
    // on the main track and 100 clips on each of four followers.
    constexpr int tracksWithMaster = 5;

    TestDocument original;
    buildSong(original, static_cast<int>(state.range(0)) / tracksWithMaster, tracksWithMaster - 1, 1);
    const auto saved = original.project.serialize();

    // Every measured restore replaces a project of the same size.
    TestDocument document;
    document.restore(saved);

    for ([[maybe_unused]] auto iteration : state)
    {
        document.restore(saved);
        readAllClips(document);
    }

    setTarget(state, "500 under 200 ms; ten times the clips at most 15 times as long");
}
} // namespace

/** A drop of every chord of the main track two bars on, as one edit, and its undo, with seven motion tracks that each
    play an arpeggio over the whole song. */
void dropTheWholeMainTrackTwoBarsOn(benchmark::State& state)
{
    struct Figures
    {
        double drop_ms = 0.0;
        double undo_ms = 0.0;
    };

    const FiguresAtSizes<Figures> figures(
        state, { 1024, 2048, 4096 },
        [](int numChords)
        {
            TestDocument document;
            const auto chords = buildSong(document, numChords, 0, 1);

            for (int index = 0; index < 7; ++index)
            {
                const auto clip = document.addFollower(document.addTrack(), 0.0, numChords * bar);
                document.attach<Arpeggio::Transform>(clip, Arpeggio::PatternType::up);
            }

            // Has the work put off while building done before the clock starts, so that it is not
            // charged to the drop.
            readAllClips(document);
            auto& master = document.master();
            auto& undoManager = document.arrangement().getUndoManager();
            Figures result;

            const auto start = std::chrono::steady_clock::now();
            {
                // The inner scope closes the transaction before the clips are read, and its end is
                // part of the drop's time.
                const UndoManager::ScopedTransaction transaction(undoManager, "drop");

                // All chords are taken off before any is put back. Moved one by one, the first
                // would land on bar 2 while the third was still there.
                for (const auto uid : chords)
                    master.detachClip(uid, ActionContext::userEdit());

                for (std::size_t index = 0; index < chords.size(); ++index)
                    master.attachClip(chords[index], (static_cast<double>(index) + 2.0) * bar, bar,
                                      ActionContext::userEdit());
            }
            readAllClips(document);
            result.drop_ms = millisecondsSince(start);

            // A clock of its own, as one undo takes back the whole transaction and is reported
            // apart from the drop.
            const auto undoStart = std::chrono::steady_clock::now();
            undoManager.undo();
            readAllClips(document);
            result.undo_ms = millisecondsSince(undoStart);
            return result;
        });

    figures.report("drop_ms", &Figures::drop_ms);
    figures.report("undo_ms", &Figures::undo_ms);
    setTarget(state, "grows with the chords and no faster");
}

BENCHMARK(editAMasterChord)->ArgName("barsPerClip")->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(addNotes)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(dropTheWholeMainTrackTwoBarsOn)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(restoreClips)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace Orvanta::Testing
