#include "playback/engines/EngineRig.h"
#include "playback/sampler/SoundManager.h"
#include "support/Target.h"

#include <chrono>
#include <future>

namespace Orvanta::Playback
{
namespace
{
using namespace Testing;
using Core::Sampler::SoundLibrary;

constexpr int blockSize = 128;
constexpr int blocksPerSecond = static_cast<int>(EngineRig::sampleRate) / blockSize;

std::unique_ptr<SoundLibrary> builtInSounds()
{
    return std::make_unique<SoundLibrary>(juce::File(ORVANTA_SOUNDS_FOLDER));
}

/** The loader serves its requests in order. */
void waitForSounds(SoundLibrary& library)
{
    const auto served = std::make_shared<std::promise<void>>();
    library.enqueueLoad(SoundLibrary::defaultBankIndex, [served](auto) { served->set_value(); });
    served->get_future().wait();
}

constexpr int numTracks = 8;
constexpr int numVoices = 8;

/** The chord that a track of the eight holds for a bar, struck again at every bar. */
PlayedNotes chordOfTrack(int track)
{
    PlayedNotes chord;

    for (int voice = 0; voice < numVoices; ++voice)
        chord.push_back({ 0.0, 36 + track + 5 * voice, bar });

    return chord;
}

/** Each iteration renders one second of the default piano, so 10 ms are 1% of a core. */
void eightTracksOfEightVoicesForOneSecond(benchmark::State& state)
{
    EngineRig rig(builtInSounds());
    rig.startsWithoutSound = false;

    for (int track = 0; track < numTracks; ++track)
        rig.addPhrase(rig.addTrack(), 0.0, bar, chordOfTrack(track));

    waitForSounds(*rig.library);
    rig.transport.setLoopPointsInTicks(0, static_cast<int>(bar));
    rig.transport.setIsLooping(true);
    rig.transport.start();

    std::vector<double> microseconds;
    microseconds.reserve(static_cast<std::size_t>(state.max_iterations) * blocksPerSecond);

    for (auto _ : state)
    {
        for (int block = 0; block < blocksPerSecond; ++block)
        {
            const auto start = std::chrono::steady_clock::now();
            rig.processBlock(blockSize);
            microseconds.push_back(
                std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - start).count());
        }
    }

    if (rig.masterBus().getMaxLevel() <= 0.0f)
        state.SkipWithError("The tracks are silent.");

    std::ranges::sort(microseconds);
    state.counters["p99.9_us"] = microseconds[microseconds.size() * 999 / 1000];
    setTarget(state, "at most 1.5 times sameSixtyFourVoicesInOneSampler, p99.9 under 1333 us");
}

/** The voices of the eight tracks in one sampler that is set up as a new track sets up its own: the default piano at
    a track's reverb and without echo, each track's chord struck at every bar on a MIDI channel of its own, so that
    the notes that two tracks share sound twice, as they do on two tracks. It has as many voices as the eight
    tracks' samplers together, so that it takes none from a release that they let ring out, and it plays the same
    notes and tails: up to rounding its samples are the sum of eight samplers set up so, each given one track's chord
    at the moments the track strikes it, and the eight tracks give that sum exactly, two frames later. */
void sameSixtyFourVoicesInOneSampler(benchmark::State& state)
{
    constexpr int blocksPerBar = static_cast<int>(bar / beat) * EngineRig::samplesPerBeat / blockSize;
    // A new track's Reverb parameter starts at 0.6 of the bank's wet level, and reaches its sampler times 0.6.
    constexpr float trackReverbShare = 0.6f * 0.6f;

    const auto library = builtInSounds();
    Core::Sampler::SoundManager sampler(*library, numTracks * SoundLibrary::defaultVoiceCount);
    sampler.loadSelectedSoundSamples(SoundLibrary::defaultBankIndex);
    waitForSounds(*library);
    sampler.setReverbAmount(sampler.getReverbParameters().wetLevel * 100.0f * trackReverbShare);
    sampler.setDelayLevel(0.0f);
    sampler.setPowerGain(1.0f);
    sampler.prepareToPlay(EngineRig::sampleRate, EngineRig::maxBlockSize, 2);

    juce::AudioBuffer<float> audio(2, blockSize);
    juce::MidiBuffer strikes;
    float loudest = 0.0f;

    for (int track = 0; track < numTracks; ++track)
    {
        for (const auto& note : chordOfTrack(track))
        {
            strikes.addEvent(juce::MidiMessage::noteOff(track + 1, note.key), 0);
            strikes.addEvent(juce::MidiMessage::noteOn(track + 1, note.key, static_cast<juce::uint8>(note.velocity)),
                             0);
        }
    }

    const juce::MidiBuffer noStrikes;
    juce::AudioPlayHead::PositionInfo position;
    position.setBpm(120.0);
    int block = 0;

    for (auto _ : state)
    {
        for (int count = 0; count < blocksPerSecond; ++count, ++block)
        {
            audio.clear();
            sampler.updateTempo(position);
            sampler.render(audio, block % blocksPerBar == 0 ? strikes : noStrikes);
            loudest = std::max(loudest, audio.getMagnitude(0, blockSize));
        }
    }

    if (loudest <= 0.0f)
        state.SkipWithError("The sampler is silent.");

    setTarget(state, "for eightTracksOfEightVoicesForOneSecond");
}

constexpr int notesPerBar = 16;
constexpr int barsPerClip = 25;
constexpr int numClips = 50;

/** 20,000 sixteenths, without an instrument, so that only the scheduling counts. */
EngineRig::Track& addLongTrack(EngineRig& rig)
{
    PlayedNotes notes;

    for (int index = 0; index < notesPerBar * barsPerClip; ++index)
        notes.push_back({ index * bar / notesPerBar, 48 + index % 24, bar / notesPerBar });

    auto& track = rig.addTrack();

    for (int clip = 0; clip < numClips; ++clip)
        rig.addPhrase(track, clip * barsPerClip * bar, barsPerClip * bar, notes);

    return track;
}

/** Loops one bar, that many percent of the way along the track. */
void blockAlongTwentyThousandNotes(benchmark::State& state)
{
    EngineRig rig(builtInSounds());
    addLongTrack(rig);

    const auto start = static_cast<double>(numClips * barsPerClip * state.range(0) / 100) * bar;
    rig.transport.setLoopPointsInTicks(static_cast<int>(start), static_cast<int>(start + bar));
    rig.transport.setIsLooping(true);
    rig.transport.setTransportPosition(start / beat);
    rig.transport.start();

    int numEvents = 0;

    for (auto _ : state)
    {
        rig.processBlock(blockSize);
        numEvents += rig.manager->getMidiOutputBuffer().getNumEvents();
    }

    if (numEvents == 0)
        state.SkipWithError("No note was played.");

    setTarget(state, "the same at every place");
}

/** What each edit of that track costs the message thread. */
void updateOfTwentyThousandNotes(benchmark::State& state)
{
    EngineRig rig(builtInSounds());
    auto& engine = rig.engineOf(addLongTrack(rig));

    for (auto _ : state)
        engine.updateSequence();
}

BENCHMARK(eightTracksOfEightVoicesForOneSecond)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(sameSixtyFourVoicesInOneSampler)->Unit(benchmark::kMillisecond)->Iterations(40);
BENCHMARK(blockAlongTwentyThousandNotes)->Unit(benchmark::kMicrosecond)->Iterations(200000)->Arg(0)->Arg(50)->Arg(99);
BENCHMARK(updateOfTwentyThousandNotes)->Unit(benchmark::kMillisecond)->Iterations(20);
} // namespace
} // namespace Orvanta::Playback
