#include "playback/recording/CaptureLog.h"

namespace Orvanta
{
namespace
{
constexpr std::size_t reservedEntries = 4096;

/** Early enough for the reader to be a good while late. */
constexpr std::size_t entriesWorthReading = reservedEntries / 4;
} // namespace

CaptureLog::CaptureLog()
{
    for (auto* entries : { &written, &published, &beingRead })
        entries->reserve(reservedEntries);
}

void CaptureLog::write(Entry entry)
{
    written.push_back(std::move(entry));
}

bool CaptureLog::publish()
{
    if (written.empty())
        return false;

    const juce::SpinLock::ScopedTryLockType lock(publishedLock);

    if (!lock.isLocked())
        return false;

    const auto hasFinished = std::ranges::find(written, Kind::captureFinished, &Entry::kind) != written.end();
    std::ranges::move(written, std::back_inserter(published));
    written.clear();
    return hasFinished || published.size() >= entriesWorthReading;
}

const std::vector<CaptureLog::Entry>& CaptureLog::read()
{
    beingRead.clear();

    const juce::SpinLock::ScopedLockType lock(publishedLock);
    beingRead.swap(published);
    return beingRead;
}
} // namespace Orvanta
