/*
 * Paints the pad in one of two styles fixed at construction: the outlined one lays a translucent
 * fill and a dashed border under the icon, the other draws the icon alone.
 */
#include "ui/components/buttons/AddChordButton.h"

#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;

constexpr float iconSize = 14.0f;
constexpr float cornerSize = 4.0f;
constexpr float dashLengths[] { 7.0f, 4.0f };
} // namespace

AddChordButton::AddChordButton(Style styleToUse)
    : juce::Button("Add Chord"),
      style(styleToUse),
      icon(juce::ImageCache::getFromMemory(Resources::Artwork::plus_icon_png, Resources::Artwork::plus_icon_pngSize))
{
    setTooltip(Tooltips::MainTrack::addChord);
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

void AddChordButton::paintButton(juce::Graphics& g, bool, bool)
{
    const auto r = getLocalBounds().toFloat().reduced(1.0f);

    if (style == Style::outlined)
    {
        g.setColour(Palette::teal5EADB2At15);
        g.fillRoundedRectangle(r, cornerSize);

        juce::Path outline;
        outline.addRoundedRectangle(r.reduced(1.0f), cornerSize);
        juce::Path dashed;
        // Seven pixels of dash, four of gap; the 2 is the number of entries in `dashLengths`. The
        // result is the outline of the dashes as a shape, so it is filled, not stroked.
        juce::PathStrokeType(1.0f).createDashedStroke(dashed, outline, dashLengths, 2);
        g.setColour(Palette::teal75C8CD);
        g.fillPath(dashed);
    }

    // Images are drawn with the context's current opacity, which the colours set above would
    // otherwise pass on.
    g.setOpacity(1.0f);
    g.drawImage(icon, juce::Rectangle<float>(iconSize, iconSize).withCentre(r.getCentre()),
                juce::RectanglePlacement::fillDestination);
}
} // namespace Orvanta::UI::Components
