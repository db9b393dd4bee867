/*
 * Implements a plug-in whose effect on audio and MIDI is simple enough to predict, and which
 * records what its host sends. Its editor stores keys in the plug-in, so they can still be read
 * once the editor is gone.
 */
#include "support/plugins/FakePlugin.h"

namespace Orvanta::Testing
{
namespace
{
/** Takes the keyboard focus and keeps every key, as JUCE's frames of other makers' editors do. */
struct Editor final : juce::AudioProcessorEditor
{
    explicit Editor(FakePlugin& owner) : AudioProcessorEditor(owner), plugin(owner)
    {
        setSize(400, 300);
        setWantsKeyboardFocus(true);
    }

    // The processor must forget its active editor before the editor goes.
    ~Editor() override { processor.editorBeingDeleted(this); }

    bool keyPressed(const juce::KeyPress& key) override
    {
        plugin.keysReceived.push_back(key);
        return true;
    }

    FakePlugin& plugin;
};
} // namespace

// The base class needs the buses before the traits member exists, so makeBuses is static and reads
// the argument.
FakePlugin::FakePlugin(Traits pluginTraits) : AudioPluginInstance(makeBuses(pluginTraits)), traits(pluginTraits)
{
    if (traits.hasBypassParameter)
        bypassParameter = std::make_unique<juce::AudioParameterBool>("bypass", "Bypass", false);
}

FakePlugin::~FakePlugin()
{
    juce::NullCheckedInvocation::invoke(onDestroy);
}

FakePlugin::BusesProperties FakePlugin::makeBuses(const Traits& wanted)
{
    const auto buses =
        BusesProperties().withOutput("Out", juce::AudioChannelSet::canonicalChannelSet(wanted.numOutputs));
    return wanted.numInputs > 0 ? buses.withInput("In", juce::AudioChannelSet::canonicalChannelSet(wanted.numInputs))
                                : buses;
}

void FakePlugin::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    lastMidi = midi;
    lastInput.clear();

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        // Recorded before the addition: an input of 0.5 is kept as 0.5 and leaves as 1.5.
        lastInput.push_back(buffer.getSample(channel, 0));
        juce::FloatVectorOperations::add(buffer.getWritePointer(channel), 1.0f, buffer.getNumSamples());
    }

    midi.clear();
    midi.addEvent(juce::MidiMessage::midiClock(), 0);
}

juce::AudioProcessorEditor* FakePlugin::createEditor()
{
    // Runs even when the traits then deny an editor.
    juce::NullCheckedInvocation::invoke(onCreateEditor);
    return traits.hasEditor ? new Editor(*this) : nullptr;
}
} // namespace Orvanta::Testing
