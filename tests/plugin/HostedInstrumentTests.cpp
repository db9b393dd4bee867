#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/export/ExportOptions.h"
#include "pluginmanager/PluginManager.h"
#include "support/AssertionWatch.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"

#include <dlfcn.h>
#include <gmock/gmock.h>

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;

// The string of this instrument is a delay line of whole samples, which leaves its high notes flat: at 48 kHz its A4 is
// 30 cents low, its A2 6 cents.
constexpr int a2 = 45;
constexpr double a2Hertz = 110.0;

/** The pitch of a stretch of one channel, from the lag at which it best matches itself. */
double pitchOf(const juce::AudioBuffer<float>& audio, int channel, int start, double sampleRate)
{
    constexpr int window = 4096;
    constexpr double lowest = 50.0;
    constexpr double highest = 2000.0;
    const auto* samples = audio.getReadPointer(channel, start);
    const auto correlationAt = [&](int lag)
    {
        double product = 0.0, energy = 0.0, laggedEnergy = 0.0;

        for (int index = 0; index < window; ++index)
        {
            product += samples[index] * samples[index + lag];
            energy += samples[index] * samples[index];
            laggedEnergy += samples[index + lag] * samples[index + lag];
        }

        return energy > 0.0 && laggedEnergy > 0.0 ? product / std::sqrt(energy * laggedEnergy) : 0.0;
    };

    const auto shortest = static_cast<int>(sampleRate / highest);
    const auto longest = static_cast<int>(sampleRate / lowest);

    if (start + window + longest + 1 > audio.getNumSamples())
        return 0.0;

    int best = shortest;

    for (int lag = shortest; lag <= longest; ++lag)
        if (correlationAt(lag) > correlationAt(best))
            best = lag;

    // Between the samples, where the peak of a parabola through the best lag and its neighbours lies.
    const auto before = correlationAt(best - 1), at = correlationAt(best), after = correlationAt(best + 1);
    const auto curvature = before - 2.0 * at + after;
    const auto offset = curvature < 0.0 ? 0.5 * (before - after) / curvature : 0.0;
    return sampleRate / (best + offset);
}

float largestDifference(const juce::AudioBuffer<float>& audio)
{
    float difference = 0.0f;

    for (int sample = 0; sample < audio.getNumSamples(); ++sample)
        difference = std::max(difference, std::abs(audio.getSample(0, sample) - audio.getSample(1, sample)));

    return difference;
}

juce::AudioBuffer<float> readWav(const juce::File& file)
{
    const std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(file.createInputStream().release(), true));

    if (reader == nullptr)
        return {};

    juce::AudioBuffer<float> audio(static_cast<int>(reader->numChannels), static_cast<int>(reader->lengthInSamples));
    reader->read(&audio, 0, audio.getNumSamples(), 0, true, true);
    return audio;
}

/** Debian's Kars, from dpf-plugins-vst: a plucked string with no inputs and a single output, on a track of its own. */
class OneOutputInstrument : public testing::Test
{
protected:
    void SetUp() override
    {
        const auto file = juce::File("/usr/lib/vst/Kars-vst.so");

        // Keeps the plug-in's code mapped until the process exits, however often the host unloads it: the leak check
        // at exit walks the thread-local storage of every module that was ever loaded.
        ASSERT_NE(dlopen(file.getFullPathName().toRawUTF8(), RTLD_NOW | RTLD_NODELETE), nullptr);

        juce::OwnedArray<juce::PluginDescription> found;
        juce::VSTPluginFormat().findAllTypesForFile(found, file.getFullPathName());
        ASSERT_EQ(found.size(), 1);
        ASSERT_EQ(found[0]->numInputChannels, 0);
        ASSERT_EQ(found[0]->numOutputChannels, 1);
        const auto id = found[0]->createIdentifierString();

        // Chosen before it is listed, the choice waits in the project; the restore then loads it as a saved project
        // brings it back, without opening its editor.
        engine().setInstrumentId(id);
        ASSERT_TRUE(pluginmanager::PluginFiles::writeCache({ *found[0] }));
        processor->getPluginManager().buildPluginList();
        processor.restore(processor.save());
        ASSERT_EQ(engine().getInstrumentId(), id);
    }

    /** Found by uid, since the restore makes the document and the engines anew. */
    Core::Sequencer::Track& track() const { return *processor.arrangement().getTrack(trackUid); }

    Playback::PlaybackEngine& engine() const
    {
        return *processor->getPlaybackEngineManager()->findEngineForTrack(trackUid);
    }

    /** Both sides carry the same sound, at a level that is heard, with the pitch of the note that starts the audio. */
    static void expectTheNoteOnBothSides(const juce::AudioBuffer<float>& audio, double sampleRate)
    {
        ASSERT_EQ(audio.getNumChannels(), 2);
        const auto from = static_cast<int>(sampleRate / 20.0);
        const auto length = static_cast<int>(sampleRate / 10.0);

        for (const auto channel : { 0, 1 })
        {
            EXPECT_GT(audio.getRMSLevel(channel, from, length), juce::Decibels::decibelsToGain(-40.0f)) << channel;
            EXPECT_NEAR(pitchOf(audio, channel, from, sampleRate), a2Hertz, a2Hertz * 0.01) << channel;
        }

        EXPECT_LT(largestDifference(audio), 1e-6f);
    }

    // These plug-ins leave the `object` of their AEffect empty. It is the plug-in's own field, which JUCE's host never
    // reads, but JUCE asserts that it is set as it loads one.
    const ScopedAllowedAssertion emptyEffectObject { "juce_VSTPluginFormat.cpp:2161",
                                                     "a VST2 plug-in left its own object pointer empty" };

    TestProcessor processor;
    const Core::Sequencer::Uid trackUid = processor.addTrack().getUid();
};

TEST_F(OneOutputInstrument, IsHeardOnBothSidesAsItPlays)
{
    processor->setLiveInputTrack(trackUid);
    const auto blockSize = processor->getBlockSize();
    juce::AudioBuffer<float> heard(2, 20 * blockSize);

    for (int block = 0; block < 20; ++block)
    {
        processor.runBlock(block == 0 ? juce::MidiBuffer(juce::MidiMessage::noteOn(1, a2, 0.8f)) : juce::MidiBuffer());

        for (const auto channel : { 0, 1 })
            heard.copyFrom(channel, block * blockSize, processor.output, channel, 0, blockSize);
    }

    expectTheNoteOnBothSides(heard, processor->getSampleRate());
}

TEST_F(OneOutputInstrument, IsHeardOnBothSidesOfAnExport)
{
    processor.addPhrase(track(), 0.0, bar, { { 0.0, a2, bar } });
    const auto file = testHome().getChildFile("kars.wav");
    std::optional<bool> succeeded;

    const auto onProgress = [&](float fraction)
    {
        if (fraction >= 1.0f)
            succeeded = true;
    };

    ASSERT_TRUE(processor->startAudioExport({ .file = file }, onProgress, [&] { succeeded = false; }));
    ASSERT_TRUE(pumpUntil([&] { return succeeded.has_value(); }));
    ASSERT_TRUE(*succeeded);

    const auto audio = readWav(file);
    ASSERT_GT(audio.getNumSamples(), 24000);
    expectTheNoteOnBothSides(audio, AudioExportOptions {}.sampleRate);
}
} // namespace
} // namespace Orvanta::Plugin
