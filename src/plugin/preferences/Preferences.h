#pragma once

#include "platform/Files.h"

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
#include <optional>

namespace Orvanta
{
/** The user's settings and favourites, in one file that all running instances share. Every change is written at once,
    and what another instance wrote is taken over within half a second; the last writer wins.

    Any thread but the audio thread. */
class Preferences final : public juce::TimeSliceClient, private juce::ValueTree::Listener
{
public:
    /** The thread watches the file and must outlive this object. Without one, nothing is watched. */
    Preferences(const juce::File& fileToUse, juce::TimeSliceThread* watcherThread);
    ~Preferences() override;

    /** Void when the key is missing. */
    juce::var get(const juce::Identifier& key) const;

    /** Stores the default when the key is missing. */
    juce::var getOrCreate(const juce::Identifier& key, const juce::var& defaultValue);

    void set(const juce::Identifier& key, const juce::var& value);

    /** False when the file could not be written; it is then as it was. */
    bool save();

    /** Calls `operation(juce::ValueTree&)` with the tree locked; keep no part of the tree beyond the call. A listener
        added to it hears, as a rule on the watcher thread, that it was redirected when the file has been read again. */
    template <typename Operation>
    auto withTree(Operation&& operation)
    {
        const juce::ScopedLock scopedLock(lock);
        return operation(tree);
    }

    /** Reads the file if it has changed, and writes it if it is gone. */
    int useTimeSlice() override;

    /** Tells the user of a file that could not be read and was kept aside before a new one was written, with a title
        and a message, on whichever thread wrote; what happened before a handler was given is told to it at once. */
    void setKeptAsideHandler(std::function<void(const juce::String& title, const juce::String& message)> handler);

    static constexpr auto keptAsideTitle = "Settings could not be read";

private:
    /** A file that exists but could not be read: never written over, but moved aside before the first write. */
    struct Unreadable
    {
        Platform::FileStamp version;
        juce::String why;
    };

    void loadOrCreateFile();
    /** Also replaces the tree by what it read, when given it. */
    std::optional<Unreadable> read(juce::ValueTree* readInto);
    bool moveUnreadableAside();
    void tell(const juce::String& message);

    void valueTreePropertyChanged(juce::ValueTree&, const juce::Identifier&) override { save(); }
    void valueTreeChildAdded(juce::ValueTree&, juce::ValueTree&) override { save(); }
    void valueTreeChildRemoved(juce::ValueTree&, juce::ValueTree&, int) override { save(); }
    void valueTreeChildOrderChanged(juce::ValueTree&, int, int) override { save(); }

    const juce::File file;
    juce::TimeSliceThread* const thread;

    /** Also held while the file is read, so that an older file never replaces a change made meanwhile. */
    juce::CriticalSection lock;
    juce::ValueTree tree { "preferences" };
    Platform::FileStamp knownVersion;
    std::optional<Unreadable> unreadable;

    std::function<void(const juce::String&, const juce::String&)> keptAsideHandler;
    juce::StringArray untold;

    JUCE_DECLARE_NON_COPYABLE(Preferences)
};
} // namespace Orvanta
