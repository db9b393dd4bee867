#pragma once

#include "pluginmanager/MissedReleases.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class ExternalPluginWindow;

namespace pluginmanager
{
/** One hosted instrument or effect, with its editor window and its play head.

    The two process calls and `setPosition` belong to the audio thread, everything else to the message thread. One lock
    keeps the two apart, and the audio thread never waits for it: while it is busy the plug-in misses a block. The
    notes that end while it is busy or bypassed are ended in the next block that it plays. */
class PluginInstance final
{
public:
    /** Called whenever the plug-in's saved state may have changed without the program asking: the plug-in told of an
        edit or of a change, whichever thread it did so on, the audio thread among them, so it must wait for nothing
        and allocate nothing; or the user left its editor's window, in which a plug-in may change its state without
        telling anyone. */
    using StateChanged = std::function<void()>;

    explicit PluginInstance(std::unique_ptr<juce::AudioPluginInstance> pluginToHost, StateChanged stateChanged = {});
    ~PluginInstance();

    /** These two may also be called from the thread on which the host prepares the processor. */
    void prepareToPlay(double sampleRate, int blockSize);
    void reset();

    /** Tells the plug-in where the next block lies in the song. */
    void setPosition(const juce::AudioPlayHead::PositionInfo& position);

    /** Runs the plug-in over one block, in place, as an effect. Channels that the plug-in lacks pass through, and so
        does the MIDI unless the plug-in produces its own. */
    void process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    /** The same for a track's instrument, with one difference: an instrument with a single output is heard on every
        channel of the buffer, as a mono source on a stereo track is, where an effect would leave the others as they
        were. */
    void processInstrument(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    void setBypassed(bool bypass);

    void getStateInformation(juce::MemoryBlock& destination);
    void setStateInformation(const juce::MemoryBlock& state);

    /** Opens the editor's window, or brings it back as it was left. */
    void showEditor();

private:
    /** Hears what the plug-in tells its host. */
    struct ChangeListener final : juce::AudioProcessorListener
    {
        explicit ChangeListener(StateChanged changed) : stateChanged(std::move(changed)) {}

        void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override { stateChanged(); }
        void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override { stateChanged(); }
        void audioProcessorParameterChangeGestureEnd(juce::AudioProcessor*, int) override { stateChanged(); }

        const StateChanged stateChanged;
    };

    /** Answers with the position it was last given, and cannot control the transport. */
    struct DummyPlayhead final : juce::AudioPlayHead
    {
        juce::Optional<PositionInfo> getPosition() const override { return position; }

        PositionInfo position;
    };

    /** Where a plug-in with one output is heard. */
    enum class SingleOutput
    {
        onItsOwnChannel,
        onEveryChannel
    };

    void processAs(SingleOutput singleOutput, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void spreadSingleOutput(juce::AudioBuffer<float>& buffer) const;
    int getNumChannels() const;
    void applyPendingBypass();
    void catchUpOnReleases(juce::MidiBuffer& midi);
    void runPlugin(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);
    void runPluginOnItsOwnChannels(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi);

    DummyPlayhead playHead;
    std::unique_ptr<juce::AudioPluginInstance> plugin;
    std::optional<ChangeListener> changeListener;
    std::unique_ptr<ExternalPluginWindow> window;

    const bool hasBypassParameter;
    std::atomic<bool> bypassed { false };
    std::atomic<bool> bypassPending { false };

    /** What `bypassed` was when the plug-in was last told. Under the lock. */
    bool bypassInEffect = false;

    MissedReleases missedReleases;

    /** The block's MIDI as it arrived. */
    juce::MidiBuffer savedMidi;
    juce::AudioBuffer<float> channelBuffer;
    juce::CriticalSection instanceLock;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginInstance)
};
} // namespace pluginmanager
