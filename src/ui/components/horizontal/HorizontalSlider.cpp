/*
 * Joins a JUCE slider to a caption that shows its value, and to an optional parameter attachment.
 * The public constructors delegate to the private one, which sets up the look and the relative
 * dragging, before they attach anything. Value changes and typed text end up in the caption
 * through showValue, while drags pass through continuousDrag before the base slider sees them. The
 * nested look-and-feel supplies both the drawing and the bounds from which resized takes the drag
 * distances.
 */
#include "ui/components/horizontal/HorizontalSlider.h"

#include "core/parameters/ParameterManager.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

namespace
{
constexpr float captionTimeoutMs = 500.0f;
}

HorizontalSlider::HorizontalSlider(const juce::String& name)
    : juce::Slider(juce::Slider::LinearHorizontal, juce::Slider::NoTextBox),
      Utility::ControlAttachedLabelEmitter(name, captionTimeoutMs)
{
    setName(name);
    setColour(juce::Slider::trackColourId, Palette::whiteAt40);
    setSliderSnapsToMousePosition(false);
    setLookAndFeel(&lookAndFeel);
    showValue();
}

HorizontalSlider::HorizontalSlider(Plugin::PluginAudioProcessor&, ParameterManager& manager,
                                   const juce::String& paramId, const juce::String& name)
    : HorizontalSlider(name)
{
    attachment = std::make_shared<Core::Parameters::SliderAttachment>(manager, paramId, *this);
    if (paramId.isNotEmpty())
        getProperties().set("COMPONENT_ATTACHED_PARAM_ID", paramId);
    // A value set without notification does not reach valueChanged, so the caption is refreshed by
    // hand once the attachment exists.
    showValue();
}

HorizontalSlider::HorizontalSlider(Plugin::PluginAudioProcessor&, const juce::String& name) : HorizontalSlider(name) {}

// The source must not be null: its label is read for the delegated constructor, and only
// afterwards does the body move the pointer away.
HorizontalSlider::HorizontalSlider(Plugin::PluginAudioProcessor&, std::shared_ptr<Core::Parameters::IAttachment> source)
    : HorizontalSlider(source->getParamData().label)
{
    attachment = std::make_shared<Core::Parameters::SliderAttachment>(std::move(source), *this);
    showValue();
}

HorizontalSlider::~HorizontalSlider()
{
    // The attachment refers to this slider, so it goes first. The look-and-feel is a member,
    // destroyed before the base classes, so they must let go of it here.
    attachment.reset();
    setLookAndFeel(nullptr);
}

void HorizontalSlider::showValue()
{
    setValueText(juce::String(getValue(), 1));
}

void HorizontalSlider::valueChanged()
{
    showValue();
}

void HorizontalSlider::valueTextEntered(const juce::String& text)
{
    // The slider limits a typed number to its range, so the value taken can differ from the text.
    setValue(getValueFromText(text), juce::sendNotificationAsync);
    beginShowingValue();
}

void HorizontalSlider::mouseEnter(const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter(e);
    if (isEnabled())
        beginShowingValue();
}

void HorizontalSlider::mouseExit(const juce::MouseEvent& e)
{
    juce::Slider::mouseExit(e);
    if (isEnabled())
        endShowingValue();
}

void HorizontalSlider::mouseDown(const juce::MouseEvent& e)
{
    fineDrag = e.mods.isShiftDown();
    continuousDrag.begin(*this, e.position.x, fineDrag ? fineDistance : normalDistance);
    juce::Slider::mouseDown(e);
}

void HorizontalSlider::mouseDrag(const juce::MouseEvent& e)
{
    // Shift changes the distance from the pointer on; the drag stays one gesture, and so one undo step.
    if (e.mods.isShiftDown() != fineDrag)
    {
        fineDrag = e.mods.isShiftDown();
        continuousDrag.changeDistance(*this, e.position.x, fineDrag ? fineDistance : normalDistance);
    }
    // The base slider gets the horizontal position that continuousDrag works out, not the raw
    // pointer; the vertical one passes unchanged.
    juce::Slider::mouseDrag(
        e.withNewPosition(juce::Point<float>(continuousDrag.pointerForSlider(e.position.x), e.position.y)));
}

void HorizontalSlider::mouseUp(const juce::MouseEvent& e)
{
    fineDrag = false;
    setMouseDragSensitivity(normalDistance);
    juce::Slider::mouseUp(e);
}

void HorizontalSlider::enablementChanged()
{
    juce::Slider::enablementChanged();
    setAlpha(isEnabled() ? 1.0f : 0.5f);
}

void HorizontalSlider::resized()
{
    juce::Slider::resized();
    // A slider 214 pixels wide has a 200 pixel groove, so a 60 pixel drag covers 30% of the range,
    // or 10% at the fine distance of 600. The lower limit of 1 keeps the distance positive while
    // the slider has no width.
    normalDistance = std::max(1, lookAndFeel.getSliderLayout(*this).sliderBounds.getWidth());
    fineDistance = 3 * normalDistance;
    setMouseDragSensitivity(normalDistance);
}

void HorizontalSlider::HorizontalSliderLnf::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                                             float sliderPos, float, float, juce::Slider::SliderStyle,
                                                             juce::Slider& slider)
{
    const auto fx = static_cast<float>(x);
    const auto centreY = static_cast<float>(y) + static_cast<float>(height) / 2.0f;

    g.setColour(juce::Colours::black);
    g.fillRoundedRectangle(fx, static_cast<float>(y) + static_cast<float>(height - 2) / 2.0f, static_cast<float>(width),
                           2.0f, 1.0f);

    // A range of -12 to 12 fills from the position of 0, while 0 to 1 or -6 to 12 fills from the
    // left end. The test for a positive maximum keeps an empty range of 0 to 0 out.
    const auto bipolar =
        juce::approximatelyEqual(slider.getMinimum(), -slider.getMaximum()) && slider.getMaximum() > 0.0;
    const auto start = bipolar ? static_cast<float>(slider.getPositionOfValue(0.0)) : fx;
    juce::Path fill;
    fill.startNewSubPath(start, centreY);
    fill.lineTo(sliderPos, centreY);
    g.setColour(slider.findColour(juce::Slider::trackColourId));
    g.strokePath(fill, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto thumb = juce::Point<float>(sliderPos, centreY);
    g.setColour(Palette::whiteAt90);
    g.fillEllipse(juce::Rectangle<float>(14.0f, 14.0f).withCentre(thumb));
    g.setColour(Palette::grey1C);
    // The smaller disc covers the middle of the first, which leaves a ring 2 pixels wide.
    g.fillEllipse(juce::Rectangle<float>(10.0f, 10.0f).withCentre(thumb));
}

juce::Slider::SliderLayout HorizontalSlider::HorizontalSliderLnf::getSliderLayout(juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    // The thumb's centre reaches the ends of these bounds, so 7 pixels on each side make room for
    // half of its 14 pixel width.
    layout.sliderBounds = slider.getLocalBounds().reduced(7, 0);
    return layout;
}

} // namespace Orvanta::UI::Components
