/*
 * Shows a slider's value as text in a rounded outline between two arrow buttons. An arrow click
 * runs the owner's callback if one is set, and otherwise moves the value by one within the
 * slider's range. With an attachment, a SliderAttachment ties that value to the parameter, so the
 * stepping code only deals with the slider.
 */
#include "ui/components/controls/ArrowComboComponent.h"

#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
constexpr int arrowSlot = 28;
constexpr int arrowInset = 4;
constexpr float fontHeight = 12.0f;
constexpr int significantDigits = 6;

/** Whole numbers show without decimals. */
juce::String numberText(double value)
{
    std::ostringstream stream;
    stream.precision(significantDigits);
    // Default stream formatting drops trailing zeros and rounds to six significant digits: 3.0
    // gives "3", 2.5 gives "2.5" and 0.1234567 gives "0.123457".
    stream << value;
    return stream.str();
}
} // namespace

ArrowComboComponent::ArrowComboComponent()
{
    leftArrow = std::make_unique<IconButton>(leftArrowIcon());
    rightArrow = std::make_unique<IconButton>(rightArrowIcon());

    for (auto* arrow : { leftArrow.get(), rightArrow.get() })
        addAndMakeVisible(*arrow);

    leftArrow->onClick = [this] { decrement(); };
    rightArrow->onClick = [this] { increment(); };
}

// An empty id passes a null attachment on, which leaves the control working but bound to no
// parameter.
ArrowComboComponent::ArrowComboComponent(::ParameterManager& manager, const juce::String& paramId)
    : ArrowComboComponent(
        paramId.isEmpty() ? nullptr : std::make_shared<Core::Parameters::ParameterManagerAttachment>(manager, paramId))
{
}

// The delegated constructor makes the arrows first, so they exist before the slider attachment can
// touch this component; resized uses them without a null check.
ArrowComboComponent::ArrowComboComponent(std::shared_ptr<Core::Parameters::IAttachment> source) : ArrowComboComponent()
{
    attachment = std::move(source);
    if (attachment != nullptr)
        sliderAttachment = std::make_shared<Core::Parameters::SliderAttachment>(attachment, *this);
}

ArrowComboComponent::~ArrowComboComponent()
{
    // Declared first, this member would otherwise be destroyed last, after the arrows; resetting
    // it here ends the binding while the whole control still exists.
    sliderAttachment.reset();
}

void ArrowComboComponent::decrement()
{
    if (!isEnabled())
        return;

    // A step past the end stops at it: from 0.5 with a minimum of 0, the result is 0 rather than
    // -0.5.
    if (onDecrement)
        onDecrement();
    else
        setValue(std::max(getValue() - 1.0, getMinimum()), juce::sendNotificationAsync);
}

void ArrowComboComponent::increment()
{
    if (!isEnabled())
        return;

    if (onIncrement)
        onIncrement();
    else
        setValue(std::min(getValue() + 1.0, getMaximum()), juce::sendNotificationAsync);
}

void ArrowComboComponent::mouseDoubleClick(const juce::MouseEvent&)
{
    // The owner's callback goes first, then the parameter's default; with neither, a double-click
    // does nothing.
    if (onDoubleClick)
        onDoubleClick();
    else if (attachment != nullptr)
        setValue(attachment->getParamData().defaultValue, juce::sendNotification);
}

void ArrowComboComponent::paint(juce::Graphics& g)
{
    // The half-pixel inset puts the one-pixel stroke fully inside the bounds. At 100 x 24 the
    // outline is 99 x 23, and its radius of 11.5 makes the ends half circles.
    const juce::Rectangle<float> outline(0.5f, 0.5f, std::max((float)getWidth() - 1.0f, 0.0f),
                                         std::max((float)getHeight() - 1.0f, 0.0f));
    g.setColour(Style::Palette::whiteAt20);
    g.drawRoundedRectangle(outline, outline.getHeight() / 2.0f, 1.0f);

    g.setColour(Style::Palette::white);
    g.setFont(Style::getMediumTypeface().withPointHeight(fontHeight));
    g.drawText(numberText(getValue()), getLocalBounds(), juce::Justification::centred, true);
}

void ArrowComboComponent::resized()
{
    const auto width = getWidth();
    const auto leftSlot = std::min(width, arrowSlot);
    // The right slot gets only what the left one leaves, so the arrows never overlap. At width 100
    // they span 4 to 28 and 72 to 96; at width 40 the right one shrinks to 28 to 36.
    const auto rightSlot = std::min(width - leftSlot, arrowSlot);

    leftArrow->setBounds(arrowInset, 0, std::max(leftSlot - arrowInset, 0), getHeight());
    rightArrow->setBounds(width - rightSlot, 0, std::max(rightSlot - arrowInset, 0), getHeight());
}
} // namespace Orvanta::UI::Components
