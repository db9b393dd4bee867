/*
 * Clicks and holds the buttons of the circle-of-fifths wheel in a window and checks its key names,
 * the callback to its owner, the sound of a held key and the marks for the chosen scale. Buttons
 * are fetched by pitch class, from 0 for C to 11 for B, not by their place on the circle, so the
 * ring order is worked out from their bounds. The wheel reports a press through onKeyPressed, and
 * a test takes the owner's part by setting that callback. Scale marks are read after
 * updateHighlights has been called on the changed state.
 */
#include "ui/layout/create/circle/CircleOfFifths.h"

#include "../WindowPress.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/NotesData.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "state/create/Create.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

#include <cmath>

namespace Orvanta::UI::Components
{
namespace
{
using Testing::beat;

struct CircleOfFifthsTest : testing::Test
{
    CircleOfFifthsTest()
    {
        wheel.setSize(306, 306);
        window.emplace(wheel);
    }

    /** The texts of one ring, clockwise from 12 o'clock, as they stand on the screen. */
    std::vector<std::string> ring(bool minor) const
    {
        std::vector<std::pair<float, std::string>> placed;
        const auto centre = wheel.getLocalBounds().getCentre().toFloat();

        for (int k = 0; k < 12; ++k)
        {
            auto& button = minor ? wheel.getMinorButton(k) : wheel.getMajorButton(k);
            const auto at = button.getBounds().getCentre().toFloat() - centre;
            // Passing x first and the negated y second measures the angle clockwise from the top,
            // as y grows downwards on the screen. A button at 3 o'clock, (100, 0), gives a quarter
            // turn; one at 9 o'clock gives minus a quarter, which the next step turns into three
            // quarters.
            auto angle = std::atan2(at.x, -at.y);
            // The small margin keeps the top button first. Rounded bounds could put its centre a
            // hair to the left, and a full turn added to that angle would sort it last.
            if (angle < -0.01f)
                angle += juce::MathConstants<float>::twoPi;
            placed.emplace_back(angle, button.getButtonText().toStdString());
        }

        std::ranges::sort(placed);
        std::vector<std::string> texts;
        for (const auto& [angle, text] : placed)
            texts.push_back(text);
        return texts;
    }

    Testing::TestProcessor processor;
    CircleOfFifths wheel { *processor, false };
    std::optional<Testing::TestWindow> window;
};

TEST_F(CircleOfFifthsTest, ReadsTheKeysInFifthsAndRenamesThemWithEachClickOfTheCentre)
{
    using Keys = std::vector<std::string>;
    // The cases build on each other, since they share one wheel: each count is the clicks added
    // since the case before. The names go from mixed to sharps to flats, and the third click
    // returns to the mixed set.
    const struct
    {
        int clicks;
        Keys outer;
    } cases[] {
        { 0, { "C", "G", "D", "A", "E", "B", "F#", "C#", "G#", "Eb", "Bb", "F" } },
        { 1, { "C", "G", "D", "A", "E", "B", "F#", "C#", "G#", "D#", "A#", "F" } },
        { 1, { "C", "G", "D", "A", "E", "B", "Gb", "Db", "Ab", "Eb", "Bb", "F" } },
        { 1, { "C", "G", "D", "A", "E", "B", "F#", "C#", "G#", "Eb", "Bb", "F" } },
    };

    for (const auto& [clicks, outer] : cases)
    {
        for (int i = 0; i < clicks; ++i)
            Testing::Ui::click(wheel.getNamingToggle());

        EXPECT_EQ(ring(false), outer);
    }

    // In sharp naming each minor key lies inside its relative major.
    Testing::Ui::click(wheel.getNamingToggle());
    // Place by place this matches the outer ring, with Am inside C, Em inside G and Dm inside F.
    EXPECT_EQ(ring(true), (Keys { "Am", "Em", "Bm", "F#m", "C#m", "G#m", "D#m", "A#m", "Fm", "Cm", "Gm", "Dm" }));

    for (int scale : { 1, 2 })
        Testing::saveScreenshot(wheel, "circle_of_fifths_wheel_x" + juce::String(scale), static_cast<float>(scale));
}

TEST_F(CircleOfFifthsTest, PassesTheKeyItsModeAndItsSpellingToTheOwner)
{
    struct Pressed
    {
        int pitchClass;
        bool minor;
        bool flat;
        bool operator==(const Pressed&) const = default;
    };
    std::vector<Pressed> pressed;
    wheel.onKeyPressed = [&](const auto& key, bool minor, bool flat) {
        pressed.push_back({ key->getPitch(), minor, flat });
    };

    Testing::Ui::click(wheel.getMajorButton(1));
    Testing::Ui::click(wheel.getMinorButton(10));
    Testing::Ui::click(wheel.getNamingToggle());
    Testing::Ui::click(wheel.getNamingToggle());
    Testing::Ui::click(wheel.getMajorButton(3));
    Testing::Ui::click(wheel, juce::Point<int>(4, 4));

    // In the mixed naming key 1 is C# and key 10 is Bb, so the flat flag differs between them
    // without a change of naming. Two clicks of the centre then reach the flat names, where key 3
    // is Eb. The click at (4, 4) lies in the corner outside the circle and must add no fourth
    // entry.
    const std::vector<Pressed> expected { { 1, false, false }, { 10, true, true }, { 3, false, true } };
    ASSERT_EQ(pressed.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i)
        EXPECT_TRUE(pressed[i] == expected[i]) << i;
}

TEST_F(CircleOfFifthsTest, SoundsTheTriadOfAPressedKeyUntilItIsLetGo)
{
    // Plays the owner's part, answering a press by handing the key back to the wheel.
    wheel.onKeyPressed = [this](const auto& key, bool minor, bool) { wheel.selectKey(key, minor); };
    processor.clearSentMidi();
    {
        // The button stays down until this scope closes, so the two beats run inside it set the
        // length of the notes. The beat run afterwards gives the release time to reach the output.
        const Testing::WindowPress press(wheel.getMajorButton(0), { 20, 20 });
        processor.run(2.0 * beat);
    }
    processor.run(beat);

    const auto notes = processor.getSentNotes();
    std::vector<int> keys;
    for (const auto& note : notes)
    {
        keys.push_back(note.key);
        EXPECT_GE(note.length, 2.0 * beat - 20.0) << note.key;
        EXPECT_LE(note.length, 2.0 * beat + 20.0) << note.key;
    }
    // C, E and G, at 0, 4 and 7 semitones above 48. The three belong to one chord, so their order
    // is left open.
    EXPECT_THAT(keys, testing::UnorderedElementsAre(48, 52, 55));
    EXPECT_EQ(processor->getCircleOfFifthsPreviewArrangement()->getMasterTrack()->getClipUidsSortedByStart().size(),
              1u);

    // With the sound off a press plays nothing and leaves the preview alone.
    processor.set(ParameterIds::circleOfFifthsSound, 0);
    // A copy of the clip ids, so that a preview chord replaced by the silent press would show up
    // in the comparison.
    const auto before = processor->getCircleOfFifthsPreviewArrangement()->getMasterTrack()->getClipUidsSortedByStart();
    processor.clearSentMidi();
    {
        const Testing::WindowPress press(wheel.getMinorButton(9), { 18, 18 });
        processor.run(beat);
    }
    EXPECT_TRUE(processor.getSentNotes().empty());
    EXPECT_EQ(processor->getCircleOfFifthsPreviewArrangement()->getMasterTrack()->getClipUidsSortedByStart(), before);
}

TEST_F(CircleOfFifthsTest, MarksTheCreateScaleAndInDestinationModeTheBrowseScale)
{
    const auto* notes = Core::MusicTheory::NotesData::getInstance();
    auto& create = processor->getCreate();

    create.setSelectedCO5Scale(notes->getNote(9), State::Create::Mode::minor);
    wheel.updateHighlights();
    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ(wheel.getMinorButton(k).getToggleState(), k == 9) << k;
        EXPECT_FALSE(wheel.getMajorButton(k).getToggleState()) << k;
    }
    // A minor sits at 12 o'clock on the inner ring.
    EXPECT_EQ(wheel.getMinorButton(9).getBounds().getCentreX(), wheel.getWidth() / 2);
    // Being centred across the width would also fit 6 o'clock; lying in the upper half rules that
    // out.
    EXPECT_LT(wheel.getMinorButton(9).getY(), wheel.getHeight() / 2);

    CircleOfFifths destination { *processor, true };
    const auto g = Core::MusicTheory::ScalesData::getInstance()->getScale("G Major scale");
    ASSERT_NE(g, nullptr);
    // Browse and destination scale are both set to G major, so a single button, pitch class 7, has
    // to carry both the highlight and the toggle state.
    processor->getBrowse().setSelectedScale(g->getId());
    create.setSelectedDestinationScale(g->getId());
    destination.updateHighlights();

    for (int k = 0; k < 12; ++k)
    {
        EXPECT_EQ(destination.getMajorButton(k).isHighlighted(), k == 7) << k;
        EXPECT_EQ(destination.getMajorButton(k).getToggleState(), k == 7) << k;
        EXPECT_FALSE(destination.getMinorButton(k).isHighlighted()) << k;
    }
}
} // namespace
} // namespace Orvanta::UI::Components
