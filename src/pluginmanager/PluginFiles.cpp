/*
 * Reads and writes the files in the data folder: plug-in lists as XML, ignored keys and extra
 * folders as lines of text. A file that cannot be read or understood yields an empty result, not
 * an error. The line lists therefore have a second path that names the reason, and their writers
 * ask it first, so that an unreadable list is moved aside before a new one is written. All writing
 * ends in one helper that replaces the whole file.
 */
#include "pluginmanager/PluginFiles.h"

#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "platform/Folders.h"

#include <cstring>

namespace pluginmanager
{
namespace
{
namespace Platform = Orvanta::Platform;

// A file whose root has another tag reads as an empty list, so changing either of these drops what
// was stored under the old one.
constexpr auto cacheTag = "cachedPlugins";
constexpr auto probeTag = "probe";

bool write(const juce::File& file, const juce::String& text)
{
    // The read-only mark is taken off first, as it could make the replacement fail.
    if (file.existsAsFile() && !file.hasWriteAccess())
        file.setReadOnly(false);

    return Platform::replaceFileWithText(file, text).wasOk();
}

/** What we write is UTF-8 text, without a zero byte. */
bool isText(const juce::MemoryBlock& bytes)
{
    // An empty block has no data to look at.
    if (bytes.isEmpty())
        return true;

    // isValidString() stops at the first zero byte, so memchr() has to search the whole block: the
    // bytes 'a', 0, 0xff would otherwise pass.
    const auto* text = static_cast<const char*>(bytes.getData());
    const auto size = bytes.getSize();
    return std::memchr(text, 0, size) == nullptr && juce::CharPointer_UTF8::isValidString(text, static_cast<int>(size));
}

/** A damaged list reads as empty. */
juce::StringArray readLines(const juce::File& file)
{
    const auto bytes = Platform::readFileWithin(file, Platform::ReadLimits::lineList);
    return juce::StringArray::fromLines(bytes.has_value() && isText(*bytes) ? bytes->toString() : juce::String());
}

// The order of the tests decides the reason given. The size is tested before the reading, because
// an over-long file would otherwise be reported as one that cannot be opened.
std::optional<juce::String> whyLineListUnreadable(const juce::File& file, const char* whyTooLarge)
{
    if (!file.exists())
        return std::nullopt;

    if (!file.existsAsFile())
        return "it is not a file";

    if (!Platform::isFileWithin(file, Platform::ReadLimits::lineList))
        return whyTooLarge;

    const auto bytes = Platform::readFileWithin(file, Platform::ReadLimits::lineList);

    if (!bytes.has_value())
        return "it cannot be opened";

    if (!isText(*bytes))
        return "it is damaged";

    return std::nullopt;
}

/** A list that is there but cannot be read is the user's still: it is moved aside first, and never written over. */
bool writeLineList(const juce::File& file, const std::optional<juce::String>& whyUnreadable, const juce::String& text)
{
    // The reason must be fresh, so callers work it out just before the call. If the old list
    // cannot be moved aside, nothing is written and the caller gets false.
    if (whyUnreadable.has_value() && !Platform::keepUnreadableAside(file).has_value())
        return false;

    return write(file, text);
}

PluginList readDescriptions(const juce::File& file, const char* rootTag)
{
    // Stays empty when no root comes back or its tag differs. A child that does not describe a
    // plug-in is skipped, and the others are still kept.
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

    // The root element takes ownership of its children, hence the release().
    for (const auto& plugin : plugins)
        root.addChildElement(plugin.createXml().release());

    return write(file, root.toString());
}

/** Quotes count only around a whole entry. JUCE's parser heeds them anywhere, so that one quote in a folder's name
    would swallow the folders after it. */
juce::FileSearchPath parseFolderList(juce::String list)
{
    // For "C:\a;b";C:\c the first entry starts with a quote and so ends at the quote and semicolon
    // together. That leaves "C:\a;b, which unquoted() turns into C:\a;b, and the rest, C:\c, ends
    // at a plain semicolon or at the end of the text.
    juce::FileSearchPath folders;

    while ((list = list.trimStart()).isNotEmpty())
    {
        const bool isQuoted = list.startsWithChar('"');
        const auto* terminator = isQuoted ? "\";" : ";";
        const auto entry = list.upToFirstOccurrenceOf(terminator, false, false).trim();
        // Without a terminator the entry is all that was left and this gives an empty string,
        // which ends the loop.
        list = list.fromFirstOccurrenceOf(terminator, false, false);

        // juce::File asserts on a relative path, so those are dropped here, along with the empty
        // entries that doubled semicolons leave.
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

    // createDirectory() also succeeds for a folder that is there already, so this covers both
    // cases.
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
    // The format is part of the key, so a file ignored for one format can still be tried for
    // another: "VST3" and "C:\a.vst3" give "VST3.C:\a.vst3". A key takes one line of the list, so
    // it must not contain a line break.
    return formatName + "." + fileOrIdentifier;
}

IgnoreList readIgnoreList()
{
    auto lines = readLines(ignoreList());
    lines.removeEmptyStrings();
    return { lines.begin(), lines.end() };
}

std::optional<juce::String> whyIgnoreListUnreadable()
{
    return whyLineListUnreadable(ignoreList(), "it is larger than any list of plug-ins");
}

bool writeIgnoreList(const IgnoreList& keys)
{
    juce::String text;

    // Each key ends its own line, which is how readIgnoreList splits them again. The set has
    // already removed duplicates.
    for (const auto& key : keys)
        text << key << "\r\n";

    return writeLineList(ignoreList(), whyIgnoreListUnreadable(), text);
}

juce::FileSearchPath readCustomFolders()
{
    // The list may be preceded by a line that holds only "0".
    const auto lines = readLines(customFolders());

    // An index past the end of a StringArray gives an empty string, so an empty file leads to no
    // folders. With "0" on the first line and "C:\a;C:\b" on the second, the second is parsed; "0"
    // alone gives none.
    if (lines[0] != "0")
        return parseFolderList(lines[0]);

    return lines.size() == 2 ? parseFolderList(lines[1]) : juce::FileSearchPath();
}

std::optional<juce::String> whyCustomFoldersUnreadable()
{
    return whyLineListUnreadable(customFolders(), "it is larger than any list of folders");
}

bool writeCustomFolders(const juce::FileSearchPath& folders)
{
    // toString() joins the folders with semicolons on one line and quotes those that contain one,
    // which parseFolderList undoes. No "0" line is written.
    return writeLineList(customFolders(), whyCustomFoldersUnreadable(), folders.toString());
}
} // namespace PluginFiles
} // namespace pluginmanager
