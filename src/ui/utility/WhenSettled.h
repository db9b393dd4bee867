#pragma once

#include <juce_events/juce_events.h>

#include <functional>

namespace Orvanta::UI::Utility
{
/** Calls a function on a later turn of the message loop, once however often it was asked to before then: for what
    follows a view where it settles, since a zoom or a scroll passes through other views on its way. Nothing is called
    once the object has gone. Message thread. */
class WhenSettled final : private juce::AsyncUpdater
{
public:
    explicit WhenSettled(std::function<void()> toCall) : call(std::move(toCall)) {}
    ~WhenSettled() override { cancelPendingUpdate(); }

    void ask() { triggerAsyncUpdate(); }

private:
    void handleAsyncUpdate() override { call(); }

    const std::function<void()> call;
};
} // namespace Orvanta::UI::Utility
