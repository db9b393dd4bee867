/*
 * Checks the chord pads and clip cells of a track lane: their names and colours, the playing and
 * lighting of chords, dragging, deleting, and how much of a long clip or selection gets drawn. A
 * typical test adds chords or phrases to the processor, shows the track so that the lane makes its
 * cells, then finds a cell by its clip's uid and drives it with the mouse. The order matters, as a
 * cell can be looked up only once its track is shown. Playback is moved on by running the
 * processor, so waits for it do so inside the pumped condition. Expected positions rest on a bar
 * being 80 pixels wide.
 */
#include "core/music_theory/tables/ChordsData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "ui/base/tracks/LaneFixture.h"
#include "ui/components/cells/ClipSelectionComponent.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
using namespace Core::Sequencer;
using Base::TrackComponent;
using Testing::bar;
using Testing::beat;

struct CellTest : Base::LaneFixture
{
    // The clip must already have a cell, since the result of cellOf is dereferenced; a cell that
    // is no chord pad makes the cast throw std::bad_cast.
    ChordComponent& padOf(Uid uid) const { return dynamic_cast<ChordComponent&>(*cellOf(uid)); }

    void selectScale(const char* name)
    {
        // The name has to be one that the scale table knows, because the scale found is
        // dereferenced at once.
        processor->getBrowse().setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
        processor.settle();
    }

    /** A track of its own, shown, with one arpeggio clip over a main track of so many bars of C major. */
    Uid showALongArpeggio(int bars)
    {
        // The clip spans as many bars as there are chords, so the arpeggio has a chord to follow
        // in each of its bars.
        auto& track = processor.addTrack();
        const auto clip = processor.addFollower(track, 0.0, bars * bar);
        processor.attach<Arpeggio::Transform>(clip, Arpeggio::PatternType::up);
        processor.addChords(std::vector<Testing::Keys>(static_cast<std::size_t>(bars), Testing::cMajor));
        show(track);
        return clip;
    }
};

TEST_F(CellTest, APadNamesItsChordAndIsColouredByHowItFitsTheScale)
{
    selectScale("C Major scale");
    // The second chord is C sharp, F and G sharp: 61 and 68 lie outside C major, 65 inside. Its
    // fit is 2, against 0 for a chord wholly in the scale.
    const auto chords = processor.addChords({ Testing::cMajor, { 61, 65, 68 } });
    show(processor.master());

    EXPECT_EQ(padOf(chords[0]).getNameText(), "Cmaj");
    EXPECT_EQ(padOf(chords[0]).getDegreeText().trim(), "I");
    EXPECT_EQ(padOf(chords[0]).getScaleFit(), 0);
    EXPECT_EQ(padOf(chords[1]).getScaleFit(), 2);
    EXPECT_EQ(ChordComponent::padColour(0, true), UI::Style::Palette::blue2569C3);
    EXPECT_EQ(ChordComponent::padColour(2, false), UI::Style::Palette::grey6F);
    EXPECT_EQ(ChordComponent::padColour(5, true), juce::Colour(0xFFFF0000));
}

TEST(ChordNames, ASharpAndFlatSpellingShowsOneOfItsNames)
{
    // A slash joins two spellings, and what follows the space belongs to both: "C#/Db maj7"
    // becomes "C# maj7" or, with second set, "Db maj7". A name without a slash comes back as it
    // is.
    const struct
    {
        const char* name;
        bool second;
        const char* shown;
    } cases[] {
        { "C#/Db maj7", false, "C# maj7" },
        { "C#/Db maj7", true, "Db maj7" },
        { "Dbmaj", false, "Dbmaj" },
        { "F#/Gb", false, "F#" },
    };

    for (const auto& [name, second, shown] : cases)
        EXPECT_EQ(ChordComponent::shortenName(name, second), shown) << name;
}

TEST_F(CellTest, ARoundPadTakesNoClicksInTheCornersOfItsBounds)
{
    const auto chords = processor.addChords({ Testing::cMajor });
    show(processor.master());
    auto& pad = padOf(chords[0]);
    pad.setBounds(0, 0, 52, 52);

    // Size class 3 is the round pad and 0 the one that fills its bounds. In a 52-pixel square the
    // point (2, 2) is about 34 pixels from the centre (26, 26), beyond the radius of 26.
    pad.setCellSizeClass(3);
    EXPECT_FALSE(pad.hitTest(2, 2));
    EXPECT_TRUE(pad.hitTest(26, 26));

    pad.setCellSizeClass(0);
    EXPECT_TRUE(pad.hitTest(2, 2));
}

TEST_F(CellTest, PressingAPadPlaysAndLightsItsChordUntilTheRelease)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master());
    auto& pad = padOf(chords[1]);
    const auto now = juce::Time::getCurrentTime();
    const juce::Point<float> centre { 40.0f, 26.0f };
    const juce::MouseEvent press(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                 juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f, 0.0f,
                                 0.0f, &pad, &pad, now, centre, now, 1, false);
    // Does more than ask: every call runs the processor for a quarter of a beat, so pumping on it
    // is what lets the chord start and, after the release, stop.
    const auto playing = [&]
    {
        processor.run(beat / 4);
        return processor->getLivePlaybackEngine().getPlaybackState().clipUid == chords[1];
    };

    pad.mouseDown(press);
    ASSERT_TRUE(Testing::pumpUntil(playing));
    EXPECT_TRUE(Testing::pumpUntil([&] { return pad.isHighlighted() && pad.getPlayProgress() > 0.0f; }));
    EXPECT_FALSE(padOf(chords[0]).isHighlighted());

    pad.mouseUp(press);
    EXPECT_TRUE(Testing::pumpUntil([&] { return !playing(); }));
    EXPECT_TRUE(Testing::pumpUntil([&] { return !pad.isHighlighted(); }));
}

TEST_F(CellTest, APadMadeWhileItsChordPlaysLightsAsItPlays)
{
    // A lane of a long song makes the pads of its chords as they come into view, after the song, or a preview of the
    // lane's track, has started.
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    auto& transport = processor->getTransport();
    auto& live = processor->getLivePlaybackEngine();
    const auto arrangementUid = processor.arrangement().getUid();

    const struct
    {
        const char* name;
        std::function<void()> start;
        std::function<bool()> started;
        std::function<void()> stop;
        // The chord under the play position once playback has started. The other chord's pad must
        // show no progress, which rules out lighting all pads alike.
        Uid lit;
        Uid unlit;
    } cases[] {
        { "the song from its second chord",
          [&]
          {
              // Position 4.0 falls in the second chord, so chords[1] is the pad to light in this
              // case.
              transport.setTransportPosition(4.0);
              transport.start();
          },
          [&] { return transport.isPlaying(); }, [&] { transport.stop(); }, chords[1], chords[0] },
        { "a preview of the track", [&] { live.playTrack(arrangementUid, processor.master().getUid()); },
          [&] { return live.getPlaybackState().isTrackPreview; }, [&] { live.stopPreview(arrangementUid, noUid); },
          chords[0], chords[1] },
    };

    for (const auto& each : cases)
    {
        SCOPED_TRACE(each.name);
        each.start();
        ASSERT_TRUE(Testing::pumpUntil(
            [&]
            {
                processor.run(beat / 8);
                return each.started();
            }));
        // The track is shown only after playback has started. Shown earlier, its pads could light
        // by hearing the start itself, and the test would not cover pads that have to catch up.
        show(processor.master());
        auto& pad = padOf(each.lit);

        EXPECT_TRUE(Testing::pumpUntil(
            [&]
            {
                processor.run(beat / 8);
                return pad.isHighlighted() && pad.getPlayProgress() > 0.0f;
            }));
        EXPECT_EQ(padOf(each.unlit).getPlayProgress(), 0.0f);
        each.stop();
        // Lets the stop take effect and its messages arrive before the next case starts playback
        // of another kind.
        processor.run(beat);
        Testing::pumpPendingMessages();
    }
}

TEST_F(CellTest, HoveringAPadShowsItsKeysOnTheKeyboard)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master());
    auto& keyboard = processor->getKeyboardStateManager();

    // Lands in the second bar, on the G major pad. Key 71 is a B, which G major has and C major
    // lacks; 64 is an E, for which it is the other way round.
    Testing::Ui::click(lane(), at(bar + beat));
    EXPECT_TRUE(selection.contains(clip(chords[1])));
    EXPECT_TRUE(keyboard.isKeyOn(KeyLayer::hoveredChord, 71)) << "the mouse rests on the G major pad";
    EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::hoveredChord, 64));

    // Five bars in there is no chord, so the mouse has left the pads.
    Testing::Ui::click(lane(), at(5 * bar));
    EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::hoveredChord, 71));
}

TEST_F(CellTest, APadDragsOnlyPastFifteenPixelsAndAClipCellAtOnce)
{
    const auto chords = processor.addChords({ Testing::cMajor });
    show(processor.master());
    // Ten pixels fall short of the pad's threshold of 15, so the chord stays at 0.
    Testing::Ui::drag(lane(), at(beat), at(beat) + juce::Point<int>(10, 0));
    EXPECT_EQ(cellOf(chords[0])->getDragThreshold(), 15);
    EXPECT_EQ(processor.master().getClipStart(chords[0]), 0.0);

    auto& track = processor.addTrack({ .detached = true });
    const auto phrase = processor.addPhrase(track, 0.0, bar, { { 0.0, 60, beat } });
    show(track);
    EXPECT_EQ(cellOf(phrase)->getDragThreshold(), 0);
}

TEST_F(CellTest, DeletingAPadDeletesOnlyTheSelectedClipsOfItsArrangement)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
    show(processor.master());

    // A clip of another arrangement whose uid is that of a main-track chord.
    auto& other = *processor->getAnalyseArrangement();
    std::shared_ptr<Clip> twin;

    // Makes clips in the other arrangement until one gets the uid of chords[2]. This relies on
    // uids rising: once one has passed the target, the assertion ends the test instead of letting
    // the loop run on forever.
    while (twin == nullptr)
    {
        const auto uid = other.createClip("twin", true, ActionContext::silent());
        ASSERT_LE(uid, chords[2]);
        twin = uid == chords[2] ? other.getClip(uid) : nullptr;
    }

    selection.addItem(clip(chords[0]), Utility::SelectionGesture::continues);
    selection.addItem(twin, Utility::SelectionGesture::finished);

    // The press on the close button deletes the pad that holds it.
    auto& pad = padOf(chords[0]);
    // The twin is added again after this click, so the selection holds it whatever the click on
    // the pad did to the selection.
    Testing::Ui::click(lane(), at(bar / 2));
    selection.addItem(twin, Utility::SelectionGesture::finished);
    // The button's bounds are relative to the pad, and adding the pad's position turns them into
    // lane coordinates.
    const auto button = pad.getCloseButton().getBounds().getCentre() + pad.getPosition();
    Testing::Ui::click(lane(), button);

    EXPECT_FALSE(processor.master().hasClip(chords[0]));
    EXPECT_TRUE(processor.master().hasClip(chords[2]));
    EXPECT_NE(other.getClip(twin->getUid()), nullptr) << "another arrangement's clips are not this pad's to delete";
    EXPECT_EQ(lane().getNumClipComponents(), 2);
    EXPECT_TRUE(selection.empty());

    processor->getUndoManager().undo();
    EXPECT_TRUE(processor.master().hasClip(chords[0]));
}

TEST_F(CellTest, DeletingADetectedChordClosesTheGap)
{
    auto& analyse = *processor->getAnalyseArrangement();
    auto& detected = *analyse.getMasterTrack();
    std::vector<Uid> chords;

    for (int i = 0; i < 3; ++i)
    {
        chords.push_back(analyse.createClip("", true, ActionContext::silent()));
        analyse.getNoteSequence(chords.back())->createNote({ 60, 100, 0.0, beat }, ActionContext::silent());
        // Three clips of one bar without gaps, at bars 0, 1 and 2. Deleting the middle one has to
        // move the third from bar 2 to bar 1.
        detected.attachClip(chords.back(), i * bar, bar, ActionContext::silent());
    }

    show(detected);
    auto& middle = dynamic_cast<ChordComponent&>(*lane().findCellForClip(analyse.getClip(chords[1])));
    middle.deleteButtonPressed();
    EXPECT_EQ(detected.getClipUidsSortedByStart(), (std::vector { chords[0], chords[2] }));
    EXPECT_EQ(detected.getClipStart(chords[2]), bar);
}

// A clip is named after the motion it was given and follows its pattern. The global motion that plays every chord of
// the master track is none of theirs: an edited chord keeps its name.
TEST_F(CellTest, AClipTakesTheNameOfItsOwnMotionButNotOfTheGlobalOne)
{
    const auto chord = processor.addChords({ Testing::cMajor }).front();
    auto& track = processor.addTrack();
    const auto follower = processor.addFollower(track, 0.0, bar);
    auto& arpeggio = processor.attach<Arpeggio::Transform>(follower, Arpeggio::PatternType::up);
    // Without a global motion the check at the end would pass for the wrong reason.
    ASSERT_FALSE(processor->getProject().getGlobalTransformUids().empty());

    show(track);
    arpeggio.getProperties().set(Transform::Keys::pattern, static_cast<int>(Arpeggio::PatternType::down),
                                 ActionContext::userEdit());
    EXPECT_EQ(clip(follower)->getName(),
              Arpeggio::getPatternNames()[static_cast<int>(Arpeggio::PatternType::down)].toStdString());

    show(processor.master());
    const auto nameGiven = clip(chord)->getName();
    // D, F and A make a D minor chord. The assertion below makes sure that the sequence really
    // changed, so that an unchanged clip name means something.
    processor.sequence(chord).setChordFromPitches(
        Core::MusicTheory::ChordsData::getInstance()->identifyChord({ 62, 65, 69 }), ActionContext::userEdit());
    ASSERT_EQ(processor.sequence(chord).getChordName(false), "Dm");
    EXPECT_EQ(clip(chord)->getName(), nameGiven);
}

TEST_F(CellTest, TheDragImageKeepsOrPacksTheGapsBetweenClips)
{
    auto& first = processor.addTrack({ .detached = true });
    auto& second = processor.addTrack({ .detached = true });
    auto& third = processor.addTrack({ .detached = true });
    const auto a = processor.addPhrase(first, 0.0, bar, { { 0.0, 60, beat } });
    const auto b = processor.addPhrase(third, 2 * bar, bar, { { 0.0, 62, beat } });
    show(second);

    // The clips are at bars 0 and 2 and two tracks apart. With gaps kept, the picture is 3 * 80 =
    // 240 wide and three lanes high, and the second clip sits at x = 2 * 80 and y = 2 * 52.
    const Utility::ClipSelectionComponent kept(*processor, view.get(), first.shared_from_this(), { clip(a), clip(b) },
                                               52, true);
    EXPECT_EQ(kept.getWidth(), 240);
    EXPECT_EQ(kept.getHeight(), 3 * 52);
    EXPECT_EQ(kept.getCellPosition(clip(b)), juce::Point<float>(160.0f, 104.0f));

    // Packed, the empty bar between the clips is dropped: two bars make 160 pixels, and the second
    // clip starts right after the first, at 80.
    const Utility::ClipSelectionComponent packed(*processor, view.get(), first.shared_from_this(), { clip(a), clip(b) },
                                                 52, false);
    EXPECT_EQ(packed.getWidth(), 160);
    EXPECT_EQ(packed.getCellPosition(clip(b)).x, 80.0f);
}

TEST_F(CellTest, ACellDragCarriesAPictureOfTheWholeSelectionAndShowsTheCellsAgainAfterwards)
{
    auto& track = processor.addTrack({ .detached = true });
    const auto first = processor.addPhrase(track, 0.0, bar, { { 0.0, 60, beat } });
    const auto second = processor.addPhrase(track, 2 * bar, bar, { { 0.0, 62, beat } });
    show(track);
    selection.addItem(clip(first), Utility::SelectionGesture::continues);
    selection.addItem(clip(second), Utility::SelectionGesture::finished);

    auto pictureWidth = 0;
    const std::vector path { at(bar / 2), at(bar / 2) + juce::Point<int>(0, 15),
                             at(bar / 2) + juce::Point<int>(0, 30) };
    // The picture is measured during the drag, at the steps of the path, because it is gone after
    // the release.
    Testing::Ui::drag(lane(), path, {},
                      [&](juce::Point<int>)
                      { pictureWidth = std::max(pictureWidth, cellOf(first)->getDragImage().getImage().getWidth()); });

    // From the first clip's start to the second's end, at the strip's scale.
    EXPECT_EQ(pictureWidth, 240);
    EXPECT_TRUE(cellOf(first)->isVisible());
    EXPECT_TRUE(cellOf(second)->isVisible());
    EXPECT_EQ(selection.size(), 2u) << "a drag keeps the selection";
}

TEST_F(CellTest, ALongClipHasAPictureOnlyWhileDraggedAndOfNoMoreThanTheViewShows)
{
    constexpr int bars = 256;
    const auto motion = showALongArpeggio(bars);
    const auto pictureWidth = [this, motion]
    {
        // The scaled bounds give the width in the units of the view, so a picture made at a higher
        // pixel density still compares with width. No picture counts as 0.
        return cellOf(motion)->getDragImage().getImage().isValid()
                   ? cellOf(motion)->getDragImage().getScaledBounds().getWidth()
                   : 0.0f;
    };

    Testing::Ui::click(lane(), at(bar));
    EXPECT_EQ(pictureWidth(), 0.0) << "a press makes no picture";

    // The view shows ten of the clip's bars: the picture holds those and as much again on either side, at most.
    auto widest = 0.0;
    const std::vector path { at(bar), at(bar) + juce::Point(30, 0), at(bar) + juce::Point(60, 0) };
    Testing::Ui::drag(lane(), path, {}, [&](juce::Point<int>) { widest = std::max(widest, pictureWidth()); });
    // A picture of the whole clip would be 256 * 80 = 20480 wide; the bound is the visible width
    // and one more on either side. The first check makes sure that there was a picture at all.
    EXPECT_GT(widest, 0.0);
    EXPECT_LE(widest, 3.0 * width);
    EXPECT_EQ(pictureWidth(), 0.0) << "the release lets the picture go";
}

TEST_F(CellTest, APictureOfPartOfASelectionIsMadeOfTheClipsInThatPartAlone)
{
    const auto chords = processor.addChords(std::vector<Testing::Keys>(200, Testing::cMajor));
    show(processor.master());
    std::set<std::shared_ptr<Clip>> all;

    for (const auto uid : chords)
        all.insert(clip(uid));

    Utility::ClipSelectionComponent picture(*processor, view.get(), processor.master().shared_from_this(), all, 52,
                                            true);
    // The component has the full size of the selection, 16000 pixels, while cells are made just
    // for the part that a snapshot asks for.
    ASSERT_EQ(picture.getWidth(), 200 * 80);

    // Bars 10 to 20 of the 200.
    const auto image = picture.createSnapshot(juce::Rectangle<int>(800, 0, 800, 52));
    EXPECT_EQ(image.getWidth(), 800);
    EXPECT_LE(picture.getNumCells(), 12) << "the ten chords in the part, and those at its edges";
    // x = 40 in the part is x = 840 in the whole picture, the middle of the chord in bar 10.
    EXPECT_GT(image.getPixelAt(40, 26).getAlpha(), 0) << "the chords of the part are drawn";
}

TEST_F(CellTest, ASelectionDraggedFromAViewOfPartOfItLandsWholeWhereItWasCarried)
{
    // Forty bars of chords, all selected, seen from bar 20 in a view of ten: most of the selection is out of its
    // picture, yet it moves as one.
    const auto chords = processor.addChords(std::vector<Testing::Keys>(40, Testing::cMajor));

    for (const auto uid : chords)
        selection.addItem(clip(uid), Utility::SelectionGesture::continues);

    selection.finishSelectionGesture();

    // A JUCE drag needs a DragAndDropContainer among the parents of the component it starts from;
    // here the host is that container.
    struct DragHost final : juce::Component, juce::DragAndDropContainer
    {
    } host;

    // The fixture's window goes before the view it may be showing is replaced.
    window.reset();
    view = std::make_unique<Base::TrackViewComponent>(*processor, processor.master().shared_from_this(), &selection,
                                                      0.0f, false);
    view->setShowScrollbarsOnHover(false);
    view->setSize(width, TrackComponent::laneHeight);
    host.setSize(width, TrackComponent::laneHeight);
    host.addAndMakeVisible(*view);
    const Testing::TestWindow hostWindow(host);
    // Bar 20 is at 20 * 80 = 1600 pixels, so bars 20 to 29 are in view and chords[24] can be
    // grabbed.
    view->getViewport().setViewPosition(20 * 80, 0);

    const auto grab = view->getLocalArea(cellOf(chords[24]), cellOf(chords[24])->getLocalBounds()).getCentre();
    Testing::Ui::drag(*view, grab, grab + juce::Point(2 * 80, 0));

    // The mouse moved 160 pixels, which is two bars, so the chord at bar n has to be at bar n + 2,
    // including those that were never in view.
    for (std::size_t index = 0; index < chords.size(); ++index)
        EXPECT_EQ(processor.master().getClipStart(chords[index]), static_cast<double>(index + 2) * bar) << index;

    // The view belongs to the fixture and would outlive host, its drag container, so it is let go
    // while host still exists.
    view.reset();
}

TEST_F(CellTest, AClipSeenWholeAndThenCloserWritesTheNotesOfTheCloserViewAgain)
{
    constexpr int bars = 256;
    const auto clip = showALongArpeggio(bars);
    auto& cell = *cellOf(clip);
    juce::Image picture(juce::Image::ARGB, 1000, 52, true);

    const auto paintFirstPixels = [&]
    {
        juce::Graphics g(picture);
        cell.paintEntireComponent(g, true);
    };

    // The whole clip has to be painted first: the second paint then finds notes already written
    // for a coarser view and must write them again.
    cell.setBounds(0, 0, 1000, 52);
    paintFirstPixels();
    EXPECT_EQ(cell.getWrittenTicks().getLength(), bars * bar) << "the whole clip in view";

    // Ten bars of it in the first 1000 pixels: those, and as much again on either side.
    cell.setBounds(0, 0, bars * 100, 52);
    paintFirstPixels();
    // The view begins at the start of the clip, so there is nothing to its left: ten bars in view
    // and ten to the right make 20. The last term allows 256 / 64 = 4 bars more, 24 in all.
    EXPECT_LE(cell.getWrittenTicks().getLength(), 20 * bar + bars * bar / 64);
}

TEST_F(CellTest, AClipWithoutNotesSaysSo)
{
    auto& track = processor.addTrack({ .detached = true });
    const auto empty = processor.addPhrase(track, 0.0, bar, {});
    const auto full = processor.addPhrase(track, bar, bar, { { 0.0, 60, 2 * beat } });
    show(track);
    const auto picture = Testing::snapshot(lane());

    // "Empty" is drawn in grey in the middle of the first cell; the second shows its note in blue.
    const auto greyish = [](juce::Colour colour) { return colour.getSaturation() < 0.2f && colour.getAlpha() > 0; };
    auto sawText = false;

    // The strokes of the text leave gaps, so a stretch of the middle row is searched and one grey
    // pixel is enough. Columns 20 to 59 stay within the first cell, which is 80 wide.
    for (int x = 20; x < 60; ++x)
        sawText = sawText || greyish(picture.getPixelAt(x, 26));

    EXPECT_TRUE(sawText);
    EXPECT_NE(cellOf(full), nullptr);
    EXPECT_NE(cellOf(empty), nullptr);
}
} // namespace
} // namespace Orvanta::UI::Components
