#include "Orvanta/standalone/SessionKeeper.h"
#include "support/BigSong.h"
#include "support/FiguresAtSizes.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

#include <chrono>

namespace Orvanta::Standalone
{
namespace
{
using namespace Testing;
using Clock = std::chrono::steady_clock;

constexpr int numTracks = 8;
constexpr int numKeeps = 11;
constexpr int guardMs = 60'000;
const std::vector<int> songSizes { 256, 1024, 4096 };

struct Figures
{
    /** What the message thread paid for one keep when it took the state itself: the publication after the edit, and
        the save. */
    double messageThreadBefore = 0.0;

    /** What it pays now: the publication after the edit, which it pays for every edit whether the session is kept
        or not. The keeper's thread takes the state. */
    double messageThreadNow = 0.0;

    /** The keeper's take of the state on its own thread, as the keeper takes it: into the block of the take before. */
    double takeOnTheKeepersThread = 0.0;
};

Figures measure(int numChords)
{
    TestProcessor processor;
    buildBigSong(processor, numChords, numTracks);

    auto& lastTrack = *processor.arrangement().getTracks().back();
    const auto moved = lastTrack.getClipUidsSortedByStart().back();
    const auto start = lastTrack.getClipStart(moved);

    const auto file = juce::File::createTempFile(".session");
    juce::WaitableEvent kept;
    std::vector<double> before, now, takes;
    juce::MemoryBlock again;

    SessionKeeper keeper(*processor, file, std::chrono::milliseconds(20),
                         [&](const juce::File& to, const juce::MemoryBlock& state)
                         {
                             const auto taken = Clock::now();
                             processor->writeStateOver(again);
                             takes.push_back(millisecondsSince(taken));
                             const auto result = SessionKeeper::writeDurably(to, state);
                             kept.signal();
                             return result;
                         });
    keeper.start();
    kept.wait(guardMs);

    for (int round = 0; round < numKeeps; ++round)
    {
        kept.reset();

        // Outside of any edit scope, so that the publication waits for the message loop and can be timed.
        lastTrack.setClipStart(moved, start + (round % 2 == 0 ? beat : 0.0), {});
        const auto published = Clock::now();
        pumpPendingMessages();
        const auto publication = millisecondsSince(published);
        now.push_back(publication);

        // The message thread does nothing more until the keeper's thread has written the change.
        kept.wait(guardMs);

        juce::MemoryBlock saved;
        const auto saveStarted = Clock::now();
        processor->getStateInformation(saved);
        before.push_back(publication + millisecondsSince(saveStarted));
    }

    file.deleteFile();
    return { median(before), median(now), median(takes) };
}

/** The message thread's cost of one keep of the standalone program's session, as it was when the message thread took
    the state and as it is now that the keeper's thread takes the published state, at three sizes of song on eight
    tracks. */
void BigSongSessionKeep(benchmark::State& state)
{
    const FiguresAtSizes<Figures> figures(state, songSizes, measure);
    figures.report("message_thread_before_ms", &Figures::messageThreadBefore);
    figures.report("message_thread_now_ms", &Figures::messageThreadNow);
    figures.report("keepers_take_ms", &Figures::takeOnTheKeepersThread);
    setTarget(state, "the message thread under a few ms per keep at 4096 chords");
}

BENCHMARK(BigSongSessionKeep)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
} // namespace Orvanta::Standalone
