#pragma once

#include "core/data/chord_sets/ChordSetCatalogue.h"
#include "core/data/guitar/GuitarChordPositions.h"
#include "core/music_theory/tables/ScalesData.h"
#include "platform/Files.h"

#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvanta::Core::Data
{
/** The categories that the browser shows under a name of its own. */
namespace BrowseCategoryName
{
inline constexpr auto genres = "Genres";
inline constexpr auto artists = "Artists";
inline constexpr auto uncommonProgressions = "Uncommon Progressions";
} // namespace BrowseCategoryName

/** The chord-set library of one processor: the catalogue, which all share, and the sets in the user's folders.
    A lookup that finds nothing gives null. Made on any thread, then used on the message thread only. */
class ChordSets final
{
public:
    enum class FolderKind
    {
        User = 0,     ///< Its sets lie in sub-folders, one level down; files beside those are not read.
        Detection = 1 ///< Its sets lie in the folder itself or one level down.
    };

    struct CopyOptions
    {
        /** Empty for the base name of the requested file. */
        juce::String name {};

        bool freshUuid = false;

        /** Reloads the user's sets when a copy with a fresh uuid lands among them. */
        bool reload = false;
    };

    /** Loads both folders. */
    ChordSets(const juce::File& userFolder, const juce::File& detectionFolder,
              std::shared_ptr<const ChordSetCatalogue> catalogueToUse = ChordSetCatalogue::getBuiltIn());

    const ChordSetCatalogue& getCatalogue() const { return *catalogue; }
    const Suggest::ChordStatistics& getChordStatistics() const { return catalogue->getChordStatistics(); }
    const GuitarChordPositions& getGuitarPositions() const { return GuitarChordPositions::getBuiltIn(); }

    /** In the natural order of their paths. */
    const ChordSetPtrs& getUserSets() const { return user.sets; }

    /** Lists every sub-folder, also the empty ones. */
    const ChordSetGroups& getUserSetsBySubfolder() const { return userSetsBySubfolder; }

    /** The newest first. */
    const ChordSetPtrs& getDetectionSets() const { return detection.sets; }

    /** Looks among the sets that can be browsed, which the Voicings and Explore sets cannot. */
    ChordSetPtr findChordSet(const juce::Uuid& uuid) const;

    ChordSetPtr findExploreChordSet(const juce::Uuid& uuid) const
    {
        return findByUuid(catalogue->getExploreSets(), uuid);
    }
    ChordSetPtr getVoicingsChordSet(int index) const { return catalogue->getVoicingsSet(index); }
    MusicTheory::ScaleId getVoicingsChordSetScale(int index) const { return catalogue->getVoicingsScale(index); }

    /** Whether a user or a detection set has the uuid. */
    bool containsChordSet(const juce::Uuid& uuid) const;

    /** The browser's name for the set's category: "Genres" for a song set. */
    static juce::String getBrowseCategory(const ChordSet& set);

    /** The browse category, the subcategory if there is one, and the name. */
    static juce::String getBrowseCategoryPath(const ChordSet& set, const juce::String& separator);

    /** The set's chords, written in the source scale, carried degree by degree into the target and named anew.
        A chord of which the target keeps no note is left out. */
    static MusicTheory::ChordList getChordsInScale(const ChordSet& set, const MusicTheory::ScalePtr& target,
                                                   const MusicTheory::ScalePtr& source, int octave,
                                                   MusicTheory::ScalesData::RootShift shift);

    void load(const juce::File& userFolder, const juce::File& detectionFolder);

    /** Replaces the sets of one kind with those in the folder, which is created when missing. Legacy files are
        upgraded, and a set whose uuid is malformed or taken has a new one written into its file. Any other file is
        left as it is, and so is a detection that is still being written (see expectDetectionSet()). */
    void loadFolder(FolderKind kind, const juce::File& folder);

    /** Reads the detection folder's chord-set files that came or changed since it was read, and lets go of the sets
        whose files are gone; the others keep their sets as they were read. A folder other than the one read last, or
        one that is missing, is loaded whole. Whether anything was read or let go. */
    bool refreshDetectionFolder(const juce::File& folder);

    /** Lists the set just written to the file in the detection folder as a fresh read of the folder would, without
        reading any file again; when anything else in the folder changed since it was read, it is read as
        refreshDetectionFolder() reads it, and the file too. */
    void addWrittenDetectionSet(const juce::File& folder, const juce::File& file, const juce::XmlElement& xml);

    /** The same, with the file's chords as ChordSetXml::readChords() read them from its xml elsewhere, as a save that
        writes the file on a thread of its own does. */
    void addWrittenDetectionSet(const juce::File& folder, const juce::File& file, std::unique_ptr<juce::XmlElement> xml,
                                std::vector<MusicTheory::VoicingPtr> chords);

    /** A save that writes a detection's file on a thread of its own names the file first. Until
        addWrittenDetectionSet() lists its set, or the save gives the file up, reads of the detection folder pass over
        that file: a read that found it would take it for a change of the folder and read it, the empty file that holds
        its name or the thousands of chords of a long detection, and the save's end would read it once more. */
    void expectDetectionSet(const juce::File& file);
    void giveUpExpectedDetectionSet(const juce::File& file);

    /** Whether the text is a version-4 UUID with its dashes. */
    static bool isValidUuidText(const juce::String& text);

    /** A set to be written to the file, under the proposed uuid unless that is taken. It enters the library when its
        folder is next loaded. */
    ChordSetPtr createUserChordSet(const juce::File& file, const MusicTheory::ChordList& chords,
                                   const juce::String& name, const juce::Uuid& proposedUuid) const;

    /** An empty file when there is no such set or its file is gone. */
    juce::File getChordSetFile(FolderKind kind, const juce::Uuid& uuid) const;

    /** Copies a valid chord-set file, numbering the copy rather than replacing a file. Gives the copy's uuid, or
        nothing on failure. */
    std::optional<juce::Uuid> copyChordSetFile(const juce::File& source, const juce::File& requested,
                                               const CopyOptions& options);

    std::optional<juce::Uuid> copyChordSetFile(FolderKind kind, const juce::Uuid& uuid, const juce::File& requested,
                                               const CopyOptions& options);

    /** Renames a set and its file within its folder, numbering a name that is taken. The caller reloads the folder
        after this, and after deleting. */
    [[nodiscard]] static bool renameChordSetFile(const juce::File& file, const juce::String& newName);
    [[nodiscard]] bool renameChordSet(FolderKind kind, const juce::Uuid& uuid, const juce::String& newName) const;

    [[nodiscard]] bool deleteChordSetFile(FolderKind kind, const juce::Uuid& uuid) const;

    /** Deletes the XML files directly in the folder. False when one remains or there is no such folder. */
    [[nodiscard]] static bool deleteAllChordSetFiles(const juce::File& folder);

private:
    /** A chord-set file by its full path, and its stamp. */
    struct StampedFile
    {
        std::string path;
        Platform::FileStamp stamp;

        bool operator==(const StampedFile&) const = default;
    };

    /** In the order that a walk of the folder finds them, so that a folder is compared with what it was in one pass. */
    using FileStamps = std::vector<StampedFile>;

    struct Folder
    {
        juce::File directory {};
        ChordSetPtrs sets {};

        /** Every chord-set file of the folder as it was when its read began, those that gave no set too. A file is
            told apart by its identity, size and time of change, to the nanosecond: every write of the program's own
            puts a new file in place. */
        FileStamps stamps {};
    };

    struct ChordSetFileEntry
    {
        juce::File file;
        std::unique_ptr<juce::XmlElement> xml;
    };

    /** What a look at the chord-set files of a folder found. */
    struct FoundFiles
    {
        /** Nothing when they are those that it was compared with. */
        std::optional<FileStamps> changed;

        /** False when a folder that is there could not be listed whole, and those that it was compared with stood in
            for what it holds. */
        bool isListedWhole = true;
    };

    /** The chord-set files of the folder that a read takes, with their stamps, in the order that the folder gives
        them: not those of detections still being written. Each is compared as it is found with those of `before`, in
        their order, which costs no copy of any of them. Where a folder that is there cannot be listed, or its listing
        breaks off, the files of `before` in it are taken as they were: what a listing cut short leaves out has not
        gone, and a detection folder that no descriptor was left to list would otherwise empty the list. */
    FoundFiles findChangedFiles(FolderKind kind, const juce::File& folder, const FileStamps& before = {}) const;

    /** The same, whatever they were before. */
    FileStamps findFilesToRead(FolderKind kind, const juce::File& folder) const;

    /** Reads the detection folder's files that are new or changed since they were stamped, keeps the sets of the
        others as they were read, and lets go of those whose files are gone. */
    void readChangedDetectionFiles(FileStamps now);

    /** In the order in which a read of the folder lists them, by the files that they now have. */
    void sortDetectionSets();

    /** Adds the sets of the files in their order. Whether an upgrade renamed one of the files, which may then list its
        set elsewhere. */
    bool readChordSetFiles(FolderKind kind, const std::vector<juce::File>& files);
    ChordSetPtr readChordSetXml(FolderKind kind, ChordSetFileEntry& entry) const;
    ChordSetPtr makeChordSet(FolderKind kind, ChordSetFileEntry& entry,
                             std::vector<MusicTheory::VoicingPtr> voicings) const;
    static void upgradeLegacyChordSetFile(ChordSetFileEntry& entry);
    juce::Uuid claimUuid(ChordSetFileEntry& entry) const;
    juce::Uuid makeUnusedUuid(juce::Uuid proposed = {}) const;
    void groupUserSets();

    static juce::File makeUniqueChordSetFile(const juce::File& folder, const juce::String& name);
    static juce::File findFileForNewName(const juce::File& file, const juce::String& name);

    const std::shared_ptr<const ChordSetCatalogue> catalogue;
    Folder user, detection;
    ChordSetGroups userSetsBySubfolder;

    /** The full paths of the detections that are being written. */
    std::set<juce::String> expectedDetectionFiles;

    JUCE_DECLARE_NON_COPYABLE(ChordSets)
};
} // namespace Orvanta::Core::Data
