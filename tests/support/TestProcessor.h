#pragma once

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestDocument.h"

namespace Orvanta::Testing
{
/** A test's home has no sounds, so its tracks only send MIDI. This puts sine waves in the place of the default
    instrument's samples; call it before making the processor. */
void installDefaultSound();

/** Who runs the processor. */
enum class RunBy
{
    /** The transport keeps its own time, by the parameters. */
    standalone,

    /** Tempo and position come from TestProcessor::host, through the VST3 build. */
    host,

    /** As host, through the VST2 build, whose wrapper hears of the values that a handover on a host's thread gives the
        host parameters. */
    vst2Host
};

/** Lets TestProcessor make its processor before the base that refers to the project. */
struct OwnedProcessor
{
    OwnedProcessor(RunBy runBy, Plugin::Variant variant);

    const std::unique_ptr<Plugin::PluginAudioProcessor> ownProcessor;
};

/** A prepared processor and whoever drives it, all on the test's own thread. What it inherits builds chords and clips
    in the main arrangement. Link `test_processor`.

    @code
    TestProcessor processor;
    processor.addChords({ cMajor, gMajor });
    processor.set(ParameterIds::globalHumanizePower, 1);
    EXPECT_EQ(keysAt(processor.play(2 * bar), bar + beat), gMajor);
    processor->getTransport().setIsLooping(true);
    @endcode
*/
class TestProcessor : private OwnedProcessor, public DocumentBuilder
{
public:
    // At 120 beats per minute a beat is 50 blocks, and a tick 25 samples.
    static constexpr double defaultSampleRate = 48000.0;
    static constexpr int defaultBlockSize = 480;

    /** A host's play head, which moves on with every block while it plays. */
    struct Host final : juce::AudioPlayHead
    {
        Host();
        juce::Optional<PositionInfo> getPosition() const override { return position; }

        PositionInfo position;
    };

    enum class Start
    {
        /** Prepared with the defaults, and settled. */
        ready,

        /** As the constructor leaves it. */
        unprepared
    };

    explicit TestProcessor(RunBy runBy = RunBy::standalone, Start start = Start::ready,
                           Plugin::Variant variant = Plugin::Variant::instrument);

    Plugin::PluginAudioProcessor& operator*() const { return *ownProcessor; }
    Plugin::PluginAudioProcessor* operator->() const { return ownProcessor.get(); }

    void prepare(double sampleRate = defaultSampleRate, int blockSize = defaultBlockSize);

    /** Returns the MIDI that came out, and leaves the audio in `output`. Delivers no messages. */
    const juce::MidiBuffer& runBlock(const juce::MidiBuffer& input = {}, std::optional<int> numSamples = {});
    const juce::MidiBuffer& runBlock(const juce::MidiMessage& input) { return runBlock(juce::MidiBuffer(input)); }

    /** Runs blocks for that long at the present tempo, and delivers the messages after each. */
    void run(double ticks);

    /** Delivers the messages, runs an empty block if prepared, and delivers those of the parameter handlers. */
    void settle();

    /** Plays from the start for that long and stops. Returns the notes sent, with times rounded to whole ticks. */
    PlayedNotes play(double ticks);

    /** Runs blocks until the track's instrument has loaded and a note on it is heard. See installDefaultSound(). */
    [[nodiscard]] bool waitForSound(const Track& track);

    /** Sets a parameter and settles, so that its handler has run. */
    void set(juce::StringRef id, double value);
    float get(juce::StringRef id) const { return ownProcessor->getParameterManager().getValue(id); }

    juce::MemoryBlock save() const;

    /** Hands over the state and settles, so that it has been applied. */
    void restore(const juce::MemoryBlock& state);

    /** The notes that have come out since `sentMidi` was cleared, in whole ticks at the present tempo. */
    PlayedNotes getSentNotes() const;
    void clearSentMidi();

    Host host;

    /** Copied into every block as the side-chain, as far as it reaches. */
    juce::AudioBuffer<float> audioInput;
    juce::AudioBuffer<float> output;

    /** Timed in samples. */
    juce::MidiMessageSequence sentMidi;

    /** The titles of the alerts that the user would have seen. */
    juce::StringArray warnings;

    /** The same of the messages that need no answer. */
    juce::StringArray notices;

    /** From now on the processor shows its alerts as it would for a user, instead of adding them to those above. */
    void showAlerts();

private:
    double getSamplesPerTick() const;

    juce::MidiBuffer midi;
    double samplesSent = 0.0;
    decltype(Plugin::PluginAudioProcessor::showWarning) ownShowWarning, ownShowInformation;
};
} // namespace Orvanta::Testing
