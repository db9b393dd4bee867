/*
 * Runs a ChordSets library against real files below a temporary home and checks what it lists,
 * rewrites, renames, copies and deletes. A test writes files with put, calls reload or
 * refreshDetectionFolder, and then compares the library's lists with the folder's contents. A
 * reload reads both folders afresh, while a refresh must reread just the detections that came or
 * changed and keep the set objects of the others. Several tests load twice, because a repair or
 * upgrade made by the first load must be what the second one finds.
 */
#include "ChordSetFixtures.h"
#include "platform/Files.h"
#include "support/FilePermissions.h"
#include "support/FileQueries.h"

#include <array>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>

namespace Orvanta::Core::Data
{
using namespace Testing;
using testing::ElementsAre;
using testing::UnorderedElementsAreArray;
using enum ChordSets::FolderKind;

namespace
{
// The XML carries no name, so a set made from it is listed under its file's name. Versions 2 and 3
// are accepted in these tests and 4 is refused.
juce::String currentXml(const juce::String& uuid = juce::Uuid().toDashedString(), const juce::String& version = "2")
{
    return "<CHORDSET version=" + version.quoted() + " uuid=" + uuid.quoted()
           + R"(><CHORD><NOTE MIDI="60"/><NOTE MIDI="64"/></CHORD></CHORDSET>)";
}

// The older layout has neither version nor uuid and gives notes as offsets from middle C. The
// second chord holds the largest int, which would overflow once 60 is added. That note is expected
// to be dropped, leaving 55 and 62.
juce::String legacyXml(const juce::String& name)
{
    return "<CHORDSET name=" + name.quoted() + R"(><VOICINGS><INTERVALS note0="0" note1="3" note2="7"/></VOICINGS>)"
           + R"(<VOICINGS><INTERVALS note0="-5" note1="2147483647" note2="2"/></VOICINGS></CHORDSET>)";
}

// GoogleTest builds a new fixture for each test, so every test starts with its own library. Files
// put in place later stay unknown to it until a reload or refresh.
class ChordSetFolders : public testing::Test
{
protected:
    static juce::File put(const juce::String& path, const juce::String& text = currentXml())
    {
        // create() also makes the parent folders, so a path may name subfolders that do not exist
        // yet.
        const auto file = testHome().getChildFile(path);
        EXPECT_TRUE(file.create().wasOk() && file.replaceWithText(text));
        return file;
    }

    // Lists the whole home, not just chord sets, so a leftover or misplaced file fails the
    // comparison too. Separators are unified and the paths sorted, as the order of a directory
    // listing is not fixed.
    static Texts allFiles()
    {
        Texts paths;

        for (const auto& file : testHome().findChildFiles(juce::File::findFiles, true))
            paths.push_back(file.getRelativePathFrom(testHome()).replaceCharacter('\\', '/'));

        std::ranges::sort(paths);
        return paths;
    }

    void reload() { library.load(userFolder(), detectionFolder()); }

    ChordSets library { userFolder(), detectionFolder(), catalogueOf({}) };
};
} // namespace

TEST_F(ChordSetFolders, ListUserSetsOneLevelDownInNaturalOrder)
{
    // Nothing but the fixture's library has run so far, so its constructor must have created both
    // folders.
    EXPECT_TRUE(userFolder().isDirectory() && detectionFolder().isDirectory());

    for (const auto* path :
         { "Loose.xml", "Rock/Take 10.xml", "Rock/take 2.XML", "Rock/Old/Deep.xml", "Rock/Notes.txt" })
        put(juce::String("ChordSets/") + path);

    put("ChordSets/Jazz/Changes.xml", currentXml(juce::Uuid().toDashedString(), "3"));
    userFolder().getChildFile("pop").createDirectory();
    reload();

    // Loose.xml lies too high, Deep.xml too low, and Notes.txt has the wrong extension, while .XML
    // is accepted. Numbers compare by value and case is ignored, so take 2 precedes Take 10. The
    // empty folder pop is still named as a group.
    EXPECT_THAT(namesOf(library.getUserSets()), ElementsAre("Changes", "take 2", "Take 10"));
    EXPECT_THAT(textsOf(library.getUserSetsBySubfolder().getNames()), ElementsAre("Jazz", "pop", "Rock"));
    EXPECT_THAT(namesOf(library.getUserSetsBySubfolder().getSets("Jazz")), ElementsAre("Changes"));
}

TEST_F(ChordSetFolders, ListTheNewestDetectionFirst)
{
    for (const auto* name : { "05-01_10-00", "05-01_10-00(10)", "05-01_10-00(2)", "Kept/05-02_09-00" })
        put(juce::String("Detection/") + name + ".xml");

    reload();

    // The order follows the file name and not the folder, so the set in Kept comes first. A number
    // in brackets counts as later than the plain name and compares by value: (10), (2), then none.
    EXPECT_THAT(namesOf(library.getDetectionSets()),
                ElementsAre("05-02_09-00", "05-01_10-00(10)", "05-01_10-00(2)", "05-01_10-00"));
    // The path leaves out the subfolder Kept.
    EXPECT_EQ(ChordSets::getBrowseCategoryPath(*library.getDetectionSets().front(), "/"), "Detect/05-02_09-00");
}

TEST_F(ChordSetFolders, ReadAgainOnlyTheDetectionsThatCameOrChanged)
{
    const juce::Uuid kept, changed, gone;
    put("Detection/05-01_10-00.xml", currentXml(kept.toDashedString()));
    const auto toChange = put("Detection/05-01_10-01.xml", currentXml(changed.toDashedString()));
    const auto toDelete = put("Detection/05-01_10-02.xml", currentXml(gone.toDashedString()));
    reload();

    // Holding the set object allows a check by address further down that the refresh did not read
    // an unchanged file again.
    const auto keptSet = library.findChordSet(kept);
    ASSERT_NE(keptSet, nullptr);
    EXPECT_FALSE(library.refreshDetectionFolder(detectionFolder()));

    // Another instance's save, with the empty file that held its name before; one changed elsewhere; one deleted; a
    // copy of one, which repeats its uuid; an older one kept in a folder of its own; and one of an older version,
    // which the read upgrades under the name it holds.
    put("Detection/05-01_10-03.xml", "");
    // The result tells that a file was read, not that the list grew: the empty file gives no set,
    // yet the refresh returns true.
    EXPECT_TRUE(library.refreshDetectionFolder(detectionFolder()));
    put("Detection/05-01_10-03.xml");
    ASSERT_TRUE(toChange.replaceWithText(
        currentXml(changed.toDashedString()).replace(R"(<NOTE MIDI="64"/>)", R"(<NOTE MIDI="64"/><NOTE MIDI="67"/>)")));
    ASSERT_TRUE(toDelete.deleteFile());
    put("Detection/05-01_10-04.xml", currentXml(kept.toDashedString()));
    put("Detection/Kept/05-01_09-59.xml");
    put("Detection/zz.xml", legacyXml("05-01_09-58"));

    EXPECT_TRUE(library.refreshDetectionFolder(detectionFolder()));
    // The names run from newest to oldest whatever the folder. The deleted 05-01_10-02 is gone,
    // and zz.xml appears as 05-01_09-58, the name inside it.
    EXPECT_THAT(namesOf(library.getDetectionSets()),
                ElementsAre("05-01_10-04", "05-01_10-03", "05-01_10-01", "05-01_10-00", "05-01_09-59", "05-01_09-58"));
    // The set listed first keeps both its object and its uuid. The copy has to take a new one, or
    // a lookup by uuid would be ambiguous.
    EXPECT_EQ(library.findChordSet(kept).get(), keptSet.get());
    EXPECT_NE(library.getDetectionSets().front()->uuid, kept);
    ASSERT_NE(library.findChordSet(changed), nullptr);
    EXPECT_EQ(library.findChordSet(changed)->voicings.at(0)->getPitches().size(), 3u);
    EXPECT_EQ(library.findChordSet(gone), nullptr);

    // The copy's file, into which its new uuid was written, is read once more, and then the folder is as it was read:
    // as a whole read of it lists it.
    EXPECT_TRUE(library.refreshDetectionFolder(detectionFolder()));
    EXPECT_FALSE(library.refreshDetectionFolder(detectionFolder()));

    // File, uuid and note count together identify a set across two libraries, whose set objects
    // necessarily differ.
    const auto describe = [](const ChordSets& sets)
    {
        Texts described;

        for (const auto& set : sets.getDetectionSets())
            described.push_back(set->file.getFullPathName() + " " + set->uuid.toDashedString() + " "
                                + juce::String(set->voicings.at(0)->getPitches().size()));

        return described;
    };

    // A library built from nothing must agree with the refreshed one. That holds only if the
    // copy's new uuid was written to its file, since otherwise the two libraries would have
    // different uuids for it.
    EXPECT_EQ(describe(library), describe(ChordSets(userFolder(), detectionFolder(), catalogueOf({}))));
}

TEST_F(ChordSetFolders, KeepTheDetectionsListedWhileTheirFolderCannotBeListed)
{
    const auto kept = detectionFolder().getChildFile("Kept");

    for (const auto* path :
         { "Detection/05-01_10-00.xml", "Detection/05-01_10-01.xml", "Detection/Kept/05-01_09-00.xml" })
        put(path);

    reload();
    const auto listed = library.getDetectionSets();
    ASSERT_EQ(listed.size(), 3u);

    // For want of descriptors, of rights or of a disk that answers, a folder that is there gives no listing or only the
    // start of one. A folder that went as it was opened holds nothing.
    using enum FailingListing::Step;
    // The ENOENT row has to stay last. After it the set in Kept is read anew as another object, so
    // a later row that compares with listed by pointer would fail.
    const struct
    {
        juce::File folder;
        FailingListing::Step step;
        int error;
        Texts namesWhileFailing;
    } cases[] {
        { detectionFolder(), opening, EMFILE, namesOf(listed) },
        { detectionFolder(), reading, EIO, namesOf(listed) },
        { kept, opening, EACCES, namesOf(listed) },
        { kept, reading, EIO, namesOf(listed) },
        { kept, opening, ENOENT, { "05-01_10-01", "05-01_10-00" } },
    };

    for (const auto& [folder, step, error, namesWhileFailing] : cases)
    {
        SCOPED_TRACE(folder.getFileName() + " " + juce::String(std::strerror(error)));
        // Of these errors, only ENOENT says that the folder is gone, so it is the one case where
        // names may vanish and the refresh reports a change. The others leave the contents
        // unknown, and the list must stand.
        const auto isGone = namesWhileFailing != namesOf(listed);

        {
            // The failure lasts as long as this object, so the inner braces end it before the next
            // refresh.
            const FailingListing failing(folder, step, error);
            EXPECT_EQ(library.refreshDetectionFolder(detectionFolder()), isGone);
            EXPECT_EQ(namesOf(library.getDetectionSets()), namesWhileFailing);
        }

        // Listed whole again, the folder is what was kept: nothing is read again, unless it went.
        EXPECT_EQ(library.refreshDetectionFolder(detectionFolder()), isGone);
        EXPECT_EQ(namesOf(library.getDetectionSets()), namesOf(listed));

        // This compares the set pointers, which is stricter than the names above: equal pointers
        // mean that no set was rebuilt.
        if (!isGone)
            EXPECT_EQ(library.getDetectionSets(), listed);
    }

    // What changes beside a folder that cannot be listed is read all the same.
    {
        const FailingListing failing(kept, opening, EACCES);
        put("Detection/05-01_10-03.xml");
        EXPECT_TRUE(library.refreshDetectionFolder(detectionFolder()));
        // The new 05-01_10-03 is listed next to 05-01_09-00, which is carried over from the folder
        // that cannot be opened.
        EXPECT_EQ(namesOf(library.getDetectionSets()),
                  Texts({ "05-01_10-03", "05-01_10-01", "05-01_10-00", "05-01_09-00" }));
    }

    // A detection saved meanwhile is listed all the same, and read once more when the folder can be listed again.
    const auto saved = put("Detection/05-01_10-02.xml");
    const Texts withSaved { "05-01_10-03", "05-01_10-02", "05-01_10-01", "05-01_10-00", "05-01_09-00" };

    {
        const FailingListing failing(detectionFolder(), opening, EMFILE);
        // The set comes from the XML handed in, so it can be listed although the folder cannot be
        // opened. It still has to land in its sorted place, between 10-03 and 10-01.
        library.addWrittenDetectionSet(detectionFolder(), saved, *juce::parseXML(saved));
        EXPECT_EQ(namesOf(library.getDetectionSets()), withSaved);
    }

    EXPECT_TRUE(library.refreshDetectionFolder(detectionFolder()));
    EXPECT_EQ(namesOf(library.getDetectionSets()), withSaved);
    EXPECT_FALSE(library.refreshDetectionFolder(detectionFolder()));

    // Emptied, it empties the list.
    ASSERT_TRUE(ChordSets::deleteAllChordSetFiles(detectionFolder()) && kept.deleteRecursively());
    EXPECT_TRUE(library.refreshDetectionFolder(detectionFolder()));
    EXPECT_TRUE(library.getDetectionSets().empty());
}

TEST_F(ChordSetFolders, KeepTheDetectionsOfALinkedFolderWhileTheLinkCannotBeFollowed)
{
    // The link is listed before the files beside it, and entered after them.
    const auto elsewhere = testHome().getChildFile("Elsewhere");
    put("Detection/05-01_10-00.xml");
    put("Elsewhere/Kept/05-01_09-00.xml");
    ASSERT_TRUE(elsewhere.getChildFile("Kept").createSymbolicLink(detectionFolder().getChildFile("0 Kept"), true));
    reload();
    const auto listed = library.getDetectionSets();
    ASSERT_EQ(namesOf(listed), Texts({ "05-01_10-00", "05-01_09-00" }));

    // Without rights on the parent folder the link is still listed, but its target cannot be
    // reached. That is a failure to look, not proof that the folder is gone.
    ASSERT_EQ(::chmod(elsewhere.getFullPathName().toRawUTF8(), 0), 0);

    {
        const FilePermissionsHonoured permissions;
        EXPECT_FALSE(library.refreshDetectionFolder(detectionFolder()));
        EXPECT_EQ(namesOf(library.getDetectionSets()), namesOf(listed));
    }

    // The rights must come back before the next refresh can follow the link, and before the folder
    // can be deleted below. The refresh returns false because the set was kept and its file did
    // not change.
    ASSERT_EQ(::chmod(elsewhere.getFullPathName().toRawUTF8(), 0755), 0);
    EXPECT_FALSE(library.refreshDetectionFolder(detectionFolder()));

    // A link whose folder went leads nowhere.
    ASSERT_TRUE(elsewhere.deleteRecursively());
    EXPECT_TRUE(library.refreshDetectionFolder(detectionFolder()));
    EXPECT_EQ(namesOf(library.getDetectionSets()), Texts({ "05-01_10-00" }));
}

TEST_F(ChordSetFolders, FindADetectionFolderAsItWasReadByOneLookAtEachFile)
{
    // The folder watcher's report of the program's own save, which a folder of thousands of detections feels once
    // for every look at a file.
    constexpr size_t detections = 24;
    std::vector<juce::File> files;

    // Padding to two digits gives names from 05-01_10-00 to 05-01_10-23.
    for (size_t minute = 0; minute < detections; ++minute)
        files.push_back(put("Detection/05-01_10-" + juce::String(minute).paddedLeft('0', 2) + ".xml"));

    // One of them by a link to a file kept elsewhere, which the listing does not tell from a folder.
    const auto linked = detectionFolder().getSiblingFile("Kept").getChildFile(files.back().getFileName());
    // The folder for the linked file lies beside the detection folder, not in it, so the file is
    // reached through the link alone.
    ASSERT_TRUE(linked.getParentDirectory().createDirectory());
    ASSERT_TRUE(files.back().moveFileTo(linked));
    ASSERT_TRUE(linked.createSymbolicLink(files.back(), false));

    reload();
    const auto sets = library.getDetectionSets();
    const auto looks =
        countFileQueries(detectionFolder(), [&] { EXPECT_FALSE(library.refreshDetectionFolder(detectionFolder())); });

    // With 24 files the limit is 24 looks, which leaves no room for a second query to find out
    // whether the link leads to a file or a folder.
    EXPECT_LE(looks, detections);
    // Each by its name within the folder listed, not by a path that the system walks again from the root.
    EXPECT_EQ(countedFileQueriesByPath(), 0u);
    // Equal pointers show that the sets were neither read again nor replaced.
    EXPECT_EQ(library.getDetectionSets(), sets);
    // A stamp is one look at its file, which the count sees in any build.
    EXPECT_EQ(countFileQueries(detectionFolder(), [&] { std::ignore = Platform::FileStamp::of(files.front()); }), 1u);

    // Another file of the same size put in one's place with its time, as a copy that keeps the times does.
    const juce::Uuid other;
    // The word struct is needed, because a function called stat hides the type of that name.
    struct stat status
    {
    };
    ASSERT_EQ(::stat(files[5].getFullPathName().toRawUTF8(), &status), 0);
    // A dashed uuid has a fixed length, so the copy has exactly as many bytes as the file it
    // replaces. The .tmp extension keeps it from counting as a detection until it is moved.
    const auto copy = put("Detection/copy.tmp", currentXml(other.toDashedString()));
    const std::array times { status.st_atim, status.st_mtim };
    // The times are set before the move, which keeps them. Afterwards size and modification time
    // both match the old file, so a comparison of those two alone would miss the exchange.
    ASSERT_EQ(::utimensat(AT_FDCWD, copy.getFullPathName().toRawUTF8(), times.data(), 0), 0);
    ASSERT_TRUE(copy.moveFileTo(files[5]));
    ASSERT_EQ(files[5].getSize(), status.st_size);

    EXPECT_TRUE(library.refreshDetectionFolder(detectionFolder()));
    ASSERT_NE(library.findChordSet(other), nullptr);
    EXPECT_EQ(library.findChordSet(other)->file, files[5]);
    EXPECT_EQ(library.getDetectionSets().size(), detections);
}

TEST_F(ChordSetFolders, PassOverDamagedAndNewerFilesWithoutTouchingThem)
{
    put("ChordSets/Mine/Good.xml");

    // In order: cut off inside the last note, since the two closing tags take up 19 of the 20
    // characters; a version too new; no version; a wrong root element; a bad uuid without any
    // readable note; and an empty file. The fifth matters because a bad uuid alone would lead to a
    // rewrite.
    for (const auto& text : { currentXml().dropLastCharacters(20), currentXml(juce::Uuid().toDashedString(), "4"),
                              currentXml().replace("version", "edition"), currentXml().replace("CHORDSET", "Orvanta"),
                              currentXml("bad uuid").replace("MIDI", "PITCH"), juce::String() })
    {
        const auto file = put("ChordSets/Mine/Bad.xml", text);
        reload();
        EXPECT_THAT(namesOf(library.getUserSets()), ElementsAre("Good")) << text;
        // A file that gives no set may hold something the user can still recover, so it must keep
        // its text.
        EXPECT_EQ(file.loadFileAsString(), text);
    }
}

TEST_F(ChordSetFolders, UpgradeALegacyFileUnderItsNameAndInsideItsFolder)
{
    // Pairs of the name inside the file and the name expected after the upgrade. An empty name or
    // ".." falls back to the file's own name, a taken one gets a number, and "../../x" is cut down
    // to x so that the file cannot leave its folder.
    const std::pair<const char*, const char*> cases[] {
        { "Slow Ballad", "Slow Ballad" },
        { "Ballad", "Ballad" },
        { "", "Ballad" },
        { "Taken", "Taken2" },
        { "../../x", "x" },
        { "..", "Ballad" },
    };

    put("ChordSets/Mine/Taken.xml", "not a set");

    for (const auto& [legacyName, expected] : cases)
    {
        SCOPED_TRACE(legacyName);
        put("ChordSets/Mine/Ballad.xml", legacyXml(legacyName));
        reload();
        ASSERT_THAT(namesOf(library.getUserSets()), ElementsAre(expected));
        const auto uuid = library.getUserSets().front()->uuid;

        // The second load reads the upgraded file. Ballad.xml must be gone if the name changed,
        // and the uuid from the first load must still find the set for the deletion below, which
        // also clears the folder for the next case.
        reload();
        EXPECT_THAT(allFiles(), UnorderedElementsAreArray(Texts {
                                    "ChordSets/Mine/Taken.xml", juce::String("ChordSets/Mine/") + expected + ".xml" }));
        EXPECT_THAT(pitchesOf(library.getUserSets().at(0)->getChords(3)),
                    ElementsAre(Pitches { 60, 63, 67 }, Pitches { 55, 62 }));
        ASSERT_TRUE(library.deleteChordSetFile(User, uuid));
    }
}

TEST_F(ChordSetFolders, RepairMalformedAndRepeatedUuidsForGood)
{
    const juce::Uuid shared;
    const auto firstText = currentXml(shared.toDashedString().toUpperCase());
    const auto first = put("ChordSets/Mine/A.xml", firstText);
    // B repeats A's uuid within the user folder and D repeats it from the detection folder, so
    // uniqueness has to hold across both folders.
    put("ChordSets/Mine/B.xml", currentXml(shared.toDashedString()));
    put("ChordSets/Mine/C.xml", currentXml("6ba7b810-9dad-11d1-80b4-00c04fd430c8"));
    put("Detection/D.xml", currentXml(shared.toDashedString()));

    reload();
    // The sets are taken after the first load and looked up after the second. A uuid repaired in
    // memory but not saved would differ by then and not be found.
    auto sets = library.getUserSets();
    sets.push_back(library.getDetectionSets().at(0));
    reload();

    ASSERT_THAT(namesOf(sets), ElementsAre("A", "B", "C", "D"));
    EXPECT_EQ(sets[0]->uuid, shared);
    // A's uuid is valid though written in capitals, so the file must not be rewritten just to
    // change its case.
    EXPECT_EQ(first.loadFileAsString(), firstText);

    for (const auto& set : sets)
    {
        EXPECT_TRUE(ChordSets::isValidUuidText(set->uuid.toDashedString())) << set->name;
        ASSERT_NE(library.findChordSet(set->uuid), nullptr) << set->name;
        EXPECT_EQ(library.findChordSet(set->uuid)->name, set->name);
    }
}

TEST_F(ChordSetFolders, RepairAUuidWithoutChangingWhatTheFileSays)
{
    // The first is rewritten with its note as it was written. The second is not UTF-8, which JUCE would read as "12"
    // and write back as "120": it gives no set and is left alone.
    const struct
    {
        std::string note;
        // Offsets count from middle C: "019" is pitch 19, so 19 - 60 = -41, and the untouched 64
        // gives 4. An empty list means that no set is expected.
        std::vector<Pitches> offsets;
    } cases[] { { "019", { { -41, 4 } } }, { "12\xb0", {} } };

    const auto file = testHome().getChildFile("ChordSets/Mine/A.xml");
    const auto bytesOfFile = [&]
    {
        juce::MemoryBlock data;
        file.loadFileAsData(data);
        return std::string(data.begin(), data.end());
    };

    for (const auto& [note, offsets] : cases)
    {
        SCOPED_TRACE(note);
        auto text = currentXml("bad uuid").toStdString();
        text.replace(text.find("\"60\""), 4, '"' + note + '"');
        // The bytes are written raw, because a juce::String would re-encode the one that is not
        // UTF-8.
        ASSERT_TRUE(file.create().wasOk() && file.replaceWithData(text.data(), text.size()));

        // The first pass reads the file as written, the second reads what the repair left. Both
        // must give the same notes.
        for (int load = 0; load < 2; ++load)
        {
            reload();
            std::vector<Pitches> read;

            for (const auto& set : library.getUserSets())
                read.push_back(set->voicings.at(0)->getPitches());

            EXPECT_EQ(read, offsets);
        }

        // The file may differ from what was written only if it gave a set, that is, if its uuid
        // was repaired. Either way the note keeps its spelling, so "019" must not turn into "19".
        EXPECT_EQ(bytesOfFile() != text, !offsets.empty());
        EXPECT_NE(bytesOfFile().find("MIDI=\"" + note + '"'), std::string::npos);
    }
}

TEST_F(ChordSetFolders, CopyASetWithoutReplacingAFile)
{
    const juce::Uuid original;
    put("Detection/Take.xml", currentXml(original.toDashedString()));
    const auto requested = put("ChordSets/Mine/Idea.xml", "not a set");
    reload();

    // Idea.xml is taken by a file that is no set, so the copy goes to Idea2.xml but is still
    // listed as Idea. The reload option makes it known to the library without a separate call.
    const auto copy = library.copyChordSetFile(Detection, original, requested, { .freshUuid = true, .reload = true });
    ASSERT_TRUE(copy.has_value());
    EXPECT_NE(*copy, original);
    EXPECT_EQ(library.getChordSetFile(User, *copy).getFileName(), "Idea2.xml");
    EXPECT_THAT(namesOf(library.getUserSets()), ElementsAre("Idea"));

    const auto exported = testHome().getChildFile("Export.xml");
    // Without freshUuid the copy keeps the original's uuid, which is also the value returned.
    EXPECT_EQ(library.copyChordSetFile(Detection, original, exported, { .name = "For the band" }), original);
    EXPECT_EQ(juce::parseXML(exported)->getStringAttribute("name"), "For the band");

    // The refusals in turn: a uuid looked up in the wrong folder, a source that is no set, an
    // empty target, and a target whose parent is a file and so cannot become a folder.
    EXPECT_EQ(library.copyChordSetFile(User, original, exported, {}), std::nullopt);
    EXPECT_EQ(library.copyChordSetFile(requested, exported, {}), std::nullopt);
    EXPECT_EQ(library.copyChordSetFile(exported, juce::File(), {}), std::nullopt);
    EXPECT_EQ(library.copyChordSetFile(exported, requested.getChildFile("Below a file.xml"), {}), std::nullopt);
}

TEST_F(ChordSetFolders, RenameASetInsideItsFolder)
{
    // Each case renames the file that the one before left behind. Spaces and a typed .XML are
    // dropped, but the dot in v1.2 is part of the name. Renaming Verse to itself succeeds and must
    // not count its own file as taken, which would give Verse2.
    const std::pair<const char*, const char*> cases[] {
        { " Verse.XML ", "Verse" }, { "Verse", "Verse" }, { "Taken", "Taken2" }, { "../x", "x" }, { "v1.2", "v1.2" },
    };

    const juce::Uuid uuid;
    put("ChordSets/Mine/Old.xml", currentXml(uuid.toDashedString()));
    const auto other = put("ChordSets/Mine/Taken.xml", "not a set");
    reload();

    for (const auto& [typed, expected] : cases)
    {
        ASSERT_TRUE(library.renameChordSet(User, uuid, typed)) << typed;
        reload();
        EXPECT_THAT(namesOf(library.getUserSets()), ElementsAre(expected));
        EXPECT_EQ(library.getChordSetFile(User, uuid), other.getSiblingFile(juce::String(expected) + ".xml"));
    }

    // A blank name, the wrong folder kind and a file that is no set are all refused, and the final
    // listing shows that none of them moved a file.
    EXPECT_FALSE(library.renameChordSet(User, uuid, " "));
    EXPECT_FALSE(library.renameChordSet(Detection, uuid, "New"));
    EXPECT_FALSE(ChordSets::renameChordSetFile(other, "New"));
    EXPECT_THAT(allFiles(), ElementsAre("ChordSets/Mine/Taken.xml", "ChordSets/Mine/v1.2.xml"));
}

TEST_F(ChordSetFolders, DeleteOnlyWhatTheyAreAskedTo)
{
    const juce::Uuid uuid;
    put("Detection/A.xml", currentXml(uuid.toDashedString()));

    for (const auto* path : { "Detection/B.xml", "Detection/Notes.txt", "Detection/Kept/C.xml" })
        put(path);

    reload();

    // The folder kind must match as well as the uuid. The second deletion fails without a reload
    // in between, so the library has already dropped the set.
    EXPECT_FALSE(library.deleteChordSetFile(User, uuid));
    EXPECT_TRUE(library.deleteChordSetFile(Detection, uuid));
    EXPECT_FALSE(library.deleteChordSetFile(Detection, uuid));

    // Deleting all goes no deeper than the folder itself and takes chord set files only, so
    // Kept/C.xml and Notes.txt stay. An empty folder counts as success, a missing one as failure.
    EXPECT_TRUE(ChordSets::deleteAllChordSetFiles(detectionFolder()));
    EXPECT_TRUE(ChordSets::deleteAllChordSetFiles(userFolder()));
    EXPECT_FALSE(ChordSets::deleteAllChordSetFiles(testHome().getChildFile("Missing")));
    EXPECT_THAT(allFiles(), ElementsAre("Detection/Kept/C.xml", "Detection/Notes.txt"));
}
} // namespace Orvanta::Core::Data
