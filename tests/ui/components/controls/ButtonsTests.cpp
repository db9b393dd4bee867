/*
 * Checks small buttons by their painted pixels, their bounds and the values they write. The paint
 * tests draw into a transparent image and read the strongest alpha, which gives the opacity of the
 * text or star. The arrow combo tests work on a parameter of a test registry, and the favourites
 * tests on a manager backed by preferences in a temporary home. Clicks triggered in code arrive
 * through the message loop, so the tests pump it before they look.
 */
#include "core/parameters/TestRegistry.h"
#include "plugin/preferences/Preferences.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/UiDriver.h"
#include "ui/components/controls/ArrowComboComponent.h"
#include "ui/components/controls/FavouritesToggle.h"
#include "ui/components/controls/TextPillButton.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace UI::Components;
namespace Palette = UI::Style::Palette;

/** The most opaque pixel of the text area, which is where the text's colour shows undiluted. */
juce::uint8 strongestAlpha(const juce::Image& image, juce::Rectangle<int> area)
{
    // The right and bottom edges are exclusive, and an empty area gives 0.
    juce::uint8 strongest = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            strongest = std::max(strongest, image.getPixelAt(x, y).getAlpha());
    return strongest;
}

TEST(TextPillButton, ShowsCustomTextAtEightyFivePercentUntilPressed)
{
    TextPillButton button("Apply");
    button.setSize(120, 30);
    // Both background colours are fully transparent, so the alpha found in the image comes from
    // the white text alone.
    button.setColours(Palette::blackAt0, Palette::blackAt0, Palette::white);

    const auto textAlpha = [&](bool pressed)
    {
        juce::Image image(juce::Image::ARGB, 120, 30, true);
        juce::Graphics g(image);
        button.paintButton(g, false, pressed);
        return strongestAlpha(image, { 30, 5, 60, 20 });
    };

    // 85 percent of 255 is 216.75, and the tolerance of 2 leaves room for rounding.
    EXPECT_NEAR(textAlpha(false), 0.85 * 255, 2);
    EXPECT_EQ(textAlpha(true), 255);
}

// Starts the combo at 3, the top of its range. The registry is declared first because the combo is
// built on its manager, and so it is also destroyed last.
struct ArrowCombo
{
    ArrowCombo()
    {
        combo.setSize(120, 30);
        combo.setValue(3.0, juce::sendNotificationSync);
    }

    Testing::TestRegistry registry; // "mode": four choices, 0 to 3
    ArrowComboComponent combo { registry.manager, "mode" };
};

TEST(ArrowComboComponent, StepsWithinTheRangeOrHandsTheStepToItsOwner)
{
    ArrowCombo a;
    // Already at the top, a step to the right must neither pass 3 nor wrap round to 0.
    a.combo.getRightArrow().triggerClick();
    Testing::pumpPendingMessages();
    EXPECT_EQ(a.combo.getValue(), 3.0);

    a.combo.getLeftArrow().triggerClick();
    Testing::pumpPendingMessages();
    EXPECT_EQ(a.registry.manager.getValue("mode"), 2.0f);

    int increments = 0;
    // Once the owner has set this callable, the step is its business: the value stays at 2
    // although 3 would be in range.
    a.combo.onIncrement = [&] { ++increments; };
    a.combo.getRightArrow().triggerClick();
    Testing::pumpPendingMessages();
    EXPECT_EQ(increments, 1);
    EXPECT_EQ(a.combo.getValue(), 2.0);

    // At 2 both directions are open, so an unchanged value and count can only be due to the combo
    // being disabled.
    a.combo.setEnabled(false);
    a.combo.getLeftArrow().triggerClick();
    a.combo.getRightArrow().triggerClick();
    Testing::pumpPendingMessages();
    EXPECT_EQ(a.combo.getValue(), 2.0);
    EXPECT_EQ(increments, 1);
}

TEST(ArrowComboComponent, ReturnsToTheDefaultOnADoubleClick)
{
    ArrowCombo a;
    Testing::TestWindow window(a.combo);
    Testing::Ui::doubleClick(a.combo);
    // The default is 1, which differs from the 3 set by the fixture.
    EXPECT_EQ(a.registry.manager.getValue("mode"), 1.0f);
}

TEST(ArrowComboComponent, GivesEachArrowA28PixelSlotFourPixelsFromTheEdge)
{
    // At width 120 the left arrow covers 4 to 28 and the right one 92 to 116, 4 pixels from the
    // edge. At 40 the left one keeps its 24 pixels and the right one gets what remains from 28 to
    // 36. At 20 the left one shrinks to 16 and nothing is left for the right one.
    const struct
    {
        int width;
        juce::Rectangle<int> left, right;
    } cases[] {
        { 120, { 4, 0, 24, 30 }, { 92, 0, 24, 30 } },
        { 40, { 4, 0, 24, 30 }, { 28, 0, 8, 30 } },
        { 20, { 4, 0, 16, 30 }, { 20, 0, 0, 30 } },
    };

    for (const auto& [width, left, right] : cases)
    {
        ArrowCombo a;
        a.combo.setSize(width, 30);
        EXPECT_EQ(a.combo.getLeftArrow().getBounds(), left) << width;
        EXPECT_EQ(a.combo.getRightArrow().getBounds(), right) << width;
    }
}

// The manager works on the preferences, which are therefore declared before it and destroyed after
// it.
struct Favourites
{
    Preferences preferences { Testing::testHome().getChildFile("Product/settings.pref"), nullptr };
    FavoritesManager manager { preferences, "Presets" };
};

TEST(LinkedFavouritesToggle, FollowsItsEntryWhereverTheEntryChanges)
{
    Favourites favourites;
    favourites.manager.setFavorite("Warm Pad", {}, true);

    LinkedFavouritesToggle first("Bright Keys", favourites.manager), second("Bright Keys", favourites.manager);
    int secondClicks = 0;
    second.onClick = [&] { ++secondClicks; };
    EXPECT_FALSE(first.getToggleState());

    first.triggerClick();
    Testing::pumpPendingMessages();
    EXPECT_TRUE(favourites.manager.contains("Bright Keys"));
    EXPECT_TRUE(second.getToggleState());
    // The second toggle follows the entry without reporting a click, since its owner did not cause
    // the change.
    EXPECT_EQ(secondClicks, 0);

    const struct
    {
        const char* id;
        bool on;
    } renames[] { { "Warm Pad", true }, { "Nothing Starred", false }, { "Bright Keys", true } };

    for (const auto& [id, on] : renames)
    {
        // The name is the key of the entry, so renaming must show at once whether the new entry is
        // starred. "Bright Keys" is still starred from the click above.
        second.setName(id);
        EXPECT_EQ(second.getName(), id);
        EXPECT_EQ(second.getToggleState(), on) << id;
    }
}

TEST(FavouritesToggle, BrightensWhenOnAndWhenHovered)
{
    // The first argument is whether it is on, the second whether it is hovered. Either one alone
    // gives the same 90 percent white.
    EXPECT_EQ(FavouritesToggle::colourFor(true, true), Palette::white);
    EXPECT_EQ(FavouritesToggle::colourFor(true, false), Palette::whiteAt90);
    EXPECT_EQ(FavouritesToggle::colourFor(false, true), Palette::whiteAt90);
    EXPECT_EQ(FavouritesToggle::colourFor(false, false), Palette::whiteAt45);

    FavouritesToggle toggle;
    toggle.setSize(20, 20);
    toggle.setToggleState(true, juce::dontSendNotification);
    juce::Image image(juce::Image::ARGB, 20, 20, true);
    juce::Graphics g(image);
    toggle.paintButton(g, true, false);
    EXPECT_EQ(strongestAlpha(image, image.getBounds()), 255) << "the star is drawn in opaque white while hovered";
}
} // namespace
