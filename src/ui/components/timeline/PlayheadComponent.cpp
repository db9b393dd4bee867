/*
 * Paints a vertical line with its shadow and handle, and turns drags of the handle into positions
 * for the owner. Painting and hit testing both start from getLineCentre, so the parts stay aligned
 * at any width. The press stores dragOffset, each move adds it to the mouse's x in the parent, and
 * the component never moves itself.
 */
#include "ui/components/timeline/PlayheadComponent.h"

#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr float handleWidth = 23.0f;
constexpr float handleHeight = 10.5f;
constexpr float shadowWidth = 2.0f;
constexpr float shadowAlpha = 0.2f;

const juce::Colour& lineColour()
{
    return Style::Palette::greyAB;
}

std::unique_ptr<juce::Drawable> makeHandle()
{
    using namespace Resources::Artwork;
    auto drawable = juce::Drawable::createFromImageData(playhead_icon_svg, static_cast<size_t>(playhead_icon_svgSize));

    if (drawable != nullptr)
        drawable->replaceColour(juce::Colours::white, lineColour());

    return drawable;
}
} // namespace

PlayheadComponent::PlayheadComponent() : handle(makeHandle())
{
    setInterceptsMouseClicks(true, false);
}

PlayheadComponent::~PlayheadComponent() = default;

float PlayheadComponent::getLineCentre() const
{
    // The left edge of the one-pixel line: a width of 23 gives 11, so the handle spans 0 to 23 and
    // the shadow 10.5 to 12.5.
    return static_cast<float>(getWidth()) * 0.5f - 0.5f;
}

juce::Rectangle<float> PlayheadComponent::getHandleBounds() const
{
    const auto centre = getLineCentre();
    return juce::Rectangle<float>(centre - 11.0f, 0.0f, handleWidth, handleHeight)
        .getIntersection(getLocalBounds().toFloat());
}

void PlayheadComponent::paint(juce::Graphics& g)
{
    const auto centre = getLineCentre();
    const auto height = static_cast<float>(std::max(getHeight(), 0));

    g.setColour(juce::Colours::black.withAlpha(shadowAlpha));
    g.fillRect(centre - 0.5f, 0.0f, shadowWidth, height);
    g.setColour(lineColour());
    g.fillRect(centre, 0.0f, 1.0f, height);

    if (handle != nullptr)
        handle->drawWithin(g, getHandleBounds(), juce::RectanglePlacement::fillDestination, 1.0f);
}

bool PlayheadComponent::hitTest(int x, int y)
{
    // Only the handle takes the mouse; clicks on the rest of the line go to what lies beneath.
    return onDrag != nullptr && getHandleBounds().contains(static_cast<float>(x), static_cast<float>(y));
}

juce::MouseCursor PlayheadComponent::getMouseCursor()
{
    return onDrag != nullptr ? juce::MouseCursor::DraggingHandCursor : juce::MouseCursor::NormalCursor;
}

float PlayheadComponent::mouseXInParent(const juce::MouseEvent& event) const
{
    // The component's own coordinates would shift if the owner moved it during the drag; the
    // parent's do not.
    return event.getEventRelativeTo(getParentComponent()).position.x;
}

void PlayheadComponent::mouseDown(const juce::MouseEvent& event)
{
    // With the line at 111, a press at 115 stores -4, and a move to 135 then reports 131.
    if (getParentComponent() != nullptr)
        dragOffset = static_cast<float>(getX() + getWidth() / 2) - mouseXInParent(event);
}

void PlayheadComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (onDrag != nullptr && getParentComponent() != nullptr)
        onDrag(dragOffset + mouseXInParent(event));
}

void PlayheadComponent::mouseUp(const juce::MouseEvent&)
{
    dragOffset = 0.0f;
}
} // namespace Orvanta::UI::Components
