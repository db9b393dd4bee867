/*
 * Keeps the registry as a ValueTree in memory and as XML on disk. read() and write() convert
 * between the two, while the port functions query or change a tree that the caller holds, so a
 * change stays in this process until write(). The lock is named here but not taken: holding it
 * across read, change and write is left to the caller.
 */
#include "sync/Registry.h"

#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "platform/Folders.h"

namespace Orvanta::Sync::Registry
{
namespace
{
constexpr auto fileName = "o3_live_sync.sync";
constexpr auto lockName = "orvanta3_live_sync_lock";

const juce::Identifier serverList { "serverListTree" };
const juce::Identifier server { "serverTree" };
const juce::Identifier leaderPort { "sync_leader" };
const juce::Identifier serverPort { "serverPort" };

/** A tree holds no text, which a damaged file may: ValueTree::fromXml would leave it out, but asserts on it. */
void removeTextElements(juce::XmlElement& root)
{
    // A list instead of recursion, so that deep nesting costs no call stack here. Each element
    // loses its own text before its children are listed, so no pointer to a deleted one gets in.
    std::vector<juce::XmlElement*> waiting { &root };

    while (!waiting.empty())
    {
        auto* xml = waiting.back();
        waiting.pop_back();
        xml->deleteAllTextElements();

        for (auto* child : xml->getChildIterator())
            waiting.push_back(child);
    }
}
} // namespace

juce::File getFile()
{
    return Platform::userDataFolder().getChildFile(fileName);
}

juce::String getLockName()
{
    return lockName;
}

juce::ValueTree read()
{
    const auto xml = Platform::parseXmlFile(getFile(), Platform::ReadLimits::registry);

    // The tag may come in any case, on which XmlElement::hasTagName() asserts.
    if (xml == nullptr || !xml->getTagName().equalsIgnoreCase(serverList.toString()))
        return {};

    removeTextElements(*xml);
    return juce::ValueTree::fromXml(*xml);
}

juce::MemoryBlock readBytes()
{
    return Platform::readFileWithin(getFile(), Platform::ReadLimits::registry).value_or(juce::MemoryBlock());
}

juce::ValueTree makeEmpty()
{
    juce::ValueTree registry(serverList);
    setLeaderPort(registry, noPort);
    return registry;
}

bool write(const juce::ValueTree& registry)
{
    return Platform::replaceFileWithText(getFile(), registry.toXmlString()).wasOk();
}

int getLeaderPort(const juce::ValueTree& registry)
{
    // Goes through text because a tree read from XML holds its numbers as strings. An invalid tree
    // or a missing property gives noPort.
    return registry.getProperty(leaderPort, noPort).toString().getIntValue();
}

void setLeaderPort(juce::ValueTree& registry, int port)
{
    registry.setProperty(leaderPort, juce::String(port), nullptr);
}

bool hasServer(const juce::ValueTree& registry, int port)
{
    return registry.getChildWithProperty(serverPort, juce::String(port)).isValid();
}

void addServer(juce::ValueTree& registry, int port)
{
    registry.appendChild(juce::ValueTree(server, { { serverPort, juce::String(port) } }), nullptr);
}

void removeServer(juce::ValueTree& registry, int port)
{
    // Takes out the first match; without one the lookup gives an invalid tree and nothing changes.
    registry.removeChild(registry.getChildWithProperty(serverPort, juce::String(port)), nullptr);
}
} // namespace Orvanta::Sync::Registry
