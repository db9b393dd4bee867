/*
 * Draws the tempo, the time signature and the playback position as text, and turns mouse drags or
 * typed digits into parameter changes. The two editable displays rest on juce sliders: a
 * SliderAttachment ties each slider to its parameter, and the paint methods read the slider's
 * value back as text. The tempo display is itself the slider and reshapes pointer travel and
 * snapping during a drag. The time signature forwards its mouse events to one of two hidden child
 * sliders. The position display is fed from outside through setPosition and repaints only when
 * something has changed.
 */
#include "ui/components/transport/TransportDisplays.h"

#include "core/parameters/ParameterManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

namespace
{
// Component property under which an attached slider carries the id of its parameter.
constexpr auto attachedParamProperty = "COMPONENT_ATTACHED_PARAM_ID";

juce::Font displayFont()
{
    return Style::getMediumTypeface().withPointHeight(15.0f);
}

// Decides whether the time signature reacts to the mouse, see the TimeSigDoubleSlider constructor.
bool isStandaloneProgram()
{
    return juce::PluginHostType::getPluginLoadedAs() == juce::AudioProcessor::wrapperType_Standalone;
}
} // namespace

// ---------------------------------------------------------------------------------------------------------------------

BpmLabelSlider::BpmLabelSlider(ParameterManager& managerToUse, juce::String id)
    : juce::Slider(juce::Slider::RotaryVerticalDrag, juce::Slider::NoTextBox),
      manager(managerToUse),
      paramId(std::move(id))
{
    // An empty id leaves the slider without an attachment; mouseDoubleClick then refuses to open
    // the text field as well.
    if (paramId.isNotEmpty())
    {
        attachment = std::make_shared<Core::Parameters::SliderAttachment>(manager, paramId, *this);
        getProperties().set(attachedParamProperty, paramId);
    }
    // A double-click opens the text field, so the slider's own reset on double-click stays off.
    setDoubleClickReturnValue(false, 0.0);
    // The sensitivity is the pointer travel in pixels for the whole value range, so a larger
    // number means a slower drag. It counts only while velocity mode is off.
    setMouseDragSensitivity(static_cast<int>(normalDistance));
    setVelocityBasedMode(false);
    setVelocityModeParameters(1.0, 1, 0.0, false);

    // Added hidden: the label appears only while a value is being typed. Its last setEditable
    // argument is false so that losing the focus keeps the typed text instead of discarding it.
    addChildComponent(editLabel);
    editLabel.setEditable(true, true, false);
    editLabel.setJustificationType(juce::Justification::centred);
    editLabel.setFont(displayFont());
    editLabel.setColour(juce::Label::textColourId, Palette::whiteAt45);
    editLabel.setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    editLabel.setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
    editLabel.addListener(this);
}

BpmLabelSlider::~BpmLabelSlider()
{
    editLabel.removeListener(this);
}

void BpmLabelSlider::paint(juce::Graphics& g)
{
    // The text editor shows the value while it is open; drawing it here too would put two texts on
    // top of each other.
    if (editing)
        return;

    g.setColour(Palette::whiteAt45);
    g.setFont(displayFont());
    g.drawText(getTextFromValue(getValue()), getLocalBounds(), juce::Justification::centred, true);
}

void BpmLabelSlider::resized()
{
    juce::Slider::resized();
    editLabel.setBounds(getLocalBounds());
}

// Pixels of travel for the whole range: 3000 on the left half, 9000 with ctrl. The right half
// multiplies by 4, giving 12000 and 36000, so that tenths can be hit.
float BpmLabelSlider::currentDistance(bool ctrl) const
{
    return (ctrl ? fineDistance : normalDistance) * (decimalDrag ? decimalFactor : 1.0f);
}

// Rounds a dragged value to the step chosen at the press: 120.37 becomes 120 on the left half and
// 120.4 on the right. Values pass unchanged outside a drag and until the pointer has moved, so a
// plain click does not round a tempo with hundredths.
double BpmLabelSlider::snapValue(double attemptedValue, juce::Slider::DragMode dragMode)
{
    if (dragMode == juce::Slider::notDragging || dragInterval <= 0.0 || !movedSincePress)
        return attemptedValue;
    const auto snapped = std::round(attemptedValue / dragInterval) * dragInterval;
    // Rounding can step past a limit that is not a multiple of the step, hence the clamp.
    return std::clamp(snapped, getMinimum(), getMaximum());
}

// The side pressed fixes the step for the whole drag, even if the pointer later crosses the
// middle. The fields are set before the base class sees the press because snapValue reads them,
// and decimalDrag comes before currentDistance, which depends on it.
void BpmLabelSlider::mouseDown(const juce::MouseEvent& e)
{
    const bool leftHalf = e.position.x < static_cast<float>(getWidth()) / 2.0f;
    decimalDrag = !leftHalf;
    dragInterval = leftHalf ? 1.0 : 0.1;
    movedSincePress = false;

    ctrlAtDragStart = e.mods.isCtrlDown();
    continuousDrag.begin(*this, e.position.y, static_cast<int>(currentDistance(ctrlAtDragStart)));
    juce::Slider::mouseDown(e);
}

void BpmLabelSlider::mouseDrag(const juce::MouseEvent& e)
{
    // Once set, this stays true until the next press, so dragging back to the starting point still
    // snaps.
    movedSincePress = movedSincePress || e.getDistanceFromDragStart() > 0;
    // The drag goes on from the pointer at the other distance; it stays one gesture, and so one undo step.
    if (e.mods.isCtrlDown() != ctrlAtDragStart)
    {
        ctrlAtDragStart = e.mods.isCtrlDown();
        continuousDrag.changeDistance(*this, e.position.y, static_cast<int>(currentDistance(ctrlAtDragStart)));
    }
    // The slider gets a vertical position computed by continuousDrag instead of the real one; the
    // horizontal position is passed on as it is.
    juce::Slider::mouseDrag(
        e.withNewPosition(juce::Point<float>(e.position.x, continuousDrag.pointerForSlider(e.position.y))));
}

void BpmLabelSlider::mouseUp(const juce::MouseEvent& e)
{
    decimalDrag = false;
    juce::Slider::mouseUp(e);
    // Cleared only after the base class has finished the gesture; from here on snapValue lets
    // values through unrounded.
    dragInterval = 0.0;
}

void BpmLabelSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    if (paramId.isEmpty())
        return;

    // The second press of the double-click has set a step again, and the typed value must not be
    // rounded to it.
    dragInterval = 0.0;
    editLabel.setText(getTextFromValue(getValue()), juce::dontSendNotification);
    editLabel.setVisible(true);
    editLabel.toFront(false);
    editLabel.showEditor();
}

void BpmLabelSlider::editorShown(juce::Label*, juce::TextEditor& editor)
{
    // Stops paint from drawing the value; editorHidden turns it back on.
    editing = true;
    dragInterval = 0.0;
    repaint();

    editor.setFont(displayFont());
    editor.applyFontToAllText(displayFont());
    editor.setJustification(juce::Justification::centred);
    editor.setIndents(0, 0);
    editor.setBounds(editLabel.getLocalBounds());
    editor.setColour(juce::TextEditor::textColourId, Palette::whiteAt45);
    editor.applyColourToAllText(Palette::whiteAt45);
    editor.setColour(juce::TextEditor::highlightedTextColourId, Palette::whiteAt90);
    editor.setColour(juce::TextEditor::highlightColourId, Palette::whiteAt20);
    editor.setColour(juce::CaretComponent::caretColourId, Palette::whiteAt90);
    editor.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    // Six characters hold a tempo such as 120.55. The filter admits neither signs nor letters, but
    // it does not check the range; editorHidden does that.
    editor.setInputRestrictions(6, "0123456789.");
}

void BpmLabelSlider::editorHidden(juce::Label*, juce::TextEditor& editor)
{
    editing = false;
    // The label takes the editor's text only after its listeners are told, so the typed text is read from the editor.
    const auto typed = editor.getText().trim();
    // Empty text or a number outside the range is dropped and the old tempo stays; it is not
    // clamped to the nearest limit.
    if (typed.isNotEmpty())
    {
        const auto value = typed.getDoubleValue();
        if (value >= getMinimum() && value <= getMaximum())
            setValue(value, juce::sendNotificationAsync);
    }
    editLabel.setVisible(false);
    repaint();
}

// ---------------------------------------------------------------------------------------------------------------------

TimeSigDoubleSlider::TimeSigDoubleSlider(ParameterManager& managerToUse, juce::String numerator,
                                         juce::String denominator)
    : manager(managerToUse), numeratorId(std::move(numerator)), denominatorId(std::move(denominator))
{
    // The sliders are never made visible: they hold the values and do the drag arithmetic, while
    // this component draws the text and repaints when either value changes.
    for (auto* slider : { &numeratorSlider, &denominatorSlider })
    {
        slider->setSliderStyle(juce::Slider::RotaryVerticalDrag);
        slider->setTextBoxStyle(juce::Slider::NoTextBox, false, 0, 0);
        slider->onValueChange = [this] { repaint(); };
        addChildComponent(*slider);
    }

    // Both ids are needed; with only one of them neither slider is attached.
    if (numeratorId.isNotEmpty() && denominatorId.isNotEmpty())
    {
        numeratorAttachment =
            std::make_shared<Core::Parameters::SliderAttachment>(manager, numeratorId, numeratorSlider);
        denominatorAttachment =
            std::make_shared<Core::Parameters::SliderAttachment>(manager, denominatorId, denominatorSlider);
        numeratorSlider.getProperties().set(attachedParamProperty, numeratorId);
        denominatorSlider.getProperties().set(attachedParamProperty, denominatorId);
    }

    // In a plug-in, clicks pass through to whatever lies behind, so the mouse handlers below do
    // not run.
    if (!isStandaloneProgram())
        setInterceptsMouseClicks(false, false);
}

TimeSigDoubleSlider::~TimeSigDoubleSlider() = default;

void TimeSigDoubleSlider::resized()
{
    const auto w = getWidth();
    // The left slider takes the odd pixel: a width of 41 splits into 21 and 20.
    numeratorSlider.setBounds(0, 0, w - w / 2, getHeight());
    denominatorSlider.setBounds(w - w / 2, 0, w / 2, getHeight());
}

// The slider is chosen once, at the press, and keeps the drag even when the pointer crosses the
// middle. Events are converted to that slider's coordinates before they are forwarded.
void TimeSigDoubleSlider::mouseDown(const juce::MouseEvent& e)
{
    draggingNumerator = e.position.x < static_cast<float>(getWidth()) / 2.0f;
    draggedSlider().mouseDown(toDragged(e));
}

void TimeSigDoubleSlider::mouseDrag(const juce::MouseEvent& e)
{
    draggedSlider().mouseDrag(toDragged(e));
}

void TimeSigDoubleSlider::mouseUp(const juce::MouseEvent& e)
{
    // The release has to reach the slider that got the press, so the choice is reset only
    // afterwards.
    draggedSlider().mouseUp(toDragged(e));
    draggingNumerator = false;
}

juce::String TimeSigDoubleSlider::getDisplayedText() const
{
    const auto numerator = static_cast<int>(numeratorSlider.getValue());
    const auto choice = static_cast<int>(denominatorSlider.getValue());
    auto& shown = const_cast<juce::Slider&>(denominatorSlider); // juce's text conversion is not const
    // The denominator's value is a choice, not the number to show; the attached slider's text
    // conversion turns it into the displayed text. Without an attachment the raw value is shown.
    const auto denominator = denominatorAttachment != nullptr ? shown.getTextFromValue(choice) : juce::String(choice);
    return juce::String(numerator) + "/" + denominator;
}

void TimeSigDoubleSlider::paint(juce::Graphics& g)
{
    g.setColour(Palette::whiteAt45);
    g.setFont(displayFont());
    g.drawText(getDisplayedText(), getLocalBounds(), juce::Justification::centred, true);
}

// ---------------------------------------------------------------------------------------------------------------------

TransportLabelComponent::TransportLabelComponent(Plugin::PluginAudioProcessor& processorToShow)
    : processor(processorToShow)
{
}

void TransportLabelComponent::setPosition(float quarterNotePosition)
{
    // A rewind leaves the transport a hair before the start; that is still the first beat.
    const auto q = std::max(0.0f, quarterNotePosition);
    const auto signature = processor.getTransport().getTimeSignature();
    // Both parts are divisors or factors below, so zero or negative values are raised to 1.
    const auto n = std::max(1, signature.numerator);
    const auto d = std::max(1, signature.denominator);

    // Called repeatedly, so an unchanged position and signature cost no layout or repaint. The
    // stored values start at -1, which no clamped input can equal, so the first call always gets
    // through.
    if (n == lastNumerator && d == lastDenominator && juce::approximatelyEqual(q, lastPosition))
        return;

    // A quarter note holds d/4 beats. In 7/8 at 5.5 quarters that is 8 * 5.5 / 4 = 11 whole beats:
    // beat 11 % 7 + 1 = 5, bar 11 / 7 + 1 = 2, shown as 002.5.
    const auto beats = static_cast<long long>(std::floor(static_cast<double>(d) * q * 0.25));
    const auto beat = juce::String(beats % n + 1);
    const auto bar = juce::String(beats / n + 1);
    // Bars from 1000 on need no zeros; the maximum keeps the count from going negative.
    const auto pad = juce::String::repeatedString("0", std::max(0, 3 - bar.length()));

    text.clear();
    text.setJustification(juce::Justification::centredLeft);
    if (pad.isNotEmpty())
        text.append(pad, Style::getSemiBoldTypeface().withPointHeight(15.0f).withExtraKerningFactor(0.1f),
                    Palette::whiteAt20);
    text.append(bar + "." + beat, Style::getMediumTypeface().withPointHeight(15.0f).withExtraKerningFactor(0.1f),
                Palette::whiteAt45);

    lastPosition = q;
    lastNumerator = n;
    lastDenominator = d;
    repaint();
}

void TransportLabelComponent::paint(juce::Graphics& g)
{
    text.draw(g, getLocalBounds().toFloat());
}

} // namespace Orvanta::UI::Components
