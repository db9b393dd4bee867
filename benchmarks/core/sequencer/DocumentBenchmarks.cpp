#include "support/Target.h"
#include "support/TestDocument.h"

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

namespace
{
constexpr int followingTracks = 8;

/** A bar for each chord, and tracks that follow them with clips of so many bars. */
std::vector<Uid> buildSong(TestDocument& document, int bars, int tracks, int barsPerClip)
{
    const std::array progression { cMajor, gMajor, aMinor };
    std::vector<Uid> chords;

    for (int i = 0; i < bars; ++i)
        chords.push_back(
            document.addChord(progression[static_cast<std::size_t>(i) % progression.size()], i * bar, bar));

    for (int t = 0; t < tracks; ++t)
    {
        auto& track = document.addTrack();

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
        TestDocument document;
        auto& sequence = document.sequence(document.addPhrase(document.addTrack(), 0.0, count * beat, {}));

        for (int i = 0; i < count; ++i)
            sequence.createNote({ static_cast<std::uint8_t>(48 + i % 36), 100, i * beat, beat },
                                ActionContext::userEdit());

        readAllClips(document);
    }

    setTarget(state, "5000 under 200 ms; ten times the notes at most 15 times as long");
}

void restoreClips(benchmark::State& state)
{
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

BENCHMARK(editAMasterChord)->ArgName("barsPerClip")->Arg(1)->Arg(64)->Unit(benchmark::kMillisecond);
BENCHMARK(addNotes)->Arg(500)->Arg(5000)->Arg(50000)->Unit(benchmark::kMillisecond);
BENCHMARK(restoreClips)->Arg(50)->Arg(500)->Arg(5000)->Unit(benchmark::kMillisecond);
} // namespace Orvanta::Testing
