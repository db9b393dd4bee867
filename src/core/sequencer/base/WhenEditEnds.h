#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace Orvanta::Core::Sequencer
{
class UndoManager;

/** Does its owner's work once the document's edit in progress is complete, or at once when there is none, however
    often it is asked meanwhile: for what follows the document once a whole step has been made. An edit can stay open
    across messages, as a drag's does, so the work is also done on the next turn of the message loop while the edit
    goes on; it is then due again only when asked again. Nothing is done once it has gone, so an owner's member needs
    no guard of its own. Message thread only.

    Making one allocates nothing: a long song holds one for each of its thousands of clips, and most are never asked
    inside an edit. What posts the next message is made on the first request that needs it, and kept. */
class WhenEditEnds final
{
public:
    explicit WhenEditEnds(std::function<void()> work);
    ~WhenEditEnds();

    WhenEditEnds(const WhenEditEnds&) = delete;
    WhenEditEnds& operator=(const WhenEditEnds&) = delete;

    /** Asks for the work, unless it is due already. The work may ask again. */
    void schedule(UndoManager& undoManager);

    /** The work is no longer due: its owner has done what it would do. */
    void cancel();

    /** From a request until the work is done or cancelled. */
    bool isScheduled() const { return scheduled; }

private:
    class NextMessage;

    void runIfScheduled();
    void cancelNextMessage();

    const std::function<void()> work;
    std::unique_ptr<NextMessage> nextMessage;
    bool scheduled = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(WhenEditEnds)
};
} // namespace Orvanta::Core::Sequencer
