/*
 * Shows a parameter's grid step as text and lets the user pick it from a popup menu instead of
 * dragging. createMenu turns steps into item ids, and the callback in mouseDown turns the chosen
 * id back into a step, so the two formulas must stay each other's inverse. A slider made with an
 * empty id has no attachment: it still paints its value but opens no menu.
 */
#include "ui/components/sliders/GridSlider.h"

#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/sliders/SliderValueText.h"
#include "ui/style/Palette.h"
#include "ui/style/PopupMenuOptions.h"

namespace Orvanta::UI::Components
{
namespace
{
constexpr int stepTextLength = 100;
} // namespace

GridSlider::GridSlider(Plugin::PluginAudioProcessor& owner, ParameterManager& manager, const juce::String& paramId)
    : juce::Slider(RotaryVerticalDrag, NoTextBox), processor(owner)
{
    if (paramId.isEmpty())
        return;
    attachment = std::make_shared<Core::Parameters::ParameterManagerAttachment>(manager, paramId);
    sliderAttachment = std::make_shared<Core::Parameters::SliderAttachment>(attachment, *this);
    getProperties().set(attachedParameterIdProperty, paramId);
}

GridSlider::~GridSlider()
{
    sliderAttachment.reset();
}

juce::String GridSlider::getValueText() const
{
    return textSliderValueText(getValue(), attachment != nullptr ? &attachment->getParamData() : nullptr);
}

juce::PopupMenu GridSlider::createMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    if (attachment == nullptr)
        return menu;
    const auto& record = attachment->getParamData();
    // Ids start at 1 because a juce::PopupMenu reports 0 when it is dismissed. A range starting at
    // -3 gives the steps 0, -1, -2, -3 the ids 1 to 4.
    for (int step = 0; static_cast<float>(step) >= record.range.start; --step)
        menu.addItem(-step + 1, record.valueToText(static_cast<float>(step), stepTextLength, record));
    return menu;
}

void GridSlider::mouseDown(const juce::MouseEvent&)
{
    // The base is never called: the grid is chosen, not dragged.
    if (attachment == nullptr)
        return;
    auto menu = createMenu();
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(this),
                                   [safeThis = juce::Component::SafePointer(this)](int result)
                                   {
                                       // The answer may come after the slider is gone, hence the
                                       // safe pointer. Id 4 becomes -(4 - 1) = -3.
                                       if (safeThis == nullptr || result < 1)
                                           return;
                                       safeThis->attachment->setValue(
                                           static_cast<float>(-(result - 1)),
                                           Core::Parameters::IAttachment::Notify::observersAndHost);
                                   });
}

void GridSlider::paint(juce::Graphics& g)
{
    drawSliderText(g, getLocalBounds(), getValueText(), Style::Palette::whiteAt45);
}
} // namespace Orvanta::UI::Components
