/*
 * Supplies the colours and painting that text rows share, and builds the plain text list on them.
 * setTextRowColours puts the palette on a list, copyRowColours carries it over to a row when the
 * row is made, and paintTextRow reads it back from the row.
 */
#include "ui/components/lists/TextList.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

void setTextRowColours(juce::Component& list)
{
    list.setColour(ListColours::separator, Palette::blackAt15);
    list.setColour(ListColours::edgeLines, juce::Colours::transparentBlack);
    list.setColour(ListColours::selectedBackground, Palette::teal5EADB2);
    list.setColour(ListColours::hoveredBackground, Palette::teal5EADB2At75);
    list.setColour(ListColours::background, juce::Colours::transparentBlack);
    list.setColour(ListColours::highlightedText, Palette::blackAt90);
    list.setColour(ListColours::text, Palette::whiteAt75);
}

void copyRowColours(juce::Component& row, const juce::Component& list)
{
    // Relies on the ids from separator to text being consecutive; a row colour added outside that
    // span would not reach the rows.
    for (int id = ListColours::separator; id <= ListColours::text; ++id)
        row.setColour(id, list.findColour(id));
}

void paintTextRow(juce::Graphics& g, const juce::Component& row, const juce::String& text, bool highlighted,
                  bool selected, int rightMargin)
{
    const auto bounds = row.getLocalBounds();
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    // Selection wins over the highlight, here and in the text colour below, so moving the pointer
    // over a selected row does not change its look.
    g.setColour(row.findColour(selected      ? ListColours::selectedBackground
                               : highlighted ? ListColours::hoveredBackground
                                             : ListColours::background));
    // Inset by one pixel so that the fill leaves the row's border free; the maxima keep the size
    // at zero for a row under 2 pixels.
    g.fillRect(x + 1, y + 1, std::max(0, w - 2), std::max(0, h - 2));

    g.setColour(row.findColour(ListColours::edgeLines));
    g.fillRect(x, y, w, 1);
    g.fillRect(x + w - 2, y, 1, h);

    g.setColour(row.findColour(ListColours::separator));
    g.fillRect(x, y + h - 1, w, 1);

    g.setColour(row.findColour(selected || highlighted ? ListColours::highlightedText : ListColours::text));
    g.setFont(Style::getRegularTypeface().withPointHeight(12.0f));
    // A row 300 wide with a rightMargin of 48 leaves 300 - 20 - 48 = 232 pixels for the text.
    g.drawText(text, x + 20, y, std::max(0, w - 20 - rightMargin), h, juce::Justification::centredLeft, true);
}

TextListRow::TextListRow(TextList& owner) : list(owner)
{
    // Comes before the chevron is made, since the chevron takes its colour from the row. The
    // highlighted text colour fits because the chevron is drawn only on selected or highlighted
    // rows.
    copyRowColours(*this, list);
    chevron = juce::Drawable::createFromImageData(Resources::Artwork::arrow_right_select_svg,
                                                  Resources::Artwork::arrow_right_select_svgSize);
    if (chevron != nullptr)
        chevron->replaceColour(juce::Colours::white, findColour(ListColours::highlightedText));
}

void TextListRow::paint(juce::Graphics& g)
{
    const auto highlighted = isMouseOver();
    paintTextRow(g, *this, list.showPrimaryText ? entry.text : entry.secondaryText, highlighted, rowState, 0);

    if (chevron != nullptr && isEnabled() && !entry.isLeaf && (rowState || highlighted))
    {
        // The chevron is centred in a 44 pixel row: 16.5 above, 11 for itself and 16.5 below.
        const juce::Rectangle<float> area(static_cast<float>(getWidth() - 27), 16.5f, 6.0f, 11.0f);
        chevron->drawWithin(g, area, juce::RectanglePlacement::stretchToFit, 1.0f);
    }
}

TextList::TextList(Plugin::PluginAudioProcessor&)
{
    setTextRowColours(*this);
    setRowHeight(44);
}

} // namespace Orvanta::UI::Components
