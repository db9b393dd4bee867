/*
 * Copies chord sets by reading each source whole, choosing a target name and then replacing that
 * target's data. Both entry points end in copyIfChordSet, which decides file by file; they differ
 * in the folder they fill and in what they do when it cannot be made.
 */
#include "plugin/services/ChordSetImport.h"

#include "core/data/chord_sets/ChordSet.h"
#include "core/data/chord_sets/ChordSetXml.h"
#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "platform/FolderWalk.h"
#include "plugin/DataFolders.h"

namespace Orvanta::Plugin::ChordSetImport
{
namespace
{
namespace ChordSetXml = Core::Data::ChordSetXml;

std::optional<juce::File> createSubfolder(const juce::String& name)
{
    const auto legalName = Platform::legalFileName(name);
    const auto folder = getChordSetsFolder().getChildFile(legalName);
    // An empty name is refused because its child would be the chord-sets folder itself. A folder
    // that already exists is fine and is filled further.
    return legalName.isNotEmpty() && folder.createDirectory() && folder.isDirectory() ? std::optional(folder)
                                                                                      : std::nullopt;
}

juce::String readUuid(const juce::File& file)
{
    const auto xml = Platform::parseXmlFile(file, Platform::ReadLimits::chordSet);
    return xml != nullptr ? ChordSetXml::getUuidText(*xml) : juce::String();
}

/** The source's own name or the first numbered one that is free or holds the same set. */
juce::File findTarget(const juce::File& source, const juce::File& folder)
{
    const auto uuid = readUuid(source);
    // Without a uuid in the source, only a file with the same bytes counts as the same set.
    const auto holdsSameSet = [&](const juce::File& file)
    { return uuid.isNotEmpty() ? readUuid(file).equalsIgnoreCase(uuid) : file.hasIdenticalContentTo(source); };

    auto target = folder.getChildFile(source.getFileName());

    // If "Jazz" is taken by another set, "Jazz 2" is tried, then "Jazz 3". A repeated import stops
    // at the copy made before and replaces it, so copies do not pile up.
    for (int number = 2; target.exists() && !holdsSameSet(target); ++number)
        target = folder.getChildFile(source.getFileNameWithoutExtension() + " " + juce::String(number)
                                     + source.getFileExtension());

    return target;
}

bool copyIfChordSet(const juce::File& source, const juce::File& folder)
{
    if (!Core::Data::ChordSet::isChordSetFile(source))
        return false;

    const auto contents = Platform::readFileWithin(source, Platform::ReadLimits::chordSet);
    return contents.has_value()
           && Platform::replaceFileWithData(findTarget(source, folder), contents->getData(), contents->getSize())
                  .wasOk();
}
} // namespace

bool importFile(const juce::File& file, const juce::String& folderName)
{
    if (!file.existsAsFile() || file.getFileExtension() != ChordSetXml::fileExtension)
        return false;

    const auto folder = createSubfolder(folderName);
    return copyIfChordSet(file, folder ? *folder : getImportedChordSetsFolder());
}

bool importFolder(const juce::File& folder)
{
    // Unlike importFile, this has no fallback folder: without its own sub-folder nothing is
    // copied.
    const auto target = folder.isDirectory() ? createSubfolder(folder.getFileName()) : std::nullopt;

    if (!target)
        return false;

    // The files are gathered before the first copy, since the target may lie below the folder
    // being walked and the walk must not meet the new copies. Sorting makes it predictable which
    // of two files with one name gets the number.
    juce::Array<juce::File> files;
    Platform::walkFolder(folder, { .visit = [&](const juce::File& entry, bool isFolder)
                                   {
                                       if (!isFolder && entry.hasFileExtension(ChordSetXml::fileExtension))
                                           files.add(entry);

                                       return Platform::FolderStep::enter;
                                   } });
    files.sort();

    // Counts instead of asking whether any was copied, because such a test would stop at the first
    // success and leave the other files out.
    return std::ranges::count_if(files, [&](const auto& file) { return copyIfChordSet(file, *target); }) > 0;
}
} // namespace Orvanta::Plugin::ChordSetImport
