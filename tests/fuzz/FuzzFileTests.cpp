// Damaged preferences, chord sets and caches, through the loaders that the program runs on them.

#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionImport.h"
#include "core/data/expressions/ExpressionSets.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/data/tags/BuiltInTags.h"
#include "core/parameters/CheckedTree.h"
#include "fuzz/FuzzRun.h"
#include "fuzz/Mutator.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/preferences/FavoritesManager.h"
#include "plugin/preferences/Preferences.h"
#include "pluginmanager/PluginFiles.h"
#include "support/AssertionWatch.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"
#include "sync/Registry.h"

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
namespace
{
using namespace Plugin;
namespace ChordSetXml = Core::Data::ChordSetXml;

// The result refers into seeds, so it is valid only while that list stays alive and unchanged. The
// list must hold at least one block, since indexing an empty one is undefined.
const juce::MemoryBlock& anyOf(Mutator& mutator, const std::vector<juce::MemoryBlock>& seeds)
{
    return seeds[static_cast<size_t>(mutator.nextInt(static_cast<int>(seeds.size())))];
}

/** JUCE's XML parser asserts on some damaged texts as it reads them: on a tag or attribute that is no XML name, and on
    an entity that the end of the text cuts off, where it steps onto the end. Neither is the doing of the loader that
   hands it the file, and nothing else can read it. */
struct DamagedXmlAllowances
{
    // Each allowance names a source file and line inside JUCE, so an update of JUCE that moves the
    // line needs a new number here. The allowances are members so that one local object holds them
    // together for a whole run.
    const ScopedAllowedAssertion tagName { "juce_XmlElement.cpp:103", "JUCE's XML parser read a damaged tag name" };
    const ScopedAllowedAssertion attributeName { "juce_XmlElement.cpp:72",
                                                 "JUCE's XML parser read a damaged attribute name" };
    const ScopedAllowedAssertion cutEntity { "juce_CharPointer_UTF8.h:117",
                                             "JUCE's XML parser read an entity that the end of the text cuts off" };
};

/** Bytes, or for an XML seed at times its elements and attributes. */
juce::MemoryBlock damageXml(Mutator& mutator, const std::vector<juce::MemoryBlock>& seeds)
{
    // The seed is drawn before the kind of damage. Every draw advances the mutator, so reordering
    // these steps would give each case number different damage.
    const auto& seed = anyOf(mutator, seeds);

    if (mutator.chance(50))
        if (const auto xml = juce::parseXML(seed.toString()))
        {
            // The text needs a name of its own: toRawUTF8() points into the string, which has to
            // live until the block has copied its bytes. The count leaves out the terminating
            // zero, so none ends up in the file.
            const auto text = mutator.mutateXml(*xml)->toString();
            return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
        }

    return mutator.mutateBytes(seed, seeds);
}

// Like damageXml, but for a file that holds a ValueTree. Bytes are damaged directly, or the seed
// is read as a tree of the given type, changed and written out again. The second way keeps the
// stream well formed, so that the damage reaches the code that uses the values and not just the
// reader of the encoding.
juce::MemoryBlock damageTreeFile(Mutator& mutator, const std::vector<juce::MemoryBlock>& seeds,
                                 const juce::Identifier& type)
{
    const auto& seed = anyOf(mutator, seeds);

    if (mutator.chance(50))
    {
        const auto tree = Core::Parameters::readCheckedTree(seed.getData(), seed.getSize(), type);
        juce::MemoryOutputStream stream;
        mutator.mutateTree(tree).writeToStream(stream);
        return stream.getMemoryBlock();
    }

    return mutator.mutateBytes(seed, seeds);
}

// Each case writes a damaged file, opens it, checks that opening left it alone, then makes changes
// and checks that the result can be read. The caller's run decides which cases are made, so the
// broad test and the one for empty files share every check.
void damagePreferences(const FuzzRun& run)
{
    std::vector<juce::MemoryBlock> seeds;

    {
        // A real processor writes the seed, so it has the layout that the program gives its own
        // file. It is saved explicitly because the file is read while the processor is still
        // alive.
        TestProcessor processor;
        processor->getPreferences().set("fuzz_text", "text");
        processor->getFavoriteChordSets().setFavorite("a set", {}, true);
        processor->getPreferences().save();
        seeds.push_back(contentsOf(getPreferencesFile()));
    }

    // An unreadable seed would leave damageTreeFile with an invalid tree to mutate, and the cases
    // would then say little about damage to a real file.
    ASSERT_TRUE(Core::Parameters::readCheckedTree(seeds[0].getData(), seeds[0].getSize(), "preferences").isValid());
    const auto file = testHome().getChildFile("damaged.pref");
    // Declared outside the lambdas because both use it: a case stores its bytes here before any
    // loader sees them, and the second lambda hands those bytes to the run.
    juce::MemoryBlock input;

    run.forEachCase(
        "preferences",
        [&](int index)
        {
            // A fresh mutator for each case, seeded from its number alone, makes its draws
            // independent of the cases before it. That is what lets a single case such as 2369 be
            // run by itself.
            Mutator mutator(run.seedOf(index));
            input = damageTreeFile(mutator, seeds, "preferences");
            ASSERT_TRUE(writeWhole(file, input));

            Preferences preferences(file, nullptr);
            // This has to come before the favourites are made, since from there on the file may
            // change.
            EXPECT_TRUE(holdsExactly(file, input)) << "reading changed the file";

            // The favourites write the list that they miss, which is a change like any other.
            FavoritesManager favourites(preferences, "favourite_chord_sets");
            // The answer depends on the damage, so it is not checked; the call only has to cope
            // with whatever list was read.
            favourites.contains("a set");

            favourites.setFavorite("another set", {}, true);
            // The case's number is stored so that the check below looks for a value from this
            // case, read back from the file and not from memory.
            preferences.set("fuzz_case", index);
            const auto written = contentsOf(file);
            const auto reread = Core::Parameters::readCheckedTree(written.getData(), written.getSize(), "preferences");
            EXPECT_TRUE(reread.isValid());
            EXPECT_EQ(static_cast<int>(reread["fuzz_case"]), index);
        },
        [&] { return input; });
}
} // namespace

TEST(FuzzPreferences, ADamagedFileIsKeptUntilTheNextChangeAndThatOneCanBeRead)
{
    damagePreferences(FuzzRun::fromEnvironment(1000));
}

// Cases of the default seed past the count that CI runs, here and below, whose damage left no bytes: the loader must
// meet an empty file, not a missing one.
TEST(FuzzPreferences, AnEmptyFileIsKeptUntilTheNextChange)
{
    // The number is tied to the draws that damageTreeFile and the mutator make. If a draw is
    // added, removed or moved, case 2369 may get other damage, and a case that leaves no bytes has
    // to be found again.
    damagePreferences(FuzzRun::ofCases({ 2369 }, expectNoBytes));
}

TEST(FuzzPreferences, AWholeProcessorStartsFromDamagedPreferences)
{
    const auto run = FuzzRun::fromEnvironment(20);
    std::vector<juce::MemoryBlock> seeds;

    {
        TestProcessor processor;
        processor->getFavoriteChordSets().setFavorite("a set", {}, true);
        processor->getPreferences().save();
        seeds.push_back(contentsOf(getPreferencesFile()));
    }

    juce::MemoryBlock input;

    run.forEachCase(
        "preferences-processor",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            input = damageTreeFile(mutator, seeds, "preferences");
            // The damaged file has to be in place before the processor is constructed, as this
            // test is about what a start makes of it.
            ASSERT_TRUE(writeWhole(getPreferencesFile(), input));

            TestProcessor processor;
            processor.addChords({ cMajor });
            processor.runBlock();
            processor->getPreferences().set("fuzz_case", index);
            // Read while the processor still lives, so that the write caused by the change is
            // judged and not one made on destruction.
            const auto written = contentsOf(getPreferencesFile());
            EXPECT_TRUE(
                Core::Parameters::readCheckedTree(written.getData(), written.getSize(), "preferences").isValid());
        },
        [&] { return input; }, 30);
}

namespace
{
// Every call writes to the same seed.xml, so the bytes are read back and returned before the next
// call replaces them.
juce::MemoryBlock writtenChordSet(const std::vector<std::vector<int>>& chords)
{
    auto xml = ChordSetXml::create(juce::Uuid());
    ChordSetXml::setName(*xml, "Damaged Set");

    for (const auto& pitches : chords)
        ChordSetXml::addChord(*xml, Core::MusicTheory::Voicing(pitches, Core::MusicTheory::Voicing::Source::user));

    const auto file = testHome().getChildFile("seed.xml");
    EXPECT_TRUE(ChordSetXml::write(*xml, file).wasOk());
    return contentsOf(file);
}

// The older form, spelled out as text because writtenChordSet makes only the current one. Its
// notes are intervals and not pitches: 0, 4, 7 in the first chord and -3, 0, 4, 9 in the second,
// which starts below zero.
juce::MemoryBlock legacyChordSet()
{
    const juce::String text = "<?xml version=\"1.0\"?>\r\n<CHORDSET name=\"Old\">\r\n<VOICINGS>\r\n"
                              "<INTERVALS note0=\"0\" note1=\"4\" note2=\"7\"/>\r\n"
                              "<INTERVALS note0=\"-3\" note1=\"0\" note2=\"4\" note3=\"9\"/>\r\n"
                              "</VOICINGS>\r\n</CHORDSET>\r\n";
    return { text.toRawUTF8(), text.getNumBytesAsUTF8() };
}

// Reduces a set to its pitches, in order, so that two files can be compared whatever their uuid,
// name or formatting.
std::vector<std::vector<int>> pitchesOf(const juce::XmlElement& xml)
{
    std::vector<std::vector<int>> chords;

    for (const auto& voicing : ChordSetXml::readChords(xml))
        chords.push_back(voicing->getPitches());

    return chords;
}

/** Parsed as the loader parses a file: the damage may have made it UTF-16, which a text made from its bytes garbles. */
std::unique_ptr<juce::XmlElement> parseAsAFile(const juce::MemoryBlock& data)
{
    // Kept directly in the test home, outside the folders being checked, where a second file would
    // break the count of one.
    const auto file = testHome().getChildFile("original.xml");
    EXPECT_TRUE(writeWhole(file, data));
    return juce::parseXML(file);
}

/** The one file in a folder is the one written there, or the loader has rewritten it and it holds the same chords:
    under a new uuid, or in the current form after an upgrade, which also renames the file after its set. */
void expectUnchangedOrSameChords(const juce::File& folder, const juce::MemoryBlock& before)
{
    // The folder is searched because an upgrade may have renamed the file, so its old path cannot
    // be relied on.
    const auto files = folder.findChildFiles(juce::File::findFiles, false);
    ASSERT_EQ(files.size(), 1) << "the loader lost the file or made another";

    if (holdsExactly(files[0], before))
        return;

    const auto xml = juce::parseXML(files[0]);
    const auto original = parseAsAFile(before);
    ASSERT_NE(xml, nullptr) << "the loader left a file that is not XML";
    ASSERT_NE(original, nullptr) << "the loader rewrote a file that was not XML";
    EXPECT_TRUE(ChordSetXml::isCurrent(*xml));

    // A rewritten file is in the current form, so a legacy original is converted first and the two
    // are then compared pitch by pitch.
    if (ChordSetXml::isLegacy(*original))
        EXPECT_EQ(pitchesOf(*xml), pitchesOf(*ChordSetXml::convertLegacyChordSetXml(*original)));
    else
        EXPECT_EQ(pitchesOf(*xml), pitchesOf(*original));
}

// The same damaged bytes go two ways: through the import into the user's folder, and straight into
// the detection folder. Both folders are then loaded, and each must still hold its one file,
// untouched or rewritten with the same chords.
void damageChordSets(const FuzzRun& run)
{
    const DamagedXmlAllowances damagedXml;
    const std::vector seeds { writtenChordSet({ { 60, 64, 67 }, { 57, 60, 64, 69 }, { 43, 55, 59, 62, 65 } }),
                              writtenChordSet({ { 62 } }), legacyChordSet() };
    const auto source = testHome().getChildFile("Outside").getChildFile("Damaged.xml");
    const auto detection = getDetectionFolder().getChildFile("Detection_2026-12-29_08-00-00.xml");
    // One library serves all cases, so each load also meets whatever the previous case left in it.
    Core::Data::ChordSets library(getChordSetsFolder(), getDetectionFolder());
    juce::MemoryBlock input;

    run.forEachCase(
        "chord-set",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            input = damageXml(mutator, seeds);
            // The loader may have renamed the last case's file after its set. Without this, that
            // file would stay beside the new one and the check for a single file would fail.
            getDetectionFolder().deleteRecursively();
            ASSERT_TRUE(writeWhole(source, input));
            ASSERT_TRUE(writeWhole(detection, input));

            const auto imported = PluginAudioProcessor::importChordSetFile(source, "Fuzz");
            EXPECT_TRUE(holdsExactly(source, input)) << "the import changed its source";

            const auto copy = getChordSetsFolder().getChildFile("Fuzz").getChildFile("Damaged.xml");
            // A refused import must leave no file behind, and a successful one must have made it.
            EXPECT_EQ(copy.existsAsFile(), imported);

            // Checked before the folders are loaded, since loading may rewrite the copy.
            if (imported)
                EXPECT_TRUE(holdsExactly(copy, input));

            library.loadFolder(Core::Data::ChordSets::FolderKind::User, getChordSetsFolder());
            library.loadFolder(Core::Data::ChordSets::FolderKind::Detection, getDetectionFolder());

            for (const auto* sets : { &library.getUserSets(), &library.getDetectionSets() })
                for (const auto& set : *sets)
                {
                    EXPECT_FALSE(set->getChords(3).empty());

                    for (const auto& voicing : set->voicings)
                        EXPECT_FALSE(voicing->getPitches().empty());
                }

            // After a refused import there is no copy to find, and the check for exactly one file
            // would fail.
            if (imported)
                expectUnchangedOrSameChords(copy.getParentDirectory(), input);

            expectUnchangedOrSameChords(getDetectionFolder(), input);
            // Clears the way for the next case, whose import must find no Damaged.xml from this
            // one.
            getChordSetsFolder().getChildFile("Fuzz").deleteRecursively();
        },
        [&] { return input; });
}
} // namespace

TEST(FuzzChordSets, ADamagedSetIsReadOrLeftAloneAndItsImportCopiesItWhole)
{
    damageChordSets(FuzzRun::fromEnvironment(500));
}

TEST(FuzzChordSets, AnEmptySetIsLeftAsItWas)
{
    damageChordSets(FuzzRun::ofCases({ 2369 }, expectNoBytes));
}

namespace
{
// The cache is written with two known plugins, then damaged and read. What was read is written
// again, and must come back with the same number of entries.
void damagePluginList(const FuzzRun& run)
{
    const DamagedXmlAllowances damagedXml;
    pluginmanager::PluginList plugins;

    for (const auto* name : { "Strings", "Delay" })
    {
        juce::PluginDescription plugin;
        plugin.name = name;
        plugin.pluginFormatName = "VST3";
        plugin.fileOrIdentifier = juce::String("/plugins/") + name + ".vst3";
        plugin.manufacturerName = "Maker";
        // Only the first plugin is an instrument, so the seed holds both values of the flag.
        plugin.isInstrument = plugin.name == "Strings";
        plugin.uniqueId = plugin.deprecatedUid = 1234;
        plugin.numInputChannels = 2;
        plugin.numOutputChannels = 2;
        plugins.add(plugin);
    }

    ASSERT_TRUE(pluginmanager::PluginFiles::writeCache(plugins));
    const std::vector seeds { contentsOf(pluginmanager::PluginFiles::cache()) };
    juce::MemoryBlock input;

    run.forEachCase(
        "plugin-list",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            input = damageXml(mutator, seeds);
            ASSERT_TRUE(writeWhole(pluginmanager::PluginFiles::cache(), input));

            const auto read = pluginmanager::PluginFiles::readCache();
            EXPECT_TRUE(holdsExactly(pluginmanager::PluginFiles::cache(), input));

            ASSERT_TRUE(pluginmanager::PluginFiles::writeCache(read));
            // Compared with what the damaged file yielded and not with the original two: if one
            // entry survives, one is written and one must return.
            EXPECT_EQ(pluginmanager::PluginFiles::readCache().size(), read.size());
        },
        [&] { return input; });
}
} // namespace

TEST(FuzzCaches, ADamagedPluginListReadsAsWhatItStillHoldsAndIsWrittenAnew)
{
    damagePluginList(FuzzRun::fromEnvironment(1000));
}

TEST(FuzzCaches, AnEmptyPluginListIsLeftAsItWasAndWrittenAnew)
{
    damagePluginList(FuzzRun::ofCases({ 2369 }, expectNoBytes));
}

namespace
{
// Reading a damaged registry must not change its file, and a server added afterwards must be found
// when the file is read again.
void damageSyncRegistry(const FuzzRun& run)
{
    const DamagedXmlAllowances damagedXml;
    auto registry = Sync::Registry::makeEmpty();
    Sync::Registry::addServer(registry, 50100);
    Sync::Registry::addServer(registry, 50101);
    Sync::Registry::setLeaderPort(registry, 50101);
    ASSERT_TRUE(Sync::Registry::write(registry));
    const std::vector seeds { contentsOf(Sync::Registry::getFile()) };
    juce::MemoryBlock input;

    run.forEachCase(
        "sync-registry",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            input = damageXml(mutator, seeds);
            ASSERT_TRUE(writeWhole(Sync::Registry::getFile(), input));

            auto read = Sync::Registry::read();
            // Both questions are put before the validity check below, so they also meet a registry
            // that could not be read. Their answers depend on the damage and are not checked.
            Sync::Registry::getLeaderPort(read);
            Sync::Registry::hasServer(read, 50100);
            EXPECT_TRUE(holdsExactly(Sync::Registry::getFile(), input));

            // A registry that could not be read offers nothing to add a server to, so an empty one
            // takes its place.
            if (!read.isValid())
                read = Sync::Registry::makeEmpty();

            // The damage may already have lost this server, so removing one that is not there has
            // to be harmless.
            Sync::Registry::removeServer(read, 50100);
            Sync::Registry::addServer(read, 50200);
            ASSERT_TRUE(Sync::Registry::write(read));
            // The seed has no server on 50200, so finding it shows that the new registry reached
            // the file.
            EXPECT_TRUE(Sync::Registry::hasServer(Sync::Registry::read(), 50200));
        },
        [&] { return input; });
}
} // namespace

TEST(FuzzCaches, ADamagedSyncRegistryReadsAsNoneAndIsWrittenAnew)
{
    damageSyncRegistry(FuzzRun::fromEnvironment(1000));
}

TEST(FuzzCaches, AnEmptySyncRegistryIsLeftAsItWasAndWrittenAnew)
{
    damageSyncRegistry(FuzzRun::ofCases({ 374, 2369 }, expectNoBytes));
}

TEST(FuzzRun, AnEmptyInputIsWrittenAsAnEmptyFileAndToldFromAMissingOne)
{
    const auto file = testHome().getChildFile("Empty").getChildFile("empty.bin");
    // The folder goes as well, so writeWhole has to create both it and the file. Deleting also
    // succeeds when the folder does not exist.
    ASSERT_TRUE(file.getParentDirectory().deleteRecursively());
    EXPECT_FALSE(holdsExactly(file, {})) << "a missing file holds no bytes either";

    ASSERT_TRUE(writeWhole(file, {}));
    EXPECT_TRUE(file.existsAsFile());
    EXPECT_TRUE(holdsExactly(file, {}));

    // Written again over an empty file, and over one with bytes.
    ASSERT_TRUE(writeWhole(file, {}));
    EXPECT_TRUE(holdsExactly(file, {}));
    ASSERT_TRUE(writeWhole(file, { "abc", 3 }));
    EXPECT_FALSE(holdsExactly(file, {}));
    ASSERT_TRUE(writeWhole(file, {}));
    EXPECT_TRUE(holdsExactly(file, {}));
    // Asks the file system itself, so that the result does not rest on holdsExactly alone.
    EXPECT_EQ(file.getSize(), 0);
}

namespace
{
// 64-bit FNV-1a, as the cache seals itself, so that a damaged body can be made to pass the seal.
juce::uint64 seal(juce::uint64 hash, const juce::MemoryBlock& body)
{
    // The cast matters where char is signed: 0xff would otherwise widen to 64 set bits and flip
    // the whole hash instead of its lowest byte. The multiplication is meant to wrap at 64 bits.
    for (size_t i = 0; i < body.getSize(); ++i)
        hash = (hash ^ static_cast<juce::uint8>(body[i])) * 0x100000001b3;

    return hash;
}

// Replaces the last eight bytes with a seal over everything before them, starting from the
// source's fingerprint. Of 100 bytes, 92 are sealed and the size stays 100. Fewer than eight bytes
// have no room for a seal and are returned as they are; exactly eight leave an empty body, whose
// seal is the fingerprint itself.
juce::MemoryBlock resealed(juce::MemoryBlock data, Core::Data::ExpressionSetsCache::Fingerprint source)
{
    if (data.getSize() < sizeof(juce::uint64))
        return data;

    data.setSize(data.getSize() - sizeof(juce::uint64));
    // The seal is stored in little-endian order, so its bytes are swapped on a big-endian machine.
    const auto hash = juce::ByteOrder::swapIfBigEndian(seal(source, data));
    data.append(&hash, sizeof(hash));
    return data;
}
} // namespace

TEST(FuzzCaches, ADamagedExpressionCacheIsImportedAgainAndWrittenWhole)
{
    const auto run = FuzzRun::fromEnvironment(300);
    const auto archive = Core::Data::getBuiltInExpressionArchive();
    const auto catalogue = Core::Data::getBuiltInTags();
    const auto source = Core::Data::ExpressionSetsCache::fingerprint(archive, catalogue);
    const auto file = testHome().getChildFile("orvantacache");
    const Core::Data::ExpressionSetsCache cache(file, "9.9.9");

    Core::Data::ExpressionSets reference;
    // Loading leaves behind a cache that is accepted for this source. It becomes the only seed,
    // and the library's number of sets is the measure for later loads.
    reference.loadLibrary(cache, archive, catalogue);
    ASSERT_TRUE(cache.readCache(source).has_value());
    const std::vector seeds { contentsOf(file) };
    const auto numSets = reference.getMainList().size();
    juce::MemoryBlock input;

    run.forEachCase(
        "expression-cache",
        [&](int index)
        {
            Mutator mutator(run.seedOf(index));
            input = mutator.mutateBytes(seeds[0], {});

            // Most damage breaks the seal; these get past it, as if the damage had been done before it was sealed.
            if (mutator.chance(70))
                input = resealed(input, source);

            ASSERT_TRUE(writeWhole(file, input));

            // A refused cache is a valid outcome. One that is accepted, which resealing makes
            // possible for a damaged body, must not hand out null sets.
            if (const auto read = cache.readCache(source))
                for (const auto* sets : { &read->mainList, &read->passages })
                    for (const auto& set : *sets)
                        EXPECT_NE(set, nullptr);

            // The whole start-up path, which replaces what it could not use, costs an import each time.
            if (index % 20 == 0)
            {
                // A new library is used so that nothing loaded earlier can hide a failure. It must
                // end up with as many sets as the undamaged one, and leave a cache that can be
                // read again.
                Core::Data::ExpressionSets library;
                library.loadLibrary(cache, archive, catalogue);
                EXPECT_EQ(library.getMainList().size(), numSets);
                EXPECT_TRUE(cache.readCache(source).has_value());
            }
        },
        [&] { return input; });
}

} // namespace Orvanta::Testing
