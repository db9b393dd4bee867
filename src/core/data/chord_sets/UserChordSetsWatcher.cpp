/*
 * Polls a folder tree by taking a snapshot of file counts and modification times per folder, and
 * posts a callback to the message thread when a snapshot differs from the last. The constructor
 * takes the first snapshot, so only later changes are reported; after that, useTimeSlice alone
 * replaces it. Posted calls hold the callback weakly and therefore do nothing once the watcher is
 * gone.
 */
#include "core/data/chord_sets/UserChordSetsWatcher.h"

#include "core/data/chord_sets/ChordSetXml.h"
#include "platform/Files.h"
#include "platform/FolderWalk.h"

#include <juce_events/juce_events.h>

#include <string_view>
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
      lastSnapshot(takeSnapshot(std::nullopt))
{
}

UserChordSetsWatcher::~UserChordSetsWatcher()
{
    // Must come before the members go: removal waits for a time slice that is still running.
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
    const auto snapshot = takeSnapshot(lastSnapshot);
    // A missing folder is no change and leaves the last snapshot in place, to be compared when the
    // folder is back.
    const auto hasChanged = snapshot.has_value() && snapshot != lastSnapshot;

    if (hasChanged)
    {
        lastSnapshot = snapshot;
        postCall(callback);
    }

    return pollingIntervalMs;
}

std::optional<UserChordSetsWatcher::Snapshot>
UserChordSetsWatcher::takeSnapshot(const std::optional<Snapshot>& before) const
{
    if (!folder.isDirectory())
        return std::nullopt;

    Snapshot snapshot { .folderModificationTime = modificationTimeOf(folder) };

    Platform::UnlistedFolders unlisted;

    const auto add = [&](std::string_view path, std::uint64_t modificationTime, int numFiles)
    {
        // Where a folder's earlier figures are taken over, its entries must not be added on top.
        if (unlisted.holds(path))
            return;

        const auto folderListed = path.substr(0, path.rfind('/'));
        auto found = snapshot.byFolder.find(folderListed);

        if (found == snapshot.byFolder.end())
            found = snapshot.byFolder.emplace(folderListed, Snapshot::Listed {}).first;

        found->second.numFiles += numFiles;
        // Times of 5 and 7 give 12 in whatever order they come; touching one file so that it has 9
        // instead of 7 gives 14. The sum is unsigned, so it wraps rather than overflows.
        found->second.sumOfModificationTimes += modificationTime;
    };

    // Each file is looked at by its name within the folder listed and makes no juce::File: a folder of thousands of
    // detections is polled every second.
    Platform::walkFolder(folder, { .visit =
                                       [&](const juce::File& entry, bool)
                                   {
                                       // A folder adds its own time to its parent's figures but no
                                       // file, so a rename inside it shows even though the file's
                                       // time stays the same.
                                       add(entry.getFullPathName().toStdString(), modificationTimeOf(entry), 0);
                                       return Platform::FolderStep::enter;
                                   },
                                   .visitStamped =
                                       [&](std::string_view path, const Platform::FileStamp& stamp)
                                   {
                                       if (ChordSetXml::hasFileExtension(path))
                                           add(path, static_cast<std::uint64_t>(stamp.modifiedNanoseconds), 1);
                                   },
                                   .unlisted =
                                       [&](std::string_view path)
                                   {
                                       if (!unlisted.add(path) || !before.has_value())
                                           return;

                                       // Overwrites whatever part of the listing was already
                                       // summed, for the folder and those below it.
                                       for (const auto& [listedFolder, listed] : before->byFolder)
                                           if (listedFolder == path || Platform::isInFolder(listedFolder, path))
                                               snapshot.byFolder.insert_or_assign(listedFolder, listed);
                                   } });

    return snapshot;
}
} // namespace Orvanta::Core::Data
