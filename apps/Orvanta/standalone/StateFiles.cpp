#include "Orvanta/standalone/StateFiles.h"

#include "platform/BoundedReading.h"
#include "platform/FileChooser.h"
#include "platform/Files.h"
#include "platform/Folders.h"

namespace Orvanta::Standalone::StateFiles
{
juce::File proposedFile(const juce::PropertySet& settings)
{
    // Only a full path names a file: a damaged setting must not lead the dialog to wherever the program was started.
    if (const auto last = settings.getValue(lastStateFileKey); juce::File::isAbsolutePath(last))
        return juce::File(last);

    return Platform::FileChooser::userFolder(juce::File::userDocumentsDirectory);
}

namespace
{
/** JUCE's reader takes in the whole file and recurses once per level, and its writer replaces what it could not
    read. */
std::optional<juce::String> whyUnreadable(const juce::File& file)
{
    if (!file.exists())
        return std::nullopt;

    if (!file.existsAsFile())
        return "it is not a file";

    if (!Platform::isFileWithin(file, Platform::ReadLimits::settings))
        return "it is larger than any settings file";

    const auto bytes = Platform::readFileWithin(file, Platform::ReadLimits::settings);

    if (!bytes.has_value())
        return "it cannot be opened";

    if (bytes->isEmpty())
        return std::nullopt;

    const auto xml = Platform::parseXmlBytes(*bytes);

    if (xml == nullptr || xml->getTagName() != "PROPERTIES")
        return "it is damaged";

    // JUCE's holder reads a value as XML of its own, its audio setup, which the nesting of the file does not count.
    for (const auto* value : xml->getChildIterator())
        if (const auto text = value->getStringAttribute("val");
            !Platform::isXmlNestedWithin({ text.toRawUTF8(), text.getNumBytesAsUTF8() }))
            return "it is damaged";

    return std::nullopt;
}
} // namespace

std::unique_ptr<juce::PropertiesFile> openSettings(const juce::File& file, juce::String& notice)
{
    juce::PropertiesFile::Options options;

    if (const auto why = whyUnreadable(file))
    {
        if (const auto keptAs = Platform::keepUnreadableAside(file))
            notice = Platform::describeKeptAside(file, *why, *keptAs);
        else
            return std::make_unique<juce::PropertiesFile>(juce::File(), options);
    }

    return std::make_unique<juce::PropertiesFile>(file, options);
}

juce::File sessionFile(const juce::String& applicationName)
{
    return Platform::dataFolder().getChildFile(applicationName + ".session");
}

void takeOverSessionFromSettings(juce::PropertySet& settings, const juce::File& session)
{
    // JUCE's holder keeps it under this key, in base 64.
    constexpr auto holdersKey = "filterState";

    if (!settings.containsKey(holdersKey))
        return;

    juce::MemoryBlock state;

    if (!session.exists() && state.fromBase64Encoding(settings.getValue(holdersKey)) && state.getSize() > 0
        && Platform::replaceFileWithDataDurably(session, state.getData(), state.getSize()).failed())
        return;

    settings.removeValue(holdersKey);
}

bool loadState(const juce::File& file, juce::AudioProcessor& processor)
{
    // Opening a pipe would wait for a writer for good; whatever the size, the processor refuses what is too large.
    if (!Platform::isFileWithin(file, std::numeric_limits<std::int64_t>::max()))
        return false;

    const juce::MemoryMappedFile mapped(file, juce::MemoryMappedFile::readOnly);

    if (mapped.getData() == nullptr)
        return false;

    // A host gives no more than this; anything larger is refused all the same.
    const auto size = std::min<size_t>(mapped.getSize(), std::numeric_limits<int>::max());
    processor.setStateInformation(mapped.getData(), static_cast<int>(size));
    return true;
}
} // namespace Orvanta::Standalone::StateFiles
