#pragma once

#include <juce_events/juce_events.h>

namespace Orvanta::UI::Utility
{
/** Decides what the caption of a knob or fader shows: its name at rest, its value while the pointer is on the control
    and for a short while after it leaves. The captions listen; a caption the user types into hands the text back
    through `valueTextEntered`. Message thread only. */
class ControlAttachedLabelEmitter : public juce::Timer
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** The text to show now. */
        virtual void labelTextChanged(const juce::String& text) = 0;
    };

    /** The value stays up to timeoutMs after the pointer leaves. */
    ControlAttachedLabelEmitter(const juce::String& name, float timeoutMs);
    ~ControlAttachedLabelEmitter() override;

    /** Tells the new listener at once what is due; adding one twice changes nothing. */
    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    /** Stored always; reaches the captions only while the value shows. */
    void setValueText(const juce::String& text);

    void beginShowingValue();

    /** The name returns at the timer's next tick, at most one timeout from now. */
    void endShowingValue();

    void timerCallback() override;

    /** The user typed a value into a caption; sliders turn it into their value. */
    virtual void valueTextEntered(const juce::String& text);

    const juce::String& getName() const { return name; }
    bool isShowingValue() const { return showingValue; }

private:
    void tellListeners(const juce::String& text);

    float timeoutMs;
    juce::String name;
    juce::String valueText;
    bool showingValue = false;
    juce::ListenerList<Listener> listeners;
};
} // namespace Orvanta::UI::Utility
