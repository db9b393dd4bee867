/*
 * Switches captions between a control's name and its value with one repeating timer. Hovering
 * sends the value and starts the timer, ticks do nothing while the value shows, and the first tick
 * after leaving stops the timer and sends the name.
 */
#include "ui/utility/ControlAttachedLabelEmitter.h"

namespace Orvanta::UI::Utility
{
ControlAttachedLabelEmitter::ControlAttachedLabelEmitter(const juce::String& nameToShow, float timeout)
    : timeoutMs(timeout), name(nameToShow), valueText(nameToShow)
{
}

ControlAttachedLabelEmitter::~ControlAttachedLabelEmitter()
{
    stopTimer();
}

void ControlAttachedLabelEmitter::addListener(Listener* listener)
{
    if (listener == nullptr || listeners.contains(listener))
        return;

    listeners.add(listener);
    listener->labelTextChanged(showingValue ? valueText : name);
}

void ControlAttachedLabelEmitter::removeListener(Listener* listener)
{
    listeners.remove(listener);
}

void ControlAttachedLabelEmitter::setValueText(const juce::String& text)
{
    valueText = text;

    if (showingValue)
        tellListeners(valueText);
}

void ControlAttachedLabelEmitter::beginShowingValue()
{
    showingValue = true;
    tellListeners(valueText);
    startTimer(juce::roundToInt(timeoutMs));
}

void ControlAttachedLabelEmitter::endShowingValue()
{
    showingValue = false;

    // A running timer keeps its phase: with a timeout of 500 ms, entering at 0 and leaving at 700
    // brings the name back at the 1000 ms tick, 300 ms later.
    if (!isTimerRunning())
        startTimer(juce::roundToInt(timeoutMs));
}

void ControlAttachedLabelEmitter::timerCallback()
{
    if (showingValue)
        return;

    stopTimer();
    tellListeners(name);
}

void ControlAttachedLabelEmitter::valueTextEntered(const juce::String&) {}

void ControlAttachedLabelEmitter::tellListeners(const juce::String& text)
{
    listeners.call([&text](Listener& listener) { listener.labelTextChanged(text); });
}
} // namespace Orvanta::UI::Utility
