/*
 * Exports songs of three lengths as audio, as audio with antiClip and as MIDI, and reports how far
 * the memory rises and how fast each export runs. Each benchmark hands its export as a function to
 * measureAtEachLength, which calls measure once per length. There a fresh FourTrackSong is built
 * first, so that its own memory and building time stay out of the figures. A failure at one length
 * ends the benchmark without figures.
 */
#include "plugin/DataFolders.h"
#include "support/BigSong.h"
#include "support/ProcessMemory.h"
#include "support/Sizes.h"
#include "support/Target.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <array>
#include <chrono>
#include <optional>
#include <string>

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;

// Each length is four times the one before, 60, 240 and 960 bars, so a memory rise in step with
// the song would show as a growth of about 4.
constexpr std::array songMinutes { 2, 8, 32 };

/** At 120 beats per minute in 4/4. */
constexpr int barsPerMinute = 30;

/** The long song of the benchmarks, a chord a bar, with three motion tracks of the default piano. */
class FourTrackSong
{
public:
    explicit FourTrackSong(int minutes)
    {
        constexpr int numTracks = 4;

        getSoundsFolder().getParentDirectory().createDirectory();
        // The link has to stand before the processor is built, and its parent folder before the
        // link.
        juce::File(ORVANTA_SOUNDS_FOLDER).createSymbolicLink(getSoundsFolder(), true);
        processor.emplace();
        processor->prepare(48000.0, 128);

        buildBigSong(*processor, minutes * barsPerMinute, numTracks);

        isSounding = true;

        // Once one track fails, the && skips the wait for the remaining ones.
        for (const auto& track : processor->arrangement().getTracks())
            isSounding = isSounding && processor->waitForSound(*track);
    }

    ~FourTrackSong()
    {
        // The processor goes first, while the sounds it uses are still in place. Deleting the link
        // leaves the folder it points to untouched.
        processor.reset();
        getSoundsFolder().deleteFile();
    }

    // Optional so that it can be built after the link is made and destroyed before the link is
    // removed.
    std::optional<TestProcessor> processor;
    bool isSounding = false;
};

struct Figures
{
    // The peak during the export less the resident memory just before it.
    double peakRiseMegabytes = 0.0;
    // Seconds of song per second of export: 8 minutes written in 3 s give 8 * 60 / 3 = 160.
    double timesRealTime = 0.0;
};

using Export = std::function<bool(TestProcessor&, const juce::File&)>;

/** Where the files go, and stay, when ORVANTA_EXPORTS_FOLDER names a folder, so that two builds' files can be
    compared. */
juce::String folderForComparison()
{
    return juce::SystemStats::getEnvironmentVariable("ORVANTA_EXPORTS_FOLDER", {});
}

bool isKeptForComparison()
{
    return folderForComparison().isNotEmpty();
}

juce::File exportedFile(const juce::String& name)
{
    if (isKeptForComparison())
        return juce::File(folderForComparison()).getChildFile(name);

    return testHome().getChildFile(name);
}

// Returns nothing when a track is silent, the peak can't be reset or the export fails.
std::optional<Figures> measure(int minutes, const Export& runExport, const juce::String& extension)
{
    FourTrackSong song(minutes);

    if (!song.isSounding)
        return {};

    const auto file = exportedFile(juce::String(minutes) + "min" + extension);
    // Reset only after the song is built, or the peak could be one reached while building it.
    if (!ProcessMemory::resetPeak())
        return {};

    const auto before = ProcessMemory::resident();
    const auto started = std::chrono::steady_clock::now();
    const auto succeeded = runExport(*song.processor, file);
    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
    const auto peak = ProcessMemory::peak();

    // The longest WAV files take half a gigabyte each.
    if (!isKeptForComparison())
        file.deleteFile();

    if (!succeeded)
        return {};

    return Figures { .peakRiseMegabytes = peak - before, .timesRealTime = minutes * 60.0 / seconds.count() };
}

/** Prints the peak rise of the memory and the speed at each length, and how each grew between the two longest. */
void measureAtEachLength(benchmark::State& state, const Export& runExport, const juce::String& extension)
{
    for (auto _ : state)
    {
        std::vector<AtSize> megabytes;
        std::vector<AtSize> speeds;

        for (const auto minutes : songMinutes)
        {
            const auto figures = measure(minutes, runExport, extension);

            if (!figures)
            {
                state.SkipWithError("The export failed, the tracks are silent, or the kernel keeps no peak.");
                return;
            }

            const auto size = std::to_string(minutes) + "min";
            megabytes.push_back({ size, figures->peakRiseMegabytes });
            speeds.push_back({ size, figures->timesRealTime });
        }

        reportFigureAtSizes(state, "peak_rise_MB", megabytes);
        reportFigureAtSizes(state, "times_real_time", speeds);
    }
}

/** Renders the song as "Export Audio" does, and waits for the file. */
bool exportAudio(TestProcessor& processor, const AudioExportOptions& options)
{
    // Empty while the export runs, then true at full progress or false on failure. The && below
    // reads it only once it has a value, and a wait that runs out counts as a failure.
    std::optional<bool> succeeded;
    processor->startAudioExport(
        options,
        [&](float progress)
        {
            if (progress >= 1.0f)
                succeeded = true;
        },
        [&] { succeeded = false; });
    return pumpUntil([&] { return succeeded.has_value(); }, std::chrono::minutes(5)) && *succeeded;
}

void BigSongAudioExport(benchmark::State& state)
{
    measureAtEachLength(
        state,
        [](TestProcessor& processor, const juce::File& file) { return exportAudio(processor, { .file = file }); },
        ".wav");
    // At 135 times real time the 32-minute song, 1920 s, takes about 14 s.
    setTarget(state, "4 tracks: the peak rise under 50 MB at every length (below a few MB its ratio is the "
                     "allocator's noise), speed (times real time) at least 135");
}

/** The song waits in a file of floats until its peak is known, and is written again from there. */
void BigSongAudioExportAntiClip(benchmark::State& state)
{
    measureAtEachLength(
        state,
        [](TestProcessor& processor, const juce::File& file)
        { return exportAudio(processor, { .file = file, .antiClip = true }); },
        ".wav");
    setTarget(state, "4 tracks: the peak rise under 50 MB at every length (below a few MB its ratio is the "
                     "allocator's noise)");
}

void BigSongMidiExport(benchmark::State& state)
{
    // exportMidiFile gives its result directly, so there is nothing to wait for here.
    const auto runExport = [](TestProcessor& processor, const juce::File& file)
    { return processor->exportMidiFile({ .file = file }); };

    measureAtEachLength(state, runExport, ".mid");
    setTarget(state, "4 tracks: the peak rise under 50 MB at every length (below a few MB its ratio is the "
                     "allocator's noise)");
}

// The time of the single iteration includes building all three songs, so the speed of an export is
// to be read from the counters.
BENCHMARK(BigSongAudioExport)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BigSongAudioExportAntiClip)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BigSongMidiExport)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
} // namespace
} // namespace Orvanta::Plugin
