#include "pluginmanager/FileWatcher.h"

namespace pluginmanager
{
FileWatcher::FileWatcher(juce::File fileToWatch, std::function<void()> callback)
    : file(std::move(fileToWatch)), onChanged(std::move(callback)), lastSeen(Orvanta::Platform::FileStamp::of(file))
{
    constexpr int periodMs = 2000;
    startTimer(periodMs);
}

FileWatcher::~FileWatcher()
{
    stopTimer();
}

void FileWatcher::timerCallback()
{
    if (!file.existsAsFile())
        return;

    if (const auto stamp = Orvanta::Platform::FileStamp::of(file); stamp != lastSeen)
    {
        lastSeen = stamp;
        onChanged();
    }
}
} // namespace pluginmanager
