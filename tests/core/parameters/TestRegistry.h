#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/parameters/PropertyParameters.h"
#include "core/parameters/StateIds.h"
#include "support/BareProcessor.h"

#include <exception>
#include <functional>
#include <thread>

namespace Orvanta::Testing
{
/** A small registry, with a record of what its handlers were given and of what the host was told. */
struct TestRegistry : private juce::AudioProcessorListener
{
    using Calls = std::vector<std::pair<juce::String, float>>;

    TestRegistry()
    {
        using namespace Core::Parameters;

        std::vector records { makeBoolParameter("mute", "Mute", false),
                              makeChoiceParameter("mode", "Mode", { "A", "B", "C", "D" }, 1),
                              makeFloatParameter("cutoff", "Cutoff", { 20.0f, 2020.0f, 0.0f, 0.5f }, 520.0f),
                              makeIntParameter("page", "Page", 0, 2, 1), makeFloatParameter("zoom", "Zoom", {}, 0.5f) };

        for (auto& record : records)
        {
            record.isHostParameter = record.id != "page" && record.id != "zoom";
            record.onChange = [this, id = record.id](float value)
            {
                juce::NullCheckedInvocation::invoke(beforeHandling, id);
                handled.emplace_back(id, value);
            };
        }

        manager.init(records, processor, StateIds::root);
        processor.addListener(this);
        handled.reserve(2 * records.size());
    }

    ~TestRegistry() override { processor.removeListener(this); }

    /** Starts a block on another thread, and returns the calls of the handlers. What the block throws is thrown here,
        and the calls it made are left in handled. */
    Calls runBlock()
    {
        handled.clear();
        std::exception_ptr thrown;

        std::jthread(
            [&]
            {
                try
                {
                    manager.processAudioThreadQueue();
                }
                catch (...)
                {
                    thrown = std::current_exception();
                }
            })
            .join();

        if (thrown != nullptr)
            std::rethrow_exception(thrown);

        return handled;
    }

    BareProcessor processor;
    ParameterManager manager;
    Calls handled;
    juce::StringArray hostHeard;

    /** Called by each handler with its id before the call is recorded, on the thread of the block. */
    std::function<void(const juce::String&)> beforeHandling;

private:
    using Processor = juce::AudioProcessor;

    void audioProcessorChanged(Processor*, const ChangeDetails&) override {}
    void audioProcessorParameterChanged(Processor*, int, float) override { hear("value"); }
    void audioProcessorParameterChangeGestureBegin(Processor*, int) override { hear("begin"); }
    void audioProcessorParameterChangeGestureEnd(Processor*, int) override { hear("end"); }

    /** The host hears of two parameters at once on two threads, each holding its own parameter's lock. */
    void hear(const char* what)
    {
        const juce::ScopedLock lock(hostHeardLock);
        hostHeard.add(what);
    }

    juce::CriticalSection hostHeardLock;
};
} // namespace Orvanta::Testing
