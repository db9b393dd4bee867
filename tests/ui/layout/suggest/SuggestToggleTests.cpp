/*
 * Checks the suggestion filter's pills and the radio toggle by their text, the parameter they set
 * and the pixels they paint. The click test runs in a test window over a test processor and reads
 * the result back from the first suggest parameter. The paint tests call paintButton straight into
 * transparent images, so any alpha found there came from the button.
 */
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterSet.h"
#include "state/browse/Browse.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/suggest/SuggestToggles.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::SuggestFilterToggle;
using UI::Components::SuggestRadioToggle;

// Declaration order matters: the filter is built on the processor and the window on the filter, so
// they are destroyed in the reverse order.
struct FilterColumn : testing::Test
{
    FilterColumn()
    {
        filter.setSize(104, 152);
        window.emplace(filter);
    }

    juce::StringArray texts() const
    {
        juce::StringArray result;

        for (int index = 0; index < filter.getNumButtons(); ++index)
            result.add(filter.getButton(index)->getButtonText());

        return result;
    }

    Testing::TestProcessor processor;
    SuggestFilterToggle filter { *processor };
    std::optional<Testing::TestWindow> window;
};

TEST_F(FilterColumn, TheSecondPillNamesTheScaleChoiceAndEachPillSetsItsOwnFilter)
{
    ASSERT_EQ(processor->getBrowse().getSelectedScale(), nullptr);
    EXPECT_EQ(texts(), juce::StringArray({ "All", "Common", "Borrowed", "Adventurous" }));

    const auto scale = Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale");
    ASSERT_NE(scale, nullptr);
    processor->getBrowse().setSelectedScale(scale->getId());
    // Messages are pumped while the label is polled, so the new text may arrive after the setter
    // has returned.
    ASSERT_TRUE(Testing::pumpUntil([this] { return texts()[1] == "Diatonic"; }));

    const auto& id = processor->getSuggestParamSet().getParamData(0).id;

    // The repeated 2 checks that a second click on a lit pill leaves it on. The parameter holds
    // the pill's index, so pill 3 stores 3.0f.
    for (const auto pill : { 2, 2, 3, 0 })
    {
        Testing::Ui::click(*filter.getButton(pill));
        EXPECT_EQ(processor.get(id), static_cast<float>(pill));

        for (int index = 0; index < filter.getNumButtons(); ++index)
            EXPECT_EQ(filter.getButton(index)->getToggleState(), index == pill) << pill;
    }
}

TEST_F(FilterColumn, APillIsFilledWhenOnAndFaintlyWhenHovered)
{
    auto& pill = dynamic_cast<SuggestFilterToggle::PillButton&>(*filter.getButton(1));
    const auto colour = pill.getColour();
    // This point must hit the fill and not the text, since the pixel is compared with the plain
    // pill colour.
    const auto inside = juce::Point<int>(8, 16);

    const auto paint = [&pill](bool toggled, bool hovered)
    {
        pill.setToggleState(toggled, juce::dontSendNotification);
        juce::Image image(juce::Image::ARGB, pill.getWidth(), pill.getHeight(), true);
        juce::Graphics g(image);
        pill.paintButton(g, hovered, false);
        return image;
    };

    EXPECT_EQ(paint(true, false).getPixelAt(inside.x, inside.y), colour);
    const auto faint = paint(false, true).getPixelAt(inside.x, inside.y);
    // The tolerances absorb the rounding of 8-bit channels, which is coarse at such a low alpha.
    EXPECT_NEAR(faint.getFloatAlpha(), 0.15f, 0.01f);
    EXPECT_NEAR(faint.getHue(), colour.getHue(), 0.01f);
    EXPECT_TRUE(paint(false, false).getPixelAt(inside.x, inside.y).isTransparent());

    Testing::saveScreenshot(filter, "suggest_filter", 1.0f);
    Testing::saveScreenshot(filter, "suggest_filter", 2.0f);
}

TEST(SuggestRadio, ANarrowToggleShowsOnlyItsIcon)
{
    SuggestRadioToggle toggle;
    toggle.setButtonText("Live");

    const auto paint = [&toggle](int width)
    {
        toggle.setSize(width, 24);
        juce::Image image(juce::Image::ARGB, width, 24, true);
        juce::Graphics g(image);
        toggle.paintButton(g, false, false);
        return image;
    };

    // Any pixel right of the icon and its gap is text.
    const auto inked = [](const juce::Image& image, int fromX)
    {
        for (int x = fromX; x < image.getWidth(); ++x)
            for (int y = 0; y < image.getHeight(); ++y)
                if (!image.getPixelAt(x, y).isTransparent())
                    return true;
        return false;
    };

    // At width 60 there is ink from x = 28 on. At 16 the whole image is searched, so the icon must
    // still be drawn, and at 26 the last two columns must stay empty.
    EXPECT_TRUE(inked(paint(60), 28));
    EXPECT_TRUE(inked(paint(16), 0));
    EXPECT_FALSE(inked(paint(26), 24));
}
} // namespace
