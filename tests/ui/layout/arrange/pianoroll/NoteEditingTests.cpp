/*
 * Drives the piano roll's note grid with simulated mouse gestures and key presses, then compares
 * what the clip plays (heard) and what the roll draws (shown) with the expected notes. A typical
 * test puts a clip on a track, shows it, picks a tool, records heard() and performs one gesture.
 * Each Placed value reads start tick, MIDI key, length in ticks; a beat is 960 ticks. Cells are
 * looked up by their current key and start, so a note that has moved has to be looked up at its
 * new place. Many tests end in expectOneStep, which undoes the edit, so code after it starts again
 * from the earlier notes.
 */
#include "ui/layout/arrange/pianoroll/PianoRollFixture.h"

#include "core/sequencer/arrangement/Arrangement.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::PlayedNotes;
using Testing::Ui::click;
using Testing::Ui::drag;
using Testing::Ui::press;

struct NoteEditing : PianoRollFixture
{
    /** One clip of a bar on the track, with these notes, shown under the tool. */
    Uid showPhrase(const PlayedNotes& phrase, NoteTool tool = NoteTool::select)
    {
        // The clip starts at tick 0 of the track, so a tick inside the clip and a tick on the
        // track are the same number in the tests that use this helper.
        const auto uid = processor.addPhrase(*track, 0.0, bar, phrase);
        show({ uid });
        setTool(tool);
        return uid;
    }

    /** The gesture left one undo step of that name, which takes the clip back to what it played before. */
    void expectOneStep(const std::vector<Placed>& before, const juce::String& name)
    {
        // The step name has to be read before the undo below, which takes that step off the top of
        // the history.
        EXPECT_EQ(lastStep(), name);
        EXPECT_EQ(shown(), heard()) << "what plays is what is shown";
        // A single undo must be enough: if the gesture had left two steps, the notes would still
        // differ from before. A failed ASSERT leaves only this helper, and the calling test
        // carries on.
        ASSERT_TRUE(processor->getUndoManager().undo());
        EXPECT_EQ(heard(), before);
        EXPECT_EQ(shown(), before);
    }

    // Converts the middle of a cell to grid coordinates, which is what drag expects. Starting from
    // the middle keeps the gesture away from the edges, where a drag resizes the note instead of
    // moving it.
    juce::Point<int> centreOf(Components::NoteComponent& cell)
    {
        return grid().getLocalPoint(&cell, cell.getLocalBounds().getCentre());
    }
};

TEST_F(NoteEditing, ThePencilDrawsOnTheSixteenthGridAndTheDragSetsTheLengthOfThisAndTheNextNote)
{
    showPhrase({ { 0.0, 60, beat } }, NoteTool::draw);
    const auto before = heard();

    drag(grid(), pointAt(2 * sixteenth + 20, 62), pointAt(6 * sixteenth + 10, 62));

    EXPECT_THAT(heard(), testing::Contains(Placed { 2 * sixteenth, 62, 4 * sixteenth }));
    EXPECT_EQ(heard().size(), 2u);
    EXPECT_EQ(grid().getNewNoteLength(), 4 * sixteenth);
    expectOneStep(before, "MIDINotesComponent::drawnNote");

    // The drawn note was undone inside expectOneStep, but the remembered length was not. A plain
    // click, with no drag to give a length, therefore draws four sixteenths.
    click(grid(), pointAt(2 * beat, 64));
    EXPECT_THAT(heard(), testing::Contains(Placed { 2 * beat, 64, 4 * sixteenth }));
}

TEST_F(NoteEditing, ThePencilLengthOutlastsTheClipLeavingTheRollAndComingBack)
{
    // The roll lets the grid of a clip no longer shown go; the length drawn last must not go with it.
    const auto uid = showPhrase({ { 0.0, 60, beat } }, NoteTool::draw);
    drag(grid(), pointAt(2 * sixteenth + 20, 62), pointAt(6 * sixteenth + 10, 62));
    ASSERT_EQ(grid().getNewNoteLength(), 4 * sixteenth);

    // Keyboard focus also keeps a grid alive, so it is given up first. Otherwise the old grid
    // could survive and the length would be read back from it, proving nothing.
    grid().giveAwayKeyboardFocus();
    ASSERT_FALSE(grid().hasKeyboardFocus(true));
    processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
    // Applies the cleared selection at once, so that the child count below is taken after the roll
    // has let the grid go.
    roll->flushUpdate();
    ASSERT_EQ(roll->getClipsContent().getNumChildComponents(), 0) << "the grid let go";

    show({ uid });
    setTool(NoteTool::draw);
    // This is read before anything is drawn on the grid shown again, so the value can only have
    // been carried over from the earlier drag.
    EXPECT_EQ(grid().getNewNoteLength(), 4 * sixteenth);
    click(grid(), pointAt(2 * beat, 64));
    EXPECT_THAT(heard(), testing::Contains(Placed { 2 * beat, 64, 4 * sixteenth }));
}

TEST_F(NoteEditing, AGridHeldByAPressOutlastsItsClipLeavingTheRollUntilTheRelease)
{
    // The roll lets go of the grids of clips no longer shown; one that the button holds stays, hidden, and sees its
    // gesture through.
    showPhrase({ { 0.0, 60, beat } }, NoteTool::draw);
    const auto before = heard();
    // A SafePointer turns null when its component is deleted, so the test can ask whether the grid
    // survived without touching freed memory.
    const juce::Component::SafePointer<MIDINotesComponent> held { &grid() };
    auto& peer = *held->getPeer();
    // The position is worked out in the peer's coordinates while the grid is still showing, and
    // the same point serves for both press and release. With no movement between them, the note
    // gets the default length of two sixteenths.
    const auto at = peer.getComponent().getLocalPoint(held.getComponent(), pointAt(2 * sixteenth + 20, 62)).toFloat();
    // Sends the event through the window's peer rather than to the grid itself, so JUCE's own
    // mouse source tracks the button and isMouseButtonDown reports it. The modifiers carry the
    // button state: none means moved or released.
    const auto send = [&peer, &at](juce::ModifierKeys buttons)
    {
        peer.handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                              juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                              juce::Time::currentTimeMillis());
    };

    // Moves the pointer over the grid with no button down, so that the next event counts as a
    // press there.
    send({});
    send(juce::ModifierKeys::leftButtonModifier);
    Testing::pumpPendingMessages();
    ASSERT_TRUE(held->isMouseButtonDown(true));

    // The button alone holds it: the keys would too.
    held->giveAwayKeyboardFocus();
    ASSERT_FALSE(held->hasKeyboardFocus(true));

    processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
    roll->flushUpdate();
    Testing::pumpPendingMessages();
    ASSERT_NE(held.getComponent(), nullptr) << "the grid under the button went";
    EXPECT_FALSE(held->isVisible());

    // With the button already down, an event without buttons is the release. It must still reach
    // the hidden grid, as that is what finishes the drawn note.
    send({});
    Testing::pumpPendingMessages();
    EXPECT_THAT(heard(), testing::Contains(Placed { 2 * sixteenth, 62, 2 * sixteenth }));
    EXPECT_EQ(lastStep(), "MIDINotesComponent::drawnNote");
    ASSERT_TRUE(processor->getUndoManager().undo());
    EXPECT_EQ(heard(), before) << "the press was one step";
}

TEST_F(NoteEditing, APencilDoubleClickOnANoteDeletesIt)
{
    showPhrase({ { 0.0, 60, beat }, { 2 * beat, 62, beat } }, NoteTool::draw);
    const auto before = heard();

    // Tick 100 lies inside the first note, which runs from 0 to 960. The first click of the pair
    // must leave no note or undo step of its own, because expectOneStep allows for the deletion
    // alone.
    Testing::Ui::doubleClick(grid(), pointAt(100.0, 60));

    EXPECT_EQ(heard(), (std::vector<Placed> { { 2 * beat, 62, beat } }));
    EXPECT_TRUE(notes.empty());
    expectOneStep(before, "MIDIEditor::deleteNote");
}

TEST_F(NoteEditing, DraggingANoteMovesEverySelectedNoteInOneStep)
{
    showPhrase({ { 0.0, 60, beat }, { 2 * beat, 55, beat } });
    // Only the C is dragged below; the other note has to follow because it is selected.
    selectNotes({ cellOf(60, 0.0), cellOf(55, 2 * beat) });
    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(*roll, "piano-roll-selected-notes", scale);
    const auto before = heard();
    const auto from = centreOf(*cellOf(60, 0.0));
    // Kept as a float because the grid height need not divide evenly by the number of rows.
    // Rounding happens once, after multiplying by the rows to move, so the error does not grow
    // with the distance.
    const auto rowHeight = grid().getHeight() / static_cast<float>(MIDINotesComponent::numRows);

    // Screen y grows downwards, so subtracting two rows raises the keys by two: 60 becomes 62 and
    // 55 becomes 57, each a sixteenth later.
    drag(grid(), from,
         { from.x + roll->ticksToPixelsRounded(sixteenth), from.y - static_cast<int>(std::round(2 * rowHeight)) });

    EXPECT_EQ(heard(), (std::vector<Placed> { { sixteenth, 62, beat }, { 2 * beat + sixteenth, 57, beat } }));
    expectOneStep(before, "MIDINotesComponent::draggingNotes");
}

TEST_F(NoteEditing, AltLeavesACopyWhereTheDraggedNotesWere)
{
    showPhrase({ { 0.0, 60, 480.0 } });
    const auto before = heard();
    const auto from = centreOf(*cellOf(60, 0.0));

    // The note is 480 ticks long and moves by 960, so the original and the moved note do not
    // overlap on their shared key.
    drag(grid(), from, { from.x + roll->ticksToPixelsRounded(beat), from.y }, juce::ModifierKeys::altModifier);

    EXPECT_EQ(heard(), (std::vector<Placed> { { 0.0, 60, 480.0 }, { beat, 60, 480.0 } }));
    expectOneStep(before, "MIDINotesComponent::draggingNotes");
}

TEST_F(NoteEditing, ResizingFromTheRightEdgeStopsAtASixteenth)
{
    showPhrase({ { 0.0, 60, beat } });
    const auto before = heard();
    auto* cell = cellOf(60, 0.0);
    // Two pixels inside the right edge is close enough to take hold of the end rather than the
    // body of the note.
    const juce::Point<int> edge { cell->getRight() - 2, cell->getBounds().getCentreY() };

    // Pulls the end almost back to the note's start, which would leave hardly any length; the
    // result is held at one sixteenth.
    drag(grid(), edge, { 2, edge.y });

    EXPECT_EQ(heard(), (std::vector<Placed> { { 0.0, 60, sixteenth } }));
    expectOneStep(before, "MIDINotesComponent::edgeDragNotes");
}

TEST_F(NoteEditing, ResizingFromTheLeftEdgeStopsWhereAnotherSelectedNoteReachesTheStart)
{
    showPhrase({ { sixteenth, 64, beat }, { beat, 60, beat } });
    selectNotes({ cellOf(64, sixteenth), cellOf(60, beat) });
    const auto before = heard();
    auto* cell = cellOf(60, beat);
    const juce::Point<int> edge { cell->getX() + 1, cell->getBounds().getCentreY() };

    // The pull asks for nearly a whole beat to the left, but the other selected note starts only a
    // sixteenth from the clip's start. Both starts therefore move by one sixteenth and both ends
    // stay put, so each length grows to a beat plus a sixteenth.
    drag(grid(), edge, { 1, edge.y });

    EXPECT_EQ(heard(),
              (std::vector<Placed> { { 0.0, 64, beat + sixteenth }, { beat - sixteenth, 60, beat + sixteenth } }));
    expectOneStep(before, "MIDINotesComponent::edgeDragNotes");
}

TEST_F(NoteEditing, ScissorsCutANoteAtTheNearestSixteenth)
{
    showPhrase({ { 0.0, 60, beat } }, NoteTool::cut);
    const auto before = heard();

    // Tick 500 is nearest to the line at 480, which splits the 960 ticks into two equal halves.
    click(grid(), pointAt(500.0, 60));

    EXPECT_EQ(heard(), (std::vector<Placed> { { 0.0, 60, 480.0 }, { 480.0, 60, 480.0 } }));
    expectOneStep(before, "MIDINotesComponent::draggingNotes");
}

TEST_F(NoteEditing, ScissorsLeaveTheNotesOfAChordAsTheyWere)
{
    const auto chord = processor.addChord(Testing::gMajor, 0.0, bar);
    track = &processor.master();
    show({ chord });
    setTool(NoteTool::cut);
    // Removes the steps left by setting up the chord, so that canUndo() below can only become true
    // through a scissors click.
    processor->getUndoManager().clearUndoHistory();
    const auto before = heard();
    ASSERT_EQ(shown(), before);
    Testing::saveScreenshot(*roll, "piano-roll-chord-before-scissors", 1.0f);

    const std::vector<int> chordKeys(Testing::gMajor.begin(), Testing::gMajor.end());
    // Reads the keys from the sequence itself and keeps repeats, so a note split in two would show
    // up as the same key listed twice.
    const auto keysOfChord = [&]
    {
        std::vector<int> keys;

        for (const auto& note : processor.sequence(chord).getSortedNotes())
            keys.push_back(note->key);

        return keys;
    };

    // At two zooms, each note is cut on two lines of the sixteenth grid: past the first sixteenth and mid-bar.
    for (const auto zoom : { 1.0f, 2.0f })
    {
        roll->setZoom(zoom);
        // Lets the new zoom settle before cells are looked up and ticks are turned into pixels.
        Testing::pumpPendingMessages();

        // The clicks run on the same chord without a reset. This works because each one must
        // change nothing, and the message names the key, tick and zoom that first did.
        for (const auto key : Testing::gMajor)
            for (const auto at : { sixteenth + 20.0, 2 * beat + 20.0 })
            {
                ASSERT_NE(cellOf(key, 0.0), nullptr) << key;
                click(grid(), pointAt(at, key));

                const auto where = juce::String(key) + " at " + juce::String(at) + ", zoom " + juce::String(zoom);
                EXPECT_EQ(keysOfChord(), chordKeys) << where;
                EXPECT_EQ(heard(), before) << where;
                EXPECT_EQ(shown(), before) << where;
                EXPECT_FALSE(processor->getUndoManager().canUndo()) << where;
            }
    }

    Testing::saveScreenshot(*roll, "piano-roll-chord-after-scissors", 1.0f);
}

TEST_F(NoteEditing, AChordHoldsEachOfItsKeysOnceWhateverMovesOntoIt)
{
    const auto chord = processor.addChord(Testing::cMajor, 0.0, bar);
    track = &processor.master();
    show({ chord });
    const auto before = heard();
    const auto rowHeight = grid().getHeight() / static_cast<float>(MIDINotesComponent::numRows);
    const auto keysOfChord = [&]
    {
        std::vector<int> keys;

        for (const auto& note : processor.sequence(chord).getSortedNotes())
            keys.push_back(note->key);

        return keys;
    };

    // Drags the cell of a key up by a number of rows and along by a number of ticks. The cell is
    // looked up at tick 0 on each call, so the chord must hold that key when it runs.
    const auto dragKey = [&](int key, int rows, double ticks, juce::ModifierKeys modifiers)
    {
        const auto from = centreOf(*cellOf(key, 0.0));
        drag(grid(), from,
             { from.x + roll->ticksToPixelsRounded(ticks), from.y - static_cast<int>(std::round(rows * rowHeight)) },
             modifiers);
    };

    // Selects the note once and presses Up four times, so the selection has to follow the note
    // through 61, 62 and 63 until it lands on 64.
    const auto upFour = [&](int key)
    {
        selectNotes({ cellOf(key, 0.0) });

        // The counter hides the imported press function inside the loop, which is why the call is
        // written with its full name.
        for (int press = 0; press < 4; ++press)
            Testing::Ui::press(grid(), juce::KeyPress(juce::KeyPress::upKey));
    };

    const auto alt = juce::ModifierKeys::altModifier;
    const struct
    {
        const char* gesture;
        std::function<void()> perform;
        // The keys the chord must hold after the gesture, in ascending order and without repeats.
        std::vector<int> keys;
        // How many undo steps the gesture may leave. A copy dropped on its own key leaves none,
        // while one dropped on G counts as a step although the keys end up the same.
        int steps;
    } cases[] {
        { "C dragged onto E", [&] { dragKey(60, 4, 0.0, {}); }, { 64, 67 }, 1 },
        { "C raised onto E, a key a step", [&] { upFour(60); }, { 64, 67 }, 4 },
        { "E dragged with Alt along its key", [&] { dragKey(64, 0, beat, alt); }, { 60, 64, 67 }, 0 },
        { "E dragged with Alt onto G", [&] { dragKey(64, 3, 0.0, alt); }, { 60, 64, 67 }, 1 },
        { "C dragged with Alt a key up", [&] { dragKey(60, 1, 0.0, alt); }, { 60, 61, 64, 67 }, 1 },
    };

    for (const auto& [gesture, perform, keys, steps] : cases)
    {
        // Emptying the history makes the undo count below belong to this case alone.
        processor->getUndoManager().clearUndoHistory();
        perform();

        EXPECT_EQ(keysOfChord(), keys) << gesture;
        EXPECT_EQ(shown(), heard()) << gesture;

        int undone = 0;

        // Undoing everything both counts the steps and restores the C major chord, which the next
        // case needs as its starting point.
        while (processor->getUndoManager().undo())
            ++undone;

        EXPECT_EQ(undone, steps) << gesture;
        EXPECT_EQ(heard(), before) << gesture;
        EXPECT_EQ(shown(), before) << gesture;
    }
}

TEST_F(NoteEditing, GlueJoinsANoteToTheNextOnItsKeyOnly)
{
    showPhrase({ { 0.0, 60, 480.0 }, { 480.0, 60, 480.0 }, { 960.0, 64, beat } }, NoteTool::glue);
    const auto before = heard();

    // The E starts exactly where the second C ends, but no later note shares its key, so there is
    // nothing to join. As nothing changes, the same before still serves for the second click.
    click(grid(), pointAt(960.0 + 100.0, 64));
    EXPECT_EQ(heard(), before) << "nothing follows the E";

    // The notes at 0 and 480 become one of 480 + 480 = 960 ticks.
    click(grid(), pointAt(100.0, 60));
    EXPECT_EQ(heard(), (std::vector<Placed> { { 0.0, 60, beat }, { 960.0, 64, beat } }));
    expectOneStep(before, "MIDINotesComponent::draggingNotes");
}

TEST_F(NoteEditing, TheEraserDeletesWhatItIsPressedOnAndSweptOver)
{
    showPhrase({ { 0.0, 60, 480.0 }, { 960.0, 60, 480.0 }, { 1920.0, 60, 480.0 } }, NoteTool::erase);
    const auto before = heard();

    click(grid(), pointAt(100.0, 60));
    EXPECT_EQ(heard().size(), 2u);
    expectOneStep(before, "MIDINotesComponent::draggingNotes");

    // All three notes are back after the undo above. The sweep starts in the gap at 700 and ends
    // at 2100, inside the last note, so it crosses the second and third notes and spares the
    // first.
    drag(grid(), pointAt(700.0, 60), pointAt(2100.0, 60));
    EXPECT_EQ(heard(), (std::vector<Placed> { { 0.0, 60, 480.0 } }));
    EXPECT_EQ(shown(), heard());
}

TEST_F(NoteEditing, UpAndDownKeepEverySelectedNoteOnAMidiKey)
{
    showPhrase({ { 0.0, 126, beat }, { beat, 60, beat }, { 2 * beat, 1, beat } });
    selectNotes({ cellOf(126, 0.0), cellOf(60, beat) });

    press(grid(), juce::KeyPress(juce::KeyPress::upKey));
    // The first press takes 126 to 127 and 60 to 61. This one would push 127 past the top key, so
    // the whole selection stays where it is, including the 61 that still had room.
    press(grid(), juce::KeyPress(juce::KeyPress::upKey));
    EXPECT_EQ(heard(), (std::vector<Placed> { { 0.0, 127, beat }, { beat, 61, beat }, { 2 * beat, 1, beat } }));

    selectNotes({ cellOf(61, beat), cellOf(1, 2 * beat) });
    press(grid(), juce::KeyPress(juce::KeyPress::downKey));
    // The same rule holds at the bottom: the first press gives 60 and 0, and this one moves
    // neither note, since 0 cannot go lower.
    press(grid(), juce::KeyPress(juce::KeyPress::downKey));
    EXPECT_EQ(heard(), (std::vector<Placed> { { 0.0, 127, beat }, { beat, 60, beat }, { 2 * beat, 0, beat } }));
    EXPECT_EQ(lastStep(), "MIDINotesComponent::keyPressed");
}

TEST_F(NoteEditing, AGroupDragStopsWhereTheEarliestNoteReachesTheStart)
{
    showPhrase({ { beat, 60, 480.0 }, { 3 * beat, 64, 480.0 } });
    selectNotes({ cellOf(60, beat), cellOf(64, 3 * beat) });
    const auto from = centreOf(*cellOf(64, 3 * beat));

    // The drag asks for four beats to the left, but the earliest note has only one beat of room.
    // Both notes move by that one beat, which keeps the two beats between them.
    drag(grid(), from, { from.x - roll->ticksToPixelsRounded(4 * beat), from.y });

    EXPECT_EQ(heard(), (std::vector<Placed> { { 0.0, 60, 480.0 }, { 2 * beat, 64, 480.0 } }));
}

TEST_F(NoteEditing, KeysThatMoveNothingLeaveAClipThatFollowsTheMasterTrackAlone)
{
    // The chord includes the lowest and highest MIDI keys, so that there is a selected note that
    // cannot go down and one that cannot go up.
    processor.addChords({ { 0, 64, 127 } });
    auto& follower = processor.addTrack();
    const auto uid = processor.addFollower(follower, 0.0, bar);
    track = &follower;
    show({ uid });
    const auto before = lastStep();
    ASSERT_NE(cellOf(0, 0.0), nullptr);
    ASSERT_NE(cellOf(127, 0.0), nullptr);

    const struct
    {
        // The key of the one note to select; when it is empty, the keys are pressed with nothing
        // selected. Failure messages print that case as -1.
        std::optional<int> selectedKey;
        std::vector<int> keys;
    } cases[] {
        { {},
          { juce::KeyPress::deleteKey, juce::KeyPress::backspaceKey, juce::KeyPress::upKey, juce::KeyPress::downKey } },
        { 127, { juce::KeyPress::upKey } },
        { 0, { juce::KeyPress::downKey } },
    };

    for (const auto& [selectedKey, keys] : cases)
    {
        selectNotes(selectedKey ? std::vector { cellOf(*selectedKey, 0.0) }
                                : std::vector<Components::NoteComponent*> {});

        for (const auto key : keys)
            press(grid(), juce::KeyPress(key));

        // An edit would detach the clip from the master track, so a key that moves nothing must
        // not count as one, nor add an undo step.
        EXPECT_FALSE(processor.sequence(uid).isDetached()) << selectedKey.value_or(-1);
        EXPECT_EQ(lastStep(), before) << selectedKey.value_or(-1);
    }
}

TEST_F(NoteEditing, DeleteLeavesTheNotesOfAnotherClipAlone)
{
    const auto first = processor.addPhrase(*track, 0.0, bar, { { 0.0, 60, beat } });
    const auto second = processor.addPhrase(*track, bar, bar, { { 0.0, 60, beat } });
    show({ first, second });
    ASSERT_EQ(roll->getClipsContent().getVisibleGrids().size(), 2u);
    auto& gridOfFirst = *roll->getClipsContent().findGridOf(first);
    auto& gridOfSecond = *roll->getClipsContent().findGridOf(second);
    // The selected note belongs to the second clip, while the first Delete goes to the grid of the
    // first. That grid must act only on its own selection, which is empty.
    selectNotes({ gridOfSecond.getVisibleCells().front().get() });

    press(gridOfFirst, juce::KeyPress(juce::KeyPress::deleteKey));

    EXPECT_EQ(processor.sequence(first).getNotes().size(), 1u);
    EXPECT_EQ(processor.sequence(second).getNotes().size(), 1u);

    press(gridOfSecond, juce::KeyPress(juce::KeyPress::deleteKey));
    EXPECT_EQ(processor.sequence(first).getNotes().size(), 1u);
    EXPECT_TRUE(processor.sequence(second).getNotes().empty());
}

TEST_F(NoteEditing, ThePreviewOfAChordNoteLastsAsLongAsTheChord)
{
    processor.set(ParameterIds::midiNotePreview, 1.0);
    const auto chord = processor.addChord(Testing::cMajor, 0.0, 2 * bar);
    track = &processor.master();
    show({ chord });
    // Drops whatever was sent during setup, so the notes checked below come from the click alone.
    processor.clearSentMidi();

    click(grid(), pointAt(beat, 64));
    // Runs one bar past the end of the two-bar chord, so the preview's note-off falls within the
    // run and its full length can be measured.
    processor.run(3 * bar);

    EXPECT_EQ(placed(processor.getSentNotes()), (std::vector<Placed> { { 0.0, 64, 2 * bar } }));
}

TEST_F(NoteEditing, TheFirstEditOfAFollowingClipDetachesItInTheSameStep)
{
    processor.addChords({ Testing::cMajor });
    auto& follower = processor.addTrack();
    const auto uid = processor.addFollower(follower, 0.0, bar);
    track = &follower;
    show({ uid });
    const auto before = heard();
    ASSERT_FALSE(before.empty());
    // Takes whichever note is heard first rather than a fixed one, so the test does not depend on
    // how the chord is laid out in the following clip.
    const auto [start, key, length] = before.front();
    auto* cell = cellOf(key, start);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->getFillColour(), juce::Colour(0xFF377CD9));
    selectNotes({ cell });

    press(grid(), juce::KeyPress(juce::KeyPress::upKey));

    EXPECT_TRUE(processor.sequence(uid).isDetached());
    EXPECT_THAT(heard(), testing::Contains(Placed { start, key + 1, length }));
    // The fill differs from the one checked before the edit, so the cell also shows that the clip
    // no longer follows the master track.
    EXPECT_EQ(cellOf(key + 1, start)->getFillColour(), juce::Colour(0xFFD42D09));
    EXPECT_EQ(lastStep(), "MIDINotesComponent::keyPressed");
    // One undo has to bring back both the old key and the link to the master track; a separate
    // step for detaching would leave the clip detached here.
    ASSERT_TRUE(processor->getUndoManager().undo());
    EXPECT_FALSE(processor.sequence(uid).isDetached());
    EXPECT_EQ(heard(), before);
}
} // namespace
} // namespace Orvanta::UI::Layout
