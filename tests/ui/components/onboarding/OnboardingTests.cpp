/*
 * Tests the onboarding overlay, which pages through full-size pictures with Next, Previous and
 * Exit buttons. Most tests hand it a table of small one-colour PNGs, so the colour at the centre
 * tells which page is painted, and two bad entries stand for a page without data and one that
 * cannot be decoded. They then click or call showPage and check the buttons, the picture and how
 * many pages stay decoded. The last test goes through the real set of pages instead.
 */
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/onboarding/OnboardingComponent.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::OnboardingComponent;

constexpr int lastPage = OnboardingComponent::numPages - 1;

/** Small pages of a colour each, with one page missing and one that does not decode. */
struct FixturePages
{
    // The two bad pages follow each other, so page 9 is the last good one before both.
    static constexpr int missing = 10;
    static constexpr int damaged = 11;

    FixturePages()
    {
        for (int index = 0; index < OnboardingComponent::numPages; ++index)
        {
            auto& block = encoded[static_cast<size_t>(index)];

            if (index == damaged)
            {
                // The length of 20 is the whole text without its terminator: there is data, but in
                // no picture format.
                block.append("not a picture at all", 20);
            }
            else if (index != missing)
            {
                juce::Image image(juce::Image::RGB, 151, 100, false);
                image.clear(image.getBounds(), colourOf(index));
                // The stream writes straight into the block and trims it to the written size when
                // it is destroyed, at the end of this branch and before the size is read below.
                juce::MemoryOutputStream stream(block, false);
                juce::PNGImageFormat().writeImageToStream(image, stream);
            }

            // The entry points into the block and does not copy it, so the encoded pages must live
            // as long as the table is used.
            if (block.getSize() > 0)
                table[static_cast<size_t>(index)] = { block.getData(), static_cast<int>(block.getSize()) };
        }
    }

    // Red grows by 6 a page, so page 5 has 30 and page 6 has 36. The cast to eight bits keeps the
    // colours distinct up to index 42, where red is 252. PNG loses nothing, so tests can compare
    // the colours exactly.
    static juce::Colour colourOf(int index) { return juce::Colour(static_cast<juce::uint8>(index * 6), 40, 200); }

    std::array<juce::MemoryBlock, OnboardingComponent::numPages> encoded;
    OnboardingComponent::PageTable table;
};

class Onboarding : public testing::Test
{
protected:
    Onboarding() { overlay.setSize(1290, 853); }

    juce::Colour centreColour()
    {
        const auto image = Testing::snapshot(overlay);
        return image.getPixelAt(image.getWidth() / 2, image.getHeight() / 2);
    }

    Testing::TestProcessor processor;
    FixturePages pages;
    // Declared after the pages, because it is built from their table and must be destroyed before
    // the data behind it.
    OnboardingComponent overlay { *processor, pages.table };
};

TEST_F(Onboarding, ShowsOnlyTheButtonsThatLeadSomewhereAndStopsOnTheLastPage)
{
    Testing::TestWindow window(overlay);
    EXPECT_EQ(overlay.getPage(), 0);
    EXPECT_TRUE(overlay.getNextButton().isVisible());
    EXPECT_FALSE(overlay.getPreviousButton().isVisible());
    EXPECT_TRUE(overlay.getExitButton().isVisible());

    // Forty clicks where "Next >>" sits, also once it has gone: the last two reach the overlay itself.
    const auto nextCentre = overlay.getNextButton().getBounds().getCentre();
    // The point was taken before the first click and is in the overlay's own coordinates, so it
    // stays valid after the button hides.
    for (int click = 0; click < 40; ++click)
    {
        Testing::Ui::click(overlay, nextCentre);
        EXPECT_LE(overlay.getNumDecodedPages(), OnboardingComponent::maxDecodedPages) << "click " << click;
        EXPECT_EQ(overlay.isShowingPicture(),
                  overlay.getPage() != FixturePages::missing && overlay.getPage() != FixturePages::damaged);
    }

    EXPECT_EQ(overlay.getPage(), lastPage);
    EXPECT_FALSE(overlay.getNextButton().isVisible());
    EXPECT_TRUE(overlay.getPreviousButton().isVisible());
    EXPECT_TRUE(overlay.getExitButton().isVisible());
    EXPECT_EQ(centreColour(), FixturePages::colourOf(lastPage));

    Testing::Ui::click(overlay.getPreviousButton());
    EXPECT_EQ(overlay.getPage(), lastPage - 1);
    EXPECT_TRUE(overlay.getNextButton().isVisible());
}

TEST_F(Onboarding, DecodesTheNextPageAheadAndKeepsOnlyTheLastThree)
{
    overlay.showPage(5);
    EXPECT_TRUE(overlay.isPageDecoded(5));
    EXPECT_TRUE(overlay.isPageDecoded(6));

    // Going back keeps the page shown and the one ahead of it, which is the one just left, and the one used before.
    overlay.showPage(4);
    // Page 5 was already decoded, so showing 4 adds one page, and 6 remains as the third. Page 3
    // is not decoded, since only the page after the one shown is prepared.
    for (const auto& [index, decoded] : { std::pair { 4, true }, { 5, true }, { 6, true }, { 3, false }, { 0, false } })
        EXPECT_EQ(overlay.isPageDecoded(index), decoded) << index;

    // Jumps in both directions, with the last page among them, which has no page after it to
    // decode ahead.
    for (const auto index : { 20, 30, 2, lastPage, 0 })
    {
        overlay.showPage(index);
        EXPECT_TRUE(overlay.isPageDecoded(index));
        EXPECT_EQ(centreColour(), FixturePages::colourOf(index));
        EXPECT_LE(overlay.getNumDecodedPages(), OnboardingComponent::maxDecodedPages);
    }
}

TEST_F(Onboarding, APageThatIsMissingOrDamagedShowsTheMessageAndTheButtonsGoOnWorking)
{
    Testing::TestWindow window(overlay);
    // Starting one page before the missing one means that decoding ahead meets the bad entry
    // before it is ever shown.
    overlay.showPage(FixturePages::missing - 1);

    for (const auto bad : { FixturePages::missing, FixturePages::damaged })
    {
        overlay.showPage(bad);
        EXPECT_FALSE(overlay.isShowingPicture()) << bad;
        EXPECT_FALSE(overlay.isPageDecoded(bad));

        // Black, with the white message across the middle.
        const auto image = Testing::snapshot(overlay);
        // This point is clear of the three buttons and of the message, so it shows the bare
        // background.
        EXPECT_EQ(image.getPixelAt(100, 100), juce::Colours::black);
        auto whiteInMiddle = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            for (int y = image.getHeight() / 2 - 10; y < image.getHeight() / 2 + 10; ++y)
                whiteInMiddle += image.getPixelAt(x, y).getBrightness() > 0.9f ? 1 : 0;
        // The strip is 20 pixels high around the middle, far from the rows of buttons at the top
        // and bottom, so the white counted comes from the message.
        EXPECT_GT(whiteInMiddle, 200) << bad;
    }
    Testing::saveScreenshot(overlay, "onboarding_missing_page");

    // The page number stayed where the last good page was; the buttons page on from there.
    EXPECT_EQ(overlay.getPage(), FixturePages::missing - 1);
    Testing::Ui::click(overlay.getPreviousButton());
    EXPECT_EQ(overlay.getPage(), FixturePages::missing - 2);
    EXPECT_TRUE(overlay.isShowingPicture());
}

TEST_F(Onboarding, PlacesItsButtonsInTheCornersAndReportsTheExit)
{
    Testing::TestWindow window(overlay);
    overlay.showPage(3);
    overlay.getNextButton().setVisible(true);
    // In an overlay of 1290 by 853 the right-hand buttons start at 1290 - 20 - 150 = 1120, and the
    // lower ones at 853 - 30 - 42 = 781.
    EXPECT_EQ(overlay.getNextButton().getBounds(), juce::Rectangle<int>(1120, 781, 150, 42));
    EXPECT_EQ(overlay.getPreviousButton().getBounds(), juce::Rectangle<int>(20, 781, 150, 42));
    EXPECT_EQ(overlay.getExitButton().getBounds(), juce::Rectangle<int>(1120, 20, 150, 42));

    auto exits = 0;
    overlay.onExit = [&exits] { ++exits; };
    Testing::Ui::click(overlay.getExitButton());
    EXPECT_EQ(exits, 1);
    // Exit only calls the owner back; the overlay stays on the page it was showing.
    EXPECT_EQ(overlay.getPage(), 3);
}

TEST(OnboardingPages, EveryPageIsAWholeWindowsPicture)
{
    const auto& pages = OnboardingComponent::standardPages();

    for (int index = 0; index < OnboardingComponent::numPages; ++index)
    {
        const auto& page = pages[static_cast<size_t>(index)];
        ASSERT_NE(page.data, nullptr) << "page " << index + 1;
        // The data is checked for null first, since the loader reads from the pointer. Page
        // numbers in the messages count from 1.
        const auto image = juce::ImageFileFormat::loadFrom(page.data, static_cast<size_t>(page.size));
        ASSERT_TRUE(image.isValid()) << "page " << index + 1;

        // The editor's shape at its smallest, at least as sharp as the window it covers.
        EXPECT_NEAR(static_cast<double>(image.getWidth()) / image.getHeight(), 1292.0 / 855.0, 0.01);
        // The shape may differ by 0.01 from 1292 / 855, about 1.511, so a picture 855 high may be
        // roughly 1284 to 1300 wide, but this check rules out anything below 1292.
        EXPECT_GE(image.getWidth(), 1292) << "page " << index + 1;
    }
}
} // namespace
