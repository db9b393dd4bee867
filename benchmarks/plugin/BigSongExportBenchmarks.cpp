#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "plugin/DataFolders.h"
#include "support/ProcessMemory.h"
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
namespace Arpeggio = Core::Sequencer::Arpeggio;

constexpr std::array songMinutes { 2, 8, 32 };

/** At 120 beats per minute in 4/4. */
constexpr int barsPerMinute = 30;

/** C, G, Am and F a bar each on the main track, with three tracks of the default piano that play them as arpeggios,
    as the motion browser makes them. */
class FourTrackSong
{
public:
    explicit FourTrackSong(int minutes)
    {
        constexpr int numMotionTracks = 3;
        const Keys fMajor { 65, 69, 72 };

        getSoundsFolder().getParentDirectory().createDirectory();
        juce::File(ORVANTA_SOUNDS_FOLDER).createSymbolicLink(getSoundsFolder(), true);
        processor.emplace();
        processor->prepare(48000.0, 128);

        const auto numBars = minutes * barsPerMinute;
        std::vector<Keys> chords;

        for (int chord = 0; chord < numBars; ++chord)
            chords.push_back(std::array { cMajor, gMajor, aMinor, fMajor }[static_cast<size_t>(chord % 4)]);

        processor->addChords(chords);

        for (int track = 0; track < numMotionTracks; ++track)
        {
            const auto clip = processor->addFollower(processor->addTrack(), 0.0, numBars * bar);
            processor->attach<Arpeggio::Transform>(clip, Arpeggio::PatternType::up);
        }

        isSounding = true;

        for (const auto& track : processor->arrangement().getTracks())
            isSounding = isSounding && processor->waitForSound(*track);
    }

    ~FourTrackSong()
    {
        processor.reset();
        getSoundsFolder().deleteFile();
    }

    std::optional<TestProcessor> processor;
    bool isSounding = false;
};

struct Figures
{
    double peakRiseMegabytes = 0.0;
    double timesRealTime = 0.0;
};

using Export = std::function<bool(TestProcessor&, const juce::File&)>;

/** Where the files go when ORVANTA_EXPORTS_FOLDER names a folder, so that two builds' files can be compared. */
juce::File exportedFile(const juce::String& name)
{
    if (const auto folder = juce::SystemStats::getEnvironmentVariable("ORVANTA_EXPORTS_FOLDER", {});
        folder.isNotEmpty())
        return juce::File(folder).getChildFile(name);

    return testHome().getChildFile(name);
}

std::optional<Figures> measure(int minutes, const Export& runExport, const juce::String& extension)
{
    FourTrackSong song(minutes);

    if (!song.isSounding)
        return {};

    const auto file = exportedFile(juce::String(minutes) + "min" + extension);
    if (!ProcessMemory::resetPeak())
        return {};

    const auto before = ProcessMemory::resident();
    const auto started = std::chrono::steady_clock::now();

    if (!runExport(*song.processor, file))
        return {};

    const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - started;
    return Figures { .peakRiseMegabytes = ProcessMemory::peak() - before,
                     .timesRealTime = minutes * 60.0 / seconds.count() };
}

/** Prints the peak rise of the memory and the speed at each length, and how the peak at the longest compares with
    that at the shortest, counted from 1 MB at least: below that the rise is only what the allocator had at hand. */
void measureAtEachLength(benchmark::State& state, const Export& runExport, const juce::String& extension)
{
    for (auto _ : state)
    {
        std::vector<Figures> all;

        for (const auto minutes : songMinutes)
        {
            const auto figures = measure(minutes, runExport, extension);

            if (!figures)
            {
                state.SkipWithError("The export failed, the tracks are silent, or the kernel keeps no peak.");
                return;
            }

            const auto label = std::to_string(minutes) + "min";
            state.counters["MB_" + label] = figures->peakRiseMegabytes;
            state.counters["speed_" + label] = figures->timesRealTime;
            all.push_back(*figures);
        }

        state.counters["MB_ratio_32_to_2"] =
            all.back().peakRiseMegabytes / std::max(all.front().peakRiseMegabytes, 1.0);
    }
}

void BigSongAudioExport(benchmark::State& state)
{
    const auto runExport = [](TestProcessor& processor, const juce::File& file)
    {
        std::optional<bool> succeeded;
        processor->startAudioExport(
            { .file = file },
            [&](float progress)
            {
                if (progress >= 1.0f)
                    succeeded = true;
            },
            [&] { succeeded = false; });
        return pumpUntil([&] { return succeeded.has_value(); }, std::chrono::minutes(5)) && *succeeded;
    };

    measureAtEachLength(state, runExport, ".wav");
    setTarget(state, "4 tracks: the peak rise under 50 MB at every length, speed (times real time) at least 135");
}

void BigSongMidiExport(benchmark::State& state)
{
    const auto runExport = [](TestProcessor& processor, const juce::File& file)
    { return processor->exportMidiFile({ .file = file }); };

    measureAtEachLength(state, runExport, ".mid");
    setTarget(state, "4 tracks: the peak rise under 50 MB at every length");
}

BENCHMARK(BigSongAudioExport)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
BENCHMARK(BigSongMidiExport)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);
} // namespace
} // namespace Orvanta::Plugin
