/*
 * Drives the on-screen keyboard over a real processor and checks what it reports, what it paints
 * and what its clicks do. The tests share one fixture that owns the processor, the view and its
 * window; state goes in through parameters, key marks, clicks or MIDI, and comes back as key
 * numbers, counts or pixel colours. A mark set on the processor shows only after the view's timer
 * callback has copied it, so a test either calls that callback itself or pumps messages until the
 * poll has run.
 */
#include "ui/layout/main/keyboard/Keyboard.h"

#include "HeldPress.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/clips/Clip.h"
#include "state/edit/EditChordManager.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

#include <thread>

namespace Orvanta::UI::Layout
{
namespace
{
using Testing::TestProcessor;
using Testing::TestWindow;
namespace Ids = ParameterIds;
namespace Palette = Style::Palette;

// Split over the 28 white keys shown by default, this gives keys about 46.14 px wide.
constexpr int panelWidth = 1292;
constexpr int keyboardHeight = 93;

// The order of the members matters: the keyboard takes references from the processor, so it is
// built after it. The window comes last and is destroyed first, while the keyboard it holds still
// exists.
struct KeyboardFixture
{
    KeyboardFixture()
    {
        // The keyboard gets its size before the window takes it in, which is why the window is
        // optional and made in the body.
        keyboard.setSize(panelWidth, keyboardHeight);
        window.emplace(keyboard);
    }

    KeyboardStateManager& marks() const { return processor->getKeyboardStateManager(); }

    /** The pixel in the middle of a key's bottom strip. */
    juce::Colour stripColourOf(int key)
    {
        // Copies the current marks into the view at once, so a caller can set a mark and read its
        // colour without running the message loop.
        keyboard.timerCallback();
        const auto image = Testing::snapshot(keyboard);
        const auto area = keyboard.getRectangleForKey(key);
        // The bottom of the rectangle is the edge just past the key, so 2 px up lies inside it. A
        // black key is read at the end of its own, shorter rectangle.
        return image.getPixelAt(juce::roundToInt(area.getCentreX()), juce::roundToInt(area.getBottom() - 2.0f));
    }

    TestProcessor processor;
    Keyboard keyboard { *processor, processor->getKeyboardState(), juce::KeyboardComponentBase::horizontalKeyboard };
    std::optional<TestWindow> window;
};

TEST(Keyboard, AClickSoundsThePitchOfTheKeyThroughTheProcessor)
{
    KeyboardFixture fixture;
    // Capture has to be on before the first press and is turned off again before the recording is
    // read.
    fixture.processor.set(Ids::captureMidi, 1);

    // Two white keys with a black one between them, and the last lies below the first, so the
    // recorded order cannot be mistaken for the order of pitch.
    for (const auto key : { 60, 61, 47 })
    {
        const auto area = fixture.keyboard.getRectangleForKey(key);
        // For a white key 93 px high this is about 28 px down, level with the black keys. The
        // assertion on the next line makes sure that the point hits the intended key, so a wrong
        // pitch later is not the fault of the aim.
        const auto point = juce::Point(area.getCentreX(), area.getY() + area.getHeight() * 0.3f).roundToInt();
        ASSERT_EQ(fixture.keyboard.getNoteAndVelocityAtPosition(point.toFloat()).note, key);
        {
            // The press lasts as long as this scope: the processor runs once with the key held and
            // once more after its release, which keeps the three notes apart.
            const Testing::HeldPress press(fixture.keyboard, point);
            fixture.processor.run(960.0);
        }
        fixture.processor.run(960.0);
    }

    fixture.processor.set(Ids::captureMidi, 0);
    ASSERT_NE(fixture.processor->getRecording(), nullptr);
    const auto notes = Testing::toPlayedNotes(*fixture.processor->getRecording());
    ASSERT_EQ(notes.size(), 3u);
    EXPECT_EQ(notes[0].key, 60);
    EXPECT_EQ(notes[1].key, 61);
    EXPECT_EQ(notes[2].key, 47);
    // With no chord edit under way, clicks sound the keys and must not start an edit.
    EXPECT_FALSE(fixture.processor->getEditChordManager().isEditing());
}

TEST(Keyboard, AClickDuringAChordEditTogglesTheKeyInTheChord)
{
    KeyboardFixture fixture;
    auto& editing = fixture.processor->getEditChordManager();
    fixture.processor->appendRestChordAndEdit(*fixture.processor.arrangement().getMasterTrack());
    fixture.processor.settle();
    // The edit may begin only as messages are handled. A click before that would not count as a
    // change to the chord.
    ASSERT_TRUE(Testing::pumpUntil([&] { return editing.isEditing(); }));

    // Reads the clip afresh at each call and sorts the keys, so the result does not depend on the
    // order in which the notes are stored.
    const auto chord = [&]
    {
        std::vector<int> keys;
        for (const auto& note : editing.getEditedClip()->getNoteSequence()->getNotes())
            keys.push_back(note->key);
        std::ranges::sort(keys);
        return keys;
    };

    // 60 goes in, 64 goes in, then the second click on 60 takes it out again, which leaves 64
    // alone.
    for (const auto key : { 60, 64, 60 })
    {
        const auto area = fixture.keyboard.getRectangleForKey(key);
        Testing::Ui::click(fixture.keyboard, juce::Point(area.getCentreX(), area.getBottom() - 10.0f).roundToInt());
        // Each toggle is settled before the next click, so that the second click on 60 meets a
        // chord that already holds it.
        fixture.processor.settle();
    }

    EXPECT_EQ(chord(), (std::vector { 64 }));
}

TEST(Keyboard, ShowsTwentyEightWhiteKeysFromC1UntilTheWholeRangeFits)
{
    KeyboardFixture fixture;
    EXPECT_EQ(fixture.keyboard.getLowestVisibleKey(), Keyboard::defaultLowestKey);
    EXPECT_FLOAT_EQ(fixture.keyboard.getKeyWidth(), panelWidth / 28.0f);

    // 52 white keys of 1292 / 28 px need 2399 px; past that the 88 keys stretch over the width.
    fixture.keyboard.setSize(2600, keyboardHeight);
    // 2600 px is more than the 2399 px needed, so all 52 white keys show, each 50 px wide.
    EXPECT_EQ(fixture.keyboard.getLowestVisibleKey(), Keyboard::lowestPianoKey);
    EXPECT_FLOAT_EQ(fixture.keyboard.getKeyWidth(), 2600.0f / 52.0f);

    // Going back from the full range must restore the default lowest key, not keep the lowest
    // piano key. The width is 646 px, so a key is about 23.07 px: the 28 keys shrink and their
    // number stays.
    fixture.keyboard.setSize(panelWidth / 2, keyboardHeight);
    EXPECT_EQ(fixture.keyboard.getLowestVisibleKey(), Keyboard::defaultLowestKey);
    EXPECT_FLOAT_EQ(fixture.keyboard.getKeyWidth(), panelWidth / 2 / 28.0f);
}

TEST(Keyboard, KeepsTheKeysTheUserScrolledTo)
{
    KeyboardFixture fixture;
    // Key 60 is named C3 here, so C1 is 36 and 48 lies an octave above the default. A resize that
    // fell back to the default would therefore show.
    fixture.keyboard.setLowestVisibleKey(48);
    fixture.keyboard.setSize(panelWidth - 10, keyboardHeight);
    EXPECT_EQ(fixture.keyboard.getPreferredLowestKey(), 48);
    EXPECT_EQ(fixture.keyboard.getLowestVisibleKey(), 48);
}

TEST(Keyboard, MarksTheKeyswitchesThatThePageOffers)
{
    KeyboardFixture fixture;
    // Scans keys 30 to 49, a wider span than the keys 36 to 40 expected below, so a stray mark on
    // either side of them is caught too. A mark outside the span would go unseen.
    const auto switches = [&]
    {
        std::vector<int> keys;
        for (int key = 30; key < 50; ++key)
            if (fixture.marks().isKeyOn(KeyLayer::triggerKey, key))
                keys.push_back(key);
        return keys;
    };

    fixture.processor.set(Ids::mainTabs, 1);
    fixture.processor.set(Ids::createMode, 3);
    fixture.processor.set(Ids::bindKeyswitchesOn, 0);
    EXPECT_EQ(fixture.keyboard.getKeyswitchCount(), 0);
    EXPECT_TRUE(switches().empty());

    fixture.processor.set(Ids::bindKeyswitchesOn, 1);
    EXPECT_EQ(switches(), (std::vector { 36, 37, 38, 39, 40 }));

    // Each row gives the two modes and the number of keyswitches they offer: { 1, 2, 7 } expects
    // seven. The last row expects none right after a row with seven, so it also proves that old
    // marks are cleared.
    const struct
    {
        int createMode;
        int modulationMode;
        int count;
    } cases[] { { 1, 0, 3 }, { 1, 1, 2 }, { 1, 2, 7 }, { 1, 3, 4 }, { 1, 4, 4 }, { 4, 0, 7 }, { 2, 0, 0 } };

    for (const auto& [createMode, modulationMode, count] : cases)
    {
        fixture.processor.set(Ids::createMode, createMode);
        fixture.processor.set(Ids::createModulationMode, modulationMode);
        // The view's count and the marks in the processor are read separately and must agree.
        EXPECT_EQ(fixture.keyboard.getKeyswitchCount(), count) << createMode << " " << modulationMode;
        EXPECT_EQ(switches().size(), static_cast<std::size_t>(count)) << createMode << " " << modulationMode;
    }
}

TEST(Keyboard, ABoundKeyShowsTheBindColoursOverTheScale)
{
    KeyboardFixture fixture;
    fixture.marks().setKey(60, KeyLayer::scale, true);
    fixture.marks().setKey(62, KeyLayer::scale, true);
    fixture.marks().setKey(62, KeyLayer::bound, true);
    fixture.marks().setKey(61, KeyLayer::scale, true);

    // 60 and 61 show that white and black keys share the scale colour, 62 that bound wins over
    // scale, and 64 what an unmarked key looks like.
    EXPECT_EQ(fixture.stripColourOf(60), Palette::blue5592E3);
    EXPECT_EQ(fixture.stripColourOf(62), Palette::orangeEFB465);
    EXPECT_EQ(fixture.stripColourOf(61), Palette::blue5592E3);
    EXPECT_EQ(fixture.stripColourOf(64), Palette::greyD4);

    // A trigger mark wins over a bound one: the key turns green, not orange.
    fixture.marks().setKey(64, KeyLayer::triggerKey, true);
    fixture.marks().setKey(64, KeyLayer::bound, true);
    EXPECT_EQ(fixture.stripColourOf(64), Palette::greenA3C051);
}

TEST(Keyboard, AWhiteKeyNamesItsNoteUnlessAMarkTakesThePlace)
{
    KeyboardFixture fixture;
    using Mark = Keyboard::WhiteKeyMark;
    using Icon = Mark::Icon;

    // Each row marks key 60, labels it and says whether it is pressed. The label "G" replaces "C3"
    // on an unmarked key, but a playing, held or trigger key shows its note name again. A bound
    // key shows the link until a press, playback or a trigger mark takes it away, and the link
    // wins over the cross of a silenced key.
    const struct
    {
        std::vector<KeyLayer> layers;
        const char* label;
        bool isDown;
        Mark mark;
    } cases[] {
        { {}, "", false, { .text = "C3" } },
        { { KeyLayer::scale }, "", false, { .text = "C3" } },
        { {}, "G", false, { .text = "G" } },
        { { KeyLayer::livePlayback }, "G", false, { .text = "C3" } },
        { { KeyLayer::held }, "G", false, { .text = "C3" } },
        { { KeyLayer::triggerKey }, "G", false, { .text = "C3" } },
        { { KeyLayer::scale, KeyLayer::bound }, "", false, { .icon = Icon::link } },
        { { KeyLayer::bound }, "", true, { .text = "C3" } },
        { { KeyLayer::bound, KeyLayer::arrangementPlayback }, "", false, { .text = "C3" } },
        { { KeyLayer::bound, KeyLayer::triggerKey }, "", false, { .text = "C3" } },
        { { KeyLayer::keysLockRemapped }, "G", false, { .icon = Icon::lock } },
        { { KeyLayer::keysLockSilenced }, "", false, { .icon = Icon::cross } },
        { { KeyLayer::keysLockSilenced, KeyLayer::bound }, "", false, { .icon = Icon::link } },
        { { KeyLayer::keysLockSilenced, KeyLayer::livePlayback }, "", false, { .text = "C3" } },
    };

    auto& marks = fixture.marks();

    for (const auto& [layers, label, isDown, mark] : cases)
    {
        // Clears what the previous row left. The loop counts on the layers being numbered from 0
        // without gaps up to reserved; a layer numbered above that would leak into the next row.
        for (int layer = 0; layer <= static_cast<int>(KeyLayer::reserved); ++layer)
            marks.setAllKeys(static_cast<KeyLayer>(layer), false);

        for (const auto layer : layers)
            marks.setKey(60, layer, true);

        marks.setKeyLabel(60, label);
        fixture.keyboard.timerCallback();
        EXPECT_EQ(fixture.keyboard.getWhiteKeyMark(60, isDown), mark)
            << layers.size() << " layers, label \"" << label << "\"" << (isDown ? ", pressed" : "");
    }

    // No row marks or labels key 62, so it still shows its plain name.
    EXPECT_EQ(fixture.keyboard.getWhiteKeyMark(62, false).text, "D") << "only a C carries its octave";
}

TEST(Keyboard, DrawsTheMarksThatItsTimerHasTaken)
{
    KeyboardFixture fixture;
    EXPECT_EQ(fixture.stripColourOf(67), Palette::greyD4);

    fixture.marks().setKey(67, KeyLayer::editedChord, true);
    // Taken without the timer callback: the mark is already set on the processor, yet the picture
    // must still be grey.
    const auto before = Testing::snapshot(fixture.keyboard);
    const auto area = fixture.keyboard.getRectangleForKey(67);
    const auto point = juce::Point(area.getCentreX(), area.getBottom() - 2.0f).roundToInt();
    EXPECT_EQ(before.getPixelAt(point.x, point.y), Palette::greyD4) << "drawn from the view's own copy of the marks";

    EXPECT_EQ(fixture.stripColourOf(67), Palette::green43A17F);
}

TEST(Keyboard, AKeySoundedWhileTheKeyboardSleepsLightsAndGoesOutAgain)
{
    KeyboardFixture fixture;
    const auto area = fixture.keyboard.getRectangleForKey(64);
    // The point is worked out once and read without calling the timer callback, unlike in
    // stripColourOf. A change of colour can thus come only from the keyboard's own poll having
    // woken.
    const auto strip = juce::Point(area.getCentreX(), area.getBottom() - 2.0f).roundToInt();

    // The strip shows the marks as the keyboard's poll last took them.
    const auto stripColour = [&] { return Testing::snapshot(fixture.keyboard).getPixelAt(strip.x, strip.y); };

    // Nothing changes, so the keyboard stops polling; only what sounds the key can wake it.
    ASSERT_TRUE(Testing::pumpUntil([&] { return fixture.keyboard.isPollAsleep(); }));
    const auto unlit = stripColour();

    // As a pad sounds and ends on the audio thread.
    for (const auto on : { true, false })
    {
        // The mark is set off the message thread, and the join makes sure it is in place before
        // the pump starts.
        std::thread([&] { fixture.marks().setKey(64, KeyLayer::livePlayback, on); }).join();
        // With on true this waits for a colour other than the unlit one, with on false for the
        // unlit one to return.
        EXPECT_TRUE(Testing::pumpUntil([&] { return (stripColour() != unlit) == on; })) << on;
        // The poll must be asleep again before the next change, or that change would be picked up
        // without any waking.
        EXPECT_TRUE(Testing::pumpUntil([&] { return fixture.keyboard.isPollAsleep(); }));
    }

    // A key played on the MIDI input.
    fixture.processor.runBlock(juce::MidiMessage::noteOn(1, 64, 0.8f));
    EXPECT_TRUE(Testing::pumpUntil([&] { return stripColour() != unlit; }));
    fixture.processor.runBlock(juce::MidiMessage::noteOff(1, 64));
    EXPECT_TRUE(Testing::pumpUntil([&] { return stripColour() == unlit; }));
}

TEST(Keyboard, Gallery)
{
    KeyboardFixture fixture;
    auto& marks = fixture.marks();

    // The C major scale from 60 to 72. Later marks overlap it on purpose: 60, 64 and 67 are also
    // hovered and 72 is also playing, so the picture shows which mark wins.
    for (const auto key : { 60, 62, 64, 65, 67, 69, 71, 72 })
        marks.setKey(key, KeyLayer::scale, true);

    marks.setKeys(std::vector { 48, 52, 55 }, KeyLayer::bound, true);
    marks.setKeys(std::vector { 60, 64, 67 }, KeyLayer::hoveredChord, true);
    marks.setKeys(std::vector { 72, 76 }, KeyLayer::livePlayback, true);
    marks.setKeys(std::vector { 36, 37, 38 }, KeyLayer::triggerKey, true);
    marks.setKey(37, KeyLayer::activeTriggerKey, true);
    marks.setKey(73, KeyLayer::keysLockSilenced, true);
    marks.setKey(74, KeyLayer::keysLockRemapped, true);
    marks.setKey(75, KeyLayer::keysLockSilenced, true);
    marks.setKey(77, KeyLayer::keysLockTarget, true);
    marks.setKeys(std::vector { 81, 84, 88 }, KeyLayer::editedChord, true);
    // Without this the screenshots would show a keyboard with no marks.
    fixture.keyboard.timerCallback();

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(fixture.keyboard, "keyboard", scale);

    const auto image = Testing::snapshot(fixture.keyboard, 2.0f);
    // At scale 2 the picture is 2584 px wide.
    EXPECT_EQ(image.getWidth(), panelWidth * 2);
    EXPECT_EQ(fixture.stripColourOf(81), Palette::green43A17F);
}
} // namespace
} // namespace Orvanta::UI::Layout
