#pragma once

#include "support/MessageLoop.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Testing
{
/** Holds the left button down on a point of a component that shows in a window until it goes out of scope. The press
    and the release enter through the window, so that mouse listeners hear them as they would a user's, and audio
    blocks can run between the two. */
class WindowPress final
{
public:
    WindowPress(juce::Component& target, juce::Point<int> at) : component(&target), position(at)
    {
        send(juce::ModifierKeys::leftButtonModifier);
    }

    ~WindowPress()
    {
        if (component != nullptr)
            send(0);
    }

private:
    void send(int buttons)
    {
        auto* peer = component->getPeer();

        if (peer == nullptr)
            return;

        // The platform keeps this record of the buttons held, and JUCE's own pointer checks read it: without it, one of
        // them would see the button up while the press is still held.
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys(buttons);

        const auto inPeer = peer->getComponent().getLocalPoint(component.getComponent(), position).toFloat();
        peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inPeer, juce::ModifierKeys(buttons),
                               juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                               juce::Time::currentTimeMillis());
        pumpPendingMessages();
    }

    juce::Component::SafePointer<juce::Component> component;
    juce::Point<int> position;
};
} // namespace Orvanta::Testing
