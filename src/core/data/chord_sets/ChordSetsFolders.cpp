#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "platform/FolderWalk.h"

#include <algorithm>
#include <numeric>
#include <regex>
#include <string_view>

namespace Orvanta::Core::Data
{
namespace
{
using FolderKind = ChordSets::FolderKind;

/** What the listing of a chord-set file compares, worked out once. "Detection_2024-05-01_10-00(2)" is the second
    detection saved in that minute. */
struct ListedName
{
    explicit ListedName(const juce::File& file)
        : path(file.getFullPathName()), fileName(file.getFileName()), base(file.getFileNameWithoutExtension())
    {
        if (base.containsChar('(') && base.endsWithChar(')'))
        {
            number = base.fromFirstOccurrenceOf("(", false, false).getIntValue();
            base = base.upToFirstOccurrenceOf("(", false, false);
        }
    }

    juce::String path, fileName, base;
    int number = 0;
};

bool isNewerDetection(const ListedName& a, const ListedName& b)
{
    if (const auto order = a.base.compareNatural(b.base); order != 0)
        return order > 0;

    if (a.number != b.number)
        return a.number > b.number;

    return a.fileName.compareNatural(b.fileName) > 0;
}

bool hasEarlierPath(const ListedName& a, const ListedName& b)
{
    // Paths that differ only in case, or in runs of spaces, keep one order however the folder gives them.
    if (const auto order = a.path.compareNatural(b.path); order != 0)
        return order < 0;

    return a.path.compare(b.path) < 0;
}

/** The order in which a read of the folder lists its sets: by path, and in the detection folder the newest first. */
bool isListedBefore(FolderKind kind, const ListedName& a, const ListedName& b)
{
    if (kind == FolderKind::Detection)
    {
        if (isNewerDetection(a, b))
            return true;

        if (isNewerDetection(b, a))
            return false;
    }

    return hasEarlierPath(a, b);
}

/** That order, as indices into the files. Each name is taken apart once, not at each comparison, which a folder of
    thousands of detections would feel. */
std::vector<size_t> listingOrder(FolderKind kind, const std::vector<juce::File>& files)
{
    std::vector<ListedName> names;
    names.reserve(files.size());

    for (const auto& file : files)
        names.emplace_back(file);

    std::vector<size_t> order(files.size());
    std::iota(order.begin(), order.end(), size_t {});
    std::ranges::stable_sort(order, [&](size_t a, size_t b) { return isListedBefore(kind, names[a], names[b]); });
    return order;
}

/** Whether the file lies in the folder itself, told without making the path of its parent. */
bool isDirectlyIn(const juce::File& file, const juce::File& folder)
{
    const std::string_view path = file.getFullPathName().toRawUTF8();
    const auto slash = path.rfind('/');
    return slash != std::string_view::npos
           && path.substr(0, std::max<size_t>(slash, 1)) == folder.getFullPathName().toRawUTF8();
}

/** The sets of a user folder lie in its subfolders, those of the detection folder also in the folder itself. In the
    order that the folder gives them. */
std::vector<juce::File> findChordSetFiles(FolderKind kind, const juce::File& folder)
{
    std::vector<juce::File> files;

    Platform::walkFolder(folder, { .visit =
                                       [&](const juce::File& entry, bool isFolder)
                                   {
                                       const auto isInFolder = isDirectlyIn(entry, folder);

                                       if (!isFolder && entry.hasFileExtension(ChordSetXml::fileExtension)
                                           && (!isInFolder || kind == FolderKind::Detection))
                                           files.push_back(entry);

                                       return Platform::FolderStep::enter;
                                   },
                                   .maxDepth = 1 });

    return files;
}

/** The items in the order that the indices into them give. */
template <typename Item>
std::vector<Item> reordered(std::vector<Item> items, const std::vector<size_t>& order)
{
    std::vector<Item> result;
    result.reserve(items.size());

    for (const auto index : order)
        result.push_back(std::move(items[index]));

    return result;
}

std::vector<juce::File> inListingOrder(FolderKind kind, std::vector<juce::File> files)
{
    const auto order = listingOrder(kind, files);
    return reordered(std::move(files), order);
}

bool isDetectionListedBefore(const ChordSetPtr& a, const ChordSetPtr& b)
{
    return isListedBefore(FolderKind::Detection, ListedName(a->file), ListedName(b->file));
}

using FileStamps = std::unordered_map<juce::String, Platform::FileStamp>;

/** The stamps of the files, each from one look at its file, by full path. */
FileStamps mapOf(const std::vector<juce::File>& files, const std::vector<Platform::FileStamp>& stamps)
{
    FileStamps map;
    map.reserve(files.size());

    for (size_t index = 0; index < files.size(); ++index)
        map.emplace(files[index].getFullPathName(), stamps[index]);

    return map;
}

FileStamps stampFiles(const std::vector<juce::File>& files)
{
    std::vector<Platform::FileStamp> stamps;
    stamps.reserve(files.size());

    for (const auto& file : files)
        stamps.push_back(Platform::FileStamp::of(file));

    return mapOf(files, stamps);
}

/** The files' stamps, in their order, and whether they are those stamped before: the same files, none of them changed.
    Each is compared as it is taken, so that a folder which has not changed costs no new map of them. */
std::pair<std::vector<Platform::FileStamp>, bool> stampAndCompare(const std::vector<juce::File>& files,
                                                                  const FileStamps& before)
{
    std::vector<Platform::FileStamp> stamps;
    stamps.reserve(files.size());
    auto isAsBefore = files.size() == before.size();

    for (const auto& file : files)
    {
        const auto& stamp = stamps.emplace_back(Platform::FileStamp::of(file));

        if (isAsBefore)
        {
            // The walk gives each file once, so that finding every one of them as it was leaves none gone.
            const auto found = before.find(file.getFullPathName());
            isAsBefore = found != before.end() && found->second == stamp;
        }
    }

    return { std::move(stamps), isAsBefore };
}
} // namespace

void ChordSets::load(const juce::File& userFolder, const juce::File& detectionFolder)
{
    loadFolder(FolderKind::User, userFolder);
    loadFolder(FolderKind::Detection, detectionFolder);
}

void ChordSets::loadFolder(FolderKind kind, const juce::File& folder)
{
    (kind == FolderKind::User ? user : detection) = Folder { .directory = folder };

    if (folder.createDirectory().wasOk())
    {
        // Stamped before the read, so that a file which changes while it is read is read again at the next refresh.
        // A file that the read itself rewrites, to upgrade it or to give it a uuid of its own, is read once more then.
        const auto files = inListingOrder(kind, findFilesToRead(kind, folder));
        auto stamps = stampFiles(files);

        if (readChordSetFiles(kind, files) && kind == FolderKind::Detection)
            sortDetectionSets();

        (kind == FolderKind::User ? user : detection).stamps = std::move(stamps);
    }

    if (kind == FolderKind::User)
        groupUserSets();
}

void ChordSets::sortDetectionSets()
{
    std::vector<juce::File> files;
    files.reserve(detection.sets.size());

    for (const auto& set : detection.sets)
        files.push_back(set->file);

    detection.sets = reordered(std::move(detection.sets), listingOrder(FolderKind::Detection, files));
}

bool ChordSets::refreshDetectionFolder(const juce::File& folder)
{
    if (folder != detection.directory || !folder.isDirectory())
    {
        loadFolder(FolderKind::Detection, folder);
        return true;
    }

    const auto files = findFilesToRead(FolderKind::Detection, folder);
    const auto [stamps, isAsRead] = stampAndCompare(files, detection.stamps);

    if (isAsRead)
        return false;

    readChangedDetectionFiles(files, mapOf(files, stamps));
    return true;
}

void ChordSets::readChangedDetectionFiles(const std::vector<juce::File>& files, const FileStamps& now)
{
    const auto isAsRead = [&](const juce::File& file)
    {
        const auto path = file.getFullPathName();
        const auto before = detection.stamps.find(path);
        const auto stamp = now.find(path);
        return before != detection.stamps.end() && stamp != now.end() && before->second == stamp->second;
    };

    // Those kept stay in the order in which they were listed.
    ChordSetPtrs kept;

    for (auto& set : detection.sets)
        if (isAsRead(set->file))
            kept.push_back(std::move(set));

    std::vector<juce::File> toRead;

    for (const auto& file : files)
        if (!isAsRead(file))
            toRead.push_back(file);

    // The sets kept keep their uuids: a file that came or changed and repeats one of them is given one of its own.
    detection.sets = std::move(kept);
    const auto numKept = static_cast<std::ptrdiff_t>(detection.sets.size());

    readChordSetFiles(FolderKind::Detection, inListingOrder(FolderKind::Detection, std::move(toRead)));

    // Each set read goes where a whole read lists it among those before it, also one whose file an upgrade renamed.
    for (auto read = detection.sets.begin() + numKept; read != detection.sets.end(); ++read)
        std::rotate(std::upper_bound(detection.sets.begin(), read, *read, isDetectionListedBefore), read, read + 1);

    // As they were before the read, as a whole read of the folder stamps them.
    detection.stamps = now;
}

void ChordSets::addWrittenDetectionSet(const juce::File& folder, const juce::File& file, const juce::XmlElement& xml)
{
    addWrittenDetectionSet(folder, file, std::make_unique<juce::XmlElement>(xml), ChordSetXml::readChords(xml));
}

void ChordSets::addWrittenDetectionSet(const juce::File& folder, const juce::File& file,
                                       std::unique_ptr<juce::XmlElement> xml,
                                       std::vector<MusicTheory::VoicingPtr> chords)
{
    expectedDetectionFiles.erase(file.getFullPathName());

    auto expected = detection.stamps;
    const auto isNew = expected.emplace(file.getFullPathName(), Platform::FileStamp::of(file)).second;

    if (folder != detection.directory || !folder.isDirectory())
    {
        loadFolder(FolderKind::Detection, folder);
        return;
    }

    const auto files = findFilesToRead(FolderKind::Detection, folder);
    auto now = stampFiles(files);

    if (!isNew || now != expected || xml == nullptr || !ChordSetXml::isCurrent(*xml))
    {
        readChangedDetectionFiles(files, now);
        return;
    }

    ChordSetFileEntry entry { .file = file, .xml = std::move(xml) };
    detection.stamps = std::move(now);

    if (auto set = makeChordSet(FolderKind::Detection, entry, std::move(chords)))
    {
        const auto place = std::ranges::upper_bound(detection.sets, set, isDetectionListedBefore);
        detection.sets.insert(place, std::move(set));
    }
}

void ChordSets::expectDetectionSet(const juce::File& file)
{
    expectedDetectionFiles.insert(file.getFullPathName());
}

void ChordSets::giveUpExpectedDetectionSet(const juce::File& file)
{
    expectedDetectionFiles.erase(file.getFullPathName());
}

std::vector<juce::File> ChordSets::findFilesToRead(FolderKind kind, const juce::File& folder) const
{
    auto files = findChordSetFiles(kind, folder);

    if (kind == FolderKind::Detection && !expectedDetectionFiles.empty())
        std::erase_if(files, [this](const juce::File& file)
                      { return expectedDetectionFiles.contains(file.getFullPathName()); });

    return files;
}

bool ChordSets::isValidUuidText(const juce::String& text)
{
    static const std::regex version4(AppConstants::chordSetUuidPattern, std::regex::icase);
    return std::regex_match(text.toRawUTF8(), version4);
}

bool ChordSets::readChordSetFiles(FolderKind kind, const std::vector<juce::File>& files)
{
    auto renamed = false;

    for (const auto& file : files)
    {
        ChordSetFileEntry entry { .file = file, .xml = Platform::parseXmlFile(file, Platform::ReadLimits::chordSet) };

        if (entry.xml == nullptr)
            continue;

        if (ChordSetXml::isLegacy(*entry.xml))
        {
            upgradeLegacyChordSetFile(entry);
            renamed = renamed || entry.file != file;
        }

        if (!ChordSetXml::isCurrent(*entry.xml))
            continue;

        if (auto set = readChordSetXml(kind, entry))
            (kind == FolderKind::User ? user : detection).sets.push_back(std::move(set));
    }

    return renamed;
}

ChordSetPtr ChordSets::readChordSetXml(FolderKind kind, ChordSetFileEntry& entry) const
{
    return makeChordSet(kind, entry, ChordSetXml::readChords(*entry.xml));
}

ChordSetPtr ChordSets::makeChordSet(FolderKind kind, ChordSetFileEntry& entry,
                                    std::vector<MusicTheory::VoicingPtr> voicings) const
{
    if (voicings.empty())
        return nullptr;

    const auto isUserSet = kind == FolderKind::User;
    const auto storedName = ChordSetXml::getName(*entry.xml);
    const juce::String category = isUserSet ? ChordSetCategory::user : ChordSetCategory::detect;

    ChordSet set { .name = storedName.isNotEmpty() ? storedName : entry.file.getFileNameWithoutExtension(),
                   .voicings = std::move(voicings),
                   .category = category,
                   .subcategory = isUserSet ? entry.file.getParentDirectory().getFileName() : juce::String(),
                   .uuid = claimUuid(entry),
                   .type = category,
                   .catalogueCategory = category,
                   .source = category,
                   .fileName = entry.file.getFileName(),
                   .file = entry.file };

    return std::make_shared<ChordSet>(std::move(set));
}

void ChordSets::upgradeLegacyChordSetFile(ChordSetFileEntry& entry)
{
    const auto target = findFileForNewName(entry.file, ChordSetXml::getName(*entry.xml));
    entry.xml = ChordSetXml::convertLegacyChordSetXml(*entry.xml);

    // Rewritten first and renamed afterwards: whichever fails, exactly one file holds the set.
    if (ChordSetXml::write(*entry.xml, entry.file).wasOk() && target != juce::File() && entry.file.moveFileTo(target))
        entry.file = target;
}

juce::Uuid ChordSets::claimUuid(ChordSetFileEntry& entry) const
{
    const auto text = ChordSetXml::getUuidText(*entry.xml);

    if (isValidUuidText(text) && !containsChordSet(juce::Uuid(text)))
        return juce::Uuid(text);

    const auto fresh = makeUnusedUuid();
    ChordSetXml::setUuid(*entry.xml, fresh);

    // A file that cannot be written still gives its set, under another uuid each time it is loaded.
    std::ignore = ChordSetXml::write(*entry.xml, entry.file);
    return fresh;
}

void ChordSets::groupUserSets()
{
    userSetsBySubfolder = {};

    for (const auto& subfolder : Platform::findFoldersToWalk(user.directory))
        userSetsBySubfolder.addName(subfolder.getFileName());

    for (const auto& set : user.sets)
        userSetsBySubfolder.add(set->subcategory, set);

    userSetsBySubfolder.sortNamesIgnoringCase();
}
} // namespace Orvanta::Core::Data
