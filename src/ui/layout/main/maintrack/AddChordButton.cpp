/*
 * Draws the pad that adds a chord: a plus icon of fixed size in the centre, with a tinted, dashed
 * frame behind it in the outlined style only. The look is the same whether the mouse is over it,
 * presses it or is away.
 */
#include "ui/layout/main/maintrack/AddChordButton.h"

#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

#include <array>

namespace Orvanta::UI::Components
{
namespace
{
constexpr float iconSize = 14.0f;
constexpr float cornerSize = 4.0f;
// Seven pixels drawn, then four left out, so the pattern repeats every 11 pixels along the
// outline. JUCE needs an even number of entries here.
constexpr std::array<float, 2> dashLengths { 7.0f, 4.0f };
} // namespace

AddChordButton::AddChordButton(Kind styleToUse)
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

    if (style == Kind::outlined)
    {
        g.setColour(Style::Palette::teal5EADB2At15);
        g.fillRoundedRectangle(r, cornerSize);

        juce::Path outline;
        outline.addRoundedRectangle(r.reduced(1.0f), cornerSize);
        juce::Path dashed;
        juce::PathStrokeType(1.0f).createDashedStroke(dashed, outline, dashLengths.data(),
                                                      static_cast<int>(dashLengths.size()));
        g.setColour(Style::Palette::teal75C8CD);
        g.fillPath(dashed);
    }

    // Images are drawn with the opacity of the current fill, so the colours set above must not
    // carry over to the icon.
    g.setOpacity(1.0f);
    const auto target = juce::Rectangle<float>(iconSize, iconSize).withCentre(r.getCentre());
    g.drawImage(icon, target, juce::RectanglePlacement::stretchToFit);
}
} // namespace Orvanta::UI::Components
