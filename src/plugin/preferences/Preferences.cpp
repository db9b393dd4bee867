#include "plugin/preferences/Preferences.h"

#include "core/parameters/CheckedTree.h"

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

    if (thread != nullptr)
        thread->addTimeSliceClient(this, firstCheckDelayMs);
}

Preferences::~Preferences()
{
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

    if (!tree.hasProperty(key))
        set(key, defaultValue);

    return tree[key];
}

void Preferences::set(const juce::Identifier& key, const juce::var& value)
{
    const juce::ScopedLock scopedLock(lock);
    tree.setProperty(key, value, nullptr);
}

bool Preferences::save()
{
    const juce::ScopedLock scopedLock(lock);

    if (file.existsAsFile() && !file.hasWriteAccess())
        file.setReadOnly(false);

    juce::MemoryOutputStream stream;
    tree.writeToStream(stream);

    if (Platform::replaceFileWithData(file, stream.getData(), stream.getDataSize()).failed())
        return false;

    knownVersion = Platform::FileStamp::of(file);
    return true;
}

int Preferences::useTimeSlice()
{
    const juce::ScopedLock scopedLock(lock);

    if (Platform::FileStamp::of(file) != knownVersion)
        loadOrCreateFile();

    return checkIntervalMs;
}

void Preferences::loadOrCreateFile()
{
    knownVersion = Platform::FileStamp::of(file);

    if (!file.existsAsFile())
    {
        save();
        return;
    }

    juce::MemoryBlock data;
    file.loadFileAsData(data);

    if (const auto stored = Core::Parameters::readCheckedTree(data.getData(), data.getSize(), tree.getType());
        stored.isValid())
        tree = stored;
}
} // namespace Orvanta
