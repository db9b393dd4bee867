/*
 * Draws three overlapping tabs from pairs of images and ties them to one integer parameter. A
 * click goes out through mouseDown to the ParameterManager and comes back through parameterChanged
 * to readValue, the one place that changes value. The areas set in resized serve both painting and
 * hit testing. With an empty paramId nothing is registered, clicks do nothing and value stays 0,
 * so the first tab is drawn as chosen.
 */
#include "ui/components/switches/ThreeWayToggle.h"

#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
juce::Image picture(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

// Indexed by tab number, like the image arrays. Pointers let the strings be read when a tip is
// set, not while static objects are still being constructed.
const std::array<const juce::String*, ThreeWayToggle::tabCount> tabTooltips {
    &Tooltips::Header::browsePage,
    &Tooltips::Header::createPage,
    &Tooltips::Header::arrangePage,
};
} // namespace

ThreeWayToggle::ThreeWayToggle(ParameterManager& parameters, juce::String id)
    : manager(&parameters), paramId(std::move(id))
{
    using namespace Resources::Artwork;
    selectedImages = { picture(browse_tab_on_png, browse_tab_on_pngSize),
                       picture(create_tab_on_png, create_tab_on_pngSize),
                       picture(arrange_tab_on_png, arrange_tab_on_pngSize) };
    unselectedImages = { picture(browse_tab_off_png, browse_tab_off_pngSize),
                         picture(create_tab_off_png, create_tab_off_pngSize),
                         picture(arrange_tab_off_png, arrange_tab_off_pngSize) };

    if (paramId.isNotEmpty())
    {
        // Registering before reading leaves no gap in which a change could go unnoticed.
        manager->addListener(paramId, this);
        readValue();
    }
}

ThreeWayToggle::~ThreeWayToggle()
{
    // In the other order, a callback could queue a fresh update after the cancel.
    if (paramId.isNotEmpty())
        manager->removeListener(paramId, this);
    cancelPendingUpdate();
}

void ThreeWayToggle::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        readValue();
    else
        triggerAsyncUpdate();
}

void ThreeWayToggle::handleAsyncUpdate()
{
    readValue();
}

void ThreeWayToggle::readValue()
{
    const auto newValue = manager->getInt(paramId);
    if (newValue == value)
        return;
    value = newValue;
    repaint();
}

void ThreeWayToggle::resized()
{
    const auto bounds = getLocalBounds().toFloat();
    // A width of 314 gives a step of 100: the tabs start at 0, 100 and 200, each 114 wide, and the
    // last ends at 314.
    const auto step = std::max(0.0f, bounds.getWidth() - overlap) / tabCount;
    for (int i = 0; i < tabCount; ++i)
        tabAreas[static_cast<std::size_t>(i)] = { bounds.getX() + i * step, bounds.getY(), step + overlap,
                                                  bounds.getHeight() };
}

std::optional<int> ThreeWayToggle::tabAt(juce::Point<float> point) const
{
    // Half the overlap comes off each side: with a width of 314 the tabs answer to 7..107,
    // 107..207 and 207..307, and x = 107 belongs to the second.
    constexpr auto edge = overlap / 2.0f;
    for (int i = 0; i < tabCount; ++i)
    {
        const auto& area = tabAreas[static_cast<std::size_t>(i)];
        if (area.reduced(edge, 0.0f).contains(point))
            return i;
    }
    return std::nullopt;
}

void ThreeWayToggle::mouseDown(const juce::MouseEvent& event)
{
    if (paramId.isEmpty())
        return;
    // The highlight moves when the parameter reports back, so that the tabs never show a page that was refused.
    if (const auto tab = tabAt(event.position))
        manager->setValue(paramId, ParameterManager::ParamValue { *tab });
}

void ThreeWayToggle::mouseMove(const juce::MouseEvent& event)
{
    if (const auto tab = tabAt(event.position))
        setTooltip(*tabTooltips[static_cast<std::size_t>(*tab)]);
}

void ThreeWayToggle::paint(juce::Graphics& g)
{
    // Arrange comes last, so that it lies on top where its edge overlaps Create's.
    for (int i = 0; i < tabCount; ++i)
    {
        const auto index = static_cast<std::size_t>(i);
        const auto& image = value == i ? selectedImages[index] : unselectedImages[index];
        g.drawImage(image, tabAreas[index], juce::RectanglePlacement::fillDestination);
    }
}
} // namespace Orvanta::UI::Components
