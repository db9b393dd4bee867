#include "core/sequencer/base/PropertyArchive.h"
#include "support/FiguresAtSizes.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

#include <chrono>
#include <thread>

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;
using Clock = std::chrono::steady_clock;

constexpr int numTracks = 8;
constexpr int numEdits = 21;
const std::vector<int> songSizes { 256, 1024, 4096 };

/** A chord a bar on each of eight tracks: the main track's chords, and a phrase of three notes in each clip of the
    others. */
void fill(TestProcessor& processor, int numChords)
{
    const auto chordsPerTrack = numChords / numTracks;
    processor.addChords(std::vector<Keys>(static_cast<std::size_t>(chordsPerTrack), cMajor));

    for (int track = 1; track < numTracks; ++track)
    {
        auto& lane = processor.addTrack();

        for (int chord = 0; chord < chordsPerTrack; ++chord)
            processor.addPhrase(lane, chord * bar, bar, { { 0.0, 48, bar }, { 0.0, 52, bar }, { 0.0, 55, bar } });
    }

    processor.settle();
}

struct Figures
{
    /** What publishing the state after an edit of a clip's place adds to the edit on the message thread. */
    double publication = 0.0;

    /** A save on a host's own thread, and one on the message thread. */
    double saveElsewhere = 0.0, saveOnTheMessageThread = 0.0;

    /** Writing the whole song into its text, as every save did on the message thread before the copy was published. */
    double wholeSong = 0.0;
};

Figures measure(int numChords)
{
    TestProcessor processor;
    fill(processor, numChords);

    auto& lastTrack = *processor.arrangement().getTracks().back();
    const auto moved = lastTrack.getClipUidsSortedByStart().back();
    const auto start = lastTrack.getClipStart(moved);

    std::vector<double> publications, savesElsewhere, savesHere, wholeSongs;

    for (int edit = 0; edit < numEdits; ++edit)
    {
        // The edit is made outside of any edit scope, so its publication waits for the message loop and can be timed
        // apart from it.
        lastTrack.setClipStart(moved, start + (edit % 2 == 0 ? beat : 0.0), {});
        const auto published = Clock::now();
        pumpPendingMessages();
        publications.push_back(millisecondsSince(published));

        std::thread host(
            [&]
            {
                juce::MemoryBlock saved;
                const auto saveStarted = Clock::now();
                processor->getStateInformation(saved);
                savesElsewhere.push_back(millisecondsSince(saveStarted));
            });
        host.join();

        {
            juce::MemoryBlock saved;
            const auto saveStarted = Clock::now();
            processor->getStateInformation(saved);
            savesHere.push_back(millisecondsSince(saveStarted));
        }

        const auto writeStarted = Clock::now();
        const auto text = Core::Sequencer::PropertyArchive::toBase64(
            Core::Sequencer::PropertyArchive::toBinary(processor.project.serialize()));
        benchmark::DoNotOptimize(text);
        wholeSongs.push_back(millisecondsSince(writeStarted));
    }

    return { median(publications), median(savesElsewhere), median(savesHere), median(wholeSongs) };
}

/** What keeping the published state current adds to one edit on the message thread, what a save costs on a host's
    thread and on the message thread, and, for comparison, what writing the whole song costs, at three sizes of song on
    eight tracks. */
void BigSongSave(benchmark::State& state)
{
    const FiguresAtSizes<Figures> figures(state, songSizes, measure);
    figures.report("publish_ms", &Figures::publication);
    figures.report("save_elsewhere_ms", &Figures::saveElsewhere);
    figures.report("save_here_ms", &Figures::saveOnTheMessageThread);
    figures.report("whole_song_ms", &Figures::wholeSong);
    setTarget(state, "publication under 2 ms per edit at 4096 chords, a save elsewhere under 5 ms");
}

BENCHMARK(BigSongSave)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
} // namespace Orvanta::Plugin
