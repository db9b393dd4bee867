// Every kind of file that the program reads, nested 200,000 deep, 2 GB large (sparse: nothing big is written) and cut
// short, through the program's own loaders: each is refused or read for what it holds, without reading more than a
// file of its kind may hold, and is left as it was.

#include "Orvanta/standalone/StateFiles.h"
#include "analysis/detection/AudioAnalyser.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "fuzz/FuzzRun.h"
#include "playback/sampler/SoundBankData.h"
#include "playback/sampler/SoundLibrary.h"
#include "plugin/DataFolders.h"
#include "plugin/preferences/Preferences.h"
#include "plugin/presets/PresetManager.h"
#include "plugin/presets/StateBlock.h"
#include "pluginmanager/PluginFiles.h"
#include "pluginmanager/PluginManager.h"
#include "support/AssertionWatch.h"
#include "support/MessageLoop.h"
#include "support/ProcessMemory.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"
#include "sync/FullState.h"
#include "sync/Registry.h"
#include "ui/layout/main/UpdateService.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <sys/mman.h>
#include <tuple>
#include <unistd.h>

namespace Orvanta::Testing
{
namespace
{
using namespace Plugin;
using ChordSets = Core::Data::ChordSets;

constexpr int deepLevels = 200000;
constexpr std::uintmax_t hugeSize = std::numeric_limits<int>::max(); // 2 GB, as much as a host may hand over

/** What reading one file may add to the program's memory at most, in megabytes; reading a huge one whole adds
    gigabytes. */
constexpr double maxGrowth = 100.0;

enum class Shape
{
    nested,
    huge,
    truncated
};

constexpr std::array shapes { Shape::nested, Shape::huge, Shape::truncated };

const char* nameOf(Shape shape)
{
    return shape == Shape::nested ? "nested 200,000 deep" : shape == Shape::huge ? "2 GB" : "cut short";
}

juce::MemoryBlock bytesOf(const std::string& text)
{
    return { text.data(), text.size() };
}

juce::MemoryBlock nestedXml(const std::string& rootTag)
{
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<" + rootTag + ">";

    for (int level = 0; level < deepLevels; ++level)
        text += "<a>";

    return bytesOf(text);
}

/** A host state or a preset whose tree nests without end. */
juce::MemoryBlock nestedState()
{
    auto bytes = nestedTree("orvanta3_state", deepLevels);
    bytes.insert(StateBlock::magic.data(), StateBlock::magic.size(), 0);
    return bytes;
}

std::string nestedJson()
{
    return std::string(deepLevels, '[');
}

/** Far more than any kind may hold, far less than a huge file. */
constexpr std::int64_t maxBytesRead = 512 * 1024 * 1024;

/** What the program has read through the system so far, wherever it went. */
std::int64_t bytesRead()
{
    std::ifstream io("/proc/self/io");
    std::string field;
    std::int64_t value = 0;

    while (io >> field >> value)
        if (field == "rchar:")
            return value;

    return 0;
}

/** A file's size and its first bytes, which is what a huge one can be compared by. */
struct Fingerprint
{
    static Fingerprint of(const juce::File& file)
    {
        juce::FileInputStream stream(file);
        juce::MemoryBlock head;

        if (stream.openedOk())
            stream.readIntoMemoryBlock(head, 1 << 16);

        return { file.getSize(), head };
    }

    bool operator==(const Fingerprint&) const = default;

    juce::int64 size;
    juce::MemoryBlock head;
};

/** One kind of file: where the program looks for it, a whole one as the program writes it, what it is nested as
    (none for the kinds that nest nothing), how the program reads it and what it must find then. */
struct Kind
{
    const char* name;
    juce::File file;
    std::function<juce::MemoryBlock()> makeWhole;
    std::function<juce::MemoryBlock()> makeNested;
    std::function<void(TestProcessor&)> read;
    std::function<void(TestProcessor&, Shape)> expectRefused;
};

bool writeShape(const Kind& kind, Shape shape)
{
    if (shape == Shape::nested)
        return writeWhole(kind.file, kind.makeNested());

    const auto whole = kind.makeWhole();

    if (shape == Shape::truncated)
        return writeWhole(kind.file, { whole.getData(), whole.getSize() / 2 });

    if (!writeWhole(kind.file, whole))
        return false;

    // Its own beginning, then a hole: the file system stores nothing for it.
    std::error_code error;
    std::filesystem::resize_file(kind.file.getFullPathName().toStdString(), hugeSize, error);
    return !error;
}

void runTable(const std::vector<Kind>& kinds)
{
    // JUCE's parsers assert on the damaged texts that a cut leaves; nothing else can read them.
    const ScopedAllowedAssertion cutEntity { "juce_CharPointer_UTF8.h:117", "a cut text ends inside a character" };

    for (const auto& kind : kinds)
        for (const auto shape : shapes)
        {
            if (shape == Shape::nested && !kind.makeNested)
                continue;

            SCOPED_TRACE(std::string(kind.name) + ", " + nameOf(shape));
            TestProcessor processor;
            processor.addChords({ cMajor, gMajor });
            ASSERT_TRUE(writeShape(kind, shape));
            const auto before = Fingerprint::of(kind.file);
            // Each file on its own: the most the process held before does not hide what this one takes.
            const auto memoryBefore = ProcessMemory::resetPeak() ? ProcessMemory::resident() : ProcessMemory::peak();
            const auto readBefore = bytesRead();

            kind.read(processor);
            processor.settle();

            EXPECT_LT(ProcessMemory::peak() - memoryBefore, maxGrowth) << "it took in more than its kind may hold";
            EXPECT_LT(bytesRead() - readBefore, maxBytesRead) << "it read more than its kind may hold";
            EXPECT_TRUE(Fingerprint::of(kind.file) == before) << "the file was changed";
            kind.expectRefused(processor, shape);

            // Nothing else is lost: the song plays on and saves.
            EXPECT_EQ(processor.master().getClipUidsSortedByStart().size(), 2u);
            processor.runBlock();
            EXPECT_TRUE(StateBlock::read(processor.save().getData(), processor.save().getSize()).isValid());
            kind.file.deleteFile();
        }
}

juce::MemoryBlock wholeChordSet()
{
    auto xml = Core::Data::ChordSetXml::create(juce::Uuid());
    Core::Data::ChordSetXml::setName(*xml, "Hostile");
    Core::Data::ChordSetXml::addChord(
        *xml, Core::MusicTheory::Voicing({ 60, 64, 67 }, Core::MusicTheory::Voicing::Source::user));
    const auto file = testHome().getChildFile("seed.xml");
    EXPECT_TRUE(Core::Data::ChordSetXml::write(*xml, file).wasOk());
    return contentsOf(file);
}

juce::MemoryBlock wholePluginList()
{
    juce::PluginDescription plugin;
    plugin.name = "Strings";
    plugin.pluginFormatName = "VST3";
    plugin.fileOrIdentifier = "/usr/lib/vst3/Strings.vst3";
    plugin.uniqueId = 7;
    EXPECT_TRUE(pluginmanager::PluginFiles::writeCache({ plugin }));
    const auto bytes = contentsOf(pluginmanager::PluginFiles::cache());
    pluginmanager::PluginFiles::cache().deleteFile();
    return bytes;
}

bool holdsHostileSet(const ChordSets& library)
{
    for (const auto& set : library.getUserSets())
        if (set->name == "Hostile")
            return true;

    return false;
}

/** One instrument of one note, whose only sample is the file that the table writes. */
constexpr std::string_view hostileCatalogue = R"([{ "id": 41, "name": "Hostile", "folder": "Hostile",
    "filename": "Hostile-", "extension": ".flac", "group": "Synth", "params": { "attack": 0, "release": 0.2,
    "maxSampleLength": 29, "gain": 1, "crossfadeMode": 1 }, "notes": ["C"], "octaveRange": [3, 3],
    "loopPoints": [], "reverb": {} }])";

/** A second of a tone, as a file of that format. */
template <typename Format>
juce::MemoryBlock encodedTone()
{
    juce::AudioBuffer<float> audio(2, 44100);

    for (int frame = 0; frame < audio.getNumSamples(); ++frame)
        for (int channel = 0; channel < 2; ++channel)
            audio.setSample(channel, frame, 0.5f * std::sin(static_cast<float>(frame) * 0.06f));

    // Outlives the writer, which ends the file as it goes and deletes its stream.
    juce::MemoryBlock written;
    auto stream = std::make_unique<juce::MemoryOutputStream>(written, false);
    std::unique_ptr<juce::AudioFormatWriter> writer(Format().createWriterFor(stream.release(), 44100.0, 2, 16, {}, 0));
    writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
    writer.reset();
    return written;
}

/** A second of silence as MPEG-1 layer III at 128 kbit/s, 44.1 kHz: frames of a header and nothing to decode. */
juce::MemoryBlock silentMp3()
{
    constexpr std::array<unsigned char, 4> header { 0xff, 0xfb, 0x90, 0x00 };
    constexpr size_t frameSize = 417;
    juce::MemoryBlock bytes;

    for (int frame = 0; frame < 39; ++frame)
    {
        bytes.append(header.data(), header.size());
        const juce::MemoryBlock rest(frameSize - header.size(), true);
        bytes.append(rest.getData(), rest.getSize());
    }

    return bytes;
}

/** A FLAC file whose stream information states more frames than any file holds, as a damaged one may: a reader takes
    its word and decodes on through whatever follows. */
juce::MemoryBlock overstatedFlac()
{
    auto bytes = encodedTone<juce::FlacAudioFormat>();
    bytes[21] = static_cast<char>(bytes[21] | 0x0f);
    std::fill_n(bytes.begin() + 22, 4, static_cast<char>(0xff));
    return bytes;
}

void expectNothing(TestProcessor&, Shape) {}
} // namespace

TEST(HugeAndDeepFiles, AreRefusedOrReadForWhatTheyHoldAndKeptAsTheyAre)
{
    const auto chordSet = getChordSetsFolder().getChildFile("Mine").getChildFile("Hostile.xml");
    const auto neighbour = getChordSetsFolder().getChildFile("Mine").getChildFile("Neighbour.xml");
    ASSERT_TRUE(writeWhole(neighbour, wholeChordSet()));

    const auto reloadUserSets = [](TestProcessor& processor)
    { processor->getChordSetLibrary().loadFolder(ChordSets::FolderKind::User, getChordSetsFolder()); };

    std::vector<Kind> kinds {
        { .name = "user chord set",
          .file = chordSet,
          .makeWhole = wholeChordSet,
          .makeNested = [] { return nestedXml("CHORDSET"); },
          .read = reloadUserSets,
          .expectRefused =
              [](TestProcessor& processor, Shape)
          {
              // Only the neighbour, a whole set of the same name, is read.

              EXPECT_EQ(processor->getChordSetLibrary().getUserSets().size(), 1u);
              EXPECT_TRUE(holdsHostileSet(processor->getChordSetLibrary()));
          } },
        { .name = "imported chord set",
          .file = testHome().getChildFile("Outside").getChildFile("Hostile.xml"),
          .makeWhole = wholeChordSet,
          .makeNested = [] { return nestedXml("CHORDSET"); },
          .read =
              [](TestProcessor&)
          {
              EXPECT_FALSE(PluginAudioProcessor::importChordSetFile(
                  testHome().getChildFile("Outside").getChildFile("Hostile.xml"), "Imported"));
          },
          .expectRefused = expectNothing },
        { .name = "plug-in list",
          .file = pluginmanager::PluginFiles::cache(),
          .makeWhole = wholePluginList,
          .makeNested = [] { return nestedXml("cachedPlugins"); },
          .read = [](TestProcessor& processor) { processor->getPluginManager().buildPluginList(); },
          .expectRefused = [](TestProcessor& processor, Shape)
          { EXPECT_TRUE(processor->getPluginManager().getKnownPlugins().isEmpty()); } },
        { .name = "probe result",
          .file = pluginmanager::PluginFiles::probeResult(),
          .makeWhole = wholePluginList,
          .makeNested = [] { return nestedXml("probe"); },
          .read = [](TestProcessor&) { EXPECT_TRUE(pluginmanager::PluginFiles::readProbeResult().isEmpty()); },
          .expectRefused = expectNothing },
        { .name = "Live Sync registry",
          .file = Sync::Registry::getFile(),
          .makeWhole =
              []
          {
              const auto text = Sync::Registry::makeEmpty().toXmlString();
              return juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
          },
          .makeNested = [] { return nestedXml("serverListTree"); },
          .read =
              [](TestProcessor&)
          {
              // Another instance starts, registers and leaves; every poll first reads the bytes to tell a change.
              TestProcessor other;
              other.settle();
              Sync::Registry::readBytes();
              EXPECT_FALSE(Sync::Registry::read().isValid());
          },
          .expectRefused = expectNothing },
        { .name = "preferences",
          .file = testHome().getChildFile("hostile.pref"),
          .makeWhole =
              []
          {
              juce::MemoryOutputStream stream;
              juce::ValueTree("preferences", { { "kept", 1 } }).writeToStream(stream);
              return stream.getMemoryBlock();
          },
          .makeNested = [] { return nestedTree("preferences", deepLevels); },
          .read =
              [](TestProcessor&)
          {
              const Preferences preferences(testHome().getChildFile("hostile.pref"), nullptr);
              EXPECT_TRUE(preferences.get("kept").isVoid());
          },
          .expectRefused = expectNothing },
        { .name = "preset",
          .file = getUserPresetsFolder().getChildFile("Hostile.o3p"),
          .makeWhole = [] { return TestProcessor().save(); },
          .makeNested = nestedState,
          .read =
              [](TestProcessor& processor)
          {
              auto& presets = processor->getPresetManager();
              const auto file = getUserPresetsFolder().getChildFile("Hostile.o3p");
              EXPECT_FALSE(PresetManager::holdsState(file));
              EXPECT_FALSE(presets.loadPreset(presets.makePreset(file), PresetManager::Load::direct));
          },
          .expectRefused = expectNothing },
        { .name = "host state",
          .file = testHome().getChildFile("Hostile.state"),
          .makeWhole = [] { return TestProcessor().save(); },
          .makeNested = nestedState,
          .read =
              [](TestProcessor& processor)
          {
              // As a host hands it over: the file's pages, none of them read unless the processor reads them.
              const auto file = testHome().getChildFile("Hostile.state");
              const auto size = static_cast<size_t>(file.getSize());
              const int descriptor = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY);
              ASSERT_GE(descriptor, 0);
              auto* mapped = ::mmap(nullptr, size, PROT_READ, MAP_PRIVATE, descriptor, 0);
              ::close(descriptor);
              ASSERT_NE(mapped, MAP_FAILED);
              processor.warnings.clear();
              processor->setStateInformation(mapped, static_cast<int>(size));
              processor.settle();
              ::munmap(mapped, size);
          },
          .expectRefused = [](TestProcessor& processor, Shape)
          { EXPECT_EQ(processor.warnings, juce::StringArray("Failed to load")); } },
        { .name = "expression cache",
          .file = testHome().getChildFile("hostile.cache"),
          .makeWhole =
              []
          {
              const Core::Data::ExpressionSetsCache cache(testHome().getChildFile("seed.cache"), "9.9.9");
              cache.writeCache({}, {});
              return contentsOf(testHome().getChildFile("seed.cache"));
          },
          .makeNested = {},
          .read =
              [](TestProcessor&)
          {
              const Core::Data::ExpressionSetsCache cache(testHome().getChildFile("hostile.cache"), "9.9.9");
              EXPECT_FALSE(cache.readCache({}).has_value());
          },
          .expectRefused = expectNothing },
        { .name = "MIDI file",
          .file = testHome().getChildFile("Hostile.mid"),
          .makeWhole =
              []
          {
              juce::MidiMessageSequence track;
              track.addEvent(juce::MidiMessage::noteOn(1, 60, 0.8f), 0);
              track.addEvent(juce::MidiMessage::noteOff(1, 60), 960);
              juce::MidiFile midi;
              midi.setTicksPerQuarterNote(960);
              midi.addTrack(track);
              juce::MemoryOutputStream stream;
              midi.writeTo(stream);
              return stream.getMemoryBlock();
          },
          .makeNested = {},
          .read =
              [](TestProcessor& processor)
          {
              // Refused once read: nothing of it reaches the row.
              auto& analyser = processor->getMidiAnalyser();
              analyser.analyseMidiFile(testHome().getChildFile("Hostile.mid"));
              ASSERT_TRUE(pumpUntil([&] { return !analyser.isAnalysingFile(); }));
              EXPECT_NE(processor->getUndoManager().getUndoDescription(),
                        Core::Analysis::MidiAnalyser::fileTransactionName);
          },
          .expectRefused = expectNothing },
        { .name = "scanner's ignore list",
          .file = pluginmanager::PluginFiles::ignoreList(),
          .makeWhole = [] { return bytesOf("VST3./usr/lib/vst3/Broken.vst3\r\n"); },
          .makeNested = {},
          .read = [](TestProcessor&) { pluginmanager::PluginFiles::readIgnoreList(); },
          .expectRefused = expectNothing },
        { .name = "imported preset",
          .file = testHome().getChildFile("Outside").getChildFile("Hostile.o3p"),
          .makeWhole = [] { return TestProcessor().save(); },
          .makeNested = nestedState,
          .read =
              [](TestProcessor& processor)
          {
              juce::FileInputStream source(testHome().getChildFile("Outside").getChildFile("Hostile.o3p"));
              EXPECT_FALSE(processor->getPresetManager()
                               .importPreset(source, "Hostile.o3p", PresetManager::ImportMode::keepBoth)
                               .has_value());
              EXPECT_FALSE(getUserPresetsFolder().getChildFile("Hostile.o3p").exists());
          },
          .expectRefused = expectNothing },
        { .name = "standalone program's state file",
          .file = testHome().getChildFile("Hostile.state"),
          .makeWhole = [] { return TestProcessor().save(); },
          .makeNested = nestedState,
          .read =
              [](TestProcessor& processor)
          {
              processor.warnings.clear();
              EXPECT_TRUE(Standalone::StateFiles::loadState(testHome().getChildFile("Hostile.state"), *processor));
              processor.settle();
          },
          .expectRefused = [](TestProcessor& processor, Shape)
          { EXPECT_EQ(processor.warnings, juce::StringArray("Failed to load")); } },
        { .name = "sampler's sample",
          .file = testHome().getChildFile("Sounds").getChildFile("Hostile").getChildFile("Hostile-C3.flac"),
          .makeWhole = overstatedFlac,
          .makeNested = {},
          .read =
              [](TestProcessor&)
          {
              Core::Sampler::SoundLibrary library(hostileCatalogue.data(), static_cast<int>(hostileCatalogue.size()),
                                                  testHome().getChildFile("Sounds"));
              const auto bank = library.readSoundBank(41);
              ASSERT_NE(bank, nullptr);

              // No more than the longest that a sample of this instrument keeps, its 29 seconds.
              if (const auto* sample = bank->findSample("C3"))
                  EXPECT_LE(sample->length, 29 * 44100);
          },
          .expectRefused = expectNothing },
        { .name = "scanner's extra folders",
          .file = pluginmanager::PluginFiles::customFolders(),
          .makeWhole = [] { return bytesOf("/opt/plugins;/srv/plugins"); },
          .makeNested = {},
          .read = [](TestProcessor&) { pluginmanager::PluginFiles::readCustomFolders(); },
          .expectRefused = expectNothing },
    };

    // Audio files to detect chords in, of each kind that they are read by.
    for (const auto& [name, fileName, makeWhole] :
         { std::tuple<const char*, const char*, std::function<juce::MemoryBlock()>> {
               "WAV file", "Hostile.wav", encodedTone<juce::WavAudioFormat> },
           { "AIFF file", "Hostile.aiff", encodedTone<juce::AiffAudioFormat> },
           { "FLAC file", "Hostile.flac", encodedTone<juce::FlacAudioFormat> },
           { "Ogg Vorbis file", "Hostile.ogg", encodedTone<juce::OggVorbisAudioFormat> },
           { "MP3 file", "Hostile.mp3", silentMp3 } })
        kinds.push_back({ .name = name,
                          .file = testHome().getChildFile(fileName),
                          .makeWhole = makeWhole,
                          .makeNested = {},
                          .read =
                              [file = testHome().getChildFile(fileName)](TestProcessor& processor)
                          {
                              auto& analyser = processor->getAudioAnalyser();
                              analyser.analyseFile(file);
                              EXPECT_TRUE(
                                  pumpUntil([&] { return !analyser.isAnalysingFile(); }, std::chrono::seconds(30)));
                          },
                          .expectRefused = expectNothing });

    runTable(kinds);
}

// The messages that reach the program: nested 200,000 deep and cut short, each is refused before a parser that
// recurses sees it. How large one may grow is bounded where its bytes arrive: a Live Sync connection's frame and the
// update check's answer.
TEST(HugeAndDeepMessages, AreRefusedNestedOrCutShort)
{
    juce::MemoryBlock wholeState;

    {
        TestProcessor leader;
        leader.addChords({ cMajor, gMajor });
        wholeState = Sync::FullState::createMessage(leader->getMainArrangement(), leader->getBrowse());
    }

    ASSERT_TRUE(Sync::FullState::read(wholeState).has_value());

    const auto nestedSyncState = []
    {
        juce::MemoryOutputStream message;
        message.writeInt(0);

        for (int text = 0; text < 3; ++text)
        {
            message.write(nestedJson().data(), nestedJson().size());
            message.writeByte(0);
        }

        return message.getMemoryBlock();
    };

    const auto half = [](const juce::MemoryBlock& whole)
    { return juce::MemoryBlock(whole.getData(), whole.getSize() / 2); };
    // The first of its texts: the transforms of its clips.
    const std::string wholeJson(static_cast<const char*>(wholeState.getData()) + sizeof(std::int32_t));
    const std::string wholeAnswer = R"({"status": "update_available", "version": "3.5.0"})";

    const auto isArchiveRefused = [](const std::string& text)
    { return !Core::Sequencer::PropertyArchive::fromJson(text).has_value(); };
    const auto isAnswerRefused = [](const std::string& text)
    {
        return UI::Layout::HttpUpdateService::parseAnswer(
                   juce::String::fromUTF8(text.data(), static_cast<int>(text.size())))
                   .first
               == UI::Layout::UpdateService::Status::couldNotCheck;
    };

    ASSERT_FALSE(isArchiveRefused(wholeJson));
    ASSERT_FALSE(isAnswerRefused(wholeAnswer));

    EXPECT_TRUE(isArchiveRefused(nestedJson())) << "a property map's JSON, nested";
    EXPECT_TRUE(isArchiveRefused(wholeJson.substr(0, wholeJson.size() / 2))) << "a property map's JSON, cut short";
    EXPECT_EQ(Core::Sequencer::PropertyArchive::fromText(juce::String(nestedJson())).size(), 0u)
        << "a property map's text, nested";
    EXPECT_FALSE(Sync::FullState::read(nestedSyncState()).has_value()) << "a Live Sync state, nested";
    EXPECT_FALSE(Sync::FullState::read(half(wholeState)).has_value()) << "a Live Sync state, cut short";
    EXPECT_TRUE(isAnswerRefused("{\"status\": " + nestedJson())) << "an update check's answer, nested";
    EXPECT_TRUE(isAnswerRefused(wholeAnswer.substr(0, wholeAnswer.size() / 2)))
        << "an update check's answer, cut short";
}
} // namespace Orvanta::Testing
