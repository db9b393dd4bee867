#include "ui/layout/arrange/pianoroll/PianoRollFixture.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "state/browse/Browse.h"
#include "support/AllocationCounter.h"
#include "support/DrawnText.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::PlayedNotes;

using PianoRoll = PianoRollFixture;

const Core::MusicTheory::ScaleId& cMajorScale()
{
    return Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale")->getId();
}

TEST_F(PianoRoll, ShowsTheSelectedClipsOfOneTrackAtTheirPlaces)
{
    const auto first = processor.addPhrase(*track, 0.0, bar, { { 0.0, 60, beat } });
    const auto second = processor.addPhrase(*track, 2 * bar, bar, { { beat, 64, beat } });
    show({ first, second });

    ASSERT_EQ(roll->getClipsContent().getVisibleGrids().size(), 2u);
    auto& gridOfSecond = *roll->getClipsContent().findGridOf(second);
    EXPECT_EQ(gridOfSecond.getX(), static_cast<int>(roll->ticksToPixels(2 * bar)));
    EXPECT_EQ(gridOfSecond.getWidth(), static_cast<int>(roll->ticksToPixels(bar)));

    // The view is fitted to the clips: the first starts at the left edge, and the last ends at the right.
    EXPECT_EQ(roll->getGridViewport().getViewPositionX(), 0);
    EXPECT_NEAR(gridOfSecond.getRight(), roll->getGridViewport().getViewWidth(), 2);
    EXPECT_EQ(roll->getObservedTrack().get(), track);
    Testing::saveScreenshot(*roll, "piano-roll-two-clips", 1.0f);
    Testing::saveScreenshot(*roll, "piano-roll-two-clips", 2.0f);

    // A clip of another track joins the selection: one track's clips are shown, never a mixture.
    auto& other = processor.addTrack({ .detached = true });
    show({ processor.addPhrase(other, 0.0, bar, { { 0.0, 67, beat } }) });
    std::set<Uid> tracks;

    for (auto* shown : roll->getClipsContent().getVisibleGrids())
        tracks.insert(processor.arrangement().getTrackUidOfClip(shown->getClip()->getUid()));

    EXPECT_EQ(tracks.size(), 1u);
}

TEST_F(PianoRoll, MadeWhileAClipIsSelectedItOpensOnThatClip)
{
    // The Arrange page, and the roll with it, is made when it is first shown: after the click that chose a chord. Were
    // the view fitted only when the selection changes later, it would open on the song's first bars, with no note.
    // It may be laid out first with no room for the grids, as in an editor area at its least height: it waits for
    // them to have a width and a height. Notes fitted into no height stand on the view's top edge, half above it,
    // unless the content's end holds the view back: the last chords lie high.
    auto chords = std::vector(std::size_t { 1024 }, Testing::cMajor);
    std::fill(chords.end() - 4, chords.end(), Testing::Keys { 84, 88, 91 });
    const auto clips = processor.addChords(chords);
    auto& selection = processor->getClipSelection();
    const juce::Rectangle<int> size { 1000, 640 };
    const struct
    {
        std::size_t index;
        juce::Rectangle<int> firstSize;
    } cases[] {
        { 0, size },
        { clips.size() / 2, size.withWidth(0) },
        { clips.size() - 4, size.withHeight(MIDIEditorComponent::rulerHeight) },
        { clips.size() - 4, size.withHeight(0) },
    };

    for (const auto& [index, firstSize] : cases)
    {
        SCOPED_TRACE("the chord of bar " + std::to_string(index + 1) + ", first laid out at "
                     + firstSize.toString().toStdString());
        window.reset();
        roll.reset();
        selection.clearSelection(Utility::SelectionGesture::finished);
        selection.addItem(processor.arrangement().getClip(clips[index]), Utility::SelectionGesture::finished);
        roll = std::make_unique<MIDIEditorComponent>(*processor, &selection, &notes);
        roll->setSize(firstSize.getWidth(), firstSize.getHeight());
        show({});
        roll->setSize(size.getWidth(), size.getHeight());
        roll->flushUpdate();
        Testing::pumpPendingMessages();

        const auto grids = roll->getClipsContent().getVisibleGrids();
        ASSERT_EQ(grids.size(), 1u);
        const auto& shownGrid = *grids.front();
        ASSERT_EQ(shownGrid.getClip()->getUid(), clips[index]);
        const auto start = static_cast<double>(index) * bar;
        EXPECT_EQ(shownGrid.getX(), static_cast<int>(roll->ticksToPixels(start)));

        // The view spans the chord's bar, with its notes in it.
        const auto view = roll->getGridViewport().getViewArea();
        EXPECT_NEAR(roll->pixelsToTicks(view.getX()), start, bar / 100);
        EXPECT_NEAR(roll->pixelsToTicks(view.getRight()), start + bar, bar / 100);
        const auto rows = shownGrid.getShownNotesExtent();
        EXPECT_FALSE(rows.isEmpty());
        EXPECT_TRUE(juce::Range(view.getY(), view.getBottom()).contains(rows))
            << "rows " << rows.getStart() << " to " << rows.getEnd() << " of the notes, " << view.toString()
            << " in view";
    }
}

TEST_F(PianoRoll, ShowsNothingOfAnotherArrangement)
{
    auto& chordSets = *processor->getChordSetArrangement();
    const auto uid = chordSets.createClip({ Clip::ContentType::noteSequence, "Other" }, {}, ActionContext::silent());
    chordSets.getMasterTrack()->attachClip(uid, 0.0, bar, ActionContext::silent());
    processor->getClipSelection().addItem(chordSets.getClip(uid), Utility::SelectionGesture::finished);
    show({});

    EXPECT_TRUE(roll->getClipsContent().getVisibleGrids().empty());
}

/** As the main track's "Select All" does it: the selection is emptied, then every clip of the track joins it. */
void selectAllOf(Testing::TestProcessor& processor, const Track& track)
{
    auto& selection = processor->getClipSelection();
    selection.clearSelection(Utility::SelectionGesture::continues);

    for (const auto uid : track.getClipUidsSortedByStart())
        selection.addItem(processor.arrangement().getClip(uid), Utility::SelectionGesture::continues);

    selection.finishSelectionGesture();
}

TEST_F(PianoRoll, SelectingEveryChordOfATrackAndZoomingLayTheRollOutAsOftenAtAnySize)
{
    // Every grid asks for a layout as it is placed, and each layout asks for the track's end: once for each clip,
    // a long track froze the roll for minutes.
    show({});
    auto& master = processor.master();
    std::map<std::size_t, std::pair<int, int>> layouts;

    for (const auto added : { 32, 96 })
    {
        processor.addChords(std::vector(static_cast<std::size_t>(added), Testing::cMajor));
        const auto clips = master.getPlacedClips().size();
        const auto beforeSelecting = roll->getNumLayouts();
        selectAllOf(processor, master);
        roll->flushUpdate();
        Testing::pumpPendingMessages();
        EXPECT_EQ(roll->getClipsContent().getVisibleGrids().size(), clips);

        const auto beforeZooming = roll->getNumLayouts();
        roll->setZoom(roll->getZoom() * 1.5f);
        layouts[clips] = { beforeZooming - beforeSelecting, roll->getNumLayouts() - beforeZooming };
    }

    ASSERT_EQ(layouts.size(), 2u);
    const auto [fewer, more] = std::pair(layouts.begin()->second, layouts.rbegin()->second);
    EXPECT_EQ(fewer, more) << "layouts of a selection of 32 clips and of 128, and of a zoom after each";
    EXPECT_LE(more.first, 8);
    EXPECT_LE(more.second, 2);
}

TEST_F(PianoRoll, ADropOfEverySelectedChordAndItsUndoLayTheRollOutAsOftenAtAnySize)
{
    // Each chord taken off the track and put back changes what its grid shows, and each grid asked the roll for a
    // layout at once: a drop of a long track's chords laid the roll out some times for every one of them, and each
    // layout left messages of its viewports behind for the loop to wade through.
    show({});
    auto& master = processor.master();
    auto& undoManager = processor->getUndoManager();
    std::map<std::size_t, std::pair<int, int>> layouts;

    for (const auto added : { 32, 96 })
    {
        processor.addChords(std::vector(static_cast<std::size_t>(added), Testing::cMajor));
        selectAllOf(processor, master);
        roll->flushUpdate();
        Testing::pumpPendingMessages();
        const auto chords = master.getClipUidsSortedByStart();
        ASSERT_EQ(roll->getClipsContent().getVisibleGrids().size(), chords.size());

        const auto beforeDropping = roll->getNumLayouts();
        {
            const UndoManager::ScopedTransaction transaction(undoManager, "drop");

            for (const auto uid : chords)
                master.detachClip(uid, ActionContext::userEdit());

            for (std::size_t index = 0; index < chords.size(); ++index)
                master.attachClip(chords[index], static_cast<double>(index + 2) * bar, bar, ActionContext::userEdit());
        }

        // The roll is laid out for the content the drop left: two bars longer.
        EXPECT_GE(roll->getClipsContent().getWidth(), static_cast<int>(roll->ticksToPixels(master.getEndTime())));

        const auto beforeUndoing = roll->getNumLayouts();
        undoManager.undo();
        layouts[chords.size()] = { beforeUndoing - beforeDropping, roll->getNumLayouts() - beforeUndoing };
        EXPECT_EQ(master.getClipStart(chords.back()), static_cast<double>(chords.size() - 1) * bar);
    }

    ASSERT_EQ(layouts.size(), 2u);
    const auto [fewer, more] = std::pair(layouts.begin()->second, layouts.rbegin()->second);
    EXPECT_EQ(fewer, more) << "layouts of a drop of 32 chords and of 128, and of its undo";
    EXPECT_GE(more.first, 1);
    EXPECT_LE(more.first, 2);
    EXPECT_GE(more.second, 1);
    EXPECT_LE(more.second, 2);
}

TEST_F(PianoRoll, AnEdgeDragOfEverySelectedClipLaysTheRollOutAsOftenAtAnySize)
{
    // An edge drag resizes every selected clip on each move of the mouse, in one edit that stays open until the
    // button is let go. Each grid resized laid the roll out at once: a drag of a long track's edges froze for seconds.
    // Phrases keep their notes as they are resized, so that nothing but the resize asks for a layout.
    show({});
    auto& undoManager = processor->getUndoManager();
    std::vector<Uid> clips;
    std::map<std::size_t, int> layouts;

    for (const auto added : { 32, 96 })
    {
        for (int index = 0; index < added; ++index)
        {
            const auto start = static_cast<double>(clips.size()) * bar;
            clips.push_back(processor.addPhrase(*track, start, bar, { { 0.0, 60 + index % 12, beat } }));
        }

        selectAllOf(processor, *track);
        roll->flushUpdate();
        Testing::pumpPendingMessages();
        ASSERT_EQ(roll->getClipsContent().getVisibleGrids().size(), clips.size());

        const auto beforeDragging = roll->getNumLayouts();
        {
            const UndoManager::ScopedTransaction transaction(undoManager, "edge drag");

            // Each move comes in a message of its own; the last one carries the last clip's edge past the song's end.
            for (const auto length : { 0.75 * bar, 0.5 * bar, 0.75 * bar })
            {
                for (const auto uid : clips)
                    track->setClipLength(uid, length, ActionContext::userEdit());

                Testing::pumpPendingMessages();
            }

            track->setClipLength(clips.back(), 3 * bar, ActionContext::userEdit());
            Testing::pumpPendingMessages();

            // The roll follows while the edit stays open.
            EXPECT_GE(roll->getClipsContent().getWidth(), static_cast<int>(roll->ticksToPixels(track->getEndTime())));
            EXPECT_EQ(roll->getClipsContent().findGridOf(clips.front())->getWidth(),
                      static_cast<int>(roll->ticksToPixels(0.75 * bar)));
        }

        layouts[clips.size()] = roll->getNumLayouts() - beforeDragging;
    }

    // Each move lays the roll out a few times over, as it fits the view to the clips, and never once per clip.
    ASSERT_EQ(layouts.size(), 2u);
    const auto [fewer, more] = std::pair(layouts.begin()->second, layouts.rbegin()->second);
    EXPECT_LE(more, fewer) << "layouts of four moves of the edges of 32 clips and of 128";
    EXPECT_GE(more, 4);
    EXPECT_LE(more, 4 * 4);
}

TEST_F(PianoRoll, TheGridsOfALongSelectionAddNoObserverToEachLaterChangeOfTheSelection)
{
    // The roll keeps a grid for each clip it has shown. Were each grid to observe the clip selection, every clip that
    // joins a later gesture would be announced to all of them: Select All on a long track grew with its square.
    show({});
    auto& master = processor.master();
    auto& selection = processor->getClipSelection();
    std::map<std::size_t, int> observersAfterShowing;

    for (const auto added : { 32, 96 })
    {
        processor.addChords(std::vector(static_cast<std::size_t>(added), Testing::cMajor));
        selectAllOf(processor, master);
        roll->flushUpdate();
        Testing::pumpPendingMessages();
        const auto clips = master.getPlacedClips().size();
        ASSERT_EQ(roll->getClipsContent().getVisibleGrids().size(), clips);

        int observers = 0;
        selection.notifyObserversFrom<Utility::ClipSelection::Observer>(
            0, [&observers](auto&) { ++observers; }, [] { return false; });
        observersAfterShowing[clips] = observers;
    }

    ASSERT_EQ(observersAfterShowing.size(), 2u);
    EXPECT_EQ(observersAfterShowing.begin()->second, observersAfterShowing.rbegin()->second)
        << "observers of the clip selection once the roll has shown 32 clips and 128";
}

TEST_F(PianoRoll, TheGridsOfClipsNoLongerShownGoWithTheirWatchOfTheNotesAndTheSetting)
{
    // Were the roll to keep a grid for every clip it has ever shown, each would still hear every change of the note
    // selection and of the chord notes' setting: a broadcast of either cost all the clips ever shown.
    auto& master = processor.master();
    const auto clips = processor.addChords(std::vector(std::size_t { 100 }, Testing::cMajor));
    const auto noteObservers = [this]
    {
        int count = 0;
        notes.notifyObserversFrom<Components::NoteSelection::Observer>(
            0, [&count](auto&) { ++count; }, [] { return false; });
        return count;
    };

    show({ clips.front() });
    const auto observersOfOne = noteObservers();
    const auto gridsOfOne = roll->getClipsContent().getNumChildComponents();

    selectAllOf(processor, master);
    roll->flushUpdate();
    Testing::pumpPendingMessages();
    ASSERT_EQ(roll->getClipsContent().getVisibleGrids().size(), clips.size());

    processor->getClipSelection().clearSelection(Utility::SelectionGesture::continues);
    show({ clips.back() });
    ASSERT_EQ(roll->getClipsContent().getVisibleGrids().size(), 1u);
    EXPECT_EQ(roll->getClipsContent().getVisibleGrids().front()->getClip()->getUid(), clips.back());
    EXPECT_EQ(noteObservers(), observersOfOne) << "observers of the note selection once one clip of 100 is left";
    EXPECT_EQ(roll->getClipsContent().getNumChildComponents(), gridsOfOne) << "grids, each of which hears the setting";

    // The clips shown again get grids again.
    selectAllOf(processor, master);
    roll->flushUpdate();
    Testing::pumpPendingMessages();
    EXPECT_EQ(roll->getClipsContent().getVisibleGrids().size(), clips.size());
}

TEST_F(PianoRoll, AMoveOfTheViewOverALongSelectionPostsOneMessageToLetGoOfTheCellsItLeft)
{
    // Each grid lets go of the cells that the view has left once it settles. A message of its own for each grid of a
    // long selection cost the message queue the square of the track at every move.
    processor.addChords(std::vector(std::size_t { 100 }, Testing::cMajor));
    show({});
    selectAllOf(processor, processor.master());
    roll->flushUpdate();
    Testing::pumpPendingMessages();
    const auto grids = roll->getClipsContent().getVisibleGrids();
    ASSERT_EQ(grids.size(), 100u);

    const auto cells = [&grids]
    {
        std::size_t count = 0;

        for (auto* shown : grids)
            count += shown->getNoteCells().size();

        return count;
    };

    // Cells are made as something asks for them.
    for (auto* shown : grids)
        shown->getVisibleCells();

    Testing::pumpPendingMessages();
    ASSERT_EQ(cells(), grids.size() * Testing::cMajor.size());
    const auto waitingBefore = Testing::messagesWaiting();

    if (Testing::canCountMessages)
        ASSERT_TRUE(waitingBefore.has_value());

    auto& viewport = roll->getGridViewport();
    viewport.setViewPosition(viewport.getViewPositionX(), 0);

    if (const auto waiting = Testing::messagesWaiting(); waiting && waitingBefore)
        EXPECT_LE(*waiting - *waitingBefore, 10)
            << "messages posted by a move of the view over " << grids.size() << " grids";

    Testing::pumpPendingMessages();
    EXPECT_LT(cells(), grids.size() * Testing::cMajor.size());

    for (auto* shown : grids)
    {
        const auto inView = shown->getLocalArea(viewport.getViewedComponent(), viewport.getViewArea());

        for (const auto& cell : shown->getNoteCells())
            EXPECT_TRUE(cell->getBounds().intersects(inView)) << "a cell kept out of view";
    }
}

TEST_F(PianoRoll, ClipEdgesCloserThanADozenPixelsAreDrawnAsOneLine)
{
    // Two clips show their edges; 512 clips fitted into the view are two pixels each, and would paint it white.
    for (const auto added : { 2, 510 })
    {
        processor.addChords(std::vector(static_cast<std::size_t>(added), Testing::cMajor));
        selectAllOf(processor, processor.master());
        show({});

        // The content alone: the playhead, which the timer may or may not have placed over it yet, is no edge.
        auto& content = roll->getClipsContent();
        const auto image = content.createComponentSnapshot(content.getLocalBounds());
        const auto view = roll->getGridViewport().getViewArea();
        std::vector<int> whiteColumns;

        for (auto x = view.getX(); x < view.getRight(); ++x)
            if (image.getPixelAt(x, view.getCentreY()) == juce::Colours::white)
                whiteColumns.push_back(x);

        EXPECT_GE(whiteColumns.size(), 2u) << added;
        auto closest = view.getWidth();

        for (std::size_t index = 1; index < whiteColumns.size(); ++index)
            closest = std::min(closest, whiteColumns[index] - whiteColumns[index - 1]);

        EXPECT_GE(closest, 12) << whiteColumns.size() << " lines over " << added << " clips";

        Testing::saveScreenshot(*roll, "piano-roll-edges-of-" + juce::String(added) + "-clips", 1.0f);
    }
}

TEST_F(PianoRoll, ClipEdgesAreTheSameWhateverPartIsRepainted)
{
    // A hover repaints one grid and the playhead its strip: lines that only such a paint drew would stay until the
    // next paint of the whole.
    processor.addChords(std::vector(512, Testing::cMajor));
    selectAllOf(processor, processor.master());
    show({});

    auto& content = roll->getClipsContent();
    const auto whole = content.createComponentSnapshot(content.getLocalBounds());
    const auto y = roll->getGridViewport().getViewArea().getCentreY();
    std::vector<juce::Rectangle<int>> parts;

    for (auto* grid : content.getVisibleGrids())
        parts.push_back(grid->getBounds());

    for (auto x = 0; x < content.getWidth(); x += 5)
        parts.push_back({ x, 0, 9, content.getHeight() });

    for (const auto& part : parts)
    {
        const auto painted = content.createComponentSnapshot(part);
        std::vector<int> differing;

        for (auto x = 0; x < painted.getWidth(); ++x)
            if (painted.getPixelAt(x, y) != whole.getPixelAt(part.getX() + x, y))
                differing.push_back(part.getX() + x);

        EXPECT_THAT(differing, testing::IsEmpty()) << "repainting " << part.toString();
    }
}

TEST_F(PianoRoll, CellsOfADetachedClipFollowTheirNotesByUid)
{
    const auto uid =
        processor.addPhrase(*track, 0.0, bar, { { 0.0, 60, beat }, { beat, 62, beat }, { 2 * beat, 64, beat } });
    show({ uid });
    auto* kept = cellOf(64, 2 * beat);
    auto& sequence = processor.sequence(uid);
    const auto first = sequence.getNotes().front();

    sequence.deleteSelection({ first }, ActionContext::userEdit());
    sequence.changeDelta(NoteList { sequence.getNote(kept->getNote().sourceUid) }, NoteDelta { .start = -beat },
                         ActionContext::userEdit());

    EXPECT_EQ(cellOf(64, beat), kept) << "the same cell, moved";
    EXPECT_EQ(cellOf(60, 0.0), nullptr);
    EXPECT_EQ(shown(), heard());
}

TEST_F(PianoRoll, DrawsItsNotesAndMakesCellsOnlyForThoseThePointerOrTheSelectionNeeds)
{
    // Sixteenths over sixteen bars, on keys 60 to 71.
    PlayedNotes melody;

    for (int index = 0; index < 256; ++index)
        melody.push_back({ .start = index * sixteenth, .key = 60 + index % 12, .length = sixteenth });

    const auto uid = processor.addPhrase(*track, 0.0, 16 * bar, melody);
    show({ uid });
    roll->setZoom(1.0f);
    auto& shownGrid = grid();
    const auto fill = Components::NoteComponent::fillColourOf(processor.sequence(uid).isDetached());
    const auto cells = [&] { return shownGrid.getNoteCells().size(); };
    EXPECT_EQ(cells(), 0u) << "the grid draws every note itself";

    // The fourth note, drawn where its cell would be.
    const auto& fourth = shownGrid.getShownNotes()[3];
    const auto fourthBounds = shownGrid.boundsOf(fourth);
    const auto image = Testing::snapshot(shownGrid);
    EXPECT_EQ(image.getPixelAt(fourthBounds.getX() + 2, fourthBounds.getY() + 1), fill);
    EXPECT_NE(image.getPixelAt(fourthBounds.getX() + 2, fourthBounds.getY() - 2), fill) << "the row above is empty";

    // The pointer on a note gives it a cell, with its tip; a zoom moves the few cells there are.
    Testing::Ui::moveTo(shownGrid, fourthBounds.getCentre());
    ASSERT_EQ(cells(), 1u);
    EXPECT_EQ(shownGrid.getNoteCells().front()->getNote().start, fourth.start);
    EXPECT_TRUE(shownGrid.getNoteCells().front()->getTooltip().contains("(63)"));
    roll->setZoom(2.0f);
    EXPECT_EQ(cells(), 1u);
    EXPECT_EQ(shownGrid.getNoteCells().front()->getBounds(), shownGrid.boundsOf(fourth));

    // A rubber band over the first beat selects its four notes, which get cells; no other note does.
    const auto bandEnd = shownGrid.boundsOf(shownGrid.getShownNotes()[3]).getRight() - 1;
    Testing::Ui::drag(shownGrid, { 1, pointAt(0.0, 72).y }, { bandEnd, pointAt(0.0, 59).y });
    EXPECT_EQ(notes.size(), 4u);
    EXPECT_LE(cells(), 5u);

    for (const auto& cell : notes)
        EXPECT_LT(cell->getNote().start, beat);

    Testing::saveScreenshot(*roll, "piano-roll-drawn-notes", 1.0f);

    // Once nothing holds them, the cells that a move of the view leaves behind go.
    notes.clearSelection(Utility::SelectionGesture::finished);
    Testing::Ui::moveTo(roll->getRuler(), { 1, 1 });
    roll->getGridViewport().setViewPosition(roll->getClipsContent().getWidth(), 0);
    Testing::pumpPendingMessages();
    EXPECT_EQ(cells(), 0u);
}

TEST_F(PianoRoll, ALongClipOpensWithEveryBarAPixelOrMoreAndEveryNoteShown)
{
    // A sixteenth every 25 bars from the second, on keys 48 to 83. Fitted to the view, 625 bars are about one and a
    // half pixels a bar and 4,096 bars about a quarter of a pixel, which a bar's width in whole pixels would round to
    // nothing. The ruler numbers every 26th or 51st bar, but for the last, whose number would pass the ruler's end.
    const struct
    {
        int bars;
        float barWidth;
        std::size_t numbered;
    } cases[] { { 625, 2.0f, 24 }, { 4096, 1.0f, 80 } };

    for (const auto& [bars, barWidth, numbered] : cases)
    {
        PlayedNotes sparse;

        for (int index = 0; index * 25 + 1 < bars; ++index)
            sparse.push_back({ .start = (index * 25 + 1) * bar, .key = 48 + index % 36, .length = sixteenth });

        const auto uid = processor.addPhrase(processor.addTrack({ .detached = true }), 0.0, bars * bar, sparse);
        show({ uid });
        EXPECT_EQ(roll->getBarWidth(), barWidth) << bars;
        auto& shownGrid = grid();
        EXPECT_EQ(shownGrid.getWidth(), static_cast<int>(static_cast<float>(bars) * barWidth)) << bars;

        // Each note in view shows, a pixel wide, although it lasts a sixteenth of a bar.
        const auto fill = Components::NoteComponent::fillColourOf(processor.sequence(uid).isDetached());
        const auto image = Testing::snapshot(*roll);
        const auto view = roll->getGridViewport().getBounds();
        auto inView = 0;

        for (const auto& note : shownGrid.getShownNotes())
        {
            const auto bounds = roll->getLocalArea(&shownGrid, shownGrid.boundsOf(note));

            if (!view.contains(bounds) || roll->getPlayhead().getBounds().intersects(bounds))
                continue;

            ++inView;
            EXPECT_EQ(bounds.getWidth(), 1) << bars;
            EXPECT_EQ(image.getPixelAt(bounds.getX(), bounds.getCentreY()), fill) << bars << " at " << note.start;
        }

        EXPECT_GT(inView, 10) << bars;

        const auto numbers = Testing::drawnTexts(roll->getRuler());
        EXPECT_EQ(numbers.size(), numbered) << bars;

        for (const auto& number : numbers)
        {
            const auto barIndex =
                std::lround(roll->pixelsToTicks(number.x - Components::BarNumbers::offset) / roll->getTicksPerBar());
            EXPECT_EQ(number.text, juce::String(barIndex + 1)) << bars;
        }

        Testing::saveScreenshot(*roll, "piano-roll-clip-of-" + juce::String(bars) + "-bars", 1.0f);
        processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
    }
}

TEST_F(PianoRoll, ChordsShorterThanAPixelInViewStillShowTheirNotes)
{
    // A main track of chords three quarters of a bar long, a bar apart, as "Select All" selects it once an edge drag
    // has shortened them all: fitted to the view, a bar is a pixel, and a grid as wide as its chord's whole pixels
    // would be none. Each grid is a pixel wide, and its chord's notes show there but where a clip edge is drawn.
    std::vector<Uid> chords;

    for (int index = 0; index < 1200; ++index)
        chords.push_back(processor.addChord(Testing::cMajor, index * bar, 0.75 * bar));

    track = &processor.master();
    show(chords);
    ASSERT_EQ(roll->getBarWidth(), 1.0f);

    const auto image = Testing::snapshot(*roll);
    const auto view = roll->getGridViewport().getBounds();
    const auto fill = Components::NoteComponent::fillColourOf(processor.sequence(chords.front()).isDetached());
    auto inView = 0;
    auto showing = 0;

    for (auto* shownGrid : roll->getClipsContent().getVisibleGrids())
    {
        EXPECT_EQ(shownGrid->getWidth(), 1) << shownGrid->getX();

        for (const auto& note : shownGrid->getShownNotes())
        {
            const auto bounds = roll->getLocalArea(shownGrid, shownGrid->boundsOf(note));

            if (bounds.isEmpty() || !view.contains(bounds) || roll->getPlayhead().getBounds().intersects(bounds))
                continue;

            ++inView;
            showing += image.getPixelAt(bounds.getX(), bounds.getCentreY()) == fill ? 1 : 0;
        }
    }

    EXPECT_GT(inView, 2000);
    EXPECT_GT(showing, inView * 3 / 4);
}

TEST_F(PianoRoll, NoteGridGeometry)
{
    const auto uid = processor.addPhrase(*track, 0.0, bar, { { 0.0, 60, beat } });
    show({ uid });
    auto& shownGrid = grid();
    const auto height = shownGrid.getHeight();

    EXPECT_EQ(shownGrid.yToPitch(-50), 108);
    EXPECT_EQ(shownGrid.yToPitch(height + 50), 24);
    EXPECT_EQ(shownGrid.yToPitch(pointAt(0.0, 72).y), 72);

    auto* cell = cellOf(60, 0.0);
    EXPECT_EQ(cell->getWidth(), roll->ticksToPixelsRounded(beat));
    EXPECT_EQ(cell->getY(), static_cast<int>(60 * (height / 97.0f)));
}

TEST_F(PianoRoll, AChordClipsNotesSpanItAndCannotBeResized)
{
    const auto chord = processor.addChord(Testing::cMajor, 0.0, bar);
    track = &processor.master();
    show({ chord });

    for (const auto& cell : grid().getVisibleCells())
    {
        EXPECT_EQ(cell->getWidth(), grid().getWidth());
        EXPECT_FALSE(cell->getRightHandle().isVisible());
    }

    setTool(NoteTool::draw);
    Testing::Ui::click(grid(), pointAt(beat, 72));
    EXPECT_THAT(processor.sequence(chord).getSortedNotes(),
                testing::Contains(testing::Pointee(
                    testing::AllOf(testing::Field(&Note::key, 72), testing::Field(&Note::length, -1.0)))));
}

TEST_F(PianoRoll, NoteCellsHandlesAndTips)
{
    const auto uid = processor.addPhrase(*track, 0.0, bar, { { 0.0, 62, beat, 100 } });
    show({ uid });
    processor->getBrowse().setSelectedScale(cMajorScale());
    auto* cell = cellOf(62, 0.0);
    EXPECT_EQ(cell->getTooltip(), "D3 (62) :  Velocity 100");
    cell->setDragStartNote();
    cell->editNote().key = 64;
    EXPECT_EQ(cell->getTooltip(), "E3 (64) :  Velocity 100\nTranspose +2");
    cell->editNote().key = 59;
    EXPECT_EQ(cell->getTooltip(), "B2 (59) :  Velocity 100\nTranspose -3");

    const struct
    {
        int width;
        int handle;
    } widths[] { { 5, 2 }, { 20, 3 } };

    for (const auto& [width, handle] : widths)
    {
        cell->setSize(width, 10);
        EXPECT_EQ(cell->getLeftHandle().getWidth(), handle) << width;
        EXPECT_EQ(cell->getRightHandle().getWidth(), handle) << width;
    }
}

TEST_F(PianoRoll, TheChordsAboveAClipShowBehindItsNotes)
{
    processor.addChords({ Testing::cMajor });
    auto& follower = processor.addTrack();
    const auto uid = processor.addFollower(follower, 0.0, bar);
    show({ uid });
    processor.set(ParameterIds::displayChordNotes, 0.0);
    ASSERT_TRUE(Testing::pumpUntil([&] { return grid().getChordNoteBoxes().empty(); }));

    processor.set(ParameterIds::displayChordNotes, 1.0);
    ASSERT_TRUE(Testing::pumpUntil([&] { return grid().getChordNoteBoxes().size() == 3; }));
    EXPECT_EQ(grid().getChordNoteBoxes().front().getWidth(), roll->ticksToPixelsRounded(bar));
    Testing::saveScreenshot(*roll, "piano-roll-chord-notes", 1.0f);
}

TEST_F(PianoRoll, ASwitchOfTheChordNotesReachesAllTheGridsInOneMessage)
{
    // A grid of its own on the setting's listeners, each posting its own update, made every switch cost the clips shown
    // and every grid made or let go a walk of that list.
    constexpr std::size_t clips = 100;
    processor.addChords(std::vector(clips, Testing::cMajor));
    auto& follower = processor.addTrack();
    std::vector<Uid> followers;

    for (std::size_t index = 0; index < clips; ++index)
        followers.push_back(processor.addFollower(follower, static_cast<double>(index) * bar, bar));

    // JUCE tells the listener added last first: one added before the roll hears of a switch after all it made.
    struct Probe final : ParameterManager::Listener
    {
        explicit Probe(ParameterManager& toWatch) : manager(toWatch)
        {
            manager.addListener(ParameterIds::displayChordNotes, this);
        }
        ~Probe() override { manager.removeListener(ParameterIds::displayChordNotes, this); }
        void parameterChanged(const juce::String&, float) override { waitingWhenTold = Testing::messagesWaiting(); }

        ParameterManager& manager;
        std::optional<int> waitingWhenTold;
    };

    roll.reset();
    Probe probe { processor->getParameterManager() };
    roll = std::make_unique<MIDIEditorComponent>(*processor, &processor->getClipSelection(), &notes);
    roll->setSize(1000, 640);
    processor.set(ParameterIds::displayChordNotes, 0.0);
    show(followers);
    const auto grids = roll->getClipsContent().getVisibleGrids();
    ASSERT_EQ(grids.size(), clips);
    const auto boxesShown = [&grids] {
        return std::all_of(grids.begin(), grids.end(),
                           [](auto* each) { return each->getChordNoteBoxes().size() == 3; });
    };

    for (const auto& [value, shownAfter] : { std::pair { 1.0, true }, std::pair { 0.0, false } })
    {
        SCOPED_TRACE(value);
        Testing::pumpPendingMessages();
        const auto before = Testing::messagesWaiting();

        if (Testing::canCountMessages)
            ASSERT_TRUE(before.has_value());

        probe.waitingWhenTold.reset();
        processor.set(ParameterIds::displayChordNotes, value);
        ASSERT_TRUE(Testing::pumpUntil([&] { return boxesShown() == shownAfter; }));

        if (Testing::canCountMessages)
            ASSERT_TRUE(probe.waitingWhenTold.has_value()) << "the probe heard of the switch";

        if (before && probe.waitingWhenTold)
            EXPECT_LE(*probe.waitingWhenTold - *before, 3) << "messages posted for a switch over " << clips << " grids";
    }
}

TEST_F(PianoRoll, DoubleClickingAScrollbarResetsItsZoom)
{
    const struct
    {
        double end;
        float zoom;
    } cases[] { { 2 * bar, 2.0f }, { 8 * bar, 1.0f } };

    for (const auto& [end, zoom] : cases)
    {
        const auto uid = processor.addPhrase(*track, end - bar, bar, { { 0.0, 60, beat } });
        show({ uid });
        roll->resetZoom(false);
        EXPECT_FLOAT_EQ(roll->getZoom(), zoom) << end;
        processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
    }

    roll->applyZoom(0.5f, false, false);
    roll->resetZoom(true);
    EXPECT_FLOAT_EQ(roll->getVerticalZoom(), 1.3f);

    // The view keeps its place in proportion: from the middle of a sixteen-bar content at any zoom, to its middle
    // at zoom 1.
    show({ processor.addPhrase(*track, 15 * bar, bar, { { 0.0, 60, beat } }) });
    const auto viewFraction = [this]
    {
        const auto& viewport = roll->getGridViewport();
        const auto spare = roll->getClipsContent().getWidth() - viewport.getViewWidth();
        return spare > 0 ? static_cast<double>(viewport.getViewPositionX()) / spare : 0.0;
    };

    const struct
    {
        const char* reset;
        float zoom;
    } zooms[] { { "zooming out", 4.0f }, { "zooming in", 0.5f } };

    for (const auto& [reset, from] : zooms)
    {
        roll->setZoom(from);
        roll->getGridViewport().setViewPositionProportionately(0.5, 0.0);
        ASSERT_NEAR(viewFraction(), 0.5, 0.05) << reset;
        roll->resetZoom(false);
        ASSERT_FLOAT_EQ(roll->getZoom(), 1.0f) << reset;
        EXPECT_NEAR(viewFraction(), 0.5, 0.05) << reset;
    }
}

TEST_F(PianoRoll, OnlyCtrlOrAltWithTheWheelZoomAndEachEventCountsOnce)
{
    const auto uid = processor.addPhrase(*track, 0.0, 2 * bar, { { 0.0, 60, beat } });
    show({ uid });
    roll->setZoom(1.0f);
    const auto vertical = roll->getVerticalZoom();

    // Through the window, as the wheel does: the event goes to the grid or the keys under the pointer first.
    const auto overGrid = roll->getGridViewport().getBounds().getCentre();
    const juce::Point<int> overKeys { MIDIEditorComponent::keysWidth / 2, overGrid.y };
    const auto wheel = [&](juce::Point<int> over, juce::ModifierKeys keys, float delta)
    {
        const juce::ScopedValueSetter held(juce::ModifierKeys::currentModifiers, keys);
        auto* peer = roll->getPeer();
        const auto at = peer->globalToLocal(roll->localPointToGlobal(over.toFloat()));
        peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, at, juce::Time::currentTimeMillis(),
                               { 0.0f, delta, false, false, false });
        Testing::pumpPendingMessages();
    };

    wheel(overGrid, {}, 0.5f);
    EXPECT_EQ(roll->getZoom(), 1.0f);

    // Five whole units of wheel are five steps of 0.001; the half unit left waits for the next event.
    wheel(overGrid, juce::ModifierKeys::ctrlModifier, 0.055f);
    EXPECT_NEAR(roll->getZoom(), 1.005f, 1e-5f);
    EXPECT_EQ(roll->getVerticalZoom(), vertical);
    wheel(overKeys, juce::ModifierKeys::ctrlModifier, 0.05f);
    EXPECT_NEAR(roll->getZoom(), 1.01f, 1e-5f) << "over the keys too";
    Testing::saveScreenshot(*roll, "piano-roll-zoomed-in", 1.0f);

    wheel(overGrid, juce::ModifierKeys::altModifier, 0.05f);
    EXPECT_NEAR(roll->getVerticalZoom(), vertical + 0.005f, 1e-5f);
    EXPECT_NEAR(roll->getZoom(), 1.01f, 1e-5f);
    wheel(overGrid, juce::ModifierKeys::altModifier, 100.0f);
    EXPECT_FLOAT_EQ(roll->getVerticalZoom(), 4.5f);
}

TEST_F(PianoRoll, KeysAreTintedByTheChosenMode)
{
    processor.addChords({ Testing::cMajor });
    auto& follower = processor.addTrack();
    show({ processor.addFollower(follower, 0.0, bar) });
    processor->getBrowse().setSelectedScale(cMajorScale());
    auto& keys = roll->getKeys();

    const struct
    {
        int mode;
        std::vector<int> tinted;
    } cases[] { { 0, {} }, { 1, { 0, 2, 4, 5, 7, 9, 11 } }, { 2, { 0, 4, 7 } } };

    for (const auto& [mode, tinted] : cases)
    {
        processor.set(ParameterIds::foldKeys, mode);
        std::vector<int> found;

        for (int pitchClass = 0; pitchClass < 12; ++pitchClass)
            if (keys.isHighlighted(pitchClass))
                found.push_back(pitchClass);

        EXPECT_EQ(found, tinted) << mode;
    }

    EXPECT_EQ(MIDIKeysComponent::labelOf(120), "C8");
    EXPECT_EQ(MIDIKeysComponent::labelOf(24), "C0");
    Testing::saveScreenshot(*roll, "piano-roll-keys-of-the-notes", 1.0f);
    Testing::saveScreenshot(*roll, "piano-roll-keys-of-the-notes", 2.0f);
}

TEST_F(PianoRoll, AClickOnTheRulerMovesThePlayPositionToTheNearestSnap)
{
    const auto uid = processor.addPhrase(*track, 0.0, 4 * bar, { { 0.0, 60, beat } });
    show({ uid });
    auto& ruler = roll->getRuler();
    auto& transport = processor->getTransport();
    const auto snap = roll->getSnapTicks();
    const auto xAt = [&](double snaps) { return static_cast<int>(roll->ticksToPixels(snaps * snap)); };

    const struct
    {
        double clickedAt;
        double snapsTo;
    } cases[] { { 1.4, 1.0 }, { 2.7, 3.0 } };

    for (const auto& [clickedAt, snapsTo] : cases)
    {
        Testing::Ui::click(ruler, juce::Point<int> { xAt(clickedAt), 8 });
        processor.settle();
        EXPECT_DOUBLE_EQ(transport.getPositionInQuarterNotes(), snapsTo * snap / beat) << clickedAt;
    }

    Testing::Ui::drag(ruler, { xAt(1.4), 8 }, { xAt(1.4) + 200, 8 });
    processor.settle();
    EXPECT_DOUBLE_EQ(transport.getPositionInQuarterNotes(), 3.0 * snap / beat);
}

TEST_F(PianoRoll, ThePlayheadShowsOnlyWhereTheRulerIsInView)
{
    const auto uid = processor.addPhrase(*track, 0.0, 4 * bar, { { 0.0, 60, beat } });
    show({ uid });
    roll->setZoom(4.0f);
    roll->resized();
    auto& transport = processor->getTransport();

    const struct
    {
        double quarterNotes;
        bool visible;
    } cases[] { { 1.0, true }, { 8.0, false }, { 2.0, true } };

    for (const auto& [quarterNotes, visible] : cases)
    {
        transport.setTransportPosition(quarterNotes);
        processor.settle();
        roll->timerCallback();
        EXPECT_EQ(roll->getPlayhead().isVisible(), visible) << quarterNotes;
        EXPECT_EQ(roll->getGridViewport().getViewPositionX(), 0) << "one clip: the view stays";

        if (visible)
            EXPECT_EQ(roll->getPlayhead().getBounds().getCentreX(),
                      roll->getGridViewport().getX() + roll->ticksToPixelsRounded(quarterNotes * beat));
    }
}

TEST_F(PianoRoll, WhilePlayingTheViewPagesAlongOverSeveralClipsAndNeverOverOneAtTheCostOfAStepOverTwo)
{
    // Each step while playing asks whether several clips are selected: a set of all of them made every 30 ms kept a
    // core busy once a long song had been selected.
    const auto chords = processor.addChords(std::vector(std::size_t { 200 }, Testing::cMajor), 2 * bar);
    auto& transport = processor->getTransport();
    auto& view = roll->getGridViewport();
    std::optional<std::size_t> allocationsOverTwo;

    for (const std::size_t count : { 1u, 2u, 200u })
    {
        SCOPED_TRACE(count);
        processor->getClipSelection().clearSelection(Utility::SelectionGesture::continues);
        show(std::vector(chords.begin(), chords.begin() + static_cast<std::ptrdiff_t>(count)));
        ASSERT_EQ(roll->getClipsContent().getVisibleGrids().size(), count);

        // A bar is wider than the view: the playhead leaves it within the first bar.
        roll->setZoom(4.0f);
        roll->resized();
        view.setViewPosition(0, view.getViewPositionY());
        ASSERT_LT(view.getViewWidth(), roll->ticksToPixelsRounded(bar));
        transport.setTransportPosition(0.0);
        processor.settle();
        roll->timerCallback();
        transport.start();
        auto pagedAt = 0;
        auto fewestAllocations = std::numeric_limits<std::size_t>::max();

        for (int beats = 1; beats <= 6; ++beats)
        {
            processor.run(beat);
            const auto allocations = Testing::countAllocations([&] { roll->timerCallback(); });
            const auto playheadX = roll->ticksToPixelsRounded(transport.getPositionInQuarterNotes() * beat);

            // Before the page, with the playhead in view: a repaint allocates now and then, a set a node a clip.
            if (beats <= 3)
            {
                ASSERT_TRUE(transport.isPlaying());
                ASSERT_EQ(view.getViewPositionX(), 0);
                fewestAllocations = std::min(fewestAllocations, allocations);
            }

            if (pagedAt > 0 && beats == pagedAt + 1)
                EXPECT_TRUE(roll->getPlayhead().isVisible()) << "in view again at the step after the page";

            if (count == 1)
                EXPECT_EQ(view.getViewPositionX(), 0) << "one clip: the view stays, at beat " << beats;
            else if (view.getViewPositionX() > 0 && pagedAt == 0)
            {
                pagedAt = beats;
                // The transport's clock may have moved on since the step read it, by less than a beat.
                EXPECT_LE(view.getViewPositionX(), playheadX) << "the view's left edge at the playhead";
                EXPECT_GT(view.getViewPositionX(), playheadX - roll->ticksToPixelsRounded(beat));
            }
        }

        EXPECT_EQ(pagedAt, count >= 2 ? 4 : 0) << "the beat at which the view paged";

        if (count == 2)
            allocationsOverTwo = fewestAllocations;
        else if (count > 2)
            EXPECT_LE(fewestAllocations, *allocationsOverTwo + 5)
                << "allocations of a playing step over " << count << " clips, against two";

        transport.stop();
        processor.settle();
    }
}

TEST_F(PianoRoll, TheRulerNumbersFewerBarsWhenTheyAreNarrow)
{
    const auto uid = processor.addPhrase(*track, 0.0, bar, { { 0.0, 60, beat } });
    show({ uid });

    const struct
    {
        float zoom;
        int step;
    } cases[] { { 1.0f, 1 }, { 0.2f, 2 }, { 0.08f, 3 } };

    for (const auto& [zoom, step] : cases)
    {
        roll->setZoom(zoom);
        EXPECT_EQ(roll->getRuler().getBarStep(), step) << roll->getBarWidth();
    }
}
TEST_F(PianoRoll, TheRulersTicksKeepOutOfTheDigitsOfItsNumbersAndMarkEveryBeat)
{
    // Each bar is numbered from 50 pixels a bar. At 75 a beat is under 19 pixels, less than "100" takes after its bar
    // line; in 12/8 at 200 pixels a bar it is under 17, less than "10" takes.
    const struct
    {
        int numerator;
        int denominator;
        float zoom;
        int firstBar;
    } cases[] { { 4, 4, 0.3f, 99 }, { 12, 8, 0.8f, 9 } };
    constexpr int barsPainted = 3;
    auto& ruler = roll->getRuler();

    for (const auto& [numerator, denominator, zoom, firstBar] : cases)
    {
        const auto where = juce::String(numerator) + "/" + juce::String(denominator) + " at zoom " + juce::String(zoom);
        processor->getTransport().setTimeSignature(numerator, denominator);
        const auto bars = firstBar + barsPainted + 1;
        const auto uid = processor.addPhrase(processor.addTrack({ .detached = true }), 0.0,
                                             bars * numerator * (4.0 / denominator) * beat, { { 0.0, 60, beat } });
        show({ uid });
        roll->setZoom(zoom);
        const auto barWidth = roll->getBarWidth();
        ASSERT_EQ(ruler.getBarStep(), 1) << where;

        const auto marks = Testing::drawnMarks(ruler, { juce::roundToInt(firstBar * barWidth), 0,
                                                        juce::roundToInt(barsPainted * barWidth), ruler.getHeight() });
        ASSERT_FALSE(marks.glyphs.empty()) << where;

        for (const auto& tick : marks.rectangles)
            for (const auto& glyph : marks.glyphs)
                EXPECT_FALSE(tick.expanded(1.0f, 0.0f).intersects(glyph))
                    << where << ": a tick at " << tick.toString() << " in or beside a digit at " << glyph.toString();

        for (int bar = firstBar; bar < firstBar + barsPainted; ++bar)
            for (int beatIndex = 1; beatIndex < numerator; ++beatIndex)
            {
                const auto x = (static_cast<float>(bar) + static_cast<float>(beatIndex) / numerator) * barWidth;
                EXPECT_TRUE(std::any_of(marks.rectangles.begin(), marks.rectangles.end(),
                                        [&](const auto& tick)
                                        { return std::abs(tick.getX() - x) < 0.5f && tick.getHeight() >= 2.0f; }))
                    << where << ": no tick at " << x;
            }

        processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
    }
}

TEST_F(PianoRoll, ABeatLabelShowsWholeOrNotAtAll)
{
    const auto uid = processor.addPhrase(*track, 0.0, bar, { { 0.0, 60, beat } });
    show({ uid });
    auto& ruler = roll->getRuler();

    // The upper half of the space after the third beat's tick, where "1.3" stands: ticks lie only in the lower half.
    const auto inkAfterThirdBeat = [&]
    {
        const auto image = Testing::snapshot(ruler);
        const auto start = juce::roundToInt(roll->ticksToPixels(2 * beat)) + 2;
        const auto end = juce::roundToInt(roll->ticksToPixels(3 * beat)) - 1;
        auto ink = 0;

        for (int x = start; x < end; ++x)
            for (int y = 0; y < ruler.getHeight() / 2; ++y)
                ink += image.getPixelAt(x, y) != image.getPixelAt(2, 1) ? 1 : 0;

        return ink;
    };

    const struct
    {
        float zoom;
        bool labelled;
    } cases[] { { 1.0f, true }, { 0.3f, false } };

    for (const auto& [zoom, labelled] : cases)
    {
        roll->setZoom(zoom);
        ASSERT_EQ(ruler.getBarStep(), 1) << "beats are drawn at " << roll->getBarWidth();
        EXPECT_EQ(inkAfterThirdBeat() > 0, labelled) << roll->getBarWidth() << " pixels to the bar";
    }
}

} // namespace
} // namespace Orvanta::UI::Layout
