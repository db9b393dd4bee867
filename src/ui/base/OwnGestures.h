#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Utility
{
/** A component that listens to its children's mouse events hears each wheel step and pinch over them twice: once as
    their listener, with the child as the event's component, and once more as its own when the child passes the
    gesture up to its parent, as a component does unless it handles it. Only the second is the gesture; handling both
    scrolls or zooms twice. Message thread only. */
inline bool isOwnGesture(const juce::Component& component, const juce::MouseEvent& event)
{
    return event.eventComponent == &component;
}

/** Passes a wheel step up to the component's parent, as a component does by default, where it is its own. */
inline void passOnOwnWheel(juce::Component& component, const juce::MouseEvent& event,
                           const juce::MouseWheelDetails& wheel)
{
    if (isOwnGesture(component, event))
        component.juce::Component::mouseWheelMove(event, wheel);
}

/** Passes a pinch up to the component's parent, as a component does by default, where it is its own. */
inline void passOnOwnPinch(juce::Component& component, const juce::MouseEvent& event, float scale)
{
    if (isOwnGesture(component, event))
        component.juce::Component::mouseMagnify(event, scale);
}
} // namespace Orvanta::UI::Utility
