#pragma once

#include "platform/Files.h"

#include <juce_events/juce_events.h>

#include <functional>

namespace pluginmanager
{
/** Calls back within two seconds of a file being created or changed, but not of its deletion. Message thread only. */
class FileWatcher final : private juce::Timer
{
public:
    FileWatcher(juce::File fileToWatch, std::function<void()> callback);
    ~FileWatcher() override;

    /** Looks at the file now. */
    void timerCallback() override;

private:
    juce::File file;
    std::function<void()> onChanged;
    Orvanta::Platform::FileStamp lastSeen;
};
} // namespace pluginmanager
