#include "core/data/chord_sets/UserChordSetsWatcher.h"

#include "core/data/chord_sets/ChordSetXml.h"
#include "platform/Files.h"
#include "platform/FolderWalk.h"

#include <juce_events/juce_events.h>

#include <utility>

namespace Orvanta::Core::Data
{
namespace
{
std::uint64_t modificationTimeOf(const juce::File& file)
{
    return static_cast<std::uint64_t>(Platform::FileStamp::of(file).modifiedNanoseconds);
}

void postCall(std::weak_ptr<const std::function<void()>> weakCallback)
{
    juce::MessageManager::callAsync(
        [weakCallback]
        {
            if (const auto callback = weakCallback.lock(); callback != nullptr && *callback != nullptr)
                (*callback)();
        });
}
} // namespace

UserChordSetsWatcher::UserChordSetsWatcher(const juce::File& folderToWatch, std::function<void()> onChange)
    : folder(folderToWatch),
      callback(std::make_shared<std::function<void()>>(std::move(onChange))),
      lastSnapshot(takeSnapshot())
{
}

UserChordSetsWatcher::~UserChordSetsWatcher()
{
    detachFromThread();
}

void UserChordSetsWatcher::attachToThread(juce::TimeSliceThread& thread)
{
    detachFromThread();
    pollingThread = &thread;
    thread.addTimeSliceClient(this);
}

void UserChordSetsWatcher::detachFromThread()
{
    if (auto* thread = std::exchange(pollingThread, nullptr))
        thread->removeTimeSliceClient(this);
}

int UserChordSetsWatcher::useTimeSlice()
{
    const auto snapshot = takeSnapshot();
    const auto hasChanged = snapshot.has_value() && snapshot != lastSnapshot;

    if (hasChanged)
    {
        lastSnapshot = snapshot;
        postCall(callback);
    }

    return pollingIntervalMs;
}

std::optional<UserChordSetsWatcher::Snapshot> UserChordSetsWatcher::takeSnapshot() const
{
    if (!folder.isDirectory())
        return std::nullopt;

    Snapshot snapshot { .sumOfModificationTimes = modificationTimeOf(folder) };

    // Each file is looked at by its name within the folder listed and makes no juce::File: a folder of thousands of
    // detections is polled every second.
    Platform::walkFolder(folder, { .visit =
                                       [&](const juce::File& entry, bool)
                                   {
                                       snapshot.sumOfModificationTimes += modificationTimeOf(entry);
                                       return Platform::FolderStep::enter;
                                   },
                                   .visitStamped =
                                       [&](std::string_view path, const Platform::FileStamp& stamp)
                                   {
                                       if (ChordSetXml::hasFileExtension(path))
                                       {
                                           ++snapshot.numFiles;
                                           snapshot.sumOfModificationTimes +=
                                               static_cast<std::uint64_t>(stamp.modifiedNanoseconds);
                                       }
                                   } });

    return snapshot;
}
} // namespace Orvanta::Core::Data
