#pragma once

#include <juce_events/juce_events.h>

#include <memory>
#include <utility>
#include <vector>

namespace Orvanta::UI::Base
{
/** Holds components taken out of a view until the message loop's next turn, for one that may be the very component
    whose handler runs now. What is still held when the holder goes is deleted with it, while the view, and what the
    components point at, still stand: a message left to delete them could run after the editor and the processor had
    gone. Message thread only. */
template <typename Item>
class DeletedLater final : private juce::AsyncUpdater
{
public:
    ~DeletedLater() override
    {
        cancelPendingUpdate();
        items.clear();
    }

    void add(std::unique_ptr<Item> item)
    {
        items.push_back(std::move(item));
        triggerAsyncUpdate();
    }

private:
    void handleAsyncUpdate() override
    {
        // Taken first, so that an item whose deletion hands over another is held until the next turn.
        const auto deleted = std::exchange(items, {});
    }

    std::vector<std::unique_ptr<Item>> items;
};
} // namespace Orvanta::UI::Base
