/*
 * Times the sampler at its two heavy moments: rendering many voices at once, and choosing a sound
 * until it is heard. For the second, the lifetime of the SoundLibrary makes the difference: a
 * library built in each iteration has to load the bank anew, while one that outlives the loop has
 * already read it.
 */
#include "playback/sampler/SamplerPlayer.h"
#include "support/Target.h"

namespace Orvanta::Core::Sampler
{
namespace
{
using namespace Orvanta::Testing;

constexpr double sampleRate = 48000.0;
constexpr int stringEnsemble = 36;

juce::File soundsFolder()
{
    return juce::File(ORVANTA_SOUNDS_FOLDER);
}

// Ten milliseconds, 480 frames, are recorded to prove that the bank arrived: a load that failed
// would otherwise pass for a very fast one.
void chooseSoundAndHearIt(benchmark::State& state, SoundLibrary& library, int bankIndex)
{
    SamplerPlayer player(library, sampleRate);
    player.load(bankIndex);
    player.press({ 60 });

    if (player.record(0.01).peak() <= 0.0f)
        state.SkipWithError("The sound is silent.");
}

/** Each iteration renders one second, so 10 ms are 1% of a core. */
void sixtyFourVoicesForOneSecond(benchmark::State& state)
{
    SoundLibrary library(soundsFolder());
    SamplerPlayer player(library, sampleRate);
    player.load(stringEnsemble);
    player.sampler.setDelayLevel(0.3f);

    // Keys 30 to 93, each pressed once, so that no two voices share a key.
    for (int note = 30; note < 30 + 64; ++note)
        player.press({ note });

    // Until every voice has entered its loop.
    player.record(6.0);

    for (auto _ : state)
        benchmark::DoNotOptimize(player.record(1.0));

    setTarget(state, "under 40 ms (4% of a core)");
}

/** The default piano is the largest bank. */
void newSoundFromItsFiles(benchmark::State& state)
{
    for (auto _ : state)
    {
        // Built inside the loop, so its construction and destruction count towards the time too.
        SoundLibrary library(soundsFolder());
        chooseSoundAndHearIt(state, library, SoundLibrary::defaultBankIndex);
    }

    setTarget(state, "under 500 ms");
}

void newSoundFromTheCache(benchmark::State& state)
{
    SoundLibrary library(soundsFolder());
    library.readSoundBank(SoundLibrary::defaultBankIndex);

    for (auto _ : state)
        chooseSoundAndHearIt(state, library, SoundLibrary::defaultBankIndex);

    setTarget(state, "under 50 ms");
}

BENCHMARK(sixtyFourVoicesForOneSecond)->Unit(benchmark::kMillisecond);
// The CPU time is that of the whole process, so that work on other threads is included; the real
// time is what a user waits.
BENCHMARK(newSoundFromItsFiles)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
BENCHMARK(newSoundFromTheCache)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();
} // namespace
} // namespace Orvanta::Core::Sampler
