#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace Orvanta::Testing
{
/** A plug-in that lives in the test's own code, for watching what a host does to it. It adds 1 to every channel it is
    given and replaces the MIDI by one clock message; bypassed, it does nothing. Its editor is 400 by 300, and keeps
    the keys that reach it. */
class FakePlugin final : public juce::AudioPluginInstance
{
public:
    struct Traits
    {
        int numInputs = 2;
        int numOutputs = 2;
        bool producesMidi = false;
        bool hasBypassParameter = false;
        bool hasEditor = true;
    };

    explicit FakePlugin(Traits pluginTraits);
    ~FakePlugin() override;

    void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    void processBlockBypassed(juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    void getStateInformation(juce::MemoryBlock&) override { juce::NullCheckedInvocation::invoke(onSaveState); }
    juce::AudioProcessorParameter* getBypassParameter() const override { return bypassParameter.get(); }
    juce::AudioProcessorEditor* createEditor() override;

    void fillInPluginDescription(juce::PluginDescription& description) const override { description.name = getName(); }
    const juce::String getName() const override { return "Fake"; }
    bool producesMidi() const override { return traits.producesMidi; }
    bool hasEditor() const override { return traits.hasEditor; }

    void prepareToPlay(double, int) override {}
    void releaseResources() override {}
    void setStateInformation(const void*, int) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return true; }
    int getNumPrograms() override { return 0; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    /** The first sample of each channel of the last block, as it arrived. */
    std::vector<float> lastInput;
    juce::MidiBuffer lastMidi;

    /** What the editor was given, in order. */
    std::vector<juce::KeyPress> keysReceived;

    std::function<void()> onSaveState;
    std::function<void()> onCreateEditor;
    std::function<void()> onDestroy;

private:
    static BusesProperties makeBuses(const Traits& wanted);

    const Traits traits;
    std::unique_ptr<juce::AudioProcessorParameter> bypassParameter;
};
} // namespace Orvanta::Testing
