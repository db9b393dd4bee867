/*
 * Clicks, hovers and paints the grid of scale filters, then compares the outcome with the filter
 * values that the processor holds. The fixture builds the grid on the processor's own
 * AllScalesFilters, so a press that goes in through the window comes out as a value that a test
 * reads from the same object. Layout checks pin pixel positions for a grid 969 px wide, and some
 * click points rely on those positions.
 */
#include "ui/layout/browse/scales/AllScalesComponent.h"

#include "core/music_theory/tables/ScalesData.h"
#include "plugin/PluginAudioProcessor.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Components
{
namespace
{
using Type = AllScalesComponent::FilterType;

/** The dark ground that the page gives the view, for the screenshots. */
struct Backdrop final : juce::Component
{
    void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF1C1C1C)); }
};

// The members depend on those declared above them: the filters belong to the processor, the grid
// refers to the filters, and the window shows the backdrop. Destruction runs the other way, so the
// window goes first.
struct AllScalesTest : testing::Test
{
    AllScalesTest()
    {
        filters.clearFilters();
        // The height comes from the row count, so the longer column fits and its cells can be
        // clicked.
        grid.setSize(969, grid.getNumRows() * AllScalesComponent::rowHeight);
        backdrop.setSize(grid.getWidth(), grid.getHeight());
        backdrop.addAndMakeVisible(grid);
        window.emplace(backdrop);
    }

    bool selected(Type type, int index) const { return filters.getFilterValue(type, index) > 0.5f; }

    void clickAt(juce::Point<float> point) { Testing::Ui::click(grid, point.toInt()); }

    /** Moves the pointer through the window, as a hand does. */
    void moveTo(juce::Point<int> local)
    {
        // The peer takes positions relative to its own component, hence the conversion from grid
        // coordinates. There is a peer only while a window holds the grid.
        auto* peer = grid.getPeer();
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse,
                               peer->getComponent().getLocalPoint(&grid, local).toFloat(), {},
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
        Testing::pumpPendingMessages();
    }

    Testing::TestProcessor processor;
    State::AllScalesFilters& filters = processor->getAllScalesFilters();
    AllScalesComponent grid { filters };
    Backdrop backdrop;
    std::optional<Testing::TestWindow> window;
};

TEST_F(AllScalesTest, ColumnsListTheFamiliesCapitalisedAndTheStylesTwoARow)
{
    const auto* scales = Core::MusicTheory::ScalesData::getInstance();
    const auto& modes = grid.getModeNames();
    ASSERT_EQ(modes.size(), scales->getParentScales().size());
    EXPECT_EQ(grid.getMoodNames().size(), scales->getScaleStyles().size());
    for (const auto& name : modes)
        for (const auto& word : juce::StringArray::fromTokens(name, " ", ""))
            EXPECT_TRUE(juce::CharacterFunctions::isUpperCase(word[0]) || !juce::CharacterFunctions::isLetter(word[0]))
                << name;

    const auto moods = static_cast<int>(grid.getMoodNames().size());
    // Modes take a row each and styles share one between two, rounded up, plus one row more: 7
    // styles need (7 + 1) / 2 + 1 = 5 rows. The longer column decides.
    EXPECT_EQ(grid.getNumRows(), std::max(static_cast<int>(modes.size()) + 1, (moods + 1) / 2 + 1));
    EXPECT_EQ(grid.getModeCell(0), juce::Rectangle<float>(327.0f, 48.0f, 315.0f, 44.0f));
    EXPECT_EQ(grid.getMoodCell(0), juce::Rectangle<float>(650.0f, 48.0f, 155.5f, 44.0f));
    EXPECT_EQ(grid.getMoodCell(1), juce::Rectangle<float>(809.5f, 48.0f, 155.5f, 44.0f));

    const float naturals[] { 9, 53, 97, 141, 185, 229, 273 };
    const float accidentals[] { 36, 80, 168, 212, 256 };
    // Naturals are told by their height of 128, and each kind advances its own counter: key 0
    // reads 9, key 1 reads 36, key 2 reads 53.
    for (int key = 0, natural = 0, accidental = 0; key < AllScalesComponent::numKeys; ++key)
    {
        const auto bounds = grid.getKeyBounds(key);
        if (bounds.getHeight() == 128.0f)
            EXPECT_EQ(bounds.getX(), naturals[natural++]) << key;
        else
            EXPECT_EQ(bounds.getX(), accidentals[accidental++]) << key;
    }

    Testing::saveScreenshot(backdrop, "all_scales", 1.0f);
    Testing::saveScreenshot(backdrop, "all_scales", 2.0f);
}

TEST_F(AllScalesTest, ClicksSwitchTheFiltersAndAnAccidentalWinsWhereItLiesOverANatural)
{
    // Where C# lies over C and D.
    clickAt({ 40.0f, 60.0f });
    // x 40 lies right of the left edge of C# at 36 and short of D at 53, so here C and C# compete
    // for the press.
    EXPECT_TRUE(selected(Type::KeySelected, 1));
    EXPECT_FALSE(selected(Type::KeySelected, 0));
    // The first key switched on becomes the root as well, stored as its index.
    EXPECT_EQ(filters.getFilterValue(Type::RootKey), 1.0f);

    // x 30 is left of C# at 36, so C takes this press.
    clickAt({ 30.0f, 150.0f });
    EXPECT_TRUE(selected(Type::KeySelected, 0));

    clickAt(grid.getModeCell(2).getCentre());
    clickAt(grid.getMoodCell(3).getCentre());
    EXPECT_TRUE(selected(Type::ParentScaleSelected, 2));
    EXPECT_TRUE(selected(Type::ScaleStyleSelected, 3));
    Testing::saveScreenshot(backdrop, "all_scales_filtered", 1.0f);
    Testing::saveScreenshot(backdrop, "all_scales_filtered", 2.0f);

    // A second click on the same cell switches it off.
    clickAt(grid.getModeCell(2).getCentre());
    EXPECT_FALSE(selected(Type::ParentScaleSelected, 2));

    Testing::Ui::click(grid.getClearButton());
    for (int key = 0; key < AllScalesComponent::numKeys; ++key)
        EXPECT_FALSE(selected(Type::KeySelected, key));
    // With no root key the value is -1, since 0 would mean C.
    EXPECT_EQ(filters.getFilterValue(Type::RootKey), -1.0f);
    EXPECT_FALSE(filters.isAnySelected(Type::ParentScaleSelected));
    EXPECT_FALSE(filters.isAnySelected(Type::ScaleStyleSelected));
}

TEST_F(AllScalesTest, TheRootKeyShowsDarkerBlueEvenWhenItsKeyIsOff)
{
    // The root is set straight in the filters without switching key 4 on, so the blue can come
    // from the root alone.
    filters.setFilterValue(Type::RootKey, 0, 4.0f);
    const auto image = Testing::snapshot(grid);
    const auto e = grid.getKeyBounds(4);
    const auto f = grid.getKeyBounds(5);
    const auto dark = image.getPixelAt(static_cast<int>(e.getCentreX()), 140);
    const auto plain = image.getPixelAt(static_cast<int>(f.getCentreX()), 140);
    EXPECT_EQ(dark, juce::Colour(0xFF456A9C).darker(0.5f));
    EXPECT_EQ(plain, juce::Colour(0xFFB7B7B7));
}

TEST_F(AllScalesTest, TheKeyboardTooltipGoesAsThePointerLeavesIt)
{
    moveTo({ 30, 150 });
    EXPECT_THAT(grid.getTooltip().toStdString(), testing::StartsWith("Filter list of scales by notes"));
    EXPECT_EQ(grid.getHoveredKey(), 0);

    moveTo(grid.getModeCell(0).getCentre().toInt());
    EXPECT_EQ(grid.getTooltip(), "");
    EXPECT_EQ(grid.getHoveredKey(), -1);
}

TEST_F(AllScalesTest, ItPassesOnTheTrimmedSearchText)
{
    juce::TextEditor field;
    field.addListener(&grid);
    juce::String told;
    grid.onSearchTextChanged = [&](const juce::String& text) { told = text; };
    // The field reports the change through the message loop, hence the wait that follows.
    field.setText("  c min  ", true);
    ASSERT_TRUE(Testing::pumpUntil([&] { return told.isNotEmpty(); }));
    EXPECT_EQ(told, "c min");
}
} // namespace
} // namespace Orvanta::UI::Components
