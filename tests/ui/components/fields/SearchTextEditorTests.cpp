/*
 * Checks a search field's clear button, its keyboard focus and what it draws when empty or filled.
 * A parent component that accepts focus holds the field in a test window, and simulated typing and
 * clicks drive it. Button visibility, the texts passed to onTextChange, the focus and pixel counts
 * in snapshots show the outcome.
 */
#include "ui/components/fields/SearchTextEditor.h"

#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/UiDriver.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::SearchTextEditor;

/** A parent that takes the focus, as a browser page does. */
struct FocusTaker final : juce::Component
{
    FocusTaker()
    {
        setWantsKeyboardFocus(true);
        // The size has to be set before the field copies the local bounds, which would otherwise
        // be empty.
        setSize(240, 28);
        field.setBounds(getLocalBounds());
        addAndMakeVisible(field);
    }

    // The black ground lets the brightness test further down tell drawn pixels from empty ones.
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colours::black); }

    SearchTextEditor field { "Search presets" };
};

TEST(SearchField, PillShowsItsClearButtonOnlyWhileThereIsText)
{
    FocusTaker page;
    Testing::TestWindow window(page);
    page.field.setStyle(SearchTextEditor::Style::pill);
    EXPECT_FALSE(page.field.getClearButton().isVisible());

    Testing::Ui::type(page.field, "a");
    EXPECT_TRUE(page.field.getClearButton().isVisible());

    Testing::Ui::click(page.field.getClearButton());
    Testing::pumpPendingMessages();
    EXPECT_FALSE(page.field.getClearButton().isVisible());

    // The text is empty at this point, so the standard style shows the button regardless of the
    // text.
    page.field.setStyle(SearchTextEditor::Style::standard);
    EXPECT_TRUE(page.field.getClearButton().isVisible());
}

TEST(SearchField, ClearingTellsTheListenersAndGivesTheFocusToTheNearestTaker)
{
    FocusTaker page;
    Testing::TestWindow window(page);
    juce::StringArray heard;
    page.field.onTextChange = [&] { heard.add(page.field.getText()); };

    // An unfocused field keeps no caret, which would blink on a timer of its own.
    EXPECT_FALSE(page.field.isCaretVisible());
    Testing::Ui::type(page.field, "Am");
    ASSERT_TRUE(page.field.hasKeyboardFocus(false));
    EXPECT_TRUE(page.field.isCaretVisible());
    Testing::Ui::click(page.field.getClearButton());
    Testing::pumpPendingMessages();

    EXPECT_EQ(page.field.getText(), "");
    // Typing arrives one character at a time, hence "A" before "Am", and clearing adds one last
    // call with an empty text.
    EXPECT_EQ(heard, (juce::StringArray { "A", "Am", "" }));
    // Passing true includes child components, so the clear button must not have kept the focus
    // either.
    EXPECT_FALSE(page.field.hasKeyboardFocus(true));
    EXPECT_TRUE(page.hasKeyboardFocus(false));
    EXPECT_FALSE(page.field.isCaretVisible());
}

TEST(SearchField, ShowsThePlaceholderOrTheMagnifierButNeverBoth)
{
    FocusTaker page;
    Testing::TestWindow window(page);
    // The standard field's placeholder starts at the text's indent, in the place of the magnifier, which fills the
    // first 28 px; the top and bottom rows there hold only the magnifier.
    const juce::Rectangle<int> placeholderArea(4, 8, 80, 12), iconTop(2, 2, 24, 5);
    const auto inkIn = [](const juce::Image& image, juce::Rectangle<int> area)
    {
        int count = 0;
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                count += image.getPixelAt(x, y).getBrightness() > 0.2f ? 1 : 0;
        return count;
    };

    // Taken before typing, as the later checks compare the two states.
    const auto empty = Testing::snapshot(page);
    Testing::saveScreenshot(page, "search_field_empty");
    Testing::saveScreenshot(page, "search_field_empty", 2.0f);
    Testing::Ui::type(page.field, "Dm");
    const auto typed = Testing::snapshot(page);
    Testing::saveScreenshot(page, "search_field_typed");
    Testing::saveScreenshot(page, "search_field_typed", 2.0f);

    EXPECT_GT(inkIn(empty, placeholderArea), 0);
    EXPECT_EQ(inkIn(empty, iconTop), 0);
    // The typed letters may leave ink at the start of the area, so only x 60 to 99 is checked,
    // where the placeholder would still show.
    EXPECT_EQ(inkIn(typed, placeholderArea.withX(60).withWidth(40)), 0);
    EXPECT_GT(inkIn(typed, iconTop), 0);
}
} // namespace
