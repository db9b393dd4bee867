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
    ChordComponent& padOf(Uid uid) const { return dynamic_cast<ChordComponent&>(*cellOf(uid)); }

    void selectScale(const char* name)
    {
        processor->getBrowse().setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
        processor.settle();
    }
};

TEST_F(CellTest, APadNamesItsChordAndIsColouredByHowItFitsTheScale)
{
    selectScale("C Major scale");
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
        Uid lit;
        Uid unlit;
    } cases[] {
        { "the song from its second chord",
          [&]
          {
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
        processor.run(beat);
        Testing::pumpPendingMessages();
    }
}

TEST_F(CellTest, HoveringAPadShowsItsKeysOnTheKeyboard)
{
    const auto chords = processor.addChords({ Testing::cMajor, Testing::gMajor });
    show(processor.master());
    auto& keyboard = processor->getKeyboardStateManager();

    Testing::Ui::click(lane(), at(bar + beat));
    EXPECT_TRUE(selection.contains(clip(chords[1])));
    EXPECT_TRUE(keyboard.isKeyOn(KeyLayer::hoveredChord, 71)) << "the mouse rests on the G major pad";
    EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::hoveredChord, 64));

    Testing::Ui::click(lane(), at(5 * bar));
    EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::hoveredChord, 71));
}

TEST_F(CellTest, APadDragsOnlyPastFifteenPixelsAndAClipCellAtOnce)
{
    const auto chords = processor.addChords({ Testing::cMajor });
    show(processor.master());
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
    Testing::Ui::click(lane(), at(bar / 2));
    selection.addItem(twin, Utility::SelectionGesture::finished);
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
    ASSERT_FALSE(processor->getProject().getGlobalTransformUids().empty());

    show(track);
    arpeggio.getProperties().set(Transform::Keys::pattern, static_cast<int>(Arpeggio::PatternType::down),
                                 ActionContext::userEdit());
    EXPECT_EQ(clip(follower)->getName(),
              Arpeggio::getPatternNames()[static_cast<int>(Arpeggio::PatternType::down)].toStdString());

    show(processor.master());
    const auto nameGiven = clip(chord)->getName();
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

    const Utility::ClipSelectionComponent kept(*processor, view.get(), first.shared_from_this(), { clip(a), clip(b) },
                                               52, true);
    EXPECT_EQ(kept.getWidth(), 240);
    EXPECT_EQ(kept.getHeight(), 3 * 52);
    EXPECT_EQ(kept.getCellPosition(clip(b)), juce::Point<float>(160.0f, 104.0f));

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

    Testing::Ui::drag(lane(), at(bar / 2), at(bar / 2) + juce::Point<int>(0, 30));

    // From the first clip's start to the second's end, at the strip's scale.
    EXPECT_EQ(cellOf(first)->getDragImage().getImage().getWidth(), 240);
    EXPECT_TRUE(cellOf(first)->isVisible());
    EXPECT_TRUE(cellOf(second)->isVisible());
    EXPECT_EQ(selection.size(), 2u) << "a drag keeps the selection";
}

TEST_F(CellTest, AClipSeenWholeAndThenCloserWritesTheNotesOfTheCloserViewAgain)
{
    constexpr int bars = 256;
    auto& track = processor.addTrack();
    const auto clip = processor.addFollower(track, 0.0, bars * bar);
    processor.attach<Arpeggio::Transform>(clip, Arpeggio::PatternType::up);
    processor.addChords(std::vector<Testing::Keys>(bars, Testing::cMajor));
    show(track);
    auto& cell = *cellOf(clip);
    juce::Image picture(juce::Image::ARGB, 1000, 52, true);

    const auto paintFirstPixels = [&]
    {
        juce::Graphics g(picture);
        cell.paintEntireComponent(g, true);
    };

    cell.setBounds(0, 0, 1000, 52);
    paintFirstPixels();
    EXPECT_EQ(cell.getWrittenTicks().getLength(), bars * bar) << "the whole clip in view";

    // Ten bars of it in the first 1000 pixels: those, and as much again on either side.
    cell.setBounds(0, 0, bars * 100, 52);
    paintFirstPixels();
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

    for (int x = 20; x < 60; ++x)
        sawText = sawText || greyish(picture.getPixelAt(x, 26));

    EXPECT_TRUE(sawText);
    EXPECT_NE(cellOf(full), nullptr);
    EXPECT_NE(cellOf(empty), nullptr);
}
} // namespace
} // namespace Orvanta::UI::Components
