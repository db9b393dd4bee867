/*
 * Copies, renames and deletes chord-set files, finding them by uuid through the sets in memory.
 * Copying and renaming first parse and check the source and choose a free file name, and touch the
 * disk only when both succeed. An empty juce::File stands for a missing set or a useless name, and
 * callers turn it into failure. Apart from a copy that asks for a reload, the lists in memory stay
 * as they were.
 */
#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "platform/BoundedReading.h"
#include "platform/Files.h"

namespace Orvanta::Core::Data
{
namespace
{
/** Empty when nothing of the name is left. */
juce::String makeLegalBaseName(const juce::String& name)
{
    // The extension goes whatever its case, so "Ballad.XML" gives "Ballad" and the file made from
    // it does not end in two extensions.
    const juce::String extension = ChordSetXml::fileExtension;
    const auto trimmed = name.trim();
    const auto hasExtension = trimmed.endsWithIgnoreCase(extension);
    return Platform::legalFileName(hasExtension ? trimmed.dropLastCharacters(extension.length()) : trimmed);
}

std::unique_ptr<juce::XmlElement> parseValidChordSetFile(const juce::File& file)
{
    auto xml = file.existsAsFile() ? Platform::parseXmlFile(file, Platform::ReadLimits::chordSet) : nullptr;
    return ChordSet::isValidChordSetXml(xml.get()) ? std::move(xml) : nullptr;
}
} // namespace

juce::File ChordSets::getChordSetFile(FolderKind kind, const juce::Uuid& uuid) const
{
    // The set may outlive its file, so the disk is asked at each call.
    const auto set = findByUuid((kind == FolderKind::User ? user : detection).sets, uuid);
    return set != nullptr && set->file.existsAsFile() ? set->file : juce::File();
}

std::optional<juce::Uuid> ChordSets::copyChordSetFile(const juce::File& source, const juce::File& requested,
                                                      const CopyOptions& options)
{
    const auto xml = parseValidChordSetFile(source);
    const auto requestedName = requested.getFileNameWithoutExtension();
    const auto target = makeUniqueChordSetFile(requested.getParentDirectory(), requestedName);

    if (xml == nullptr || target == juce::File())
        return std::nullopt;

    if (options.freshUuid)
        ChordSetXml::setUuid(*xml, makeUnusedUuid());

    // The stored name is the one asked for, also when the file is numbered: a second "Ballad" lies
    // in Ballad2.xml and is still named "Ballad".
    ChordSetXml::setName(*xml, options.name.isNotEmpty() ? options.name : requestedName);

    if (ChordSetXml::write(*xml, target).failed())
        return std::nullopt;

    // User sets lie one level down, so only a copy in a direct sub-folder of the user folder
    // causes a reload.
    const auto folderAbove = target.getParentDirectory().getParentDirectory();

    if (options.reload && options.freshUuid && folderAbove == user.directory)
        loadFolder(FolderKind::User, folderAbove);

    return juce::Uuid(ChordSetXml::getUuidText(*xml));
}

std::optional<juce::Uuid> ChordSets::copyChordSetFile(FolderKind kind, const juce::Uuid& uuid,
                                                      const juce::File& requested, const CopyOptions& options)
{
    return copyChordSetFile(getChordSetFile(kind, uuid), requested, options);
}

bool ChordSets::renameChordSetFile(const juce::File& file, const juce::String& newName)
{
    const auto xml = parseValidChordSetFile(file);
    const auto target = findFileForNewName(file, newName);

    if (xml == nullptr || target == juce::File() || !file.moveFileTo(target))
        return false;

    // Taken from the target and not from newName, so that the stored name has the legal characters
    // and the number that the file got.
    ChordSetXml::setName(*xml, target.getFileNameWithoutExtension());

    if (ChordSetXml::write(*xml, target).wasOk())
        return true;

    // The document could not be written under the new name, so the file goes back to its old one.
    target.moveFileTo(file);
    return false;
}

bool ChordSets::renameChordSet(FolderKind kind, const juce::Uuid& uuid, const juce::String& newName) const
{
    return renameChordSetFile(getChordSetFile(kind, uuid), newName);
}

bool ChordSets::deleteChordSetFile(FolderKind kind, const juce::Uuid& uuid) const
{
    const auto file = getChordSetFile(kind, uuid);
    // deleteFile() also returns true for a file that does not exist, so without the first test an
    // unknown uuid would count as deleted.
    return file != juce::File() && file.deleteFile();
}

bool ChordSets::deleteAllChordSetFiles(const juce::File& folder)
{
    auto allDeleted = folder.isDirectory();

    // deleteFile() stands before the && so that one failure does not keep the remaining files from
    // being deleted.
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, ChordSetXml::filePattern))
        allDeleted = file.deleteFile() && allDeleted;

    return allDeleted;
}

/** A file in the folder that does not exist yet; an empty one when the name is of no use. */
juce::File ChordSets::makeUniqueChordSetFile(const juce::File& folder, const juce::String& name)
{
    const auto baseName = makeLegalBaseName(name);
    return baseName.isEmpty() ? juce::File()
                              : folder.getNonexistentChildFile(baseName, ChordSetXml::fileExtension, false);
}

/** The file itself when it bears the name already, else a unique one beside it. */
juce::File ChordSets::findFileForNewName(const juce::File& file, const juce::String& name)
{
    // Without this the file would count as taking its own name, and renaming "Ballad" to "Ballad"
    // would give "Ballad2".
    if (makeLegalBaseName(name) == file.getFileNameWithoutExtension())
        return file;

    return makeUniqueChordSetFile(file.getParentDirectory(), name);
}
} // namespace Orvanta::Core::Data
