#include "plugin/host/PublishedState.h"

#include "core/parameters/StateIds.h"
#include "plugin/presets/StateBlock.h"

namespace Orvanta::Plugin
{
namespace
{
constexpr int everythingAgainAfterMs = 1000;
}

PublishedState::PublishedState(std::function<std::shared_ptr<const Snapshot>()> makeSnapshot)
    : make(std::move(makeSnapshot))
{
}

PublishedState::~PublishedState()
{
    cancelPendingUpdate();
    stopTimer();
}

void PublishedState::publishNow()
{
    cancelPendingUpdate();

    // A change that making it causes, while it is being made, is in it.
    if (isMaking)
        return;

    const juce::ScopedValueSetter making(isMaking, true);

    if (auto made = make())
    {
        // The one it replaces is freed here, on the message thread, unless a save still holds it.
        auto replaced = std::move(made);
        {
            const std::scoped_lock publishing(lock);
            std::swap(newest, replaced);
        }
    }
}

void PublishedState::startPublishingRegularly()
{
    publishNow();
    startTimer(everythingAgainAfterMs);
}

std::shared_ptr<const PublishedState::Snapshot> PublishedState::getNewest() const
{
    const std::scoped_lock copying(lock);
    return newest;
}

juce::MemoryBlock PublishedState::write(const Snapshot& snapshot,
                                        const std::function<void(juce::ValueTree&)>& storeHostValues)
{
    namespace Keys = StateIds::Host;

    auto tree = snapshot.tree.createCopy();
    const auto projectText = Core::Sequencer::PropertyArchive::toBase64(snapshot.project.toBinary());
    tree.getOrCreateChildWithName(Keys::sequencer, nullptr).setProperty(Keys::project, projectText, nullptr);
    storeHostValues(tree);
    return StateBlock::write(tree);
}
} // namespace Orvanta::Plugin
