/*
 * Pages through the compiled-in tutorial pictures while holding only a few of them decoded. A
 * button click changes the page number and calls showPage(), which decodes that page and the next
 * one, lets the oldest go and repaints. pageImages and decodedOrder describe the same state and
 * must change together: an index is in the order exactly while its image is valid. A page that
 * cannot be decoded leaves the current image empty, and paint() then draws the message.
 */
#include "ui/components/onboarding/OnboardingComponent.h"

#include <TutorialResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int buttonWidth = 150;
constexpr int buttonHeight = 42;
constexpr int buttonMargin = 20;
// Measured from the right edge to the left side of a button: its width of 150 and the margin of
// 20.
constexpr int rightButtonsInset = 170;
// Measured from the bottom edge to the top of a button, which leaves 72 - 42 = 30 below it.
constexpr int bottomButtonsInset = 72;
constexpr float messageHeight = 20.0f;
constexpr int lastPage = OnboardingComponent::numPages - 1;

const juce::Colour pillFill { 0xFF000000 };
const juce::Colour pillOutline { 0xFFFFFFFF };
const juce::Colour pillText { 0xFFFFFFFF };
const juce::Colour background { 0xFF000000 };
const juce::Colour messageColour { 0xFFFFFFFF };

OnboardingComponent::PageTable makeStandardPages()
{
    OnboardingComponent::PageTable table;

    // A page may come in either format; a page that is not there has no data, and the overlay says so.
    for (int index = 0; index < OnboardingComponent::numPages; ++index)
    {
        // The first format found wins, so a PNG is preferred to a JPEG of the same page. Index 0
        // looks for the name ending in Page1_png first.
        for (const auto* extension : { "_png", "_jpg" })
        {
            const auto name = "O3_Onboard_Tutorial_Page" + juce::String(index + 1) + extension;
            int size = 0;

            if (const auto* data = Resources::Tutorial::getNamedResource(name.toRawUTF8(), size))
            {
                table[static_cast<size_t>(index)] = { data, size };
                break;
            }
        }
    }

    return table;
}
} // namespace

const OnboardingComponent::PageTable& OnboardingComponent::standardPages()
{
    // Built on the first call and kept until the program ends, so overlays can hold a reference to
    // it.
    static const auto table = makeStandardPages();
    return table;
}

// The page table is kept by reference and read whenever a page is decoded, so a table passed in
// must outlive the overlay. The first two pages are decoded here already.
OnboardingComponent::OnboardingComponent(Plugin::PluginAudioProcessor&, const PageTable& pageTable)
    : pages(pageTable), pageImages(static_cast<size_t>(numPages))
{
    for (auto* button : { &nextButton, &previousButton, &exitButton })
    {
        button->setColours(pillFill, pillOutline, pillText);
        button->setWantsKeyboardFocus(true);
        button->addListener(this);
        addAndMakeVisible(*button);
    }

    showPage(0);
}

OnboardingComponent::~OnboardingComponent()
{
    for (auto* button : { &nextButton, &previousButton, &exitButton })
        button->removeListener(this);
}

bool OnboardingComponent::isPageDecoded(int index) const
{
    return juce::isPositiveAndBelow(index, numPages) && pageImages[static_cast<size_t>(index)].isValid();
}

int OnboardingComponent::getNumDecodedPages() const
{
    return static_cast<int>(
        std::count_if(pageImages.begin(), pageImages.end(), [](const auto& image) { return image.isValid(); }));
}

// Makes the page the most recently used one, decoding it if needed, and returns whether it has a
// picture.
bool OnboardingComponent::loadPage(int index)
{
    if (!juce::isPositiveAndBelow(index, numPages))
        return false;

    auto& image = pageImages[static_cast<size_t>(index)];
    // Taken out before decoding and put back only on success, so a page that fails is not left in
    // the order and no page is in it twice.
    decodedOrder.erase(std::remove(decodedOrder.begin(), decodedOrder.end(), index), decodedOrder.end());

    if (!image.isValid())
    {
        const auto& entry = pages[static_cast<size_t>(index)];

        if (entry.data == nullptr || entry.size <= 0)
            return false;

        // Not through the image cache, which would keep every page shown in the last few seconds.
        image = juce::ImageFileFormat::loadFrom(entry.data, static_cast<size_t>(entry.size));

        if (!image.isValid())
            return false;
    }

    decodedOrder.push_back(index);
    return true;
}

void OnboardingComponent::forgetPagesBeyondLimit()
{
    while (static_cast<int>(decodedOrder.size()) > maxDecodedPages)
    {
        // The page shown and the one read ahead were used last, so the oldest is neither.
        pageImages[static_cast<size_t>(decodedOrder.front())] = {};
        decodedOrder.erase(decodedOrder.begin());
    }
}

void OnboardingComponent::showPage(int index)
{
    // Only the upper end is checked here; loadPage() turns down a negative index.
    if (index <= lastPage && loadPage(index))
    {
        // A juce::Image shares its pixels, so this copies no picture data.
        currentImage = pageImages[static_cast<size_t>(index)];
        page = index;
        setMouseCursor(juce::MouseCursor::NormalCursor);

        if (index + 1 <= lastPage)
            loadPage(index + 1);

        // The page shown stays the most recently used, so that it is never the one let go.
        loadPage(index);
        // Going from page 1 to page 2 with the order 0, 2, 1, the three loads give 0, 1, 3, 2.
        // Page 0 is then let go, which leaves the page last seen, the one ahead and the one shown.
        forgetPagesBeyondLimit();
    }
    else
    {
        currentImage = {};
    }

    updateButtons();
    repaint();
}

void OnboardingComponent::buttonClicked(juce::Button* button)
{
    // The page moves on even when its picture is missing, so that the message shows and the next click goes past it.
    if (button == &nextButton)
    {
        if (page < lastPage)
            showPage(++page);
    }
    else if (button == &previousButton)
    {
        if (page > 0)
            showPage(--page);
    }
    else if (button == &exitButton)
    {
        // updateButtons() still runs after this call, so the callback may hide the overlay but
        // must not destroy it.
        if (onExit)
            onExit();
    }

    updateButtons();
}

// The first page has no way back and the last no way on; the exit button stays visible on every
// page.
void OnboardingComponent::updateButtons()
{
    previousButton.setVisible(page > 0);
    nextButton.setVisible(page < lastPage);
}

void OnboardingComponent::paint(juce::Graphics& g)
{
    g.fillAll(background);

    if (currentImage.isValid())
    {
        g.setImageResamplingQuality(juce::Graphics::highResamplingQuality);
        // Scaled to fit with its proportions kept, so the background shows beside a picture of
        // another shape.
        g.drawImage(currentImage, getLocalBounds().toFloat(), juce::RectanglePlacement::centred);
        return;
    }

    g.setColour(messageColour);
    g.setFont(juce::Font(messageHeight));
    g.drawText(missingPageText, getLocalBounds(), juce::Justification::centred, true);
}

void OnboardingComponent::resized()
{
    // In a window of 1000 by 700, right is 830 and bottom is 628: the next button then spans 830
    // to 980 across and 628 to 670 down.
    const auto bounds = getLocalBounds();
    const auto right = bounds.getX() + bounds.getWidth() - rightButtonsInset;
    const auto bottom = bounds.getY() + bounds.getHeight() - bottomButtonsInset;

    exitButton.setBounds(right, buttonMargin, buttonWidth, buttonHeight);
    previousButton.setBounds(buttonMargin, bottom, buttonWidth, buttonHeight);
    nextButton.setBounds(right, bottom, buttonWidth, buttonHeight);
}

void OnboardingComponent::mouseExit(const juce::MouseEvent&)
{
    setMouseCursor(juce::MouseCursor::NormalCursor);
}
} // namespace Orvanta::UI::Components
