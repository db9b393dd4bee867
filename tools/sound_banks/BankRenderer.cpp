/*
 * Renders each sample of a bank from its recipe and writes it as FLAC. A Take, built from the
 * sample's description, carries the note, length, loop and random generator through all the steps:
 * the layers are mixed, the bank's effects run, rumble is removed, the ending is shaped and the
 * level is set. The Take is passed by reference and its generator advances as it is used, so the
 * order of layers and effects also decides which random numbers each one gets. Any failure leaves
 * as a RenderError and ends the run.
 */
#include "BankRenderer.h"

#include "Effects.h"
#include "Endings.h"
#include "Measurements.h"
#include "Oscillators.h"
#include "platform/Files.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <array>
#include <span>

namespace Orvanta::SoundBanks
{
namespace
{
using Core::Sampler::SampleDescription;
using Stage = juce::NamedValueSet::NamedValue;

/** A note's loudness and greatest peak after the bank's gain: four such notes then peak near -9 dBFS on a track. */
constexpr double noteLoudness = 0.125;
constexpr double notePeakLimit = 0.55;

/** Equally strong notes seem louder the higher they are, so each octave is about a decibel softer than the last. */
constexpr double loudnessTracking = -0.15;

/** A dying note lasts half as long three octaves up. */
constexpr double lengthTracking = -1.0 / 3.0;

/** Recordings, drive and frequency modulation all leave offset and rumble under a note. */
constexpr double rumbleShareOfFundamental = 0.3;
// The cap takes over for fundamentals above about 1333 Hz (400 / 0.3); a note of 440 Hz is
// filtered at 132 Hz.
constexpr double highestRumbleHz = 400.0;

constexpr int bitsPerSample = 16;
constexpr int flacCompressionLevel = 5;

struct Oscillator
{
    const char* name;
    Audio (*play)(Take&, Settings&);
};

constexpr std::array oscillators {
    Oscillator { "saw", playSaw },   Oscillator { "pulse", playPulse }, Oscillator { "triangle", playTriangle },
    Oscillator { "sine", playSine }, Oscillator { "fm", playFm },       Oscillator { "noise", playNoise },
};

/** The members of an object that are objects themselves, in the order in which they are written. */
std::vector<Stage> stagesOf(const juce::var& chain)
{
    // Plain values such as "level" are passed over, and anything that is not an object gives an
    // empty list, so a recipe without "effects" simply has none. Names within an object are
    // unique, so an effect can stand only once in a chain.
    std::vector<Stage> stages;

    if (auto* object = chain.getDynamicObject())
        for (const auto& member : object->getProperties())
            if (member.value.getDynamicObject() != nullptr)
                stages.push_back(member);

    return stages;
}

void applyEffects(std::span<const Stage> stages, Audio& audio, Take& take)
{
    for (const auto& stage : stages)
    {
        Settings settings(stage.value);
        applyEffect(stage.name.toString(), audio, take, settings);
        // Has to follow the effect, since only then is it known which settings were read.
        settings.requireAllRead();
    }
}

/** 1 within the layer's range of keys, falling to 0 over half an octave outside it. */
double presenceAt(int midiNote, const juce::var& layer)
{
    constexpr double fadeSemitones = 6.0;

    const auto lowest = static_cast<int>(layer.getProperty("lowestKey", 0));
    const auto highest = static_cast<int>(layer.getProperty("highestKey", 127));
    // For a layer that ends at key 60, note 63 is 3 semitones outside and gets 0.5, and note 66
    // gets 0.
    const auto distance = std::max({ 0, lowest - midiNote, midiNote - highest });
    return std::max(0.0, 1.0 - distance / fadeSemitones);
}

bool isMono(const Audio& audio)
{
    // Relative to the loudest sample, so the outcome does not depend on the level of the audio.
    constexpr float tolerance = 0.002f;

    Audio difference(1, audio.getNumSamples());
    juce::FloatVectorOperations::subtract(difference.getWritePointer(0), audio.getReadPointer(left),
                                          audio.getReadPointer(right), audio.getNumSamples());
    return difference.getMagnitude(0, audio.getNumSamples()) < tolerance * audio.getMagnitude(0, audio.getNumSamples());
}

void writeFlac(const Audio& audio, const juce::File& file)
{
    const auto channels = isMono(audio) ? 1 : channelCount;
    juce::MemoryBlock bytes;

    {
        // The writer deletes its stream, and completes the file's header when it is deleted itself.
        const std::unique_ptr<juce::AudioFormatWriter> writer(juce::FlacAudioFormat().createWriterFor(
            new juce::MemoryOutputStream(bytes, false), sampleRate, static_cast<unsigned>(channels), bitsPerSample, {},
            flacCompressionLevel));

        if (writer == nullptr
            || !writer->writeFromFloatArrays(audio.getArrayOfReadPointers(), channels, audio.getNumSamples()))
            throw RenderError("cannot encode " + file.getFileName());
    }

    // The bytes are complete only now that the writer is gone. As the file is replaced from
    // memory, a failed encoding leaves an existing file untouched.
    if (const auto written = Platform::replaceFileWithData(file, bytes.getData(), bytes.getSize()); written.failed())
        throw RenderError(written.getErrorMessage());
}
} // namespace

// Keeps a reference to the description, which must outlive the renderer, but owns the recipe. The
// check for an array here is what lets mixLayers use the layers without testing them again.
BankRenderer::BankRenderer(const Core::Sampler::BankDescription& description, juce::var bankRecipe,
                           const juce::File& soundFont)
    : bank(description), recipe(std::move(bankRecipe)), soundFontPlayer(soundFont)
{
    if (!recipe["layers"].isArray())
        throw RenderError("the table gives it no layers");
}

void BankRenderer::renderInto(const juce::File& bankFolder)
{
    for (const auto& sample : bank.samples)
        writeFlac(renderSample(sample), bankFolder.getChildFile(sample.fileName));
}

Take BankRenderer::takeFor(const SampleDescription& sample) const
{
    // Seeding from the file name gives a sample the same random numbers in each run, whatever
    // other samples are rendered before it.
    Take take { .midiNote = sample.rootNote,
                .loop = sample.loop,
                .random = juce::Random(sample.fileName.hashCode64()) };

    const auto seconds = std::min(take.tracked(recipe["seconds"], lengthTracking), double { bank.maxSampleLength });
    // A looped sample ends exactly with its loop, whose last frame is included: a loopEnd of 47999
    // gives 48000 frames. The recipe's "seconds" then has no effect.
    take.length = take.loop ? take.loop->loopEnd + 1 : framesIn(seconds);
    return take;
}

Audio BankRenderer::renderSample(const SampleDescription& sample)
{
    auto take = takeFor(sample);
    auto audio = mixLayers(take);

    applyEffects(stagesOf(recipe["effects"]), audio, take);
    // Comes after the effects, which may add offset of their own, and before the ending, because a
    // filter run over a finished loop would disturb its seam.
    removeBelow(audio, std::min(rumbleShareOfFundamental * take.frequency(), highestRumbleHz));

    if (take.loop)
        endByLooping(audio, *take.loop, bank.envelope.attack);
    else
        endByFading(audio);

    // Last, so that it measures what will be written; a single gain for the whole sample leaves
    // the loop or fade intact.
    setLevel(audio, take);
    return audio;
}

Audio BankRenderer::mixLayers(Take& take)
{
    auto mix = makeSilence(take.length);

    for (const auto& layer : *recipe["layers"].getArray())
    {
        const auto presence = presenceAt(take.midiNote, layer);

        if (presence <= 0.0)
            continue;

        // Every layer is first brought to the same loudness, so that "level" alone decides the balance.
        const auto audio = renderLayer(layer, take);
        const auto loudness = measureLoudness(audio);
        const auto level = presence * juce::Decibels::decibelsToGain(static_cast<double>(layer["level"]));

        // A silent layer adds nothing and would divide by zero. Otherwise, at -6 dB, a presence of
        // 0.5 and a measured loudness of 0.2, the gain is 0.5 * 0.5 / 0.2, or about 1.25.
        if (loudness > 0.0)
            for (const auto channel : { left, right })
                mix.addFrom(channel, 0, audio, channel, 0, take.length, static_cast<float>(level / loudness));
    }

    return mix;
}

Audio BankRenderer::renderLayer(const juce::var& layer, Take& take)
{
    const auto stages = stagesOf(layer);

    if (stages.empty())
        throw RenderError("a layer has no source");

    // The first object in a layer is its source and the rest are effects, so the written order
    // matters.
    Settings settings(stages.front().value);
    auto audio = playSource(stages.front().name.toString(), take, settings);
    settings.requireAllRead();

    applyEffects(std::span(stages).subspan(1), audio, take);
    return audio;
}

Audio BankRenderer::playSource(const juce::String& name, Take& take, Settings& settings)
{
    if (name == "preset")
        return soundFontPlayer.play(take, settings);

    for (const auto& oscillator : oscillators)
        if (name == oscillator.name)
            return oscillator.play(take, settings);

    throw RenderError("unknown source " + name.quoted());
}

void BankRenderer::setLevel(Audio& audio, const Take& take) const
{
    const auto loudness = measureLoudness(audio);

    // Written as a negation so that a loudness that is not a number is refused too.
    if (!(loudness > 0.0))
        throw RenderError("MIDI note " + juce::String(take.midiNote) + " is silent");

    const auto peak = static_cast<double>(audio.getMagnitude(0, audio.getNumSamples()));
    // The smaller gain wins. With a target of 0.125 and a loudness of 0.25, a peak of 1.0 allows
    // 0.5, but a peak of 1.5 limits it to 0.37. Dividing by the bank's gain afterwards makes these
    // levels hold once that gain is applied.
    const auto gain = std::min(take.tracked(noteLoudness, loudnessTracking) / loudness, notePeakLimit / peak);
    audio.applyGain(static_cast<float>(gain) / bank.gain);
}
} // namespace Orvanta::SoundBanks
