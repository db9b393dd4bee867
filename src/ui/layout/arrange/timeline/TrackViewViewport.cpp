#include "ui/layout/arrange/timeline/TrackViewViewport.h"

#include "ui/base/OwnGestures.h"
#include "ui/layout/arrange/timeline/SceneHeaderList.h"

namespace Orvanta::UI::Layout
{
TrackViewViewport::TrackViewViewport(juce::Component* ownerToUse, bool forwards, bool showVertical, bool showHorizontal,
                                     const juce::String& name)
    : ViewportWithScrollbar(showVertical, showHorizontal, name), owner(ownerToUse), forwardsWheel(forwards)
{
}

// The pane listens to its own children too: what it hears of theirs is the same gesture, which reaches it once more
// as its own.
void TrackViewViewport::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    if (owner != nullptr && forwardsWheel && !event.mods.isShiftDown())
    {
        if (Utility::isOwnGesture(*this, event))
            owner->mouseWheelMove(event.getEventRelativeTo(owner), wheel);
    }
    else
        ViewportWithScrollbar::mouseWheelMove(event, wheel);
}

void TrackViewViewport::mouseMagnify(const juce::MouseEvent& event, float scale)
{
    if (owner != nullptr && Utility::isOwnGesture(*this, event))
        owner->mouseMagnify(event.getEventRelativeTo(owner), scale);
}

void TrackViewViewport::mouseMove(const juce::MouseEvent& event)
{
    ViewportWithScrollbar::mouseMove(event);

    if (owner != nullptr && dynamic_cast<SceneHeaderList*>(getViewedComponent()) != nullptr)
        owner->mouseMove(event.getEventRelativeTo(owner));
}
} // namespace Orvanta::UI::Layout
