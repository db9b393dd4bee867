/*
 * Builds the test instrument or the test effect from one source. The processor cuts each block at
 * its MIDI events, renders up to an event with the current level and note count, then lets the
 * event change them. The host can also read and replace the level through the saved state.
 */
#include "LevelPlugin.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::Testing::LevelPlugin
{
namespace
{
constexpr bool isInstrument = JucePlugin_IsSynth;

class Processor final : public juce::AudioProcessor
{
public:
    Processor() : AudioProcessor(makeBuses()) {}

    /** Without a limit the VST would declare 64 channels, for which JUCE's host allocates in every block. */
    bool isBusesLayoutSupported(const BusesLayout& layout) const override
    {
        // The instrument has no input bus, which counts as 0 channels and passes.
        return layout.getMainInputChannels() <= 2 && layout.getMainOutputChannels() <= 2;
    }

    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override
    {
        int done = 0;

        for (const auto event : midi)
        {
            // The exchange hands render the old position and moves done on to the event, so the
            // ranges never overlap and the effect scales each sample once. With a first note-on at
            // sample 100, samples 0 to 99 are silent in the instrument and the note sounds from
            // 100.
            render(buffer, std::exchange(done, event.samplePosition), event.samplePosition);
            handle(event.getMessage());
        }

        render(buffer, done, buffer.getNumSamples());
        midi.clear();
    }

    void getStateInformation(juce::MemoryBlock& state) override
    {
        juce::MemoryOutputStream(state, false).writeFloat(level);
    }

    void setStateInformation(const void* data, int size) override
    {
        level = juce::MemoryInputStream(data, static_cast<size_t>(size), false).readFloat();
    }

    const juce::String getName() const override { return JucePlugin_Name; }
    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return false; }
    bool hasEditor() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return "Default"; }
    void changeProgramName(int, const juce::String&) override {}

private:
    static BusesProperties makeBuses()
    {
        const auto buses = BusesProperties().withOutput("Output", juce::AudioChannelSet::stereo());
        return isInstrument ? buses : buses.withInput("Input", juce::AudioChannelSet::stereo());
    }

    void handle(const juce::MidiMessage& message)
    {
        // Velocity 50 sets the level to 0.5. JUCE treats a note-on of velocity 0 as a note-off, so
        // 0.01 is the lowest level a key can set. Releasing the level key is ignored, as its press
        // was never counted, and the count stops at 0 on a stray note-off.
        if (message.isNoteOn() && message.getNoteNumber() == levelKey)
            level = static_cast<float>(message.getVelocity()) / 100.0f;
        else if (message.isNoteOn())
            ++numHeldNotes;
        else if (message.isNoteOff() && message.getNoteNumber() != levelKey)
            numHeldNotes = std::max(0, numHeldNotes - 1);
    }

    void render(juce::AudioBuffer<float>& buffer, int start, int end) const
    {
        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int index = start; index < end; ++index)
            {
                auto& sample = buffer.getWritePointer(channel)[index];
                // The instrument overwrites what the buffer held: two notes at level 0.25 give
                // 0.5.
                sample = level * (isInstrument ? static_cast<float>(numHeldNotes) : sample);
            }
    }

    // Atomic because a host may save or restore state on another thread while a block is
    // processed; the note count is touched only during processing.
    std::atomic<float> level { initialLevel };
    int numHeldNotes = 0;
};
} // namespace
} // namespace Orvanta::Testing::LevelPlugin

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Orvanta::Testing::LevelPlugin::Processor();
}
