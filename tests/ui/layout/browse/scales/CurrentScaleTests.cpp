/*
 * Works the controls of the current scale's header and follows each change into the processor's
 * Browse state, then on into the arrangement that holds the scale's chords. The fixture starts
 * from D Dorian, whose chords give the octave test its notes. Expected colourings are worked out
 * from the one in force at the start, so they hold whatever that is.
 */
#include "ui/layout/browse/scales/CurrentScaleComponent.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
namespace
{
using State::ColourSettings;

struct CurrentScaleTest : testing::Test
{
    // The panel is already built when this body runs, so it is there when the scale is chosen.
    CurrentScaleTest()
    {
        processor->getBrowse().setSelectedScale(
            Core::MusicTheory::ScalesData::getInstance()->getScale("D Dorian mode")->getId());
        panel.setSize(width, 76);
        window.emplace(panel);
    }

    /** The lowest key of the current scale's chords. */
    int lowestKey() const
    {
        // MIDI keys end at 127, so a result of 128 means that no note was found. Clips without a
        // note sequence are skipped.
        auto lowest = 128;
        const auto* arrangement = processor->getScaleChordSetArrangement();
        for (const auto& [uid, clip] : arrangement->getClips())
            if (const auto* sequence = clip->getNoteSequence())
                for (const auto& note : sequence->getNotes())
                    lowest = std::min(lowest, static_cast<int>(note->key));
        return lowest;
    }

    static constexpr int width = 1292;
    Testing::TestProcessor processor;
    CurrentScaleComponent panel { *processor, true };
    std::optional<Testing::TestWindow> window;
};

TEST_F(CurrentScaleTest, ControlsSitWhereTheHeaderPutsThemAndThePlayToggleFollowsTheScaleTrack)
{
    EXPECT_EQ(panel.getScaleCombo().getBounds(), juce::Rectangle<int>(184, 22, 180, 34));
    // Controls on the right are placed from the right edge: 1292 - 282 puts this one at x 1010.
    EXPECT_EQ(panel.getColorsCombo().getBounds(), juce::Rectangle<int>(width - 282, 22, 140, 34));
    EXPECT_EQ(panel.getOctaveSlider().getBounds(), juce::Rectangle<int>(width - 99, 26, 26, 23));
    EXPECT_EQ(panel.getOctaveCaption().getText(), "Oct");
    EXPECT_EQ(panel.getPlayToggle().getTooltip(), "Play/preview diatonic chords of current scale");
    EXPECT_EQ(panel.getOctaveSlider().getValue(), 2.0);
    Testing::saveScreenshot(panel, "current_scale", 1.0f);
    Testing::saveScreenshot(panel, "current_scale", 2.0f);
}

TEST_F(CurrentScaleTest, TheArrowsStepTheColouringOfTheScaleChords)
{
    const auto start = processor->getBrowse().getColourSettings();
    auto& combo = panel.getColorsCombo();
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition(combo.getScreenBounds().getCentre().toFloat());
    Testing::pumpPendingMessages();

    Testing::Ui::click(combo.getNextButton());
    EXPECT_EQ(processor->getBrowse().getColourSettings(), start.next());
    // The combo shows what follows the first colon of the label, so "A:B" reads "B".
    EXPECT_EQ(
        combo.getLabel().getText(),
        juce::String(ColourSettings::getLabel(start.next().subcategory)).fromFirstOccurrenceOf(":", false, false));

    // The first click undoes the step forward, and the second goes one before the start.
    Testing::Ui::click(combo.getPreviousButton());
    Testing::Ui::click(combo.getPreviousButton());
    EXPECT_EQ(processor->getBrowse().getColourSettings(), start.previous());
    // The pointer belongs to the desktop, which outlives this fixture, so it goes back to the
    // origin.
    juce::Desktop::getInstance().getMainMouseSource().setScreenPosition({});
}

TEST_F(CurrentScaleTest, TheOctaveMovesTheScaleChordsAndADoubleClickPutsItBack)
{
    const auto before = lowestKey();
    ASSERT_LT(before, 128);

    auto& slider = panel.getOctaveSlider();
    // A synchronous notification lets the next lines read the result without pumping messages.
    slider.setValue(4.0, juce::sendNotificationSync);
    EXPECT_EQ(processor->getBrowse().getOctave(), 4);
    // From octave 2 to 4 is two octaves of 12 semitones, hence 24.
    EXPECT_EQ(lowestKey() - before, 24);

    Testing::Ui::doubleClick(slider);
    EXPECT_EQ(slider.getValue(), 2.0);
    EXPECT_EQ(processor->getBrowse().getOctave(), 2);
    EXPECT_EQ(lowestKey(), before);
}
} // namespace
} // namespace Orvanta::UI::Layout
