/*
 * Checks the browsing state and the row of chords that follows it. The BrowseState tests choose
 * sets, scales and colours and compare the order of the calls that Recorder hears. The BrowseRows
 * tests add a manager that writes the chosen chord set or scale into the master track as clips,
 * and read the notes back by rendering it. A manager fills the row when it is made; later choices
 * reach the row through the message loop, so those tests pump it before they look.
 */
#include "state/browse/Browse.h"

#include "core/data/chord_sets/ChordSetFixtures.h"
#include "core/music_theory/TheoryTesting.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/PropertyParameters.h"
#include "state/browse/BrowseTrackManager.h"
#include "state/colours/ColourTables.h"
#include "support/BareProcessor.h"
#include "support/MessageLoop.h"
#include "support/TestDocument.h"

namespace Orvanta::State
{
namespace
{
using namespace Testing;
using Content = BrowseTrackManager::Content;
using Core::MusicTheory::identified;
using testing::ElementsAre;
using testing::IsEmpty;

constexpr auto pentatonic = "C Major Pentatonic scale";
constexpr ColourSettings sevenths { ColourTables::Category::Extension, ColourTables::Extension::sevenths };

// Keeps one text per call in the order of arrival, so a test can check the sequence across
// different callbacks. A null set is noted as "?", but a scale is dereferenced and must not be
// null.
struct Recorder final : Browse::Listener
{
    void selectedChordSetChanged(const Browse::ChordSetPtr& set) override { heard.push_back(set ? set->name : "?"); }
    void selectedScaleChanged(const Browse::ScalePtr& scale) override { heard.push_back(scale->getName()); }
    void scaleAnalysisChanged(const Browse::ScaleAnalysis&) override { heard.push_back("analysis"); }
    void colourSettingsChanged(ColourSettings colour) override
    {
        heard.push_back(ColourSettings::getLabel(colour.subcategory));
    }

    // Empties the record as it returns it, so the next check sees just what came after.
    Texts take() { return std::exchange(heard, {}); }

    Texts heard;
};

struct BrowseState : testing::Test
{
    BrowseState()
    {
        const std::array records { Core::Parameters::makeBoolParameter(ParameterIds::chordSetLock, "Lock", false) };
        parameters.init(records, processor, "State");
        browse.addListener(&recorder);
    }

    void setLock(bool on) { parameters.setValue(ParameterIds::chordSetLock, on ? 1.0f : 0.0f); }
    void chooseSet(std::size_t index) { browse.setSelectedChordSet(library.getCatalogue().getSets().at(index)->uuid); }

    void chooseScale(const char* name)
    {
        browse.setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
    }

    // Positions in the catalogue below, which chooseSet looks up; they must change along with the
    // order of its entries.
    static constexpr std::size_t inC = 0, inFSharp = 1;

    TestDocument document;
    BareProcessor processor;
    ParameterManager parameters;
    // The notes count semitones from key 60: "6,10,13" in the second set sounds as 66, 70 and 73.
    Core::Data::ChordSets library {
        userFolder(), detectionFolder(),
        catalogueOf({ category("Song Sets", { entry("In C", "Pop", { "0,4,7", "5,9,12", "7,11,14" }),
                                              entry("In F#", "Pop", { "6,10,13", "1,5,8" }) }) })
    };
    // Declared before browse, so that it outlives the object which calls it.
    Recorder recorder;
    Browse browse { library, parameters, document.undoManager };
};

TEST_F(BrowseState, IgnoresChoicesOfNothing)
{
    browse.setSelectedChordSet(juce::Uuid::null());
    browse.setSelectedScale({});
    // juce::Uuid() makes a random id, so this asks for a scale that no table holds, unlike the
    // empty id above.
    browse.setSelectedScale({ juce::Uuid(), juce::Uuid() });
    browse.setScaleAnalysis(browse.getScaleAnalysis(), Browse::SelectFirstScale::yes);
    browse.setScaleAnalysis(nullptr, Browse::SelectFirstScale::yes);

    EXPECT_THAT(recorder.take(), IsEmpty());
    EXPECT_EQ(browse.getSelectedChordSet(), nullptr);
    EXPECT_EQ(browse.getSelectedScale(), nullptr);
}

TEST_F(BrowseState, GivesSmallScalesTheFirstVoicing)
{
    chooseScale(pentatonic);
    chooseScale(pentatonic);
    chooseScale("D Minor scale");

    // The colour is announced before the scale that caused it. The second choice announces the
    // scale again but not the colour, which is already Voicing 1, and a seven-note scale leaves
    // the colour alone.
    EXPECT_THAT(recorder.take(), ElementsAre("VOI: Voicing 1", pentatonic, pentatonic, "D Minor scale"));
}

// The program publishes the document and lays out the views once an edit ends: the chords that the scale's lanes lay
// anew make one such edit, not one each.
TEST_F(BrowseState, WhatTheListenersOfAChoiceOfScaleChangeIsOneEdit)
{
    struct Lane final : Browse::Listener
    {
        explicit Lane(Core::Sequencer::UndoManager& history) : undoManager(history) {}

        void selectedScaleChanged(const Browse::ScalePtr&) override
        {
            for (int chord = 0; chord < 2; ++chord)
            {
                // Adds the callbacks that have run so far. If each chord were an edit of its own,
                // the first callback would have run before the second turn, and the sum would be
                // 1.
                runBeforeTheEnd += numRun;
                undoManager.runWhenEditEnds([this] { ++numRun; });
            }
        }

        Core::Sequencer::UndoManager& undoManager;
        int numRun = 0, runBeforeTheEnd = 0;
    } lane { document.undoManager };

    browse.addListener(&lane);
    chooseScale("D Minor scale");
    // lane is a local and goes before browse does, so it has to leave the list first.
    browse.removeListener(&lane);

    EXPECT_EQ(lane.runBeforeTheEnd, 0);
    EXPECT_EQ(lane.numRun, 2);
}

TEST_F(BrowseState, AnalysesEachChordSetOnItsOwnUnderTheLock)
{
    chooseSet(inFSharp);
    setLock(true);
    chooseSet(inFSharp);
    chooseSet(inC);
    // Choosing the first set without the lock gives no analysis; switching the lock on does. The
    // same set again is announced but not analysed anew, and for a new set the analysis comes
    // before the set.
    EXPECT_THAT(recorder.take(), ElementsAre("In F#", "analysis", "In F#", "analysis", "In C"));

    // The best scale matches every recorded note. Had the notes of the F# set been added to those
    // of the C set, no major or minor scale could hold them all.
    const auto& best = browse.getScaleAnalysis()->front();
    EXPECT_EQ(best.matchedNotes.size(), best.recordedData->notes.size());

    browse.setScaleAnalysis(browse.getScaleAnalysis(), Browse::SelectFirstScale::yes);
    EXPECT_THAT(recorder.take(), ElementsAre("analysis", "C Major scale"));
}

TEST_F(BrowseState, CallsListenersInOrderAndSkipsOneThatIsRemoved)
{
    struct Remover final : Browse::Listener
    {
        void selectedScaleChanged(const Browse::ScalePtr&) override { remove(); }
        std::function<void()> remove;
    } remover;

    Recorder last;
    remover.remove = [&] { browse.removeListener(&last); };
    // The constructor has already added this recorder, and the single entry below shows that
    // adding it twice does not make it hear twice.
    browse.addListener(&recorder);
    browse.addListener(&remover);
    browse.addListener(&last);
    chooseScale("C Major scale");

    // The listener that is removed sits later in the list, and must not be called in the round
    // that is already under way.
    EXPECT_THAT(recorder.take(), ElementsAre("C Major scale"));
    EXPECT_THAT(last.take(), IsEmpty());
}

TEST_F(BrowseState, RestoresWhatItSaved)
{
    juce::ValueTree state("State");
    chooseSet(inC);
    chooseScale("D Minor scale");
    browse.setOctave(4);
    browse.setColourSettings(sevenths);
    browse.serialize(state);

    Browse restored(library, parameters, document.undoManager);
    restored.addListener(&recorder);
    // The recorder listens to both Browse objects, so what the first one said while it was set up
    // is thrown away here.
    recorder.take();
    setLock(true);
    restored.deserialize(state);

    EXPECT_THAT(recorder.take(), ElementsAre("analysis", "In C", "D Minor scale", "EXT: 7ths"));
    EXPECT_EQ(restored.getOctave(), 4);

    // A state without saved browse data calls nobody and leaves the scale as it was, but it
    // empties the analysis, which stays a valid pointer to an empty list.
    restored.deserialize(juce::ValueTree("State"));
    EXPECT_THAT(recorder.take(), IsEmpty());
    EXPECT_TRUE(restored.getScaleAnalysis()->empty());
    EXPECT_EQ(restored.getSelectedScale(), scaleNamed("D Minor"));
}

TEST_F(BrowseState, RestoresNoChoiceFromDamagedText)
{
    chooseSet(inC);
    chooseScale("D Minor scale");
    recorder.take();

    const juce::ValueTree saved("AdditionalBrowseParameters",
                                { { "SelectedScaleUuid", "???" }, { "MainScaleOctave", 2'000'000'000 } });
    browse.deserialize({ "State", {}, { saved } });

    // The set and scale are dropped without a call. The colour is missing from the saved data, so
    // it falls back to the neutral one and is announced, and the huge octave is clamped to 8.
    EXPECT_THAT(recorder.take(), ElementsAre("Colour"));
    EXPECT_EQ(browse.getSelectedChordSet(), nullptr);
    EXPECT_EQ(browse.getSelectedScale(), nullptr);
    EXPECT_EQ(browse.getOctave(), 8);
}

struct BrowseRows : BrowseState
{
    // The manager gets just a weak pointer to the master track. The returned braces build it
    // directly in the caller's variable, so it need not be movable.
    BrowseTrackManager manage(Content content, BrowseTrackManager::ColouredChords colouredChords = {})
    {
        return { document.master().weak_from_this(),
                 browse,
                 parameters,
                 { .content = content, .colouredChords = std::move(colouredChords) } };
    }

    // Returns the keys of each clip and checks on the way that the clips follow each other without
    // a gap: clip 2 of a row in bars must start at 2 * bar. A row with an empty slot therefore
    // can't be read with this.
    std::vector<Keys> chordsInRow(double chordLength = bar) const
    {
        std::vector<Keys> chords;

        for (const auto& placed : document.master().getPlacedClips())
        {
            EXPECT_EQ(placed.start, static_cast<double>(chords.size()) * chordLength);
            EXPECT_EQ(placed.length, chordLength);
            chords.push_back(keysAt(render(document.master()), placed.start));
        }

        // A rebuild must not leave old clips behind in the arrangement after they have left the
        // track.
        EXPECT_EQ(document.arrangement().getClips().size(), chords.size());
        return chords;
    }
};

TEST_F(BrowseRows, HoldTheChordSetAndCarryItIntoTheScaleUnderTheLock)
{
    chooseSet(inFSharp);
    auto manager = manage(Content::chordSet);
    EXPECT_THAT(chordsInRow(), ElementsAre(Keys { 66, 70, 73 }, Keys { 61, 65, 68 }));

    chooseSet(inC);
    chooseScale("A Minor scale");
    pumpPendingMessages();
    // Without the lock the scale does not touch the chords of the set.
    EXPECT_THAT(chordsInRow(), ElementsAre(cMajor, Keys { 65, 69, 72 }, gMajor));

    setLock(true);
    pumpPendingMessages();
    // Under the lock the chords keep their degrees: C, F and G, the first, fourth and fifth of C
    // major, become A minor, D minor and E minor, the same degrees of A minor.
    EXPECT_THAT(chordsInRow(), ElementsAre(Keys { 57, 60, 64 }, Keys { 62, 65, 69 }, Keys { 64, 67, 71 }));

    // A random id matches no set, so the three chords stay.
    browse.setSelectedChordSet(juce::Uuid());
    EXPECT_EQ(chordsInRow().size(), 3u);
}

TEST_F(BrowseRows, HoldTheTriadsOfTheScaleOrTheChordsOfItsColour)
{
    // Starts out without a value, which stands for a colour that has no chords to give; the test
    // fills it in later.
    std::optional<Core::MusicTheory::ChordList> coloured;
    auto manager = manage(Content::scale,
                          [&](Core::Sequencer::Uid uid, const ColourSettings& colour)
                          {
                              EXPECT_EQ(uid, document.arrangement().getUid());
                              EXPECT_EQ(colour, sevenths);
                              return coloured;
                          });

    chooseSet(inC);
    EXPECT_THAT(chordsInRow(), IsEmpty());

    // A colour that gives no chords leaves the triads.
    browse.setColourSettings(sevenths);
    chooseScale("C Major scale");
    EXPECT_EQ(chordsInRow().at(1), (Keys { 50, 53, 57 }));

    // An empty slot stays empty.
    coloured = { identified({ 48, 52, 55, 59 }), nullptr, identified({ 52, 55, 59, 62 }) };
    // Setting the duration makes the manager ask for the chords again, as a change to the captured
    // variable alone would go unnoticed.
    manager.setChordDuration(4.0);
    pumpPendingMessages();
    const auto& placed = document.master().getPlacedClips();
    ASSERT_EQ(placed.size(), 2u);
    // The null chord takes up its bar but gets no clip, so the second clip starts at bar 2 and not
    // at bar 1.
    EXPECT_EQ(placed[1].start, 2 * bar);
    EXPECT_EQ(keysAt(render(document.master()), 2 * bar), (Keys { 52, 55, 59, 62 }));

    // The callback above expects sevenths, so it would fail the test if it were asked about the
    // neutral colour.
    browse.setColourSettings({});
    browse.setOctave(3);
    manager.setChordDuration(2.0);
    pumpPendingMessages();
    // Octave 3 starts the triads on 60, and the fifth of them is G major on 67. The duration
    // counts beats, so 2.0 gives clips of 2 * beat.
    EXPECT_EQ(chordsInRow(2 * beat).at(4), gMajor);
}

// As after a load, and as the first block applies the chord length: the row keeps its clips, and their uids.
TEST_F(BrowseRows, KeepTheirClipsWhereTheChoiceGivesTheChordsTheyHold)
{
    chooseSet(inC);
    chooseScale("A Minor scale");
    setLock(true);

    for (const auto content : { Content::chordSet, Content::scale })
    {
        std::vector<Core::Sequencer::Uid> made;
        {
            // This manager lives just for the block. Its clips stay in the track, and the next
            // manager has to recognise them as its own result.
            const auto first = manage(content);
            pumpPendingMessages();
            made = document.master().getClipUidsSortedByStart();
        }

        auto manager = manage(content);
        manager.setChordDuration(4.0);
        pumpPendingMessages();
        EXPECT_EQ(document.master().getClipUidsSortedByStart(), made);

        // A row that holds a clip more than the chords, or notes other than those a rebuild would make, is made again.
        const std::function<void()> changes[] {
            // The extra chord goes right behind the last one, so the row differs by its count
            // alone.
            [&] { document.addChord(cMajor, static_cast<double>(made.size()) * bar, bar); },
            [&] { document.project.setDefaultVelocity(document.project.getDefaultVelocity() / 2.0f); },
        };

        for (const auto& change : changes)
        {
            const auto held = document.master().getClipUidsSortedByStart();
            change();
            manager.setChordDuration(4.0);
            pumpPendingMessages();
            // The count is back to that of the chords, so for the extra clip the uids would differ
            // even if just that clip were removed; the changed velocity shows that a row of equal
            // length is remade too.
            EXPECT_EQ(chordsInRow().size(), made.size());
            EXPECT_NE(document.master().getClipUidsSortedByStart(), held);
        }
    }
}

TEST_F(BrowseRows, LeaveNothingToUndo)
{
    for (const auto content : { Content::chordSet, Content::scale })
    {
        auto manager = manage(content);
        chooseSet(inC);
        chooseScale("C Major scale");
        manager.setChordDuration(1.0);
        pumpPendingMessages();

        // Makes sure that the row was really written, since an empty row would have nothing to
        // undo either.
        EXPECT_THAT(chordsInRow(beat), testing::Not(IsEmpty()));
        EXPECT_FALSE(document.undoManager.canUndo());
    }
}
} // namespace
} // namespace Orvanta::State
