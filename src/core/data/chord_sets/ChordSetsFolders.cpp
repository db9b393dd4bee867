#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "platform/FolderWalk.h"

#include <algorithm>
#include <numeric>
#include <regex>
#include <string_view>
#include <unordered_set>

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

/** Whether the file lies in the folder itself, told by the paths alone. */
bool isDirectlyIn(std::string_view path, std::string_view folder)
{
    const auto slash = path.rfind('/');
    return slash != std::string_view::npos && path.substr(0, std::max<size_t>(slash, 1)) == folder;
}

juce::File fileOf(const std::string& path)
{
    return juce::File(juce::String::fromUTF8(path.data(), static_cast<int>(path.size())));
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
        auto stamps = findFilesToRead(kind, folder);
        std::vector<juce::File> files;
        files.reserve(stamps.size());

        for (const auto& stamped : stamps)
            files.push_back(fileOf(stamped.path));

        files = inListingOrder(kind, std::move(files));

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

    auto changed = findChangedFiles(FolderKind::Detection, folder, detection.stamps).changed;

    if (!changed)
        return false;

    readChangedDetectionFiles(std::move(*changed));
    return true;
}

void ChordSets::readChangedDetectionFiles(FileStamps now)
{
    std::unordered_map<std::string_view, const Platform::FileStamp*> before;
    before.reserve(detection.stamps.size());

    for (const auto& stamped : detection.stamps)
        before.emplace(stamped.path, &stamped.stamp);

    std::unordered_set<std::string_view> asRead;
    std::vector<juce::File> toRead;

    for (const auto& stamped : now)
    {
        if (const auto found = before.find(stamped.path); found != before.end() && *found->second == stamped.stamp)
            asRead.insert(stamped.path);
        else
            toRead.push_back(fileOf(stamped.path));
    }

    // Those kept stay in the order in which they were listed.
    ChordSetPtrs kept;

    for (auto& set : detection.sets)
        if (asRead.contains(set->file.getFullPathName().toStdString()))
            kept.push_back(std::move(set));

    // The sets kept keep their uuids: a file that came or changed and repeats one of them is given one of its own.
    detection.sets = std::move(kept);
    const auto numKept = static_cast<std::ptrdiff_t>(detection.sets.size());

    readChordSetFiles(FolderKind::Detection, inListingOrder(FolderKind::Detection, std::move(toRead)));

    // Each set read goes where a whole read lists it among those before it, also one whose file an upgrade renamed.
    for (auto read = detection.sets.begin() + numKept; read != detection.sets.end(); ++read)
        std::rotate(std::upper_bound(detection.sets.begin(), read, *read, isDetectionListedBefore), read, read + 1);

    // As they were before the read, as a whole read of the folder stamps them.
    detection.stamps = std::move(now);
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

    const StampedFile written { .path = file.getFullPathName().toStdString(), .stamp = Platform::FileStamp::of(file) };
    const auto isNew =
        std::ranges::none_of(detection.stamps, [&](const auto& stamped) { return stamped.path == written.path; });

    if (folder != detection.directory || !folder.isDirectory())
    {
        loadFolder(FolderKind::Detection, folder);
        return;
    }

    auto found = findChangedFiles(FolderKind::Detection, folder, detection.stamps);
    auto now = found.changed ? std::move(*found.changed) : detection.stamps;
    const auto writtenAt = std::ranges::find(now, written);

    // A folder that could not be listed hides the file: its set is listed as written, and the file is read once more
    // when the folder can be listed again.
    const auto isHidden = !found.isListedWhole && writtenAt == now.end();

    // The files as they were, and the one written as it was just now, each where the walk finds it.
    const auto isAsExpected =
        isHidden
        || (now.size() == detection.stamps.size() + 1 && writtenAt != now.end()
            && std::equal(now.begin(), writtenAt, detection.stamps.begin())
            && std::equal(writtenAt + 1, now.end(), detection.stamps.begin() + (writtenAt - now.begin())));

    if (!isNew || !isAsExpected || xml == nullptr || !ChordSetXml::isCurrent(*xml))
    {
        readChangedDetectionFiles(std::move(now));
        return;
    }

    ChordSetFileEntry entry { .file = file, .xml = std::move(xml) };

    if (!isHidden)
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

ChordSets::FoundFiles ChordSets::findChangedFiles(FolderKind kind, const juce::File& folder,
                                                  const FileStamps& before) const
{
    const auto folderPath = folder.getFullPathName().toStdString();
    std::optional<FileStamps> changed;
    size_t numSame = 0;

    Platform::UnlistedFolders unlisted;
    // The sets of a user folder lie in its subfolders, those of the detection folder also in the folder itself.
    const auto isToRead = [&](std::string_view path)
    {
        return ChordSetXml::hasFileExtension(path) && (kind == FolderKind::Detection || !isDirectlyIn(path, folderPath))
               && (expectedDetectionFiles.empty() || kind != FolderKind::Detection
                   || !expectedDetectionFiles.contains(
                       juce::String::fromUTF8(path.data(), static_cast<int>(path.size()))));
    };

    const auto take = [&](std::string_view path, const Platform::FileStamp& stamp)
    {
        if (!changed)
        {
            if (numSame < before.size() && before[numSame].path == path && before[numSame].stamp == stamp)
            {
                ++numSame;
                return;
            }

            changed.emplace(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(numSame));
        }

        changed->push_back({ .path = std::string(path), .stamp = stamp });
    };

    Platform::walkFolder(folder, { .visit = [](const juce::File&, bool) { return Platform::FolderStep::enter; },
                                   .visitStamped =
                                       [&](std::string_view path, const Platform::FileStamp& stamp)
                                   {
                                       if (isToRead(path) && !unlisted.holds(path))
                                           take(path, stamp);
                                   },
                                   .unlisted =
                                       [&](std::string_view path)
                                   {
                                       if (!unlisted.add(path))
                                           return;

                                       // Where the walk would have found them, and so in the order of `before`.
                                       for (const auto& stamped : before)
                                           if (Platform::isInFolder(stamped.path, path) && isToRead(stamped.path))
                                               take(stamped.path, stamped.stamp);
                                   },
                                   .maxDepth = 1 });

    if (!changed && numSame != before.size())
        changed.emplace(before.begin(), before.begin() + static_cast<std::ptrdiff_t>(numSame));

    return { .changed = std::move(changed), .isListedWhole = unlisted.isEmpty() };
}

ChordSets::FileStamps ChordSets::findFilesToRead(FolderKind kind, const juce::File& folder) const
{
    return findChangedFiles(kind, folder).changed.value_or(FileStamps {});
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
