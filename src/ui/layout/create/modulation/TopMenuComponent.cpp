/*
 * Keeps a row of tabs in step with one integer parameter. A click writes the parameter and nothing
 * else; the listener call that follows runs readParameter, which refreshes the cached index, the
 * highlight and the caption colours, so a click and an outside change take the same path. resized
 * stores the whole-pixel rectangles that mouseUp tests, while paint divides the width again in
 * floats for the dividers and the highlight.
 */
#include "ui/layout/create/modulation/TopMenuComponent.h"

#include "ui/layout/create/rows/ToolStyle.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;

// A caption's position is the value its tab writes to the parameter, so a click on "Mediants"
// stores 3. Reordering the texts changes what a stored value means.
const std::array<const char*, TopMenuComponent::numTabs> tabTexts {
    "Progression", "Secondary Scale", "Modal Interchange", "Mediants", "Neo-Riemannian",
};
} // namespace

TopMenuComponent::TopMenuComponent(ParameterManager& parametersToUse, const juce::String& id)
    : parameters(parametersToUse), parameterId(id)
{
    if (parameterId.isNotEmpty())
        parameters.addListener(parameterId, this);

    using namespace Resources::Artwork;
    background.setImage(juce::ImageCache::getFromMemory(create_mod_menu_bg_png, create_mod_menu_bg_pngSize),
                        juce::RectanglePlacement::stretchToFit);
    // With the background and the captions letting clicks through, the mouse release reaches this
    // component's own mouseUp.
    background.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(background);

    for (std::size_t tab = 0; tab < labels.size(); ++tab)
    {
        auto& label = labels[tab];
        label.setJustificationType(juce::Justification::centred);
        label.setFont(Style::getMediumTypeface().withPointHeight(Layout::CreateRows::labelFontHeight));
        label.setColour(juce::Label::textColourId, Palette::whiteAt45);
        label.setInterceptsMouseClicks(false, false);
        label.setText(tabTexts[tab], juce::dontSendNotification);
        addAndMakeVisible(label);
    }

    readParameter();
}

TopMenuComponent::~TopMenuComponent()
{
    if (parameterId.isNotEmpty())
        parameters.removeListener(parameterId, this);

    // Cancelled after the listener is removed, since a change on another thread could otherwise
    // queue a new update behind the cancel.
    cancelPendingUpdate();
}

void TopMenuComponent::readParameter()
{
    const auto value = parameterId.isNotEmpty() ? parameters.getInt(parameterId) : 0;

    if (value != selected)
    {
        selected = value;
        repaint();
    }

    // Outside the test above, because the first read may find 0, which selected already holds, and
    // the captions still need their colours.
    for (int tab = 0; tab < numTabs; ++tab)
        labels[(size_t)tab].setColour(juce::Label::textColourId,
                                      Layout::CreateRows::optionCaptionColour(tab == selected));
}

void TopMenuComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        readParameter();
    else
        triggerAsyncUpdate();
}

void TopMenuComponent::handleAsyncUpdate()
{
    readParameter();
}

void TopMenuComponent::mouseUp(const juce::MouseEvent& event)
{
    if (parameterId.isEmpty())
        return;

    const auto at = event.getEventRelativeTo(this).position;

    for (int tab = 0; tab < numTabs; ++tab)
    {
        if (tabs[(size_t)tab].toFloat().contains(at))
        {
            parameters.setValue(parameterId, static_cast<float>(tab));
            return;
        }
    }
}

void TopMenuComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto share = static_cast<float>(bounds.getWidth()) / static_cast<float>(numTabs);
    const auto height = static_cast<float>(std::max(bounds.getHeight() - bottomMargin, 0));
    const auto left = static_cast<float>(bounds.getX());
    const auto top = static_cast<float>(bounds.getY());

    g.setColour(Palette::black);
    for (int divider = 1; divider < numTabs; ++divider)
        if (const auto x = left + share * static_cast<float>(divider); x < static_cast<float>(bounds.getRight()))
            g.drawVerticalLine(juce::roundToInt(x), top, top + height);

    g.setColour(Palette::grey2A);
    g.fillRect(juce::Rectangle<float>(static_cast<float>(selected) * share, top, std::max(share, 0.0f), height));
}

void TopMenuComponent::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds(bounds);

    const auto share = bounds.getWidth() / numTabs;
    // A row 40 high gives tabs of 33, leaving the bottom 7 pixels unclickable; at 7 or less the
    // height is 0 instead of negative.
    const auto height = bounds.getHeight() < bottomMargin + 1 ? 0 : bounds.getHeight() - bottomMargin;
    auto x = bounds.getX();

    for (std::size_t tab = 0; tab < tabs.size(); ++tab)
    {
        const auto width = std::min(bounds.getRight() - x, share);
        tabs[tab] = { x, bounds.getY(), width, height };
        labels[tab].setBounds(tabs[tab]);
        x += width;
    }
}
} // namespace Orvanta::UI::Components
