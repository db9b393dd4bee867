#pragma once

#include <juce_events/juce_events.h>

namespace Orvanta::Plugin
{
/** Holds the message thread still while it lives, so that a host's own thread can work on the document. On Linux a
    plug-in's message thread is not the host's, and elsewhere some hosts save from a worker.

    Unlike juce::MessageManagerLock it does not wait for ever, since the message thread may itself be waiting for the
    caller; in that case it is still anyway. It does nothing on the message thread. Never for the audio thread.
*/
class MessageThreadPause final
{
public:
    MessageThreadPause();

private:
    juce::MessageManager::Lock lock;

    JUCE_DECLARE_NON_COPYABLE(MessageThreadPause)
};
} // namespace Orvanta::Plugin
