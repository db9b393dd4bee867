#pragma once

#include <juce_data_structures/juce_data_structures.h>

/** The file in which the running instances of one user announce their ports and name the leader, and the name of the
    user's lock (Platform::UserLock) that every read-modify-write of it holds. Both follow ORVANTA_HOME. Any thread,
    though only the message thread uses it.

    The file holds a tree "serverListTree" with the leader's port as "sync_leader" (-1 for none), and one child
    "serverTree" with its "serverPort" for every instance, in order of registration. */
namespace Orvanta::Sync::Registry
{
inline constexpr int noPort = -1;

juce::File getFile();
juce::String getLockName();

/** The registry as it is on disk; an invalid tree when it is missing or damaged. */
juce::ValueTree read();

/** The file's bytes, to tell whether it changed, whatever they hold; none when it is missing or larger than any
    registry. */
juce::MemoryBlock readBytes();

juce::ValueTree makeEmpty();

/** Rewrites the whole file, so that another process reads either the old registry or the new one. */
bool write(const juce::ValueTree& registry);

int getLeaderPort(const juce::ValueTree& registry);
void setLeaderPort(juce::ValueTree& registry, int port);

bool hasServer(const juce::ValueTree& registry, int port);
void addServer(juce::ValueTree& registry, int port);
void removeServer(juce::ValueTree& registry, int port);
} // namespace Orvanta::Sync::Registry
