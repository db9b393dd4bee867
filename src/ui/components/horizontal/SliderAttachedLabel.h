#pragma once

#include "ui/base/ControlAttachedLabelEmitter.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{

/** The caption of a slider, knob or fader, placed by the owner wherever it belongs: the control's name at rest and
    its value while the pointer is on the control, as the control's emitter says. A double-click opens it for typing a
    value, which the control takes when the edit is confirmed; Escape or a click elsewhere leaves the value alone.
    It must go before the control that owns the emitter. Message thread only. */
class SliderAttachedLabel final : public juce::Component,
                                  private Utility::ControlAttachedLabelEmitter::Listener,
                                  private juce::Label::Listener
{
public:
    explicit SliderAttachedLabel(Utility::ControlAttachedLabelEmitter& emitter);
    ~SliderAttachedLabel() override;

    const juce::String& getText() const { return shownText; }

    void mouseDoubleClick(const juce::MouseEvent& e) override;
    void resized() override;

private:
    void labelTextChanged(const juce::String& text) override;
    void labelTextChanged(juce::Label* changed) override;
    void editorShown(juce::Label* edited, juce::TextEditor& editor) override;
    void editorHidden(juce::Label* edited, juce::TextEditor& editor) override;

    Utility::ControlAttachedLabelEmitter& emitter;
    juce::Label label;
    int fontHeight = 12;
    /** The emitter's latest text; it waits while the user types, since a new text would close the editor. */
    juce::String shownText;
};

/** What the caption's editor starts with for a shown value: the number alone, kilohertz as hertz, whole numbers
    without decimals and others with one. */
juce::String editableValueText(const juce::String& shown);

} // namespace Orvanta::UI::Components
