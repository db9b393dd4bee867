#pragma once

#include "core/sequencer/base/PropertyArchive.h"
#include "plugin/host/SongText.h"

#include <juce_events/juce_events.h>

#include <atomic>
#include <functional>
#include <memory>
#include <mutex>

namespace Orvanta::Plugin
{
/** What a save writes, made on the message thread after each change and published for the threads that save: a save
    on any thread copies the newest under a lock held only for that copy, and never reads the document, which the
    message thread may be changing. Nothing published is changed afterwards.

    The document is published after every action on it, at the next turn of the message loop; a view's parameter or a
    choice of the workspace as it changes, or as the edit it is part of ends; what is marked stale on another thread
    within a few tens of milliseconds; and all of it once a second for anything else that changes outside of the
    document's actions. The message thread's own saves publish first, so they hold
    everything up to that moment.
*/
class PublishedState final : private juce::AsyncUpdater, private juce::Timer
{
public:
    /** A state but for the host values, which the saving thread adds: they change on any thread. */
    struct Snapshot
    {
        /** The registry's tree with its "Sequencer" child, from which the project's text is left out. */
        juce::ValueTree tree;

        /** The project's binary form, which the saving thread joins and encodes. */
        Core::Sequencer::PropertyArchive::Payload project;
    };

    /** `makeSnapshot` runs on the message thread; an empty one publishes nothing. */
    explicit PublishedState(std::function<std::shared_ptr<const Snapshot>()> makeSnapshot);
    ~PublishedState() override;

    /** Message thread, or while it is held still. */
    void publishNow() { publish(nullptr, 0); }

    /** The same for a song just read from its text, which becomes the text that the first save writes where it is
        still the song's; where it is another text of the song, the song's own is made now. No save after a load makes
        the song's text from nothing. `numBytes` is the length of its UTF-8, as it was found when the text was read. */
    void publishLoaded(const juce::String& songTextRead, std::size_t numBytes) { publish(&songTextRead, numBytes); }

    /** Lets go of the newest state and of the text it was saved as, for a restore that replaces them, whose state a
        save takes meanwhile. Message thread. */
    void forget();

    /** Any thread: publishes on the next turn of the message loop. */
    void publishSoon() { triggerAsyncUpdate(); }

    /** Any thread, the audio thread too, since it waits for nothing and allocates nothing: on the message thread it
        publishes on the next turn of the loop, elsewhere within a few tens of milliseconds. For what tells of its
        changes wherever it makes them, as a hosted plug-in does. */
    void markStale();

    /** Publishes now and then from now on. Message thread. */
    void startPublishingRegularly();

    /** The newest, or none before the first. Any thread. */
    std::shared_ptr<const Snapshot> getNewest() const;

    /** Writes what a save holds over what `into` held, in its own memory: the magic, then the tree with the
        project's text and the host values that `storeHostValues` writes into it. The text is made from the last one
        written (see SongText), and put in its place as the tree is written. A caller that saves again and again, as
        the session's keeper does, hands back the block of its last save: a big song's state then costs no fresh
        memory, each page of which the system would first map and clear. Any thread. */
    void write(const Snapshot& snapshot, const std::function<void(juce::ValueTree&)>& storeHostValues,
               juce::MemoryBlock& into);

private:
    void publish(const juce::String* songTextRead, std::size_t numBytesRead);
    void handleAsyncUpdate() override { publishNow(); }
    void timerCallback() override;

    const std::function<std::shared_ptr<const Snapshot>()> make;

    bool isMaking = false;
    std::atomic<bool> isStale { false };
    juce::uint32 lastPublished = 0;

    mutable std::mutex lock;
    std::shared_ptr<const Snapshot> newest;

    SongText songText;

    JUCE_DECLARE_NON_COPYABLE(PublishedState)
};
} // namespace Orvanta::Plugin
