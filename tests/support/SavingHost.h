#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <utility>

namespace Orvanta::Testing
{
/** The host's callback of a parameter's edit on its own thread, in which it saves, as hosts do for an undo snapshot:
    JUCE holds the parameter's lock meanwhile. Only the thread that raises `isTheSavingThread` saves, once. */
class HostThatSavesInItsCallbackOfAnEdit final : private juce::AudioProcessorListener
{
public:
    explicit HostThatSavesInItsCallbackOfAnEdit(juce::AudioProcessor& processorToHost) : processor(processorToHost)
    {
        processor.addListener(this);
    }

    ~HostThatSavesInItsCallbackOfAnEdit() override { processor.removeListener(this); }

    /** Signalled inside the callback, as the save begins. */
    juce::WaitableEvent saving;

    static inline thread_local bool isTheSavingThread = false;

private:
    void audioProcessorParameterChanged(juce::AudioProcessor*, int, float) override
    {
        if (!std::exchange(isTheSavingThread, false))
            return;

        saving.signal();
        juce::MemoryBlock saved;
        processor.getStateInformation(saved);
    }

    void audioProcessorChanged(juce::AudioProcessor*, const ChangeDetails&) override {}

    juce::AudioProcessor& processor;

    JUCE_DECLARE_NON_COPYABLE(HostThatSavesInItsCallbackOfAnEdit)
};
} // namespace Orvanta::Testing
