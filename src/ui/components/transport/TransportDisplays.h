#pragma once

#include "core/parameters/controls/SliderAttachment.h"
#include "ui/components/drag/ContinuousDrag.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ParameterManager;

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{

/** The tempo as text. Dragging up or down changes it, by whole beats per minute on the left half and by tenths on the
    right half; a double-click opens a field to type it. Holds no value of its own: it writes through its attachment. */
class BpmLabelSlider final : public juce::Slider, private juce::Label::Listener
{
public:
    BpmLabelSlider(ParameterManager& manager, juce::String paramId);
    ~BpmLabelSlider() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;
    double snapValue(double attemptedValue, juce::Slider::DragMode dragMode) override;

    bool isEditing() const { return editing; }

private:
    void labelTextChanged(juce::Label*) override {}
    void editorShown(juce::Label*, juce::TextEditor& editor) override;
    void editorHidden(juce::Label*, juce::TextEditor& editor) override;

    float currentDistance(bool ctrl) const;

    ParameterManager& manager;
    const juce::String paramId;
    std::shared_ptr<Core::Parameters::SliderAttachment> attachment;
    const float normalDistance = 3000.0f;
    const float fineDistance = 9000.0f;
    bool ctrlAtDragStart = false;
    bool decimalDrag = false;
    const float decimalFactor = 4.0f;
    juce::Label editLabel;
    bool editing = false;

    // The step of the drag in progress, 0 when none: it applies to dragged values only, so that typed and automated
    // values keep the parameter's own hundredths.
    double dragInterval = 0.0;
    // Whether the pointer has moved since the press: a press alone (the first half of a double-click) keeps the value.
    bool movedSincePress = false;
    ContinuousDrag continuousDrag { -1.0f };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(BpmLabelSlider)
};

/** The time signature as "numerator/denominator"; in the standalone program dragging the left half changes the
    numerator and the right half the denominator. In a plug-in the host sets it, and the control only shows it. */
class TimeSigDoubleSlider final : public juce::Component, public juce::SettableTooltipClient
{
public:
    TimeSigDoubleSlider(ParameterManager& manager, juce::String numeratorId, juce::String denominatorId);
    ~TimeSigDoubleSlider() override;

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;

    juce::String getDisplayedText() const;

private:
    juce::Slider& draggedSlider() { return draggingNumerator ? numeratorSlider : denominatorSlider; }
    juce::MouseEvent toDragged(const juce::MouseEvent& e) { return e.getEventRelativeTo(&draggedSlider()); }

    ParameterManager& manager;
    const juce::String numeratorId, denominatorId;
    juce::Slider numeratorSlider, denominatorSlider;
    std::shared_ptr<Core::Parameters::SliderAttachment> numeratorAttachment, denominatorAttachment;
    bool draggingNumerator = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TimeSigDoubleSlider)
};

/** The playback position as bar and beat, such as 001.1, with the leading zeros dimmed. */
class TransportLabelComponent final : public juce::Component, public juce::SettableTooltipClient
{
public:
    explicit TransportLabelComponent(Plugin::PluginAudioProcessor& processor);

    /** The transport's position in quarter notes; the editor calls it from its timer. */
    void setPosition(float quarterNotePosition);

    const juce::AttributedString& getText() const { return text; }

    void paint(juce::Graphics& g) override;

private:
    Plugin::PluginAudioProcessor& processor;
    juce::AttributedString text;
    float lastPosition = -1.0f;
    int lastNumerator = -1;
    int lastDenominator = -1;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(TransportLabelComponent)
};

} // namespace Orvanta::UI::Components
