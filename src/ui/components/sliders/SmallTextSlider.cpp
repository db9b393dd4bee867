/*
 * Shows a parameter as plain text and changes it in one of two ways. In drag mode the mouse events
 * go to juce::Slider, and the slider attachment links its value to the parameter. In menu mode the
 * base class sees neither press nor drag, and the picked choice is written straight to the
 * attachment. The text is worked out from the slider's value at each paint, so no copy of it can
 * grow stale.
 */
#include "ui/components/sliders/SmallTextSlider.h"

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
using Kind = Core::Parameters::ParamData::Kind;

constexpr int defaultDragDistance = 700;
} // namespace

SmallTextSlider::SmallTextSlider(Plugin::PluginAudioProcessor& owner, ParameterManager& manager,
                                 const juce::String& paramId)
    : juce::Slider(RotaryVerticalDrag, NoTextBox), processor(owner)
{
    // This distance stays in force for an empty id, which leaves both attachments null; the other
    // methods must therefore allow for an unbound slider.
    setMouseDragSensitivity(defaultDragDistance);
    if (paramId.isEmpty())
        return;
    attachment = std::make_shared<Core::Parameters::ParameterManagerAttachment>(manager, paramId);
    sliderAttachment = std::make_shared<Core::Parameters::SliderAttachment>(attachment, *this);
    getProperties().set(attachedParameterIdProperty, paramId);
    setMouseDragSensitivity(juce::roundToInt(textSliderDragDistance(attachment->getParamData())));
}

// The slider attachment is built from the member, as the parameter has been moved from by then.
// This relies on attachment being declared before sliderAttachment in the class, since members are
// initialised in that order.
SmallTextSlider::SmallTextSlider(Plugin::PluginAudioProcessor& owner,
                                 std::shared_ptr<Core::Parameters::IAttachment> source)
    : juce::Slider(RotaryVerticalDrag, NoTextBox),
      processor(owner),
      attachment(std::move(source)),
      sliderAttachment(std::make_shared<Core::Parameters::SliderAttachment>(attachment, *this))
{
    setMouseDragSensitivity(defaultDragDistance);
}

SmallTextSlider::~SmallTextSlider()
{
    // The binding was given a reference to this slider, so it goes while the slider is still
    // whole.
    sliderAttachment.reset();
}

juce::String SmallTextSlider::getValueText() const
{
    return textSliderValueText(getValue(), attachment != nullptr ? &attachment->getParamData() : nullptr);
}

juce::PopupMenu SmallTextSlider::createMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());
    if (attachment == nullptr)
        return menu;
    const auto& record = attachment->getParamData();
    if (record.kind != Kind::Choice)
        return menu;
    // Item ids start at 1, because a popup menu returns 0 when it is dismissed. The third choice
    // has index 2 and id 3, and the callback in mouseDown takes the 1 off again.
    for (int index = 0; index < record.choices.size(); ++index)
        menu.addItem(index + 1, record.choices[index]);
    return menu;
}

void SmallTextSlider::mouseDown(const juce::MouseEvent& event)
{
    if (!showsMenu)
    {
        juce::Slider::mouseDown(event);
        return;
    }

    auto menu = createMenu();
    // An unbound slider or one of another kind has no items, and the press then does nothing.
    if (menu.getNumItems() == 0)
        return;
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(this),
                                   [safeThis = juce::Component::SafePointer(this)](int result)
                                   {
                                       // The slider may be deleted while the menu is open, which
                                       // turns the safe pointer null. A result below 1 means that
                                       // nothing was picked.
                                       if (safeThis == nullptr || result < 1 || safeThis->attachment == nullptr)
                                           return;
                                       // The kind is read again: the slider may have been bound anew.
                                       const auto& record = safeThis->attachment->getParamData();
                                       // The list is measured again too: id 3 is dropped if only
                                       // two choices are left.
                                       if (record.kind != Kind::Choice || result > record.choices.size())
                                           return;
                                       safeThis->attachment->setValue(
                                           static_cast<float>(result - 1),
                                           Core::Parameters::IAttachment::Notify::observersAndHost);
                                   });
}

void SmallTextSlider::mouseDrag(const juce::MouseEvent& event)
{
    // In menu mode the base class never got the press, so it must not get the drag that follows.
    if (!showsMenu)
        juce::Slider::mouseDrag(event);
}

void SmallTextSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    // The base class is not called, so its own double-click handling stays out of play.
    if (onDoubleClick)
        onDoubleClick();
}

void SmallTextSlider::paint(juce::Graphics& g)
{
    using namespace Style::Palette;
    drawSliderText(g, getLocalBounds(), getValueText(), isEnabled() ? whiteAt90 : whiteAt45);
}
} // namespace Orvanta::UI::Components
