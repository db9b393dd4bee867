#include "pluginmanager/PluginFiles.h"

#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "platform/Folders.h"

namespace pluginmanager
{
namespace
{
namespace Platform = Orvanta::Platform;

constexpr auto cacheTag = "cachedPlugins";
constexpr auto probeTag = "probe";

bool write(const juce::File& file, const juce::String& text)
{
    if (file.existsAsFile() && !file.hasWriteAccess())
        file.setReadOnly(false);

    return Platform::replaceFileWithText(file, text).wasOk();
}

juce::StringArray readLines(const juce::File& file)
{
    const auto bytes = Platform::readFileWithin(file, Platform::ReadLimits::lineList);
    return juce::StringArray::fromLines(bytes.has_value() ? bytes->toString() : juce::String());
}

PluginList readDescriptions(const juce::File& file, const char* rootTag)
{
    PluginList plugins;

    // The tag may come in any case, on which XmlElement::hasTagName() asserts.
    if (const auto root = Platform::parseXmlFile(file, Platform::ReadLimits::pluginList);
        root != nullptr && root->getTagName().equalsIgnoreCase(rootTag))
        for (const auto* child : root->getChildIterator())
            if (juce::PluginDescription plugin; plugin.loadFromXml(*child))
                plugins.add(plugin);

    return plugins;
}

bool writeDescriptions(const juce::File& file, const char* rootTag, const PluginList& plugins)
{
    juce::XmlElement root(rootTag);

    for (const auto& plugin : plugins)
        root.addChildElement(plugin.createXml().release());

    return write(file, root.toString());
}

/** Quotes count only around a whole entry. JUCE's parser heeds them anywhere, so that one quote in a folder's name
    would swallow the folders after it. */
juce::FileSearchPath parseFolderList(juce::String list)
{
    juce::FileSearchPath folders;

    while ((list = list.trimStart()).isNotEmpty())
    {
        const bool isQuoted = list.startsWithChar('"');
        const auto* terminator = isQuoted ? "\";" : ";";
        const auto entry = list.upToFirstOccurrenceOf(terminator, false, false).trim();
        list = list.fromFirstOccurrenceOf(terminator, false, false);

        if (const auto path = isQuoted ? entry.unquoted() : entry; juce::File::isAbsolutePath(path))
            folders.addIfNotAlreadyThere(juce::File(path));
    }

    return folders;
}
} // namespace

bool prepareWritableFile(const juce::File& file)
{
    if (file.getFullPathName().isEmpty())
        return false;

    if (file.exists())
        return file.hasWriteAccess();

    const auto folder = file.getParentDirectory();
    return folder.createDirectory().wasOk() && folder.isDirectory() && folder.hasWriteAccess();
}

namespace PluginFiles
{
juce::File log()
{
    return Platform::dataFolder().getChildFile("plugins64.log");
}

juce::File cache()
{
    return Platform::dataFolder().getChildFile("plugins64.cache");
}

juce::File ignoreList()
{
    return Platform::dataFolder().getChildFile("plugins64.ignore");
}

juce::File customFolders()
{
    return Platform::dataFolder().getChildFile("plugins64.custom");
}

juce::File probeResult()
{
    return Platform::dataFolder().getChildFile("probecon.con");
}

PluginList readCache()
{
    return readDescriptions(cache(), cacheTag);
}

bool writeCache(const PluginList& plugins)
{
    return writeDescriptions(cache(), cacheTag, plugins);
}

PluginList readProbeResult()
{
    return readDescriptions(probeResult(), probeTag);
}

bool writeProbeResult(const PluginList& plugins)
{
    return writeDescriptions(probeResult(), probeTag, plugins);
}

juce::String ignoreKey(const juce::String& formatName, const juce::String& fileOrIdentifier)
{
    return formatName + "." + fileOrIdentifier;
}

IgnoreList readIgnoreList()
{
    auto lines = readLines(ignoreList());
    lines.removeEmptyStrings();
    return { lines.begin(), lines.end() };
}

bool writeIgnoreList(const IgnoreList& keys)
{
    juce::String text;

    for (const auto& key : keys)
        text << key << "\r\n";

    return write(ignoreList(), text);
}

juce::FileSearchPath readCustomFolders()
{
    // The list may be preceded by a line that holds only "0".
    const auto lines = readLines(customFolders());

    if (lines[0] != "0")
        return parseFolderList(lines[0]);

    return lines.size() == 2 ? parseFolderList(lines[1]) : juce::FileSearchPath();
}

std::optional<juce::String> whyCustomFoldersUnreadable()
{
    const auto file = customFolders();

    if (!file.exists())
        return std::nullopt;

    if (!file.existsAsFile())
        return "it is not a file";

    if (!Platform::isFileWithin(file, Platform::ReadLimits::lineList))
        return "it is larger than any list of folders";

    if (!Platform::readFileWithin(file, Platform::ReadLimits::lineList).has_value())
        return "it cannot be opened";

    return std::nullopt;
}

bool writeCustomFolders(const juce::FileSearchPath& folders)
{
    // The user's own choice, which a file that cannot be read may still hold.
    if (whyCustomFoldersUnreadable().has_value() && !Platform::keepUnreadableAside(customFolders()).has_value())
        return false;

    return write(customFolders(), folders.toString());
}
} // namespace PluginFiles
} // namespace pluginmanager
