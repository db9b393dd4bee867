/*
 * Tests a fretboard against a real processor: the pitches it lays out, what presses and drags
 * play, the text in its cells and the marks it lights. Each test builds a FretboardFixture, which
 * owns the processor and a board wired to that processor's keyboard state. A press goes from
 * HeldPress to the board and on to the keyboard state, and becomes a recorded note as
 * processor.run() advances the audio, so runs stand between press and release. Tests that play
 * read the result back with played(), while the others ask the cells directly.
 */
#include "ui/layout/main/keyboard/Fretboard.h"

#include "HeldPress.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/clips/Clip.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "state/edit/EditChordManager.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::TestProcessor;
using Testing::TestWindow;
using ViewMode = State::FretboardModel::FretboardDisplayMode;

constexpr int boardWidth = 1242;
constexpr int boardHeight = 94;
constexpr int standardTuning = 10;

// Keeps the order and the repeats of the notes, so comparing the result checks the sequence as
// well as the pitches.
std::vector<int> keysOf(const Testing::PlayedNotes& notes)
{
    std::vector<int> keys;
    for (const auto& note : notes)
        keys.push_back(note.key);
    return keys;
}

struct FretboardFixture
{
    explicit FretboardFixture(bool leftHanded = false)
    {
        // Handedness goes into the model before the board exists, so the board has to pick it up
        // while it is being built and not from a later change.
        processor->getFretboardModel().setLeftHanded(leftHanded);
        fretboard.emplace(*processor, processor->getKeyboardState());
        fretboard->setSize(boardWidth, boardHeight);
        processor.set(ParameterIds::captureMidi, 1);
    }

    /** What the board has played through the processor so far. */
    Testing::PlayedNotes played()
    {
        // Capture stops before the recording is fetched and starts again afterwards, so a test can
        // go on playing. When there is no recording the result is an empty list.
        processor.set(ParameterIds::captureMidi, 0);
        const auto recording = processor->getRecording();
        processor.set(ParameterIds::captureMidi, 1);
        return recording != nullptr ? Testing::toPlayedNotes(*recording) : Testing::PlayedNotes {};
    }

    /** The middle of a cell, in fretboard coordinates. */
    juce::Point<int> centreOf(int row, int fret)
    {
        auto& string = fretboard->getString(row);
        // A cell's bounds are relative to its string and the string's position is relative to the
        // board, so the two have to be added.
        return string.getCell(fret).getBounds().getCentre() + string.getPosition();
    }

    void selectScale(const char* name)
    {
        // The name must be one that the scale table holds, because the scale found is used at
        // once.
        processor->getBrowse().setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
        processor.settle();
    }

    // Declared before the board so that it is destroyed after it: the board is built on the
    // processor and its keyboard state.
    TestProcessor processor;
    std::optional<Fretboard> fretboard;
};

TEST(Fretboard, StandardTuningShowsSixStringsHighestFirst)
{
    FretboardFixture fixture;
    ASSERT_EQ(fixture.fretboard->getNumStrings(), 6);

    // MIDI notes of the open strings from the top row down, high E (64) to low E (40). Fret 12
    // lies an octave up, so the top row shows 64 + 12 = 76 there.
    const std::array openPitches { 64, 59, 55, 50, 45, 40 };
    for (int row = 0; row < 6; ++row)
    {
        auto& string = fixture.fretboard->getString(row);
        EXPECT_EQ(string.getOpenPitch(), openPitches[static_cast<std::size_t>(row)]);
        EXPECT_EQ(string.getCell(12).getPitch(), openPitches[static_cast<std::size_t>(row)] + 12);
    }
}

TEST(Fretboard, AClickSoundsTheStringAtThatFret)
{
    FretboardFixture fixture;
    TestWindow window(*fixture.fretboard);
    // Whole-number division: 94 / 6 gives 15, so the point tested in row 5 is at y = 5 * 15 + 7 =
    // 82, still on the board.
    const auto rowHeight = boardHeight / 6;

    // The pitch is the open string plus the fret: x = 10 is the open cell, x = 26 is fret 1 (64 +
    // 1 = 65, and 40 + 1 = 41 on the lowest string), and the right end is fret 15 (59 + 15 = 74).
    const struct
    {
        int x;
        int row;
        int pitch;
    } cases[] { { 10, 0, 64 }, { 26, 0, 65 }, { 26, 5, 41 }, { boardWidth - 5, 1, 59 + 15 } };

    for (const auto& [x, row, pitch] : cases)
    {
        const juce::Point point(x, row * rowHeight + rowHeight / 2);
        EXPECT_EQ(fixture.fretboard->getNoteAtPosition(point.toFloat()), pitch);
        {
            // The press ends with this inner scope. One run sounds the note, and the run after the
            // scope plays its release before the next case begins.
            const Testing::HeldPress press(*fixture.fretboard, point);
            fixture.processor.run(960.0);
        }
        fixture.processor.run(960.0);
    }

    EXPECT_EQ(keysOf(fixture.played()), (std::vector { 64, 65, 41, 74 }));
    EXPECT_EQ(fixture.fretboard->getNoteAtPosition({ -1.0f, 5.0f }), -1);
}

TEST(Fretboard, ADragPlaysEachNoteInTurnAndReleasesTheLast)
{
    FretboardFixture fixture;
    TestWindow window(*fixture.fretboard);

    {
        // Straight to the board: the board's timer follows the system pointer, which a driven drag leaves behind.
        Testing::HeldPress press(*fixture.fretboard, fixture.centreOf(0, 1));
        fixture.processor.run(960.0);
        for (const auto fret : { 2, 3, 4 })
        {
            // Each move gets audio time of its own, so that each note has a length above zero to
            // check below.
            press.moveTo(fixture.centreOf(0, fret));
            fixture.processor.run(960.0);
        }
    }
    fixture.processor.run(960.0);

    const auto notes = fixture.played();
    EXPECT_EQ(keysOf(notes), (std::vector { 65, 66, 67, 68 }));
    for (const auto& note : notes)
        EXPECT_GT(note.length, 0.0);
    // The mask 0xffff covers all sixteen MIDI channels. Key 68 is the last one dragged to, so the
    // release alone can end it.
    EXPECT_FALSE(fixture.processor->getKeyboardState().isNoteOnForChannels(0xffff, 68));
}

TEST(Fretboard, WhileAChordIsEditedAPressTogglesOneNoteAndADragPlaysNoOther)
{
    FretboardFixture fixture;
    TestWindow window(*fixture.fretboard);
    auto& editing = fixture.processor->getEditChordManager();
    // The chord opened for editing starts as a rest, so a note found in it later came from the
    // press.
    fixture.processor->appendRestChordAndEdit(*fixture.processor.arrangement().getMasterTrack());
    fixture.processor.settle();
    ASSERT_TRUE(Testing::pumpUntil([&] { return editing.isEditing(); }));

    {
        // Audio runs between the steps, as under a hand: the keyboard state drops a press that waited over half a
        // second for its block, which a slow build's driven drag can take.
        Testing::HeldPress press(*fixture.fretboard, fixture.centreOf(0, 1));
        fixture.processor.run(960.0);
        for (const auto fret : { 2, 3, 4 })
        {
            press.moveTo(fixture.centreOf(0, fret));
            fixture.processor.run(960.0);
        }
    }
    fixture.processor.run(960.0);

    // Fret 1 of the top string is 64 + 1 = 65. Had the drag played on, 66, 67 and 68 would follow.
    EXPECT_EQ(keysOf(fixture.played()), (std::vector { 65 }));
    const auto clip = editing.getEditedClip();
    ASSERT_NE(clip, nullptr);
    std::vector<int> chord;
    for (const auto& note : clip->getNoteSequence()->getNotes())
        chord.push_back(note->key);
    EXPECT_EQ(chord, (std::vector { 65 }));
}

TEST(Fretboard, ALeftHandedBoardFromASavedStateDrawsAndPlaysMirrored)
{
    FretboardFixture fixture(true);
    TestWindow window(*fixture.fretboard);
    ASSERT_TRUE(fixture.fretboard->isLeftHanded());

    auto& top = fixture.fretboard->getString(0);
    // Mirrored, the open cell ends at the right edge of the board and higher frets lie further
    // left.
    EXPECT_EQ(top.getCell(0).getRight(), boardWidth);
    EXPECT_LT(top.getCell(15).getX(), top.getCell(1).getX());

    // Every cell plays what it shows.
    for (const auto fret : { 0, 1, 7, 15 })
        EXPECT_EQ(fixture.fretboard->getNoteAtPosition(fixture.centreOf(0, fret).toFloat()),
                  top.getCell(fret).getPitch())
            << fret;

    {
        const Testing::HeldPress press(*fixture.fretboard, fixture.centreOf(0, 0));
        fixture.processor.run(960.0);
    }
    fixture.processor.run(960.0);
    EXPECT_EQ(keysOf(fixture.played()), (std::vector { 64 }));

    // The reference to the top string is used again after the flip, so a change of hand has to
    // move the cells of the existing strings, not replace the strings.
    fixture.processor->getFretboardModel().setLeftHanded(false);
    EXPECT_EQ(top.getCell(0).getX(), 0);
    EXPECT_EQ(fixture.fretboard->getNoteAtPosition(fixture.centreOf(0, 3).toFloat()), 67);
}

TEST(Fretboard, WritesNamesNumeralsOrDegreesOfTheBrowseScale)
{
    FretboardFixture fixture;
    fixture.selectScale("C Major scale");

    // Row 1 is the B string: fret 1 is C, fret 3 is D and fret 2 is C#, outside the scale.
    auto& string = fixture.fretboard->getString(1);
    EXPECT_TRUE(string.getCell(3).inScale);
    EXPECT_FALSE(string.getCell(2).inScale);

    // D is the second note of C major, hence "ii" and "2". C# has no place in the scale, so only
    // the view of note names writes it and the other two show a dash.
    const struct
    {
        ViewMode mode;
        const char* d;
        const char* cSharp;
    } cases[] { { ViewMode::notes, "D", "C#/Db" },
                { ViewMode::degrees, "ii", "-" },
                { ViewMode::intervals, "2", "-" } };

    for (const auto& [mode, d, cSharp] : cases)
    {
        fixture.processor->getFretboardModel().setFretboardViewId(mode);
        EXPECT_EQ(string.getCell(3).getText(), d);
        EXPECT_EQ(string.getCell(2).getText(), cSharp);
    }
}

TEST(Fretboard, LightsTheCellsOfTheKeysThatAViewShows)
{
    FretboardFixture fixture;
    TestWindow window(*fixture.fretboard);
    auto& marks = fixture.processor->getKeyboardStateManager();
    // On the top string, open at 64, these keys fall on frets 0, 3 and 5. Fret 12 is 76, the same
    // pitch class as 64 but another key, so it gets the weaker mark only.
    marks.setKey(64, KeyLayer::hoveredChord, true);
    marks.setKey(67, KeyLayer::livePlayback, true);
    marks.setKey(69, KeyLayer::editedChord, true);
    ASSERT_TRUE(Testing::pumpUntil([&] { return fixture.fretboard->getString(0).getCell(0).shown; }));

    auto& top = fixture.fretboard->getString(0);
    EXPECT_TRUE(top.getCell(0).shown);
    EXPECT_TRUE(top.getCell(12).pitchClassShown);
    EXPECT_FALSE(top.getCell(12).shown);
    EXPECT_TRUE(top.getCell(3).sounding);
    EXPECT_TRUE(top.getCell(5).isInEditedChord());
    EXPECT_FALSE(top.getCell(4).sounding);
}

TEST(Fretboard, AnUnknownTuningLeavesTheBoardEmpty)
{
    FretboardFixture fixture;
    // A null id matches no tuning. The board then has no strings, and asking for a note must
    // answer -1 instead of reaching for a row.
    fixture.fretboard->tuningChanged(juce::Uuid());
    EXPECT_EQ(fixture.fretboard->getNumStrings(), 0);
    EXPECT_EQ(fixture.fretboard->getNoteAtPosition({ 10.0f, 10.0f }), -1);

    fixture.fretboard->setTuning(standardTuning);
    EXPECT_EQ(fixture.fretboard->getNumStrings(), 6);
}

TEST(Fretboard, Gallery)
{
    for (const auto leftHanded : { false, true })
    {
        FretboardFixture fixture(leftHanded);
        fixture.selectScale("A Minor scale");
        auto& marks = fixture.processor->getKeyboardStateManager();
        marks.setKeys(std::vector { 57, 60, 64 }, KeyLayer::hoveredChord, true);
        marks.setKeys(std::vector { 45, 52 }, KeyLayer::livePlayback, true);
        marks.setKey(62, KeyLayer::editedChord, true);

        // The panel's background, which the board draws on.
        struct Backdrop final : juce::Component
        {
            void paint(juce::Graphics& g) override { g.fillAll(Style::Palette::grey1F); }
        } backdrop;
        backdrop.setSize(boardWidth, boardHeight);
        // The fixture owns the board, and the backdrop only shows it. Window and backdrop are
        // declared later, so they go first when the scope ends.
        backdrop.addAndMakeVisible(*fixture.fretboard);
        TestWindow window(backdrop);
        // Fret 5 of the lowest string is 40 + 5 = 45, one of the keys marked as live playback, so
        // the pictures wait until that mark has arrived.
        ASSERT_TRUE(Testing::pumpUntil([&] { return fixture.fretboard->getString(5).getCell(5).sounding; }));

        const auto name = leftHanded ? "fretboard_left_handed" : "fretboard";
        for (const auto scale : { 1.0f, 2.0f })
            Testing::saveScreenshot(backdrop, name, scale);

        EXPECT_TRUE(fixture.fretboard->getString(5).getCell(5).sounding);
    }
}
} // namespace
} // namespace Orvanta::UI::Layout
