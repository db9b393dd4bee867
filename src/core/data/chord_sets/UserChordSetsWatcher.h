#pragma once

#include <juce_core/juce_core.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

namespace Orvanta::Core::Data
{
/** Notices when chord-set files or sub-folders anywhere below a folder come, go or change, without reading them.

    Made, attached and destroyed on the message thread, where it also calls back; it polls on the thread it is attached
    to. There is no call after it has been destroyed. */
class UserChordSetsWatcher final : public juce::TimeSliceClient
{
public:
    static constexpr int pollingIntervalMs = 1000;

    UserChordSetsWatcher(const juce::File& folderToWatch, std::function<void()> onChange);
    ~UserChordSetsWatcher() override;

    /** The thread must outlive the watcher, or have it detached first. */
    void attachToThread(juce::TimeSliceThread& thread);
    void detachFromThread();

    int useTimeSlice() override;

private:
    struct Snapshot
    {
        /** What the listing of one folder gave. */
        struct Listed
        {
            int numFiles = 0;

            /** Of the chord-set files and the folders in it. */
            std::uint64_t sumOfModificationTimes = 0;

            bool operator==(const Listed&) const = default;
        };

        std::uint64_t folderModificationTime = 0;

        /** By the path of each folder below the one watched, and of that one. */
        std::map<std::string, Listed, std::less<>> byFolder;

        bool operator==(const Snapshot&) const = default;
    };

    /** Nothing while the folder is missing. A folder in it that is there but cannot be listed, or whose listing
        breaks off, is taken as it was in the snapshot before: for want of a descriptor nothing has changed. */
    std::optional<Snapshot> takeSnapshot(const std::optional<Snapshot>& before) const;

    const juce::File folder;
    const std::shared_ptr<const std::function<void()>> callback;
    std::optional<Snapshot> lastSnapshot;
    juce::TimeSliceThread* pollingThread = nullptr;

    JUCE_DECLARE_NON_COPYABLE(UserChordSetsWatcher)
};
} // namespace Orvanta::Core::Data
