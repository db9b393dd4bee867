/*
 * Follows a chord set and a scale chosen in the browser to the places that depend on them: the two
 * rows of clips, the project's scale, the marked keys and the saved state. The fixture takes the
 * library's first set and D major, and each test makes both choices through chooseSetAndScale.
 * Some effects are checked at once, while those that may need the message loop are awaited with
 * pumpUntil.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "state/browse/AllScalesFilters.h"
#include "state/fretboard/FretboardModel.h"
#include "support/TestProcessor.h"

#include <gmock/gmock.h>

namespace Orvanta::Testing
{
namespace
{
using Filter = State::AllScalesFilters::ParameterType;

// In D major but not in C major, so a mark on it points to the chosen scale.
constexpr auto fSharp = 66;

struct ProcessorBrowse : testing::Test
{
    void chooseSetAndScale()
    {
        processor->getBrowse().setSelectedChordSet(chordSet->uuid);
        processor->getBrowse().setSelectedScale(scale->getId());
    }

    const auto& chordSetRow() const { return processor->getChordSetArrangement()->getMasterTrack()->getPlacedClips(); }
    const auto& scaleRow() const
    {
        return processor->getScaleChordSetArrangement()->getMasterTrack()->getPlacedClips();
    }
    bool isMarked(int key) const { return processor->getKeyboardStateManager().isKeyOn(KeyLayer::scale, key); }

    TestProcessor processor;
    // Read from the processor's library, so it must stay declared after the processor.
    const Core::Data::ChordSetPtr chordSet = processor->getChordSetLibrary().getCatalogue().getSets().front();
    const State::Browse::ScalePtr scale = Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale");
};

TEST_F(ProcessorBrowse, ChoicesReachTheRowsTheProjectAndTheKeyboardButNotTheHistory)
{
    chooseSetAndScale();
    processor.set(ParameterIds::chordSetLock, 1);

    EXPECT_EQ(chordSetRow().size(), chordSet->voicings.size());
    EXPECT_EQ(scaleRow().size(), 7u);
    EXPECT_EQ(processor->getProject().getScaleId(), scale->getId());
    EXPECT_TRUE(isMarked(fSharp));
    EXPECT_FALSE(processor->getUndoManager().canUndo());
}

TEST_F(ProcessorBrowse, RowsFollowTheChordDurationAndTheLengthOfABar)
{
    // The parameter's value for two bars, not a count of beats. The second chord then starts at 2
    // * 4 = 8 beats, and at 2 * 3 = 6 once a bar has three.
    constexpr auto twoBars = 13;
    chooseSetAndScale();

    processor.set(ParameterIds::chordDuration, twoBars);
    EXPECT_TRUE(pumpUntil([&] { return chordSetRow().at(1).start == 8 * beat; }));

    processor.set(ParameterIds::timeSignatureNumerator, 3);
    EXPECT_TRUE(pumpUntil([&] { return scaleRow().at(1).start == 6 * beat; }));
}

TEST_F(ProcessorBrowse, ChoicesAreRestoredInAnotherInstance)
{
    chooseSetAndScale();
    processor->getFretboardModel().setLeftHanded(true);

    TestProcessor other;
    other.restore(processor.save());

    EXPECT_EQ(other->getBrowse().getSelectedChordSet(), chordSet);
    EXPECT_EQ(other->getBrowse().getSelectedScale(), scale);
    EXPECT_TRUE(other->getFretboardModel().isLeftHanded());
    EXPECT_EQ(other->getChordSetArrangement()->getClips().size(), chordSet->voicings.size());
    EXPECT_EQ(render(*other->getScaleChordSetArrangement()->getMasterTrack()),
              render(*processor->getScaleChordSetArrangement()->getMasterTrack()));
}

TEST_F(ProcessorBrowse, ARestoreLeavesNothingOfTheEarlierChoices)
{
    // Saved before any choice is made, so restoring it has to clear everything set below.
    const auto untouched = processor.save();
    auto& filters = processor->getAllScalesFilters();

    chooseSetAndScale();
    filters.setFilterValue(Filter::KeySelected, 0, 1.0f);
    filters.setFilterValue(Filter::KeySelected, 4, 1.0f);
    // Under 100 scales means that the filters have taken effect; the check for an empty list keeps
    // an unfilled result from passing as a filtered one.
    ASSERT_TRUE(
        pumpUntil([&] { return !filters.getFilteredScales().empty() && filters.getFilteredScales().size() < 100; }));

    // Selects a clip that the restore removes, so the selection must let go of it too.
    processor->getClipSelection().addItem(processor->getChordSetArrangement()->getClip(chordSetRow().front().clipUid),
                                          UI::Utility::SelectionGesture::finished);
    processor.restore(untouched);

    EXPECT_THAT(filters.getSelectedKeys(), testing::IsEmpty());
    EXPECT_TRUE(pumpUntil([&] { return filters.getFilteredScales().size() > 100; }));
    EXPECT_TRUE(processor->getClipSelection().empty());
    EXPECT_TRUE(chordSetRow().empty() && scaleRow().empty());
    EXPECT_FALSE(isMarked(fSharp));
}
} // namespace
} // namespace Orvanta::Testing
