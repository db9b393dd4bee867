/*
 * Checks the actions that move clips between the sketch rows and the main track, together with a
 * few that work on clips in place. The fixture fills arrangements with triads on consecutive
 * roots, so the list from rootsOf tells which chord landed where, while the spans give starts and
 * lengths. Adding to a sketch row that already holds clips opens a question, which answer() waits
 * for, answers and sees closed before a test looks at the result. Such tests need the fixture's
 * editor and window, because the question appears there. Several tests also undo once and expect
 * the state from before the action.
 */
#include "ui/utility/clips/ClipActions.h"

#include "core/music_theory/Scale.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "state/create/Create.h"
#include "state/create/CreateArrangementManager.h"
#include "support/TestProcessor.h"
#include "support/TrackSpans.h"
#include "support/UiDriver.h"
#include "ui/utility/clips/CopyClipsToTrack.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace Orvanta::Testing;
using Core::Sequencer::ActionContext;
using Core::Sequencer::Arrangement;
using Core::Sequencer::Clip;
using Core::Sequencer::Track;
using Core::Sequencer::Uid;
using Core::Sequencer::UndoManager;
namespace ClipActions = UI::Utility::ClipActions;
using ClipActions::PasteMode;

/** The lowest key of each clip on the track, in the order of their starts: which chord went where. */
std::vector<int> rootsOf(const Track& track)
{
    std::vector<int> roots;
    for (const auto uid : track.getClipUidsSortedByStart())
    {
        const auto pitches = track.getArrangement().getClip(uid)->getNoteSequence()->getChord()->getMidiPitches();
        // A clip without pitches gives -1 and is not skipped, so positions in the result keep
        // matching positions on the track.
        roots.push_back(pitches.empty() ? -1 : pitches.front());
    }
    return roots;
}

// Builds a major triad: root 60 gives 60, 64 and 67. The casts are needed because an int may not
// narrow to a byte inside braces.
Keys triadOn(int root)
{
    return { static_cast<std::uint8_t>(root), static_cast<std::uint8_t>(root + 4),
             static_cast<std::uint8_t>(root + 7) };
}

/** An open "Replace or Append?" question, if there is one. */
juce::AlertWindow* openQuestion()
{
    auto& modal = *juce::ModalComponentManager::getInstance();
    // Also gives null when the topmost modal component is something other than an alert window.
    return modal.getNumModalComponents() > 0 ? dynamic_cast<juce::AlertWindow*>(modal.getModalComponent(0)) : nullptr;
}

// Holds one plugin instance with an open editor and offers shortcuts to its sketch rows and main
// track. Members are destroyed in reverse order, so the window goes before the editor it shows and
// the editor before the processor that made it.
class ClipActionsTest : public testing::Test
{
protected:
    // Gives the chords added to a row a length of two beats, which is the value the tests use as
    // slot.
    ClipActionsTest() { processor.set(ParameterIds::chordDuration, 2.0); }

    Arrangement& sketch(int index) const
    {
        // The shared pointer from lock() lasts only for this expression. The returned reference
        // relies on the sketch being owned elsewhere, and the index has to name an existing
        // sketch.
        return *processor->getCreateArrangementManager()->getSketchTrack(index).lock();
    }
    Track& sketchTrack(int index) const { return *sketch(index).getMasterTrack(); }
    Track& mainTrack() const { return *processor->getMainArrangement()->getMasterTrack(); }

    Uid addChordTo(Arrangement& arrangement, int root, double start, double length)
    {
        // Puts creating the clip, setting its chord and attaching it into one named transaction,
        // separate from the action under test. An undo after that action therefore leaves these
        // chords in place.
        const UndoManager::ScopedTransaction transaction(processor->getUndoManager(), "Add chord");
        const auto uid = arrangement.createClip("Chord", true, ActionContext::userEdit());
        arrangement.getClip(uid)->getNoteSequence()->setChord(triadOn(root), ActionContext::userEdit());
        arrangement.getMasterTrack()->attachClip(uid, start, length, ActionContext::userEdit());
        return uid;
    }

    /** Chords on roots 48, 49, ... one after the other. */
    ClipActions::Clips fillRow(Arrangement& arrangement, const std::vector<double>& lengths, int firstRoot = 48)
    {
        ClipActions::Clips clips;
        // Starts at the current end of the track, so a second call continues the row. On an empty
        // track, lengths of bar, 2 * bar and bar give starts of 0, bar and 3 * bar with roots 48,
        // 49 and 50.
        auto start = arrangement.getMasterTrack()->getEndTime();
        for (const auto length : lengths)
        {
            clips.insert(arrangement.getClip(addChordTo(arrangement, firstRoot++, start, length)));
            start += length;
        }
        return clips;
    }

    // In these tests 0 cancels, 1 replaces and 2 appends. A failed ASSERT leaves only this helper,
    // not the test that called it.
    void answer(int result)
    {
        ASSERT_TRUE(pumpUntil([] { return openQuestion() != nullptr; }));
        ASSERT_TRUE(Testing::Ui::chooseAnswer(*openQuestion(), result));
        ASSERT_TRUE(pumpUntil([] { return openQuestion() == nullptr; }));
        // Lets any work still queued after the question has closed run before the caller checks
        // the tracks.
        pumpPendingMessages();
    }

    TestProcessor processor;

    /** The question shows in the instance's editor, and without one it is taken as dismissed. */
    const std::unique_ptr<juce::AudioProcessorEditor> editor { processor->createEditorIfNeeded() };
    const Orvanta::Testing::TestWindow window { *editor }; // a question takes the keyboard focus when it opens
    const double slot = 2.0 * beat;
};

TEST_F(ClipActionsTest, AnEmptySketchTakesTheChordsAtOnceInOneUndoStepAndIsShown)
{
    const auto clips = fillRow(*processor->getMainArrangement(), { bar, 2 * bar, bar });

    ClipActions::addToSketch(*processor, 2, clips);

    EXPECT_EQ(openQuestion(), nullptr);
    // The sources are one, two and one bars long and the results are all one slot, so the row does
    // not take over the lengths of the clips.
    EXPECT_EQ(spansOf(sketchTrack(2)), (std::vector<Span> { { 0, slot }, { slot, slot }, { 2 * slot, slot } }));
    EXPECT_EQ(rootsOf(sketchTrack(2)), (std::vector { 48, 49, 50 }));
    // The parameter counts from the main track at 0, so the sketch with index 2 is shown as 3.
    EXPECT_EQ(processor.get(ParameterIds::sectionCTrackSelection), 3.0f);

    // One undo has to remove all three chords; separate steps would leave two behind.
    processor->getUndoManager().undo();
    EXPECT_TRUE(sketchTrack(2).getPlacedClips().empty());
}

TEST_F(ClipActionsTest, AppendingFillsOnlyTheSlotsThatAreLeft)
{
    // A row has room for eight slots. Six filled leave two, and five and a half leave two and a
    // half, of which only two whole slots are used. Two filled leave six, but there are only five
    // chords to add. A full row takes none.
    const struct
    {
        std::vector<double> rowLengths;
        std::size_t appended;
    } cases[] {
        { { slot, slot, slot, slot, slot, slot }, 2 },
        { { slot, slot, slot, slot, slot, slot / 2 }, 2 },
        { { slot, slot }, 5 },
        { { slot, slot, slot, slot, slot, slot, slot, slot }, 0 },
    };

    for (int index = 0; index < static_cast<int>(std::size(cases)); ++index)
    {
        const auto& [rowLengths, appended] = cases[index];
        // Each case uses the sketch with its own index, so no row is shared between them. The main
        // track does go on growing from case to case.
        fillRow(sketch(index), rowLengths, 60);
        // Five new roots per case: 40 to 44, then 45 to 49, up to 59 in the last. They stay below
        // the row's own roots, which begin at 60, so an appended chord cannot be mistaken for an
        // earlier one.
        const auto clips = fillRow(*processor->getMainArrangement(), { bar, bar, bar, bar, bar }, 40 + 5 * index);
        // Taken before the action, because the first appended chord must start exactly here. In
        // the second case that is five and a half slots, with no rounding to a whole slot.
        const auto rowEnd = sketchTrack(index).getEndTime();

        ClipActions::addToSketch(*processor, index, clips);
        // The question is open as soon as the call returns, even for the full row, which has no
        // room for anything.
        ASSERT_NE(openQuestion(), nullptr);
        EXPECT_EQ(openQuestion()->getName(), "Replace or Append?");
        answer(2);

        const auto& placed = sketchTrack(index).getPlacedClips();
        ASSERT_EQ(placed.size(), rowLengths.size() + appended) << index;
        // With nothing appended this index would lie past the end of the list.
        if (appended > 0)
            EXPECT_EQ(placed[rowLengths.size()].start, rowEnd) << index;
        for (std::size_t added = 0; added < appended; ++added)
            EXPECT_EQ(rootsOf(sketchTrack(index))[rowLengths.size() + added], 40 + 5 * index + static_cast<int>(added))
                << index;
    }
}

TEST_F(ClipActionsTest, ReplacingEmptiesTheRowFirstAndKeepsTheChordsInOrder)
{
    // The chords go to their own row. Placed so that their order in the set differs from their order in time.
    auto& row = sketch(0);
    std::vector<std::shared_ptr<Clip>> made;
    for (int root = 60; root < 64; ++root)
    {
        // The clips are only created here and not yet placed, since their positions depend on the
        // sort below.
        const auto uid = row.createClip("Chord", true, ActionContext::userEdit());
        row.getClip(uid)->getNoteSequence()->setChord(triadOn(root), ActionContext::userEdit());
        made.push_back(row.getClip(uid));
    }
    // Sorts by address, highest first, while the set lists its clips in another order. Time order
    // and set order then disagree whatever addresses the clips happen to get.
    std::ranges::sort(made, std::greater {});
    for (std::size_t index = 0; index < made.size(); ++index)
        sketchTrack(0).attachClip(made[index]->getUid(), static_cast<double>(index) * slot, slot, {});
    const auto before = rootsOf(sketchTrack(0));
    const ClipActions::Clips clips(made.begin(), made.end());
    // If both orders were equal, the test could not tell sorting by start from simply walking
    // through the set.
    ASSERT_NE(std::vector<std::shared_ptr<Clip>>(clips.begin(), clips.end()), made);

    ClipActions::addToSketch(*processor, 0, clips);
    // Replaces the row with its own chords, so their content has to survive the emptying of the
    // track they sit on.
    answer(1);

    EXPECT_EQ(rootsOf(sketchTrack(0)), before);
    EXPECT_EQ(spansOf(sketchTrack(0)).size(), 4u);
    EXPECT_EQ(sketchTrack(0).getEndTime(), 4 * slot);
}

TEST_F(ClipActionsTest, ReplacingAFullRowAddsAtMostEightAndCancelChangesNothing)
{
    fillRow(sketch(1), std::vector(8, slot), 60);
    const auto clips = fillRow(*processor->getMainArrangement(), std::vector(10, bar), 40);

    ClipActions::addToSketch(*processor, 1, clips);
    // Cancels. The row still begins with its old root 60, and the same call can then be made
    // again.
    answer(0);
    EXPECT_EQ(rootsOf(sketchTrack(1)).front(), 60);

    ClipActions::addToSketch(*processor, 1, clips);
    answer(1);
    // Ten chords are offered and the row holds eight, so the first eight by time remain and roots
    // 48 and 49 are dropped.
    EXPECT_EQ(rootsOf(sketchTrack(1)), (std::vector { 40, 41, 42, 43, 44, 45, 46, 47 }));
}

TEST_F(ClipActionsTest, InsertingAtThePlayheadSplitsAndPushesWhileReplacingOverwrites)
{
    processor.set(ParameterIds::gridSize, -2.0);
    fillRow(*processor->getMainArrangement(), { bar, bar }, 48);
    auto& source = sketch(3);
    ClipActions::Clips clips { source.getClip(addChordTo(source, 60, bar, bar / 2)),
                               source.getClip(addChordTo(source, 62, 2 * bar, bar / 2)) };
    // From the start of the first source clip at bar to the end of the second at 2.5 * bar,
    // including the half bar of silence between them.
    const auto pastedSpan = 1.5 * bar;

    // Inserting cuts chord 48 at the first beat and moves its remainder and chord 49 later by the
    // pasted span, so root 48 appears twice. Replacing moves nothing: the span from beat to beat +
    // 1.5 * bar is cleared, including the gap between the pasted clips, and only the tail of chord
    // 49 is left behind it.
    const struct
    {
        PasteMode mode;
        std::vector<Span> result;
        std::vector<int> roots;
    } cases[] {
        { PasteMode::insert,
          { { 0, beat },
            { beat, bar / 2 },
            { beat + bar, bar / 2 },
            { beat + pastedSpan, bar - beat },
            { bar + pastedSpan, bar } },
          { 48, 60, 62, 48, 49 } },
        { PasteMode::replace,
          { { 0, beat },
            { beat, bar / 2 },
            { beat + bar, bar / 2 },
            { beat + pastedSpan, 2 * bar - beat - pastedSpan } },
          { 48, 60, 62, 49 } },
    };

    for (const auto& [mode, result, roots] : cases)
    {
        // Set anew for each case, as the paste position is taken from the playhead.
        processor->getTransport().setTransportPosition(1.5);
        processor.settle();
        ClipActions::insertAtPlayhead(*processor, clips, source, mode);

        EXPECT_EQ(spansOf(mainTrack()), result);
        EXPECT_EQ(rootsOf(mainTrack()), roots);
        EXPECT_EQ(processor->getClipSelection().size(), 2u);
        // The selected clips belong to the main arrangement, so they are the pasted copies and not
        // the clips in the source row.
        for (const auto& selected : processor->getClipSelection())
            EXPECT_EQ(&selected->getArrangement(), processor->getMainArrangement());
        EXPECT_EQ(processor.get(ParameterIds::sectionCTrackSelection), 0.0f);

        // Also prepares the next case, which expects the two untouched bars again.
        processor->getUndoManager().undo();
        EXPECT_EQ(spansOf(mainTrack()), (std::vector<Span> { { 0, bar }, { bar, bar } }));
    }
}

TEST_F(ClipActionsTest, AppendingToTheMainTrackKeepsTheSpacing)
{
    fillRow(*processor->getMainArrangement(), { bar }, 48);
    auto& source = sketch(0);
    ClipActions::Clips clips { source.getClip(addChordTo(source, 60, 4 * bar, beat)),
                               source.getClip(addChordTo(source, 62, 4 * bar + 3 * beat, beat)) };

    ClipActions::appendToMainTrack(*processor, clips, source);

    // Only the distance between the clips counts: starts of 4 * bar and 4 * bar + 3 * beat become
    // bar and bar + 3 * beat, so the two empty beats between them remain.
    EXPECT_EQ(spansOf(mainTrack()), (std::vector<Span> { { 0, bar }, { bar, beat }, { bar + 3 * beat, beat } }));
}

TEST_F(ClipActionsTest, ClipsOnSeveralTracksPasteNothingButClearTheSelection)
{
    fillRow(*processor->getMainArrangement(), { bar }, 48);
    // Selects a clip and shows another track first, so that the cleared selection and the switch
    // to 0 below are visible as changes.
    processor->getClipSelection().addItem(mainTrack().getArrangement().getClip(mainTrack().getClipUidAt(0)),
                                          UI::Utility::SelectionGesture::finished);
    processor.set(ParameterIds::sectionCTrackSelection, 2.0);
    ClipActions::Clips clips { sketch(0).getClip(addChordTo(sketch(0), 60, 0, bar)),
                               sketch(1).getClip(addChordTo(sketch(1), 62, 0, bar)) };

    // The clips come from two sketches while only one source arrangement is passed. Nothing is
    // pasted, yet the selection and the shown track change as they would for a paste.
    ClipActions::pasteToMain(*processor, clips, sketch(0), 0.0, PasteMode::insert);

    EXPECT_EQ(spansOf(mainTrack()), (std::vector<Span> { { 0, bar } }));
    EXPECT_TRUE(processor->getClipSelection().empty());
    EXPECT_EQ(processor.get(ParameterIds::sectionCTrackSelection), 0.0f);
}

TEST_F(ClipActionsTest, ChordsAppendToTheMainTrackInTheOrderOfTheirStarts)
{
    auto& source = sketch(0);
    // Listed out of time order on purpose, with lengths of bar, 2 * bar and beat. Each still
    // becomes one slot long when appended as a chord.
    ClipActions::Clips clips { source.getClip(addChordTo(source, 62, 3 * bar, bar)),
                               source.getClip(addChordTo(source, 60, 0, 2 * bar)),
                               source.getClip(addChordTo(source, 61, bar, beat)) };

    ClipActions::appendChordsToMainTrack(*processor, clips);
    EXPECT_EQ(spansOf(mainTrack()), (std::vector<Span> { { 0, slot }, { slot, slot }, { 2 * slot, slot } }));
    EXPECT_EQ(rootsOf(mainTrack()), (std::vector { 60, 61, 62 }));

    // This time the clips keep their own lengths. After the three slots come 2 * bar and beat, so
    // the last copy starts at 3 * slot + 2 * bar + beat.
    UI::Utility::copyClipsToTrack(ClipActions::sortClips(clips), mainTrack(), UI::Utility::ownLength);
    EXPECT_EQ(spansOf(mainTrack()).back(), (Span { 3 * slot + 2 * bar + beat, bar }));
}

TEST_F(ClipActionsTest, RemovingEmptySpacesClosesTheGapsFromTheFirstStart)
{
    auto& row = sketch(0);
    const std::vector uids { addChordTo(row, 60, bar, beat), addChordTo(row, 61, 3 * bar, 2 * beat),
                             addChordTo(row, 62, 5 * bar, beat) };

    // The first clip stays at bar and does not move to 0. Each following one starts where the one
    // before it ends: bar + beat, then bar + 3 * beat.
    ClipActions::removeEmptySpaces(uids, sketchTrack(0));

    EXPECT_EQ(spansOf(sketchTrack(0)),
              (std::vector<Span> { { bar, beat }, { bar + beat, 2 * beat }, { bar + 3 * beat, beat } }));
}

TEST_F(ClipActionsTest, TheSketchMenuLeavesOutTheRowItIsFor)
{
    processor->getCreate().setSketchLabel(0, "Verse");
    juce::PopupMenu menu;
    // Takes 12 as the first item ID and leaves out row 1.
    ClipActions::addSketchSubMenu(menu, *processor, 12, 1, true);

    juce::PopupMenu::MenuItemIterator top(menu);
    ASSERT_TRUE(top.next());
    EXPECT_EQ(top.getItem().text, "Add to Sketch ...");
    EXPECT_TRUE(top.getItem().isEnabled);

    std::vector<int> ids;
    juce::StringArray texts;
    for (juce::PopupMenu::MenuItemIterator items(*top.getItem().subMenu); items.next();)
    {
        ids.push_back(items.getItem().itemID);
        texts.add(items.getItem().text);
    }
    // An ID is the first ID plus the row index, so the omitted row leaves a hole at 13 and the
    // later ones do not move up. The IDs end at 18 for row 6, which is why index 7 has no name
    // below.
    EXPECT_EQ(ids, (std::vector { 12, 14, 15, 16, 17, 18 }));
    EXPECT_EQ(texts[0], "Add To Sketch: Verse");
    EXPECT_EQ(ClipActions::getSketchName(*processor, 7), "");
    EXPECT_EQ(ClipActions::getSketchName(*processor, -1), "");
}

TEST_F(ClipActionsTest, ExtractedVoicingReachesOnlyChordClips)
{
    using Core::Sequencer::Voicing::Mode;
    using VoicingTransform = Core::Sequencer::Voicing::Transform;
    auto& main = *processor->getMainArrangement();
    const auto chord = processor.addChord(cMajor, 0.0, bar);
    const auto phrase = processor.addPhrase(processor.addTrack(), 0.0, bar, { { 0.0, 60, beat } });
    // Both clips get the transform, so the phrase is passed over for not being a chord and not for
    // lack of something to change.
    processor.attach<VoicingTransform>(chord);
    processor.attach<VoicingTransform>(phrase);
    // Expects a voicing transform on the sequence; a transform of another type would make the
    // reference cast throw.
    const auto modeOf = [&](Uid uid)
    {
        const auto found = processor.sequence(uid).getTransformOfType(Core::Sequencer::TransformType::voicing).lock();
        return dynamic_cast<VoicingTransform&>(*found).getMode();
    };
    const auto phraseMode = modeOf(phrase);
    // Were the phrase already in this mode, finding it unchanged below would prove nothing.
    ASSERT_NE(phraseMode, Mode::extracted);

    ClipActions::applyExtractedVoicing({ main.getClip(phrase) });
    EXPECT_EQ(modeOf(phrase), phraseMode);

    ClipActions::applyExtractedVoicing({ main.getClip(chord) });
    EXPECT_EQ(modeOf(chord), Mode::extracted);
}

TEST_F(ClipActionsTest, DetectedScalesGoToBrowseWithTheBestSelected)
{
    ClipActions::Clips clips;
    // The middle chord adds pitch classes 5, 9 and 0 (65, 69 and 72 modulo 12). Each chord is
    // placed at the current end of the track, so they do not overlap.
    for (const auto& keys : { cMajor, Keys { 65, 69, 72 }, gMajor })
        clips.insert(processor->getMainArrangement()->getClip(processor.addChord(keys, mainTrack().getEndTime(), bar)));

    ClipActions::detectScaleOfClips(*processor, clips);

    const auto scale = processor->getBrowse().getSelectedScale();
    ASSERT_NE(scale, nullptr);
    ASSERT_NE(processor->getBrowse().getScaleAnalysis(), nullptr);
    EXPECT_FALSE(processor->getBrowse().getScaleAnalysis()->empty());
    // Collects the notes as bits, one for each pitch class from 0 to 11, so their order in the
    // scale does not matter. Pitch 4, for example, sets the bit with value 16.
    auto pitchClasses = 0;
    for (const auto& note : scale->getNotes())
        pitchClasses |= 1 << note->getPitch();
    for (const auto pitch : { 0, 2, 4, 5, 7, 9, 11 })
        EXPECT_TRUE((pitchClasses >> pitch) & 1) << pitch;
}
} // namespace
