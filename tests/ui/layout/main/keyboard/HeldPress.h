#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Testing
{
/** Holds the left button down on a point of a component until it goes out of scope, so that audio blocks can run
    between the press and the release: a click alone starts and ends a note within one block. */
class HeldPress final
{
public:
    HeldPress(juce::Component& target, juce::Point<int> at)
        : component(&target), listener(&target), position(at.toFloat()), pressedAt(position)
    {
        target.mouseDown(eventWith(juce::ModifierKeys::leftButtonModifier));
    }

    /** A press on a child that the owner hears as its mouse listener. */
    HeldPress(juce::Component& target, juce::Point<int> at, juce::Component& heardBy)
        : component(&target), listener(&heardBy), position(at.toFloat()), pressedAt(position)
    {
        heardBy.mouseDown(eventWith(juce::ModifierKeys::leftButtonModifier));
    }

    ~HeldPress()
    {
        if (component != nullptr && listener != nullptr)
            listener->mouseUp(eventWith(0));
    }

    /** Drags on to another point, with the button still down. */
    void moveTo(juce::Point<int> at)
    {
        position = at.toFloat();
        if (component != nullptr && listener != nullptr)
            listener->mouseDrag(eventWith(juce::ModifierKeys::leftButtonModifier));
    }

    /** For a component that goes away while the button is still down. */
    void forget() { component = nullptr; }

private:
    juce::MouseEvent eventWith(int buttons) const
    {
        const auto now = juce::Time::getCurrentTime();
        return { juce::Desktop::getInstance().getMainMouseSource(),
                 position,
                 juce::ModifierKeys(buttons),
                 1.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 0.0f,
                 component.getComponent(),
                 component.getComponent(),
                 now,
                 pressedAt,
                 now,
                 1,
                 position != pressedAt };
    }

    juce::Component::SafePointer<juce::Component> component;
    juce::Component::SafePointer<juce::Component> listener;
    juce::Point<float> position;
    juce::Point<float> pressedAt;
};
} // namespace Orvanta::Testing
