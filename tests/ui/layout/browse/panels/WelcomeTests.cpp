#include "ui/layout/browse/panels/WelcomeComponent.h"

#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Components
{
namespace
{
TEST(WelcomeComponent, LinesKeepTheirPlacesInATallPanelAndSqueezeWithoutGoingNegativeInALowOne)
{
    const struct
    {
        float height;
        float titleTop, titleHeight;
        std::array<std::pair<float, float>, 3> lines; // top and height of each
    } cases[] {
        { 400.0f, 22.0f, 30.0f, { { { 74.0f, 20.0f }, { 99.0f, 20.0f }, { 124.0f, 20.0f } } } },
        // 100 - 3 = 97 high: 22 + 30 + 22 leaves 23 for the lines: one of 20, a gap of 3, then nothing.
        { 100.0f, 22.0f, 30.0f, { { { 74.0f, 20.0f }, { 97.0f, 0.0f }, { 97.0f, 0.0f } } } },
        { 40.0f, 22.0f, 15.0f, { { { 37.0f, 0.0f }, { 37.0f, 0.0f }, { 37.0f, 0.0f } } } },
        { 2.0f, 0.0f, 0.0f, { { { 0.0f, 0.0f }, { 0.0f, 0.0f }, { 0.0f, 0.0f } } } },
    };

    for (const auto& [height, titleTop, titleHeight, lines] : cases)
    {
        const auto layout = WelcomeComponent::layoutFor({ 0.0f, 0.0f, 900.0f, height });
        EXPECT_EQ(layout.title.getY(), titleTop) << height;
        EXPECT_EQ(layout.title.getHeight(), titleHeight) << height;
        for (size_t index = 0; index < lines.size(); ++index)
        {
            EXPECT_EQ(layout.lines[index].getY(), lines[index].first) << height << " line " << index;
            EXPECT_EQ(layout.lines[index].getHeight(), lines[index].second) << height << " line " << index;
        }
    }
}

TEST(WelcomeComponent, LaunchTutorialHidesThePanel)
{
    Testing::TestProcessor processor;
    WelcomeComponent welcome(*processor);
    welcome.setSize(1292, 260);
    Testing::TestWindow window(welcome);

    EXPECT_EQ(welcome.getTutorialButton().getBounds(), juce::Rectangle<int>(646 - 75, 166, 150, 30));
    Testing::saveScreenshot(welcome, "welcome", 1.0f);
    Testing::saveScreenshot(welcome, "welcome", 2.0f);

    Testing::Ui::click(welcome.getTutorialButton());
    EXPECT_FALSE(welcome.isVisible());
}

TEST(WelcomeComponent, ALineTooLongIsCutAtSixHundredPixelsAndTheSecondTextGetsNoRoom)
{
    // Drawn into an image: past the cut nothing may be painted but the picture, centred on the text's end.
    juce::Image image(juce::Image::ARGB, 900, 40, true);
    juce::Graphics g(image);
    juce::Image icon(juce::Image::ARGB, 32, 28, true);
    juce::Image bulb(juce::Image::ARGB, 56, 56, true);
    bulb.clear(bulb.getBounds(), juce::Colours::red);

    const juce::String longText = juce::String::repeatedString("Chords ", 40);
    WelcomeComponent::drawInfoLine(g, icon, longText, { 0.0f, 0.0f, 900.0f, 40.0f }, &bulb, "second text");

    // The block is 635 wide and centred: it starts at 132.5, the text at 167.5 and ends at 767.5.
    const auto textEnd = (900.0f - 635.0f) * 0.5f + 35.0f + 600.0f;
    // With no room left the picture's centre lies on the text's end: it spans 14 px each side.
    EXPECT_EQ(image.getPixelAt(static_cast<int>(textEnd), 20), juce::Colours::red);
    EXPECT_EQ(image.getPixelAt(static_cast<int>(textEnd) + 13, 20), juce::Colours::red);
    for (int x = static_cast<int>(textEnd) + 16; x < 900; ++x)
        ASSERT_EQ(image.getPixelAt(x, 20).getAlpha(), 0) << x;
}
} // namespace
} // namespace Orvanta::UI::Components
