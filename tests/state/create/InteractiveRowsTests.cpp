/*
 * Exercises the rows that a user fills, transposes or clears directly: explore, mediants,
 * Neo-Riemannian and circle of fifths. Each test calls the manager or sets a choice on Create,
 * then reads the rows back as chords, keys or clip counts. Much of it concerns what one action
 * does to neighbouring rows, such as emptying those that grew from a replaced chord.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "state/create/CreatePage.h"

namespace Orvanta::State
{
namespace
{
using Panel = Manager::CircleOfFifthsRow;

// The position counts sequences, not slots, so the two agree just in rows without gaps. A position
// past the end throws.
Core::MusicTheory::ChordPtr chordIn(const Row& row, std::size_t position)
{
    return row.lock()->getMasterSequences().at(position)->getChord()->getChord(true);
}

struct RebuiltRows final : Manager::Observer
{
    explicit RebuiltRows(Manager& manager) : registration(*this, manager) {}
    void onCreateTrackRebuilt(Core::Sequencer::Uid uid) override { uids.push_back(uid); }

    std::vector<Core::Sequencer::Uid> uids;
    // Declared after the list it feeds, so it is destroyed first and no notification can reach a
    // list that is already gone.
    Core::Sequencer::ScopedObserver<RebuiltRows, Manager> registration;
};
} // namespace

TEST(ExploreRow, ShowsSixteenChordsOfTheChosenSet)
{
    CreatePage page;
    const auto explore = page.rows().getExploreTrack();
    const auto set = page->getChordSetLibrary().getCatalogue().getExploreSets().back();
    const auto chords = set->getChords(3);

    page.create().setExploreChordSetUuid(set->uuid);
    page.create().setExploreChordSetUuid(juce::Uuid()); // no such set

    ASSERT_EQ(countClips(explore), 16u);

    // A set with fewer than sixteen chords starts again from its first: with seven chords, slot 9
    // shows chord 2.
    for (std::size_t slot = 0; slot < 16; ++slot)
        EXPECT_EQ(chordIn(explore, slot)->getMidiPitches(), chords[slot % chords.size()]->getMidiPitches());
}

TEST(ExploreRow, IsTransposedByHandAndByTheScaleLock)
{
    CreatePage page;
    const auto explore = page.rows().getExploreTrack();
    const auto original = render(explore);

    page.rows().applyToExploreChords(1);
    EXPECT_EQ(render(explore), shifted(original, 1));

    page.rows().buildExploreTrack(true);
    Manager::clearArrangement(explore);
    page.addToRow(explore, "D maj", 0);
    page.addToRow(explore, "E min", 1);
    page.selectScale("A Minor scale");
    // The locked row moves as a whole and its chords keep their kind: D major and E minor both go
    // down two semitones.
    EXPECT_EQ(describeRow(explore), "C maj, D min");

    // Building without the lock starts from the chord set again, which drops both the
    // transposition and the two chords added by hand.
    page.rows().buildExploreTrack(false);
    EXPECT_EQ(render(explore), original);
}

TEST(ExploreRow, KeepsItsRegisterRoundTheCircleAndAllItsNotesAtTheEndOfTheKeyboard)
{
    CreatePage page;
    const auto explore = page.rows().getExploreTrack();
    const auto original = render(explore);
    const auto distanceMoved = [&] { return render(explore).front().key - original.front().key; };
    const auto& scales = Core::MusicTheory::ScalesData::getInstance()->getAllScales();
    page.rows().buildExploreTrack(true);

    // Steps of seven and of five semitones go round the circle in opposite directions, and twelve
    // of either lead back to the start.
    for (const auto interval : { 7u, 5u })
    {
        for (std::size_t step = 1; step <= 12; ++step)
        {
            // The list holds an equal block of scales for each root, with the major scale first.
            // The expression runs from left to right: step 3 with interval 7 gives 21 % 12 = 9,
            // times the block size, which is the start of block 9.
            const auto& major = scales[step * interval % 12 * (scales.size() / 12)];
            page->getBrowse().setSelectedScale(major->getId());

            EXPECT_EQ(chordIn(explore, 0)->getRoot(), major->getRoot());
            // Adding up the steps without folding them back would carry the row 84 semitones away
            // after twelve fifths.
            EXPECT_LE(std::abs(distanceMoved()), 12) << major->getName();
        }
    }

    for (int press = 0; press < 60; ++press)
        page.rows().applyToExploreChords(-1);

    // Sixty presses ask for five octaves down. However far the row gets, each note must have moved
    // as far as the first, so a note dropped or clamped at the edge fails here.
    EXPECT_EQ(render(explore), shifted(original, distanceMoved()));
}

TEST(ExploreRow, CanBeReadInAScaleOfItsOwn)
{
    CreatePage page;
    page.rows().applyScaleToExploreTrack(scaleNamed("Eb Lydian mode"));

    for (const auto* sequence : page.rows().getExploreTrack().lock()->getMasterSequences())
        EXPECT_EQ(sequence->getScaleId(), scaleNamed("Eb Lydian mode")->getId());
}

TEST(MediantRows, ARefillEmptiesTheRowsThatGrewFromIt)
{
    CreatePage page;
    auto& rows = page.rows();

    // Each pass marks the first chord of the row above and then fills the next row, so that there
    // are marks as well as chords for a refill to clear.
    const auto fillAll = [&]
    {
        for (int index = 1; index < Manager::numMediantRows; ++index)
        {
            page.create().setMediantsSelectedRow(index - 1, 0);
            rows.fillMediantRow(index, chordNamed("E maj"));
        }
    };
    const auto countAll = [&]
    {
        std::vector<std::size_t> counts;

        for (int index = 0; index <= Manager::lastPlayedRow; ++index)
            counts.push_back(countClips(rows.getMediantTrack(index)));

        return counts;
    };
    using Counts = std::vector<std::size_t>;

    for (const auto* name : { "C maj", "E min", "C maj" })
        rows.addLastPlayedChord(chordNamed(name));

    // C major was accepted a second time after E minor, but this chord, taken from the end of the
    // row itself, adds nothing: the count stays at 3.
    rows.addLastPlayedChord(chordIn(rows.getMediantTrack(Manager::lastPlayedRow), 2));
    fillAll();
    EXPECT_EQ(countAll(), (Counts { 7, 8, 8, 8, 3 }));

    rows.fillMediantRow(1, chordNamed("C maj"));
    EXPECT_EQ(describeRow(rows.getMediantTrack(1)), "G# min, G# maj, A min, A maj, D# min, D# maj, E min, E maj");
    // Refilling row 1 empties rows 2 and 3, whose chords came from its former content. The scale
    // row above and the played chords stay.
    EXPECT_EQ(countAll(), (Counts { 7, 8, 0, 0, 3 }));
    // The mark in row 0 still points at an existing chord and is kept; those in the refilled and
    // the emptied row are removed.
    EXPECT_EQ(page.create().getMediantsSelectedRow(0), 0);
    EXPECT_EQ(page.create().getMediantsSelectedRow(1), Create::noMark);
    EXPECT_EQ(page.create().getMediantsSelectedRow(2), Create::noMark);

    rows.clearMediantTracks();
    // This clears the four mediant rows but not the chords played last.
    EXPECT_EQ(countAll(), (Counts { 0, 0, 0, 0, 3 }));

    rows.fillMediantRow(0, chordNamed("C maj"));
    fillAll();
    rows.clearMediants();
    // Here it is the other way round at both ends: row 0 stays and the played chords go. Row 0
    // holds 8 chords, as it was filled from a chord and not from the 7 degrees of a scale.
    EXPECT_EQ(countAll(), (Counts { 8, 0, 0, 0, 0 }));
}

TEST(NeoRiemannianRows, HoldAChordAGapAndItsNeighbours)
{
    CreatePage page;
    auto& rows = page.rows();
    const auto first = rows.getNeoRiemannianTrack(0);
    const auto second = rows.getNeoRiemannianTrack(1);

    page.set(ParameterIds::neoRiemannianMinimizeMovement, 0);
    rows.rebuildNeoRiemannianRow(0, identified({ 48, 55, 64 }));
    rows.fillNextNeoRiemannianRow(chordNamed("A min"), 0);

    // The first three neighbours each differ from C major in a single note: E flat for E, B for C,
    // and A for G.
    EXPECT_EQ(describeRow(first), "C maj, none, C min, E min, A min, F min, C# min");
    EXPECT_EQ(describeRow(second), "A min, none, A maj, F maj, C maj, E maj, G# maj");
    // With movement not minimised, C minor appears in close position, although the row's first
    // chord is spread as 48, 55, 64.
    EXPECT_EQ(keysIn(first, 2), (Keys { 48, 51, 55 }));

    page.set(ParameterIds::neoRiemannianMinimizeMovement, 1);
    rows.rebuildTracks();
    // Now the neighbour follows that spread voicing: 48 and 55 stay, and 64 moves by one semitone
    // to 63.
    EXPECT_EQ(keysIn(first, 2), (Keys { 48, 55, 63 }));
    EXPECT_EQ(countClips(rows.getNeoRiemannianTrack(2)), 0u);

    rows.clearNeoRiemannianTracks();
    // An index of -1 names no source row, so nothing is filled, not even row 0.
    rows.fillNextNeoRiemannianRow(chordNamed("A min"), -1);
    EXPECT_EQ(countClips(first) + countClips(second), 0u);
}

TEST(CircleOfFifthsRows, AreEachAnnouncedOnce)
{
    CreatePage page;
    auto& rows = page.rows();
    // Registered once the page is set up, so the list holds just the rebuilds caused by the three
    // calls below.
    RebuiltRows rebuilt(rows);
    const auto circle = rows.getCircleOfFifthsTrack(Panel::circleOfFifths);
    const auto suggestions = rows.getCircleOfFifthsTrack(Panel::suggestions);
    const auto search = rows.getCircleOfFifthsTrack(Panel::searchResults);

    page.create().setSelectedCO5Scale(Core::MusicTheory::noteNamed("Eb"), Create::Mode::minor);
    rows.setSuggestionsForChord(chordNamed("C maj"));
    rows.updateSearchResultsCO5({ chordNamed("D 7"), chordNamed("F maj") });

    // Comparing the whole list checks the order too, and a row announced twice would make it
    // longer.
    EXPECT_EQ(rebuilt.uids, (std::vector { uidOf(circle), uidOf(suggestions), uidOf(search) }));
    EXPECT_EQ(keysIn(circle, 0), (Keys { 51, 54, 58 }));
    EXPECT_EQ(countClips(suggestions), 9u);
    EXPECT_EQ(describeRow(search), "D 7, F maj");
}
} // namespace Orvanta::State
