#include "core/parameters/ParameterIds.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "support/FiguresAtSizes.h"
#include "support/SavingHost.h"
#include "support/StoredSongs.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <latch>
#include <mutex>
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

    /** A save on a host's own thread after an edit of the song's first chord: the digest in front of the song's text
        is that of all that follows the change. */
    double saveElsewhereAfterAnEditAtTheStart = 0.0;

    /** A save on a host's own thread after a host has changed a global setting, the humanize amount, which reaches
        the song's global transforms. */
    double saveElsewhereAfterAGlobalSetting = 0.0;

    /** Writing the whole song into its text, as every save did on the message thread before the copy was published. */
    double wholeSong = 0.0;

    /** A save on a host's thread while a state handed over waits to be restored, after the host has set one of its
        parameters. */
    double saveMeetingAHandover = 0.0;

    /** The slower of two saves on two host threads at once, the first after a load of another song. */
    double firstSavesAfterALoad = 0.0;

    /** The same after a load of a song written with its transforms in the order of their uids, as the program wrote
        songs while the global transforms came first: its text is not the one that the song now writes. */
    double firstSavesAfterALoadOfAnOlderSong = 0.0;

    /** The longest audio block while a host saves in its callback of an edit on a thread of its own and the message
        thread is busy: the block delivers automation of that parameter first, which waits for the callback. */
    double longestBlockBesideASave = 0.0;

    /** The longest that the host's message thread, which is also the program's, waits for a lock of the host's that
        a worker of the host's holds while it saves. */
    double longestWaitOfTheHostsMessageThread = 0.0;
};

/** The time of a save on a thread of the host's. */
double timeASaveOnAHostsThread(TestProcessor& processor)
{
    double time = 0.0;
    std::thread host(
        [&]
        {
            juce::MemoryBlock saved;
            const auto saveStarted = Clock::now();
            processor->getStateInformation(saved);
            time = millisecondsSince(saveStarted);
        });
    host.join();
    return time;
}

constexpr int numHandovers = 5;

/** Even, so that the song ends as it began. */
constexpr int numEditsAtTheStart = 6;
constexpr int numLoads = 3;

/** Saves on two host threads that begin together, and gives the time of the slower. */
double slowerOfTwoSavesAtOnce(TestProcessor& processor)
{
    std::latch start(2);
    std::array<double, 2> times {};
    const auto save = [&](double& time)
    {
        start.arrive_and_wait();
        juce::MemoryBlock saved;
        const auto saveStarted = Clock::now();
        processor->getStateInformation(saved);
        time = millisecondsSince(saveStarted);
    };

    {
        const std::jthread first(save, std::ref(times[0]));
        const std::jthread second(save, std::ref(times[1]));
    }

    return std::ranges::max(times);
}

constexpr int numRoundsBesideASave = 5;
constexpr int waitForever = -1;

double measureLongestBlockBesideASave(TestProcessor& processor)
{
    HostThatSavesInItsCallbackOfAnEdit host(*processor);
    auto& parameter = *processor->getParameterManager().getParameter(ParameterIds::globalHumanizeAmount);
    double longest = 0.0;

    for (int round = 0; round < numRoundsBesideASave; ++round)
    {
        // The message thread is busy until both have returned.
        saveInACallbackBesideABlock(processor, host, parameter, round, waitForever,
                                    [&](double blockTook) { longest = std::max(longest, blockTook); });
        processor.settle();
    }

    return longest;
}

double measureLongestWaitOfTheHostsMessageThread(TestProcessor& processor)
{
    double longest = 0.0;

    for (int round = 0; round < numRoundsBesideASave; ++round)
    {
        std::mutex hostsLock;
        juce::WaitableEvent holding;

        std::thread worker(
            [&]
            {
                const std::scoped_lock held(hostsLock);
                holding.signal();
                juce::MemoryBlock saved;
                processor->getStateInformation(saved);
            });

        holding.wait();
        const auto waitStarted = Clock::now();
        {
            const std::scoped_lock got(hostsLock);
            longest = std::max(longest, millisecondsSince(waitStarted));
        }
        worker.join();
    }

    return longest;
}

/** Saves on a host's thread after edits of the first chord of the main track. */
double measureSavesAfterEditsAtTheStart(TestProcessor& processor)
{
    auto& mainTrack = *processor.arrangement().getTracks().front();
    const auto first = mainTrack.getClipUidsSortedByStart().front();
    const auto start = mainTrack.getClipStart(first);
    std::vector<double> saves;

    for (int edit = 0; edit < numEditsAtTheStart; ++edit)
    {
        mainTrack.setClipStart(first, start + (edit % 2 == 0 ? beat : 0.0), {});
        pumpPendingMessages();

        saves.push_back(timeASaveOnAHostsThread(processor));
    }

    return median(saves);
}

constexpr int numGlobalSettings = 7;

/** Saves on a host's thread after the host has set the global humanize amount, once the song follows it. */
double measureSavesAfterAGlobalSetting(TestProcessor& processor)
{
    auto& parameter = *processor->getParameterManager().getParameter(ParameterIds::globalHumanizeAmount);
    std::vector<double> saves;

    for (int setting = 0; setting < numGlobalSettings; ++setting)
    {
        parameter.setValueNotifyingHost(setting % 2 == 0 ? 0.25f : 0.5f);
        processor.settle();
        pumpPendingMessages();

        saves.push_back(timeASaveOnAHostsThread(processor));
    }

    return median(saves);
}

/** The slower of the first two saves after each load of the songs in turn. */
double firstSavesAfterLoadsOf(TestProcessor& processor, const std::array<juce::MemoryBlock, 2>& songs)
{
    std::vector<double> afterLoads;

    for (int load = 0; load < numLoads; ++load)
    {
        const auto& song = songs[static_cast<std::size_t>(load % 2)];
        processor->setStateInformation(song.getData(), static_cast<int>(song.getSize()));
        pumpPendingMessages();
        afterLoads.push_back(slowerOfTwoSavesAtOnce(processor));
    }

    return median(afterLoads);
}

/** The saves that meet a load: on a host's thread while the state waits, and the first two afterwards. */
void measureAroundLoads(TestProcessor& processor, Figures& figures)
{
    std::array<juce::MemoryBlock, 2> songs;
    processor->getStateInformation(songs[0]);

    // Another song, which parts from this one at its first chord.
    auto& mainTrack = *processor.arrangement().getTracks().front();
    const auto first = mainTrack.getClipUidsSortedByStart().front();
    mainTrack.setClipStart(first, mainTrack.getClipStart(first) + beat, {});
    processor.settle();
    processor->getStateInformation(songs[1]);

    auto& hostParameter = *processor->getParameterManager().getParameter(ParameterIds::globalHumanizeAmount);
    std::vector<double> meetingHandovers;

    for (int handover = 0; handover < numHandovers; ++handover)
    {
        const auto& song = songs[static_cast<std::size_t>(handover % 2)];
        processor->setStateInformation(song.getData(), static_cast<int>(song.getSize()));
        hostParameter.setValueNotifyingHost(handover % 2 == 0 ? 0.25f : 0.75f);

        meetingHandovers.push_back(timeASaveOnAHostsThread(processor));
    }

    figures.saveMeetingAHandover = median(meetingHandovers);
    figures.firstSavesAfterALoad = firstSavesAfterLoadsOf(processor, songs);
    figures.firstSavesAfterALoadOfAnOlderSong = firstSavesAfterLoadsOf(
        processor, { StoredSongs::withTransformsByUid(songs[0]), StoredSongs::withTransformsByUid(songs[1]) });
}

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

        savesElsewhere.push_back(timeASaveOnAHostsThread(processor));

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

    Figures figures { .publication = median(publications),
                      .saveElsewhere = median(savesElsewhere),
                      .saveOnTheMessageThread = median(savesHere),
                      .saveElsewhereAfterAnEditAtTheStart = measureSavesAfterEditsAtTheStart(processor),
                      .saveElsewhereAfterAGlobalSetting = measureSavesAfterAGlobalSetting(processor),
                      .wholeSong = median(wholeSongs) };
    measureAroundLoads(processor, figures);
    figures.longestBlockBesideASave = measureLongestBlockBesideASave(processor);
    figures.longestWaitOfTheHostsMessageThread = measureLongestWaitOfTheHostsMessageThread(processor);
    return figures;
}

/** What keeping the published state current adds to one edit on the message thread, what a save costs on a host's
    thread and on the message thread, after an edit at the song's end and at its start and after a host's change of a
    global setting, and, for comparison, what
   writing the whole song costs, at three sizes of song on eight tracks. */
void BigSongSave(benchmark::State& state)
{
    const FiguresAtSizes<Figures> figures(state, songSizes, measure);
    figures.report("publish_ms", &Figures::publication);
    figures.report("save_elsewhere_ms", &Figures::saveElsewhere);
    figures.report("save_here_ms", &Figures::saveOnTheMessageThread);
    figures.report("save_elsewhere_after_start_edit_ms", &Figures::saveElsewhereAfterAnEditAtTheStart);
    figures.report("save_elsewhere_after_global_setting_ms", &Figures::saveElsewhereAfterAGlobalSetting);
    figures.report("whole_song_ms", &Figures::wholeSong);
    figures.report("save_meeting_handover_ms", &Figures::saveMeetingAHandover);
    figures.report("first_saves_after_load_ms", &Figures::firstSavesAfterALoad);
    figures.report("first_saves_after_older_song_load_ms", &Figures::firstSavesAfterALoadOfAnOlderSong);
    figures.report("longest_block_beside_save_ms", &Figures::longestBlockBesideASave);
    figures.report("message_thread_wait_for_save_ms", &Figures::longestWaitOfTheHostsMessageThread);
    setTarget(state, "publication under 2 ms per edit at 4096 chords, every save elsewhere under 5 ms, the longest "
                     "block beside a save under 10 ms, the host's message thread's wait for one under 50 ms");
}

BENCHMARK(BigSongSave)->Unit(benchmark::kSecond)->Iterations(1);
} // namespace
} // namespace Orvanta::Plugin
