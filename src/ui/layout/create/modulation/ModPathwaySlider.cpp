/*
 * Steps through pages counted from 1, while the Create state counts the same pages from 0. The
 * arrows and the double-click go through choose(), which updates the display and then tells the
 * state. Changes made elsewhere arrive through the two observer methods, which store the number
 * and repaint without writing back.
 */
#include "ui/layout/create/modulation/ModPathwaySlider.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/style/Fonts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
// Each arrow has 28 pixels at its end, of which the outer 4 stay free, so a button is 24 wide.
constexpr int arrowRoom = 28;
constexpr int arrowInset = 4;
} // namespace

ModPathwaySlider::ModPathwaySlider(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse),
      createObserver(*this, processor.getCreate()),
      previousButton(leftArrowIcon()),
      nextButton(rightArrowIcon())
{
    using namespace Resources::Artwork;
    background = juce::ImageCache::getFromMemory(selector_widget_png, selector_widget_pngSize);

    previousButton.onClick = [this] { showPrevious(); };
    nextButton.onClick = [this] { showNext(); };
    addAndMakeVisible(previousButton);
    addAndMakeVisible(nextButton);

    // The pathways may have been found before this stepper was made, by an editor that has since closed.
    const auto& create = processor.getCreate();
    // The count has to come first, because the page is clamped to it. With 3 pages and a stored
    // index of 4, the page shown is 3. Without pages the clamp is skipped, as its range would be
    // upside down.
    numModPathwayPagesChanged(create.getNumModPathwayPages());

    if (numPages > 0)
        shownPage = juce::jlimit(1, numPages, create.getSelectedModPathwayPage() + 1);
}

juce::String ModPathwaySlider::getText() const
{
    return juce::String(shownPage) + " / " + juce::String(numPages);
}

void ModPathwaySlider::showPrevious()
{
    // With no pathways the page is 0, and neither this test nor the one in showNext() passes.
    if (shownPage > 1)
        choose(shownPage - 1);
}

void ModPathwaySlider::showNext()
{
    // Also when fewer pathways were found since the page shown was chosen, there is none past the last.
    if (shownPage < numPages)
        choose(shownPage + 1);
}

void ModPathwaySlider::choose(int page)
{
    shownPage = page;
    repaint();
    // Page 3 is index 2 in the state.
    processor.getCreate().setSelectedModPathwayPage(page - 1);
}

void ModPathwaySlider::numModPathwayPagesChanged(int count)
{
    // For none or one the page shown is settled by the count. For more it stays as it was, and a
    // selection has to set it.
    if (count < 1)
        shownPage = numPages = 0;
    else if (count == 1)
        shownPage = numPages = 1;
    else
        numPages = count;

    repaint();
}

void ModPathwaySlider::selectedModPathwayPageChanged(int index)
{
    shownPage = index + 1;
    repaint();
}

void ModPathwaySlider::mouseDoubleClick(const juce::MouseEvent&)
{
    if (numPages > 1)
        choose(1);
}

void ModPathwaySlider::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    g.drawImage(background, bounds.toFloat(), juce::RectanglePlacement::fillDestination);

    g.setColour(Layout::CreateRows::captionColour);
    g.setFont(Style::getMediumTypeface().withPointHeight(Layout::CreateRows::labelFontHeight));
    g.drawText(getText(), bounds, juce::Justification::centred, true);
}

void ModPathwaySlider::resized()
{
    const auto bounds = getLocalBounds();
    // The left arrow takes its room first. At a width of 40 it gets 28 and the right one 12, which
    // leaves a button 8 wide; the max() calls below keep widths from going negative.
    const auto left = std::min(bounds.getWidth(), arrowRoom);
    const auto right = std::min(bounds.getWidth() - left, arrowRoom);

    previousButton.setBounds(bounds.getX() + arrowInset, bounds.getY(), std::max(left - arrowInset, 0),
                             bounds.getHeight());
    nextButton.setBounds(bounds.getRight() - right, bounds.getY(), std::max(right - arrowInset, 0), bounds.getHeight());
}
} // namespace Orvanta::UI::Components
