/*
 * Mirrors a ValueTree in a file and keeps both in step under one lock. A changed property or child
 * saves the file through the tree's callbacks, while the time slice compares the file's stamp with
 * the last known one and reads the file again when they differ. A file that exists but cannot be
 * read is remembered, and moved aside before the next write takes its place.
 */
#include "plugin/preferences/Preferences.h"

#include "core/parameters/CheckedTree.h"
#include "platform/BoundedReading.h"

namespace Orvanta
{
namespace
{
constexpr int firstCheckDelayMs = 1000;
constexpr int checkIntervalMs = 500;
} // namespace

Preferences::Preferences(const juce::File& fileToUse, juce::TimeSliceThread* watcherThread)
    : file(fileToUse), thread(watcherThread)
{
    loadOrCreateFile();
    tree.addListener(this);

    // Comes last, so that the first check finds the tree and the known stamp in place.
    if (thread != nullptr)
        thread->addTimeSliceClient(this, firstCheckDelayMs);
}

Preferences::~Preferences()
{
    // Waits for a check that is under way, so none is running when the members are destroyed.
    if (thread != nullptr)
        thread->removeTimeSliceClient(this);

    tree.removeListener(this);
}

juce::var Preferences::get(const juce::Identifier& key) const
{
    const juce::ScopedLock scopedLock(lock);
    return tree[key];
}

juce::var Preferences::getOrCreate(const juce::Identifier& key, const juce::var& defaultValue)
{
    const juce::ScopedLock scopedLock(lock);

    // The lock is re-entrant, so set can take it again, and no other thread can store a value
    // between the test and the write.
    if (!tree.hasProperty(key))
        set(key, defaultValue);

    return tree[key];
}

void Preferences::set(const juce::Identifier& key, const juce::var& value)
{
    const juce::ScopedLock scopedLock(lock);
    // An equal value triggers no callback and so no write; a new one is saved before this call
    // returns.
    tree.setProperty(key, value, nullptr);
}

bool Preferences::save()
{
    const juce::ScopedLock scopedLock(lock);

    if (!moveUnreadableAside())
        return false;

    if (file.existsAsFile() && !file.hasWriteAccess())
        file.setReadOnly(false);

    juce::MemoryOutputStream stream;
    tree.writeToStream(stream);

    if (Platform::replaceFileWithData(file, stream.getData(), stream.getDataSize()).failed())
        return false;

    // Keeps the next check from taking this write for another instance's.
    knownVersion = Platform::FileStamp::of(file);
    return true;
}

int Preferences::useTimeSlice()
{
    const juce::ScopedLock scopedLock(lock);

    if (Platform::FileStamp::of(file) != knownVersion)
        loadOrCreateFile();

    // The thread takes this as the number of milliseconds to wait until the next check.
    return checkIntervalMs;
}

void Preferences::setKeptAsideHandler(std::function<void(const juce::String&, const juce::String&)> handler)
{
    const juce::ScopedLock scopedLock(lock);
    keptAsideHandler = std::move(handler);

    for (const auto& message : std::exchange(untold, {}))
        tell(message);
}

void Preferences::loadOrCreateFile()
{
    // Taken before the file is read: a write that falls in between leaves a different stamp, and
    // the next check reads again. Taken afterwards, it would hide that write.
    knownVersion = Platform::FileStamp::of(file);

    if (!file.exists())
    {
        // With the file gone there is nothing to move aside, and save writes it anew from the tree
        // in memory.
        unreadable.reset();
        save();
        return;
    }

    unreadable = read(&tree);
}

std::optional<Preferences::Unreadable> Preferences::read(juce::ValueTree* readInto)
{
    const auto version = Platform::FileStamp::of(file);

    if (!file.existsAsFile())
        return Unreadable { version, "it is not a file" };

    // An empty file holds nothing to keep.
    if (file.getSize() == 0)
        return std::nullopt;

    if (!Platform::isFileWithin(file, Platform::ReadLimits::settings))
        return Unreadable { version, "it is larger than any settings file" };

    const auto data = Platform::readFileWithin(file, Platform::ReadLimits::settings);

    if (!data.has_value())
        return Unreadable { version, "it cannot be opened" };

    const auto stored = Core::Parameters::readCheckedTree(data->getData(), data->getSize(), tree.getType());

    if (!stored.isValid())
        return Unreadable { version, "it is damaged" };

    // The assignment redirects the tree, which its listeners hear, but calls none of the callbacks
    // that save.
    if (readInto != nullptr)
        *readInto = stored;

    return std::nullopt;
}

bool Preferences::moveUnreadableAside()
{
    if (!unreadable.has_value())
        return true;

    // Another instance may have replaced it meanwhile, with settings that can be read; the last writer wins.
    if (Platform::FileStamp::of(file) != unreadable->version)
        unreadable = read(nullptr);

    if (!unreadable.has_value())
        return true;

    const auto keptAs = Platform::keepUnreadableAside(file);

    // Makes save give up too, so the unreadable file stays where it is.
    if (!keptAs.has_value())
        return false;

    tell(Platform::describeKeptAside(file, unreadable->why, *keptAs));
    unreadable.reset();
    return true;
}

void Preferences::tell(const juce::String& message)
{
    if (keptAsideHandler)
        keptAsideHandler(keptAsideTitle, message);
    else
        untold.add(message);
}
} // namespace Orvanta
