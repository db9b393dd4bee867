/*
 * Hands entries from one thread to another through three vectors: the writer fills the first,
 * publish() appends it to the second under a lock that it only tries for, and read() swaps the
 * second with the third.
 */
#include "playback/recording/CaptureLog.h"

namespace Orvanta
{
namespace
{
constexpr std::size_t reservedEntries = 4096;

bool startsOrFinishesCapture(const CaptureLog::Entry& entry)
{
    return entry.kind == CaptureLog::Kind::captureStarted || entry.kind == CaptureLog::Kind::captureFinished;
}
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

    // The entries stay in `written`, so the next successful call delivers them in order and still
    // reports a start or finish among them.
    if (!lock.isLocked())
        return false;

    const auto isNews = std::ranges::any_of(written, startsOrFinishesCapture);
    std::ranges::move(written, std::back_inserter(published));
    written.clear();
    return isNews;
}

const std::vector<CaptureLog::Entry>& CaptureLog::read()
{
    // Cleared before the lock is taken, so the lock covers only a swap. The swap also gives the
    // emptied vector, with its capacity, back for publishing.
    beingRead.clear();

    const juce::SpinLock::ScopedLockType lock(publishedLock);
    beingRead.swap(published);
    return beingRead;
}
} // namespace Orvanta
