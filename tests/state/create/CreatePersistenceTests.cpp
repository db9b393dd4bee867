/*
 * Checks what the Create page keeps through a save and a restore, and how it reads state that is
 * incomplete, damaged or too long. The row tests save one processor, restore into a second one or
 * back into the first, and compare rendered notes and arrangement identifiers. The state tests
 * skip the processor's save format and hand small trees straight to Create's deserialize.
 */
#include "core/parameters/StateIds.h"
#include "state/create/CreatePage.h"

namespace Orvanta::State
{
namespace
{
using namespace Core::Sequencer;

// A multiset keeps repeated identifiers, so a row that a restore created twice makes the
// comparison fail; a plain set would hide it.
std::multiset<std::string> identifiersOf(const Project& project)
{
    std::multiset<std::string> identifiers;

    for (const auto& [uid, arrangement] : project.getArrangements())
        identifiers.insert(arrangement->getIdentifier());

    return identifiers;
}

// The order is fixed (explore, colours, sketches), so two results can be compared entry by entry.
std::vector<Testing::PlayedNotes> renderSavedRows(const Manager& rows)
{
    std::vector<Testing::PlayedNotes> notes { render(rows.getExploreTrack()) };

    for (int index = 0; index < Create::numColoursRows; ++index)
        notes.push_back(render(rows.getColoursTrack(index)));

    for (int index = 0; index < Create::numSketches; ++index)
        notes.push_back(render(rows.getSketchTrack(index)));

    return notes;
}

juce::ValueTree stateWith(const juce::NamedValueSet& properties)
{
    juce::ValueTree child(StateIds::Create::root);

    for (const auto& [key, value] : properties)
        child.setProperty(key, value, nullptr);

    return { StateIds::root, {}, { child } };
}
} // namespace

TEST(CreateRows, AFreshProjectHasThirtyEightAndAFullExploreRow)
{
    Testing::TestProcessor processor;
    const auto& rows = *processor->getCreateArrangementManager();
    std::set<std::shared_ptr<Arrangement>> found { rows.getExploreTrack().lock() };

    // The indices run past both ends of the rows. A getter without such a row gives a reference
    // that locks to null, and the set folds these into one entry that is erased below.
    for (int index = -1; index < 10; ++index)
        for (const auto& row :
             { rows.getCircleOfFifthsTrack(Manager::CircleOfFifthsRow { index }),
               rows.getProgressionTrack(Manager::ProgressionRow { index }),
               rows.getSecondaryScaleTrack(Manager::SecondaryScaleRow { index }), rows.getModalInterchangeTrack(index),
               rows.getMediantTrack(index), rows.getNeoRiemannianTrack(index), rows.getColoursTrack(index),
               rows.getSketchTrack(index) })
            found.insert(row.lock());

    found.erase(nullptr);
    // The progression getter also hands out the arrangement chosen as section C, which is not one
    // of the page's own rows here and must not be counted.
    found.erase(processor->getSectionCArrangement());

    EXPECT_EQ(found.size(), 38u);
    EXPECT_EQ(std::ranges::count_if(found, &Arrangement::shouldSerialize), 13);
    EXPECT_EQ(countClips(rows.getExploreTrack()), 16u);
    // A sketch's uid belongs to no colours row, so the lookup has to answer notFound and not some
    // index.
    EXPECT_EQ(rows.getColoursTrackIndex(uidOf(rows.getSketchTrack(0))), Manager::notFound);
}

TEST(CreateRows, ComeBackFromARestoreAsTheUserLeftThem)
{
    CreatePage page;
    page.selectScale("E Minor scale");
    page.selectDestination("G Major scale");
    page.rows().applyToExploreChords(3);
    page.rows().setTrackOctave(uidOf(page.rows().getColoursTrack(1)), 3);
    page.rows().applyColourSettings(
        uidOf(page.rows().getColoursTrack(3)),
        { ColourSettings::Category::Inversion, ColourSettings::InversionSubcategory::drop2 });
    page.addToRow(page.rows().getSketchTrack(6), "F maj7", 2);
    page.create().setSketchLabel(1, "Verse, slow");

    CreatePage other;
    other.restore(page.save());
    // The second round trip starts from restored state, so a loss or a doubling that shows up
    // after two passes is caught as well.
    other.restore(other.save());
    // Applies a scale change that may still be waiting, so that the rows derived from the browse
    // scale are up to date before they are compared.
    other.rows().applyPendingBrowseScale();

    EXPECT_EQ(renderSavedRows(other.rows()), renderSavedRows(page.rows()));
    EXPECT_EQ(identifiersOf(other->getProject()), identifiersOf(page->getProject()));
    EXPECT_EQ(other.create().getSketchLabels(), page.create().getSketchLabels());
    EXPECT_EQ(other.create().getColoursRowLabel(3), "INV: Drop 2");
    EXPECT_EQ(other.create().getColoursRowOctave(1), 3);

    // The mediant and pathway rows are not part of renderSavedRows, so they are compared on their
    // own.
    EXPECT_EQ(render(other.rows().getMediantTrack(0)), render(page.rows().getMediantTrack(0)));
    EXPECT_EQ(describeRow(other.rows().getProgressionTrack(Manager::ProgressionRow::modulationPathway)),
              "C maj, B min, C maj, D maj");
}

TEST(CreateRows, LeaveNothingBehindInTheSavedState)
{
    CreatePage page;
    page.selectDestination("F Major scale");
    const auto sizeAtFirst = page.save().getSize();

    for (int round = 0; round < 3; ++round)
    {
        page.selectScale("C Major scale");
        page.restore(page.save());
    }

    // Leftovers would add up over the three rounds. The limit is one percent of growth: a state of
    // 20000 bytes at first must stay below 20200.
    EXPECT_LT(page.save().getSize(), sizeAtFirst * 101 / 100);
}

TEST(CreateRows, AScaleChosenOnAnotherPageIsInTheSavedRows)
{
    CreatePage page;
    // With another page shown, the scale change is not yet carried into the rows, so saving has to
    // take care of it.
    page.set(ParameterIds::mainTabs, 0);
    page.selectScale("D Major scale");

    CreatePage other;
    other.restore(page.save());

    // D, F sharp, A and C sharp: the seventh chord on the first degree of D major. A row still in
    // C major would give 48, 52, 55, 59.
    EXPECT_EQ(keysIn(other.rows().getColoursTrack(0), 0), (Keys { 50, 54, 57, 61 }));
}

TEST(CreateRows, StayAliveAndSingleThroughARestoreWithoutAProject)
{
    CreatePage page;
    const auto identifiers = identifiersOf(page->getProject());
    // The tree's data begins after a header of this size. The header is copied unchanged in front
    // of the stripped tree, so that the restore accepts the block.
    const auto magicSize = std::size_t { 16 };

    const auto saved = page.save();
    auto tree = juce::ValueTree::readFromData(saved.begin() + magicSize, saved.getSize() - magicSize);
    tree.getChildWithName(StateIds::Host::sequencer).removeProperty(StateIds::Host::project, nullptr);

    juce::MemoryOutputStream stripped;
    stripped.write(saved.getData(), magicSize);
    tree.writeToStream(stripped);

    // Moves the rows away from the saved C major, so that the keys checked at the end can come
    // from the restore alone.
    page.selectScale("G Major scale");
    page.restore(stripped.getMemoryBlock());

    ASSERT_NE(page->getCreateArrangementManager(), nullptr);
    // Equal multisets mean that no row was lost and none was added a second time.
    EXPECT_EQ(identifiersOf(page->getProject()), identifiers);
    EXPECT_EQ(keysIn(page.rows().getColoursTrack(0), 0), (Keys { 48, 52, 55, 59 }));
}

TEST(CreateRows, AreFoundByTheirNumbersAndSketchesLoseTheirOwnMotions)
{
    CreatePage page;
    auto& project = page->getProject();

    // Adds an arrangement that bears a row's identifier but was not made by the manager. The
    // restore then has to decide by the identifier whether it fills a row.
    const auto addRow = [&](const char* identifier)
    {
        const auto arrangement = project.createArrangement({ .identifier = identifier }, {});
        arrangement->createTrack({ .isMaster = true }, {});
        page.addToRow(arrangement, "C maj", 0);
        return arrangement;
    };

    // None of these names a row: one past the seven sketches, a zero, a letter, and 4294967297,
    // which is 2^32 + 1 and would turn into 1 if it were cut to 32 bits.
    for (const auto* ignored : { "Sketch 8", "Colors 0", "Colors x", "Sketch 4294967297" })
        addRow(ignored);

    // The leading zero does not matter: "03" reads as 3, which is the sketch at index 2.
    auto& sequence = *addRow("Sketch 03")->getMasterSequences().front();
    sequence.createAndAttachTransform(TransformType::arpeggio, {});
    // Without a transform in place before the save, the check for plain notes at the end would
    // prove nothing.
    ASSERT_TRUE(sequence.hasTransformOfType(TransformType::arpeggio, TransformScope::nonGlobal));

    page.restore(page.save());

    for (int index = 0; index < Create::numSketches; ++index)
        EXPECT_EQ(countClips(page.rows().getSketchTrack(index)), index == 2 ? 1u : 0u) << index;

    // Three notes that start together and last the whole bar show that the arpeggio is gone while
    // the chord has stayed.
    EXPECT_EQ(render(page.rows().getSketchTrack(2)),
              (Testing::PlayedNotes { { 0, 60, bar }, { 0, 64, bar }, { 0, 67, bar } }));
}

TEST(CreateState, StillWritesTheJoinedSketchLabelsAndAlwaysReadsSeven)
{
    CreatePage page;
    auto& create = page.create();

    // Three labels are given, the middle one blank. The blank one is kept as it is, and the places
    // after the third get their default names.
    create.deserialize(stateWith({ { StateIds::Create::sketchLabels, "Intro,,Bridge" } }));
    create.setSketchLabel(6, "End");
    // Index 6 is the last sketch, so index 7 is ignored and does not lengthen the list.
    create.setSketchLabel(7, "One too many");

    juce::ValueTree state(StateIds::root);
    create.serialize(state);
    // The names are spelled out here instead of taken from StateIds, so that renaming a constant
    // cannot change the stored format unnoticed.
    EXPECT_EQ(state.getChildWithName("AdditionalCreateParameters")["SketchLabels"].toString(),
              "Intro,,Bridge,Sketch 4,Sketch 5,Sketch 6,End");

    create.deserialize(stateWith({ { StateIds::Create::sketchLabels, "1,2,3,4,5,6,7,8,9" } }));
    EXPECT_EQ(create.getSketchLabels().joinIntoString(""), "1234567");
}

TEST(CreateState, SurvivesDamagedValues)
{
    CreatePage page;
    auto& create = page.create();
    // A default-constructed juce::Uuid is random, so this one differs from the default chord set.
    const juce::Uuid chosen;
    create.setExploreChordSetUuid(chosen);
    page.selectDestination("G Major scale");

    create.deserialize(stateWith({ { StateIds::Create::selectedDestinationScaleUuid, "?" },
                                   { StateIds::Create::exploreChordSetUuid, "" },
                                   { "ColorsOctaves0", std::numeric_limits<int>::max() } }));
    // The change of scale updates the rows while there is no destination scale, which they have to
    // cope with.
    page.selectScale("D Major scale");

    EXPECT_EQ(create.getSelectedDestinationScale(), nullptr);
    EXPECT_EQ(create.getExploreChordSetUuid(), chosen);
    // The octave is clamped on reading: the largest int becomes 8.
    EXPECT_EQ(create.getColoursRowOctave(0), 8);

    // A property that is absent altogether resets the chord set to the default; the chosen one is
    // not kept.
    create.deserialize(stateWith({}));
    EXPECT_EQ(create.getExploreChordSetUuid(), AppConstants::defaultExploreChordSetUuid);
}
} // namespace Orvanta::State
