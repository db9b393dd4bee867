/*
 * Drives a plugin processor on the calling thread as a host or the standalone program would. Audio
 * and MIDI pass through runBlock(), which stamps what comes out in samples since the last
 * clearing; getSentNotes() turns those times into ticks. The higher operations run blocks and
 * deliver pending messages between them, since the processor's work is split between the two.
 * Blocks need prepare() first, which the constructor calls unless told otherwise.
 */
#include "support/TestProcessor.h"

#include "core/AppConstants.h"
#include "playback/sampler/SoundLibrary.h"
#include "plugin/DataFolders.h"
#include "plugin/preferences/Preferences.h"

namespace Orvanta::Testing
{
namespace
{
constexpr int numChannels = 2;

std::unique_ptr<Plugin::PluginAudioProcessor> makeProcessor(RunBy runBy, Plugin::Variant variant)
{
    using juce::AudioProcessor;

    // The base constructor of AudioProcessor reads this type, so it is set before the processor is
    // made and put back afterwards, lest a later processor take it over.
    AudioProcessor::setTypeOfNextNewPlugin(runBy == RunBy::standalone ? AudioProcessor::wrapperType_Standalone
                                           : runBy == RunBy::vst2Host ? AudioProcessor::wrapperType_VST
                                                                      : AudioProcessor::wrapperType_VST3);
    auto processor = std::make_unique<Plugin::PluginAudioProcessor>(variant);
    AudioProcessor::setTypeOfNextNewPlugin(AudioProcessor::wrapperType_Undefined);
    return processor;
}

void writeSine(const juce::File& file, double hz)
{
    constexpr int sampleRate = 44100;
    constexpr double level = 0.25;

    // As many frames as the sample rate, so one second of mono sound.
    juce::AudioBuffer<float> wave(1, sampleRate);

    for (int frame = 0; frame < wave.getNumSamples(); ++frame)
        wave.setSample(
            0, frame,
            static_cast<float>(level * std::sin(juce::MathConstants<double>::twoPi * hz * frame / sampleRate)));

    // Makes the parent folders too, without which the stream could not open.
    file.create();
    // The writer owns the released stream, and completes the file when it is destroyed at the end
    // of the function.
    const std::unique_ptr<juce::AudioFormatWriter> writer(
        juce::FlacAudioFormat().createWriterFor(file.createOutputStream().release(), sampleRate, 1, 16, {}, 0));
    writer->writeFromAudioSampleBuffer(wave, 0, wave.getNumSamples());
}
} // namespace

void installDefaultSound()
{
    const Core::Sampler::SoundLibrary library(Plugin::getSoundsFolder());
    const auto& bank = *library.findBank(Core::Sampler::SoundLibrary::defaultBankIndex);

    // Each file sounds at its own root note, such as 440 Hz for note 69.
    for (const auto& sample : bank.samples)
        writeSine(Plugin::getSoundsFolder().getChildFile(bank.folder).getChildFile(sample.fileName),
                  juce::MidiMessage::getMidiNoteInHertz(sample.rootNote));
}

OwnedProcessor::OwnedProcessor(RunBy runBy, Plugin::Variant variant) : ownProcessor(makeProcessor(runBy, variant)) {}

TestProcessor::Host::Host()
{
    // The position starts out stopped, and runBlock() moves it only once a test marks it as
    // playing.
    position.setBpm(120.0);
    position.setTimeSignature(TimeSignature {});
    position.setPpqPosition(0.0);
}

TestProcessor::TestProcessor(RunBy runBy, Start start, Plugin::Variant variant)
    : OwnedProcessor(runBy, variant), DocumentBuilder(ownProcessor->getProject())
{
    // The processor's own callbacks are kept, for showAlerts() to put back.
    ownShowWarning =
        std::exchange(ownProcessor->showWarning, [this](const auto& title, const auto&) { warnings.add(title); });
    ownShowInformation =
        std::exchange(ownProcessor->showInformation, [this](const auto& title, const auto&) { notices.add(title); });
    ownProcessor->setPlayHead(&host);
    midi.ensureSize(65536);

    // As a user who has answered the tutorial's question with "No", so that the editors that tests open show their
    // pages, not the tutorial. A home that has an answer keeps it.
    ownProcessor->getPreferences().withTree(
        [](juce::ValueTree& preferences)
        {
            if (!preferences.hasProperty(AppConstants::PreferenceKeys::onboardingShown))
                preferences.setProperty(AppConstants::PreferenceKeys::onboardingShown, false, nullptr);
        });

    if (start == Start::ready)
    {
        prepare();
        settle();
    }
}

void TestProcessor::showAlerts()
{
    ownProcessor->showWarning = ownShowWarning;
    ownProcessor->showInformation = ownShowInformation;
}

void TestProcessor::prepare(double sampleRate, int blockSize)
{
    // prepareToPlay() is not what stores the rate and block size; this call is, and runBlock(),
    // settle() and getSamplesPerTick() read them back.
    ownProcessor->setRateAndBufferSizeDetails(sampleRate, blockSize);
    ownProcessor->prepareToPlay(sampleRate, blockSize);
    output.setSize(numChannels, blockSize);
}

const juce::MidiBuffer& TestProcessor::runBlock(const juce::MidiBuffer& input, std::optional<int> numSamples)
{
    const auto length = numSamples.value_or(ownProcessor->getBlockSize());

    output.setSize(numChannels, length, false, false, true);
    output.clear();

    // Each block gets the input's beginning again. What the input doesn't reach stays silent, and
    // an empty one copies nothing.
    for (int channel = 0; channel < std::min(numChannels, audioInput.getNumChannels()); ++channel)
        output.copyFrom(channel, 0, audioInput, channel, 0, std::min(length, audioInput.getNumSamples()));

    midi.clear();
    midi.addEvents(input, 0, -1, 0);
    ownProcessor->processBlock(output, midi);

    // A message carries its offset within the block, to which the samples of the earlier blocks
    // are added. The count must therefore grow only after this loop.
    for (const auto event : midi)
        sentMidi.addEvent(event.getMessage(), samplesSent);

    samplesSent += length;

    // In quarter notes: 480 samples at 48000 Hz and 120 beats per minute add 0.02.
    if (auto& position = host.position; position.getIsPlaying())
        position.setPpqPosition(position.getPpqPosition().orFallback(0.0)
                                + length / ownProcessor->getSampleRate() * position.getBpm().orFallback(0.0) / 60.0);

    return midi;
}

void TestProcessor::run(double ticks)
{
    // The last block may be shorter: 30 ticks of 25 samples are 750, run as 480 and 270.
    // runBlock() sizes the output to the block, so its length is what was run.
    for (auto left = juce::roundToInt(ticks * getSamplesPerTick()); left > 0; left -= output.getNumSamples())
    {
        runBlock({}, std::min(left, ownProcessor->getBlockSize()));
        pumpPendingMessages();
    }
}

void TestProcessor::settle()
{
    pumpPendingMessages();

    if (ownProcessor->getSampleRate() > 0.0)
        runBlock();

    pumpPendingMessages();
}

PlayedNotes TestProcessor::play(double ticks)
{
    auto& transport = ownProcessor->getTransport();

    transport.rewindToStart();
    settle();
    // Drops what the rewind sent and restarts the sample count, so that the first block played
    // begins at time 0.
    clearSentMidi();

    transport.start();
    run(ticks);
    transport.stop();
    // One more block, so that MIDI sent because of the stop is among the notes returned.
    settle();
    return getSentNotes();
}

bool TestProcessor::waitForSound(const Track& track)
{
    constexpr int key = 60;

    ownProcessor->setLiveInputTrack(track.getUid());

    const auto isHeard = pumpUntil(
        [&]
        {
            runBlock(juce::MidiMessage::noteOn(1, key, 1.0f));
            runBlock(juce::MidiMessage::noteOff(1, key));
            // runBlock() clears the output, so this measures only the block of the note-off, where
            // the note must still be sounding.
            return output.getMagnitude(0, output.getNumSamples()) > 0.0f;
        });

    ownProcessor->setLiveInputTrack(Core::Sequencer::noUid);
    settle();
    // Removes the trial notes, and with them anything collected before the call.
    clearSentMidi();
    return isHeard;
}

void TestProcessor::set(juce::StringRef id, double value)
{
    ownProcessor->getParameterManager().setValue(id, static_cast<float>(value));
    settle();
}

juce::MemoryBlock TestProcessor::save() const
{
    juce::MemoryBlock state;
    ownProcessor->getStateInformation(state);
    return state;
}

void TestProcessor::restore(const juce::MemoryBlock& state)
{
    ownProcessor->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
    settle();
}

PlayedNotes TestProcessor::getSentNotes() const
{
    // A copy, so that sentMidi stays in samples and later blocks can add to it. At 25 samples a
    // tick, 12000 becomes 480.
    auto inTicks = sentMidi;

    for (auto* event : inTicks)
        event->message.setTimeStamp(std::round(event->message.getTimeStamp() / getSamplesPerTick()));

    inTicks.updateMatchedPairs();
    return toPlayedNotes(inTicks);
}

void TestProcessor::clearSentMidi()
{
    sentMidi.clear();
    samplesSent = 0.0;
}

double TestProcessor::getSamplesPerTick() const
{
    // Follows the project's tempo, not that of host.position. At 48000 Hz, 120 beats per minute
    // and 960 ticks a beat it gives 25.
    return ownProcessor->getSampleRate() * 60.0 / (project.getTempo() * beat);
}
} // namespace Orvanta::Testing
