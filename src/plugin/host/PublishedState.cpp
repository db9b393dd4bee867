#include "plugin/host/PublishedState.h"

#include "core/parameters/StateIds.h"
#include "plugin/presets/StateBlock.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace Orvanta::Plugin
{
namespace
{
constexpr juce::uint32 everythingAgainAfterMs = 1000;

/** How often the message thread looks for what was marked stale elsewhere. */
constexpr int lookForStaleEveryMs = 40;
} // namespace

PublishedState::PublishedState(std::function<std::shared_ptr<const Snapshot>()> makeSnapshot)
    : make(std::move(makeSnapshot))
{
}

PublishedState::~PublishedState()
{
    cancelPendingUpdate();
    stopTimer();
}

void PublishedState::publish(const juce::String* songTextRead, std::size_t numBytesRead)
{
    cancelPendingUpdate();

    // A change that making it causes, while it is being made, is in it.
    if (isMaking)
        return;

    const juce::ScopedValueSetter making(isMaking, true);
    isStale = false;
    lastPublished = juce::Time::getMillisecondCounter();

    if (auto made = make())
    {
        // Before any save can ask for it.
        if (songTextRead != nullptr && songTextRead->isNotEmpty())
            songText.adopt(made->project, *songTextRead, numBytesRead);

        // The one it replaces is freed here, on the message thread, unless a save still holds it.
        auto replaced = std::move(made);
        {
            const std::scoped_lock publishing(lock);
            std::swap(newest, replaced);
        }
    }
}

void PublishedState::forget()
{
    cancelPendingUpdate();
    songText.forget();

    // Freed here, on the message thread, unless a save still holds it.
    std::shared_ptr<const Snapshot> forgotten;
    {
        const std::scoped_lock forgetting(lock);
        std::swap(newest, forgotten);
    }
}

void PublishedState::markStale()
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
    {
        isStale = true;
        return;
    }

    // A plug-in that tells of a change as it is asked for its state has told of nothing new.
    if (!isMaking)
        triggerAsyncUpdate();
}

void PublishedState::startPublishingRegularly()
{
    publishNow();
    startTimer(lookForStaleEveryMs);
}

void PublishedState::timerCallback()
{
    if (isStale || juce::Time::getMillisecondCounter() - lastPublished >= everythingAgainAfterMs)
        publishNow();
}

std::shared_ptr<const PublishedState::Snapshot> PublishedState::getNewest() const
{
    const std::scoped_lock copying(lock);
    return newest;
}

namespace
{
/** Stands for the song's text in the tree while it is written. */
const juce::String textToReplace { "\x01song's text\x01" };

/** How the tree writes a text property's value. */
juce::MemoryBlock valueOf(const juce::var& value)
{
    juce::MemoryOutputStream stream;
    value.writeToStream(stream);
    return stream.getMemoryBlock();
}
} // namespace

void PublishedState::write(const Snapshot& snapshot, const std::function<void(juce::ValueTree&)>& storeHostValues,
                           juce::MemoryBlock& into)
{
    namespace Keys = StateIds::Host;

    const auto text = songText.of(snapshot.project);
    auto tree = snapshot.tree.createCopy();
    auto texts = tree.getOrCreateChildWithName(Keys::sequencer, nullptr);
    texts.setProperty(Keys::project, textToReplace, nullptr);
    storeHostValues(tree);
    const auto written = StateBlock::write(tree);

    // A big song's text would be copied into the tree and out of it again, one character at a time: it is put in at
    // the place of the one that stands for it, written as the tree writes a text.
    const auto placeholder = valueOf(textToReplace);
    const std::string_view bytes(static_cast<const char*>(written.getData()), written.getSize());
    const std::string_view needle(static_cast<const char*>(placeholder.getData()), placeholder.getSize());
    const auto at = bytes.find(needle);

    if (at == bytes.npos || bytes.find(needle, at + 1) != bytes.npos)
    {
        const auto whole = text->toString();
        texts.setProperty(Keys::project, juce::String(whole.data(), whole.size()), nullptr);
        auto block = StateBlock::write(tree);
        into.swapWith(block);
        return;
    }

    // Its length and the mark of a text, then the text and its terminating zero.
    const auto marker = needle[needle.size() - static_cast<std::size_t>(textToReplace.getNumBytesAsUTF8()) - 2];
    juce::MemoryOutputStream start;
    start.writeCompressedInt(static_cast<int>(text->size + 2));
    start.writeByte(marker);

    std::vector<std::string_view> pieces { bytes.substr(0, at),
                                           { static_cast<const char*>(start.getData()), start.getDataSize() } };
    pieces.reserve(text->slices.size() + 4);

    for (const auto& slice : text->slices)
        pieces.emplace_back(*slice);

    pieces.emplace_back("", 1);
    pieces.push_back(bytes.substr(at + needle.size()));

    std::size_t size = 0;

    for (const auto piece : pieces)
        size += piece.size();

    // Copied once, straight into the caller's block.
    into.setSize(size);
    auto* to = static_cast<char*>(into.getData());

    for (const auto piece : pieces)
        to = std::copy(piece.begin(), piece.end(), to);
}
} // namespace Orvanta::Plugin
