#include "ui/components/horizontal/SliderAttachedLabel.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

juce::String editableValueText(const juce::String& shown)
{
    auto number = shown.getDoubleValue();
    if (shown.containsIgnoreCase("khz"))
        number *= 1000.0;

    double whole = 0.0;
    const auto fraction = std::modf(number, &whole);
    if (std::abs(fraction) <= std::numeric_limits<float>::epsilon())
        return juce::String(static_cast<juce::int64>(whole));
    return juce::String(number, 1);
}

SliderAttachedLabel::SliderAttachedLabel(Utility::ControlAttachedLabelEmitter& source) : emitter(source)
{
    label.setColour(juce::Label::textColourId, Palette::whiteAt45);
    label.setFont(Style::getMediumTypeface().withPointHeight(static_cast<float>(fontHeight)));
    label.setJustificationType(juce::Justification::centred);
    label.setEditable(false, true, true);
    // The caption takes the clicks, so that a double-click opens the editor; once open, the editor takes its own.
    label.setInterceptsMouseClicks(false, true);
    setInterceptsMouseClicks(true, true);
    addAndMakeVisible(label);

    label.addListener(this);
    emitter.addListener(this);
}

SliderAttachedLabel::~SliderAttachedLabel()
{
    emitter.removeListener(this);
    label.removeListener(this);
}

void SliderAttachedLabel::labelTextChanged(const juce::String& text)
{
    shownText = text;
    if (label.isBeingEdited())
        return;
    label.setText(text, juce::dontSendNotification);
    repaint();
}

void SliderAttachedLabel::mouseDoubleClick(const juce::MouseEvent&)
{
    // The value, not the name, is what the user edits.
    emitter.beginShowingValue();
    label.showEditor();
}

void SliderAttachedLabel::editorShown(juce::Label*, juce::TextEditor& editor)
{
    editor.setText(editableValueText(editor.getText()), juce::dontSendNotification);
    editor.selectAll();
    editor.removeColour(juce::TextEditor::textColourId);
    editor.applyFontToAllText(Style::getMediumTypeface().withPointHeight(static_cast<float>(fontHeight)));
    editor.applyColourToAllText(Palette::whiteAt45);
    editor.setMultiLine(false, false);
    editor.setJustification(juce::Justification::centred);
    editor.setBorder({ 0, 0, 0, -2 });
    editor.setIndents(0, 0);
    editor.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
}

void SliderAttachedLabel::labelTextChanged(juce::Label*)
{
    // Only a confirmed edit arrives here. Were the text handed over whenever the editor closed, a cancelled edit would
    // write what the caption showed: the value rounded to one decimal, or the name, which reads as 0.
    emitter.valueTextEntered(label.getText());
    emitter.endShowingValue();
}

void SliderAttachedLabel::editorHidden(juce::Label*, juce::TextEditor&)
{
    emitter.endShowingValue();
    juce::MessageManager::callAsync(
        [safeThis = juce::Component::SafePointer(this)]
        {
            if (safeThis != nullptr && !safeThis->label.isBeingEdited())
                safeThis->label.setText(safeThis->shownText, juce::dontSendNotification);
        });
}

void SliderAttachedLabel::resized()
{
    label.setBounds(getLocalBounds());
}

} // namespace Orvanta::UI::Components
