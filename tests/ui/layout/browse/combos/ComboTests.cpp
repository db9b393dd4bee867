/*
 * Puts each small control of the Browse page's header into a real window and checks its text, its
 * arrows and what a click on it sets off. A test builds its control as a local, hands it to the
 * fixture's show(), and then either changes the processor's state and reads the label or sends
 * pointer events and reads the counters in the control's callbacks. Some labels follow the state
 * only after messages have been handled, so those checks pump until the text is there. Hovering
 * needs the window, so show() has to come first.
 */
#include "ui/layout/browse/combos/ChordSetCombo.h"
#include "ui/layout/browse/combos/ClearFiltersButton.h"
#include "ui/layout/browse/combos/ColorsCombo.h"
#include "ui/layout/browse/combos/RecModeCombo.h"

#include "core/data/chord_sets/ChordSet.h"
#include "core/data/chord_sets/ChordSetCatalogue.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/parameters/ParameterIds.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Components
{
namespace
{
using Testing::pumpUntil;
namespace Ui = Testing::Ui;

/** A built-in set whose name has this length. */
Core::Data::ChordSetPtr setNamed(const Plugin::PluginAudioProcessor& processor, int length)
{
    // Takes the first match in the catalogue's order, and gives null when no name has exactly that
    // length, which callers have to check.
    for (const auto& set : processor.getChordSetLibrary().getCatalogue().getSets())
        if (set->getName().length() == length)
            return set;
    return nullptr;
}

/** Moves the pointer through the window to a point of the component, as a hand does before it clicks. */
void hover(juce::Component& component, std::optional<juce::Point<int>> at = {})
{
    // The event goes in at the window's peer, in the window's coordinates, so that JUCE itself
    // finds the component under the pointer and sends the enter and exit calls. There is no peer
    // until the component is in a window.
    auto* peer = component.getPeer();
    ASSERT_NE(peer, nullptr);
    const auto local = at.value_or(component.getLocalBounds().getCentre());
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                           peer->getComponent().getLocalPoint(&component, local).toFloat(), {},
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           juce::Time::currentTimeMillis());
    Testing::pumpPendingMessages();
}

/** The dark ground that the page gives the view, for the screenshots. */
struct Backdrop final : juce::Component
{
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF1C1C1C)); }
};

// Members are destroyed in reverse order, so the window goes before the content it shows, and the
// processor goes last. The control is a local of the test and is gone even earlier;
// addAndMakeVisible() does not take ownership of it.
struct ComboTest : testing::Test
{
    Testing::TestProcessor processor;
    Backdrop content;
    std::optional<Testing::TestWindow> window;

    void show(juce::Component& combo, int width, int height)
    {
        // Leaves a margin of 20 px on every side, so a control of 182 by 34 gets a ground of 222
        // by 74. The margin also gives the pointer somewhere to go when it has to leave the
        // control.
        content.setSize(width + 40, height + 40);
        content.addAndMakeVisible(combo);
        combo.setBounds(20, 20, width, height);
        window.emplace(content);
    }
};

TEST_F(ComboTest, ChordSetComboCutsLongNamesAndSaysWhenItDetects)
{
    ChordSetCombo combo(*processor);
    show(combo, 182, 34);
    EXPECT_EQ(combo.getLabel().getText(), "None");

    // 18 characters is the limit: a name of 18 is shown whole, while one of 23 keeps its first 15
    // and gets three dots, which makes 18 again.
    const struct
    {
        int length;
        int shown;
        bool cut;
    } cases[] { { 15, 15, false }, { 18, 18, false }, { 23, 18, true } };

    for (const auto& [length, shown, cut] : cases)
    {
        const auto set = setNamed(*processor, length);
        ASSERT_NE(set, nullptr) << "no set with a name of " << length;
        // The selection is made in the state and not in the control, so the label has to pick it
        // up by itself, for which the loop below pumps messages.
        processor->getBrowse().setSelectedChordSet(set->uuid);
        const auto expected = cut ? set->getName().substring(0, 15) + "..." : set->getName();
        ASSERT_EQ(expected.length(), shown);
        EXPECT_TRUE(pumpUntil([&] { return combo.getLabel().getText() == expected; })) << set->getName();
    }
    Testing::saveScreenshot(content, "chord_set_combo", 1.0f);
    Testing::saveScreenshot(content, "chord_set_combo", 2.0f);

    hover(combo);
    EXPECT_TRUE(combo.getNextButton().isVisible());
    // While the pointer is over it, the label gives up 34 px to the arrows: 182 - 24 - 34 = 124,
    // against 158 without them.
    EXPECT_EQ(combo.getLabel().getWidth(), 182 - 24 - 34);
    Testing::saveScreenshot(content, "chord_set_combo_hovered", 2.0f);

    // The point (2, 2) lies in the margin, as the control starts at (20, 20), so this takes the
    // pointer off it.
    hover(content, juce::Point<int> { 2, 2 });
    EXPECT_FALSE(combo.getNextButton().isVisible());
    EXPECT_EQ(combo.getLabel().getWidth(), 182 - 24);
    // Brings the arrows back first, so that the checks below show detection hiding them even with
    // the pointer over the control.
    hover(combo);

    processor.set(ParameterIds::sectionATrackType, 1.0);
    ASSERT_TRUE(pumpUntil([&] { return combo.getLabel().getText() == "Detect mode"; }));
    EXPECT_FALSE(combo.getNextButton().isVisible());
    EXPECT_FALSE(combo.getPreviousButton().isVisible());
}

TEST_F(ComboTest, ChordSetComboArrowsRunTheOwnersSteps)
{
    ChordSetCombo combo(*processor);
    show(combo, 182, 34);
    int next = 0, previous = 0;
    combo.onNextChordSet = [&] { ++next; };
    combo.onPreviousChordSet = [&] { ++previous; };

    // The arrows are there only while the pointer is over the control, so it has to be hovered
    // before they can be clicked.
    hover(combo);
    Ui::click(combo.getNextButton());
    Ui::click(combo.getNextButton());
    Ui::click(combo.getPreviousButton());
    EXPECT_EQ(next, 2);
    EXPECT_EQ(previous, 1);
}

TEST_F(ComboTest, RecModeComboShowsAndChoosesTheDetectionSource)
{
    RecModeCombo combo(*processor);
    show(combo, 182, 34);
    ASSERT_TRUE(pumpUntil([&] { return combo.getLabel().getText() == "Detect MIDI"; }));

    processor.set(ParameterIds::recordingModes, 1.0);
    ASSERT_TRUE(pumpUntil([&] { return combo.getLabel().getText() == "Detect Audio"; }));
    Testing::saveScreenshot(content, "rec_mode_combo", 1.0f);
    Testing::saveScreenshot(content, "rec_mode_combo", 2.0f);

    // A press anywhere on it reaches the invisible drop-down, whose menu chooses the source.
    for (const auto point : { juce::Point<int> { 5, 5 }, juce::Point<int> { 91, 17 }, juce::Point<int> { 160, 16 } })
        EXPECT_EQ(combo.getComponentAt(point), &combo.getComboBox());
    Ui::pressToOpenMenu(combo.getComboBox());
    // Item ids start at 1, since a JUCE menu keeps 0 for no choice, so item 1 stands for parameter
    // value 0, the MIDI source.
    ASSERT_TRUE(Ui::pickMenuItem(combo.getComboBox().createMenu(), 1));
    EXPECT_EQ(processor.get(ParameterIds::recordingModes), 0.0f);
    ASSERT_TRUE(pumpUntil([&] { return combo.getLabel().getText() == "Detect MIDI"; }));
}

TEST_F(ComboTest, ColorsComboShowsTheVoicingAfterItsPrefixAndKeepsArrowClicksToTheArrows)
{
    ColorsCombo combo(*processor);
    show(combo, 140, 34);
    // The space in front belongs to the label's text and sets it off from the prefix, which is not
    // part of the label.
    EXPECT_EQ(combo.getLabel().getText(), " Triads");

    processor->getBrowse().setColourSettings(
        { State::ColourSettings::Category::Inversion, State::ColourSettings::InversionSubcategory::second });
    // Read without pumping: unlike the chord set's name, this label has to change within the call
    // that sets the colours.
    EXPECT_EQ(combo.getLabel().getText(), " 2nd Inversion");

    int next = 0, previous = 0, opened = 0;
    combo.onNext = [&] { ++next; };
    combo.onPrevious = [&] { ++previous; };
    combo.onOpen = [&] { ++opened; };

    hover(combo);
    Testing::saveScreenshot(content, "colors_combo_hovered", 1.0f);
    Testing::saveScreenshot(content, "colors_combo_hovered", 2.0f);
    Ui::click(combo.getNextButton());
    Ui::click(combo.getPreviousButton());
    EXPECT_EQ(next, 1);
    EXPECT_EQ(previous, 1);
    // The arrows lie inside the control, so their clicks must not count as clicks on the control
    // itself, which would open it.
    EXPECT_EQ(opened, 0);

    Ui::click(combo, juce::Point<int> { 20, 17 });
    EXPECT_EQ(opened, 1);
}

TEST_F(ComboTest, ClearFiltersButtonRunsItsActionAndTakesNoFocus)
{
    ClearFiltersButton button;
    show(button, 119, 36);
    int clicks = 0;
    button.onClick = [&] { ++clicks; };
    Ui::click(button);
    EXPECT_EQ(clicks, 1);
    // Without focus of its own, a click on the button leaves the keyboard with whatever had it.
    EXPECT_FALSE(button.getWantsKeyboardFocus());
    Testing::saveScreenshot(content, "clear_filters_button", 2.0f);
}
} // namespace
} // namespace Orvanta::UI::Components
