/*
 * Draws a column of text rows and turns pointer positions into a hovered row and a selected row.
 * The strings come from the itemsProvider callback when updateItems runs; layoutItems then makes
 * one rectangle per string, and painting, hit testing and clicks all work from those rectangles.
 * Hover and selection are indices into the same strings, with -1 for none.
 */
#include "ui/components/lists/PopUpMenuComponent.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

namespace
{
constexpr float itemHeight = 44.0f;
}

PopUpMenuComponent::PopUpMenuComponent(Plugin::PluginAudioProcessor&)
{
    chevron = juce::Drawable::createFromImageData(Resources::Artwork::arrow_right_select_svg,
                                                  Resources::Artwork::arrow_right_select_svgSize);
    if (chevron != nullptr)
        chevron->replaceColour(juce::Colours::white, Palette::blackAt90);
}

void PopUpMenuComponent::updateItems()
{
    // Both indices refer to the old strings, so they are dropped before new ones arrive. Without a
    // provider the strings stay, but the selection is still cleared.
    hoverIndex = -1;
    selectedIndex = -1;
    if (itemsProvider)
        items = itemsProvider();
    layoutItems();
    repaint();
}

void PopUpMenuComponent::setSelectedIndex(int index, bool notify)
{
    selectedIndex = index;
    repaint();
    // Called last, so a handler that asks getSelectedIndex already gets the new value.
    if (notify && onItemClicked)
        onItemClicked(index);
}

void PopUpMenuComponent::setShowsSelectionMarker(bool shows)
{
    showsSelectionMarker = shows;
    repaint();
}

void PopUpMenuComponent::layoutItems()
{
    // Rebuilt when the strings or the size change, which keeps itemRects as long as items; paint
    // relies on that when it indexes items by rectangle.
    itemRects.clear();
    for (int i = 0; i < items.size(); ++i)
        itemRects.emplace_back(0.0f, itemHeight * static_cast<float>(i), static_cast<float>(getWidth()), itemHeight);
}

void PopUpMenuComponent::resized()
{
    layoutItems();
}

int PopUpMenuComponent::itemAt(juce::Point<float> position) const
{
    // A rectangle includes its top edge but not its bottom one, so y = 44 belongs to row 1 alone.
    for (size_t i = 0; i < itemRects.size(); ++i)
        if (itemRects[i].contains(position))
            return static_cast<int>(i);
    return -1;
}

bool PopUpMenuComponent::hitTest(int x, int y)
{
    // JUCE calls hitTest to find the component under the pointer, so the hover follows the pointer
    // from here. A position below the last row leaves the hover as it was; mouseExit clears it.
    if (const auto index = itemAt({ static_cast<float>(x), static_cast<float>(y) }); index >= 0)
    {
        if (index != hoverIndex)
        {
            hoverIndex = index;
            repaint();
        }
    }
    return getLocalBounds().contains(x, y);
}

void PopUpMenuComponent::mouseExit(const juce::MouseEvent&)
{
    hoverIndex = -1;
    repaint();
}

void PopUpMenuComponent::mouseDown(const juce::MouseEvent& e)
{
    if (const auto index = itemAt(e.position); index >= 0)
    {
        selectedIndex = index;
        repaint();
        if (onItemClicked)
            onItemClicked(index);
    }
}

void PopUpMenuComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    if (showsSelectionMarker)
    {
        g.setColour(Palette::blackAt15);
        g.fillRect(bounds.getRight() - 1, bounds.getY(), 1, bounds.getHeight());
    }

    g.setFont(Style::getRegularTypeface().withPointHeight(12.0f));
    for (size_t i = 0; i < itemRects.size(); ++i)
    {
        const auto& item = itemRects[i];
        const auto index = static_cast<int>(i);
        const auto selected = index == selectedIndex;
        const auto hovered = index == hoverIndex;

        g.setColour(selected  ? Palette::teal5EADB2
                    : hovered ? Palette::teal5EADB2At75
                              : juce::Colours::transparentBlack);
        g.fillRect(item.reduced(1.0f));
        g.setColour(Palette::blackAt15);
        g.fillRect(item.getX(), item.getBottom() - 1.0f, item.getWidth(), 1.0f);

        g.setColour(selected || hovered ? Palette::blackAt90 : Palette::whiteAt75);
        // The text starts 20 pixels in and stops 38 short of the right edge to leave room for the
        // chevron: a row 200 wide gives 142 pixels of text.
        const juce::Rectangle<float> textArea(item.getX() + 20.0f, item.getY(),
                                              std::max(0.0f, std::max(0.0f, item.getWidth() - 20.0f) - 38.0f),
                                              itemHeight);
        g.drawText(items[index], textArea, juce::Justification::centredLeft, true);

        if (selected && showsSelectionMarker && chevron != nullptr)
            chevron->drawWithin(g, { item.getRight() - 27.0f, item.getY() + 16.5f, 6.0f, 11.0f },
                                juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

} // namespace Orvanta::UI::Components
