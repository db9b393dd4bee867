#pragma once

#include "support/TestProcessor.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <chrono>
#include <functional>
#include <thread>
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

/** One round of a host that edits `parameter` on a thread of its own and saves in its callback of the edit, while its
    audio thread, once the save has begun (or `longestWaitMs` has passed, unless it is negative), delivers automation of
   the same parameter as JUCE's wrappers do, which waits for the callback, and runs a block. `blockRan` is told on the
   audio thread how long the automation and the block took. The two threads are joined as the returned pair goes, the
   audio thread first. */
inline std::pair<std::jthread, std::jthread> saveInACallbackBesideABlock(TestProcessor& processor,
                                                                         HostThatSavesInItsCallbackOfAnEdit& host,
                                                                         juce::AudioProcessorParameter& parameter,
                                                                         int round, int longestWaitMs,
                                                                         std::function<void(double)> blockRan)
{
    host.saving.reset();

    std::jthread editor(
        [&parameter, round]
        {
            HostThatSavesInItsCallbackOfAnEdit::isTheSavingThread = true;
            parameter.setValueNotifyingHost(round % 2 == 0 ? 0.25f : 0.5f);
        });

    std::jthread audio(
        [&processor, &host, &parameter, round, longestWaitMs, blockRan = std::move(blockRan)]
        {
            host.saving.wait(longestWaitMs);
            const auto started = std::chrono::steady_clock::now();
            const auto automated = round % 2 == 0 ? 0.75f : 1.0f;
            parameter.setValue(automated);
            parameter.sendValueChangedMessageToListeners(automated);
            processor.runBlock();
            blockRan(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count());
        });

    return { std::move(editor), std::move(audio) };
}
} // namespace Orvanta::Testing
