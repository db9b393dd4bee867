/*
 * Finds the tip for the component under the mouse, sizes a box for it and paints it as a title and
 * a body in two colours. getTipFor decides whether a tip appears at all, then the look and feel
 * measures the text in getTooltipBounds and draws it in drawTooltip. Both use tipFont, and their
 * margins depend on each other, so a change to one needs the same in the other.
 */
#include "ui/components/tooltips/TooltipWindowComponent.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

namespace
{
constexpr auto scaleNotes = "Scale Notes";

juce::Font tipFont()
{
    return Style::getMediumTypeface().withPointHeight(12.0f);
}
} // namespace

TooltipWindowComponent::TooltipWindowComponent() : juce::TooltipWindow(nullptr, 700)
{
    // The rounded corners leave parts of the window unpainted.
    setOpaque(false);
    setInterceptsMouseClicks(false, false);
    setLookAndFeel(&lookAndFeel);
}

TooltipWindowComponent::~TooltipWindowComponent()
{
    // Detaches the look and feel before it is destroyed, as JUCE requires.
    setLookAndFeel(nullptr);
}

juce::String TooltipWindowComponent::getTipFor(juce::Component& component)
{
    auto* client = dynamic_cast<juce::TooltipClient*>(&component);
    if (client == nullptr || component.isCurrentlyBlockedByAnotherModalComponent())
        return {};
    // With showTooltips off, only components marked as AlwaysOnTooltipClient still give a tip.
    if (showTooltips || dynamic_cast<AlwaysOnTooltipClient*>(&component) != nullptr)
        return client->getTooltip();
    return {};
}

std::pair<juce::String, juce::String> TooltipWindowComponent::splitTip(const juce::String& tip)
{
    // Only the first colon splits: "Loop: 1:2" gives "Loop" and "1:2". Without one, the whole tip
    // is the title.
    const auto colon = tip.indexOfChar(':');
    if (colon < 0)
        return { tip.trim(), {} };
    return { tip.substring(0, colon).trim(), tip.substring(colon + 1).trim() };
}

juce::Rectangle<int> TooltipWindowComponent::TooltipWindowLnf::getTooltipBounds(const juce::String& tipText,
                                                                                juce::Point<int> position,
                                                                                juce::Rectangle<int> parentArea)
{
    juce::AttributedString text;
    text.setJustification(juce::Justification::centredLeft);
    text.append(tipText, tipFont());
    juce::TextLayout layout;
    layout.createLayout(text, tipText.contains(scaleNotes) ? 197.0f : 190.0f);

    const auto w = static_cast<int>(layout.getWidth() + 20.0f);
    const auto h = static_cast<int>(layout.getHeight() + 20.0f);
    // A box that would cross the right edge is set against it: in a parent from 0 to 800, a box
    // 150 wide at x = 700 moves to 650. The bottom edge works the same way.
    const auto x = parentArea.contains(position.translated(w, 0)) ? position.x : parentArea.getRight() - w;
    const auto y = parentArea.contains(position.translated(0, h)) ? position.y : parentArea.getBottom() - h;
    return { x, y, w, h };
}

void TooltipWindowComponent::TooltipWindowLnf::drawTooltip(juce::Graphics& g, const juce::String& tip, int width,
                                                           int height)
{
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    g.setColour(Palette::grey26);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, 8.0f);
    g.setColour(juce::Colours::black);
    g.drawRoundedRectangle(0.25f, 0.25f, std::max(0.0f, w - 0.5f), std::max(0.0f, h - 0.5f), 8.0f, 0.5f);
    g.setColour(Palette::whiteAt25);
    g.drawRoundedRectangle(0.5f, 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f), 8.0f, 1.0f);

    const auto [title, body] = splitTip(tip);
    juce::AttributedString text;
    text.setJustification(juce::Justification::centredLeft);
    text.setLineSpacing(0.0f);
    text.setWordWrap(juce::AttributedString::byWord);
    text.append(title, tipFont(), Palette::whiteAt90);
    if (body.isNotEmpty())
        text.append("  " + body, tipFont(), title.contains(scaleNotes) ? Palette::blue3F81DA : Palette::whiteAt45);

    // Leaves 4 pixels more than the measured text: a layout 150 wide gives a box of 170 and a text
    // area of 154. The width never falls below 4.
    const auto textWidth = width <= 20 ? 4.0f : w - 16.0f;
    const auto textHeight = height <= 20 ? 4.0f : h - 16.0f;
    text.draw(g, { 8.0f, 8.0f, textWidth, textHeight });
}

} // namespace Orvanta::UI::Components
