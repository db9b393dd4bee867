/*
 * Draws and drives a rotary knob with a value arc and feeds the parameter's text to its caption
 * label. The attachment links the juce::Slider value to the parameter, valueChanged keeps the
 * label's text in step, and hovering or typing a value brings that text up. A drag passes through
 * ContinuousDrag before the base class sees it: mouseDown sets the distance, mouseDrag hands over
 * an adjusted position, and mouseUp restores the normal distance. RotarySliderLnf paints between
 * the angles that the constructor gives the slider.
 */
#include "ui/components/sliders/RotarySlider.h"

#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
using Kind = Core::Parameters::ParamData::Kind;

// Measured clockwise from straight up, the knob sweeps 1.5 pi, or 270 degrees, evenly placed
// around 2 pi, which is straight up again.
constexpr float startAngle = 1.25f * juce::MathConstants<float>::pi;
constexpr float endAngle = 2.75f * juce::MathConstants<float>::pi;
constexpr float arcThickness = 2.0f;
constexpr float knobInset = 5.0f;
constexpr int textLength = 100;
constexpr int captionTimeoutMs = 500;

float originAngle(RotarySlider::ArcOrigin origin)
{
    switch (origin)
    {
        case RotarySlider::ArcOrigin::top:
            // Straight up is 2 pi and not 0, so that it lies between the start and end angles; the
            // middle position gives 1.25 pi + 0.5 * 1.5 pi = 2 pi, and the arc is empty.
            return juce::MathConstants<float>::twoPi;
        case RotarySlider::ArcOrigin::end:
            return endAngle;
        case RotarySlider::ArcOrigin::start:
            break;
    }
    return startAngle;
}
} // namespace

RotarySlider::RotarySlider(std::shared_ptr<Core::Parameters::IAttachment> source, const juce::String& caption,
                           ArcOrigin origin)
    : juce::Slider(RotaryHorizontalVerticalDrag, NoTextBox),
      Utility::ControlAttachedLabelEmitter(caption, static_cast<float>(captionTimeoutMs)),
      attachment(std::move(source)),
      lnf(origin),
      name(caption)
{
    // Without a parameter, such as on a strip whose track has no engine, the control is shown but bound to nothing.
    if (attachment != nullptr)
        sliderAttachment = std::make_unique<Core::Parameters::SliderAttachment>(attachment, *this);
    setSliderSnapsToMousePosition(false);
    setLookAndFeel(&lnf);
    setRotaryParameters(startAngle, endAngle, true);
    setBufferedToImage(true);
    setMouseDragSensitivity(juce::roundToInt(normalDragDistance));
    setValueText(valueText());
}

RotarySlider::~RotarySlider()
{
    // The slider attachment, which was given this slider, goes while the slider is still whole.
    // The look-and-feel is detached because it is a member and dies before the base.
    sliderAttachment.reset();
    setLookAndFeel(nullptr);
}

juce::String RotarySlider::valueText() const
{
    const auto value = static_cast<float>(getValue());
    if (attachment == nullptr)
        return juce::String(value, 1);
    const auto& record = attachment->getParamData();
    // A choice holds an index, so the value is cut to an int before the parameter names it.
    if (record.kind == Kind::Choice)
        return record.intToText(Core::Parameters::truncateToInt(value), textLength, record);
    return record.valueToText(value, textLength, record);
}

void RotarySlider::valueChanged()
{
    setValueText(valueText());
}

void RotarySlider::valueTextEntered(const juce::String& text)
{
    setValue(getValueFromText(text), juce::sendNotificationAsync);
    beginShowingValue();
}

void RotarySlider::mouseEnter(const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter(event);
    if (isEnabled())
        beginShowingValue();
}

void RotarySlider::mouseExit(const juce::MouseEvent& event)
{
    juce::Slider::mouseExit(event);
    if (isEnabled())
        endShowingValue();
}

namespace
{
// The knob turns with rightward and upward movement together, so its drag runs along x - y.
float alongDrag(juce::Point<float> position)
{
    return position.x - position.y;
}
} // namespace

void RotarySlider::mouseDown(const juce::MouseEvent& event)
{
    // Shift makes the full range take 750 pixels instead of 250, so 75 pixels of drag cover 0.1 of
    // it rather than 0.3.
    fineDrag = event.mods.isShiftDown();
    continuousDrag.begin(*this, alongDrag(event.position),
                         juce::roundToInt(fineDrag ? fineDragDistance : normalDragDistance));
    juce::Slider::mouseDown(event);
}

void RotarySlider::mouseDrag(const juce::MouseEvent& event)
{
    // Shift changes the distance from the pointer on; the drag stays one gesture, and so one undo step.
    if (event.mods.isShiftDown() != fineDrag)
    {
        fineDrag = !fineDrag;
        continuousDrag.changeDistance(*this, alongDrag(event.position),
                                      juce::roundToInt(fineDrag ? fineDragDistance : normalDragDistance));
    }
    // juce measures (x - pressX) + (pressY - y); moving x alone gives it the adjusted distance.
    const auto along = continuousDrag.pointerForSlider(alongDrag(event.position));
    // With an adjusted distance of 40 and the pointer at y = 10, x becomes 50, and 50 - 10 gives
    // the 40 back.
    juce::Slider::mouseDrag(event.withNewPosition(juce::Point<float>(along + event.position.y, event.position.y)));
}

void RotarySlider::mouseUp(const juce::MouseEvent& event)
{
    fineDrag = false;
    setMouseDragSensitivity(juce::roundToInt(normalDragDistance));
    juce::Slider::mouseUp(event);
}

// The image cache shares one decoded copy of each picture among the knobs.
RotarySlider::RotarySliderLnf::RotarySliderLnf(ArcOrigin origin)
    : knobBase(
        juce::ImageCache::getFromMemory(Resources::Artwork::knob_base_png, Resources::Artwork::knob_base_pngSize)),
      knobIndicator(juce::ImageCache::getFromMemory(Resources::Artwork::knob_indicator_png,
                                                    Resources::Artwork::knob_indicator_pngSize)),
      arcOrigin(origin)
{
}

juce::Slider::SliderLayout RotarySlider::RotarySliderLnf::getSliderLayout(juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

void RotarySlider::RotarySliderLnf::drawRotarySlider(juce::Graphics& g, int x, int y, int width, int height,
                                                     float position, float start, float end, juce::Slider&)
{
    using namespace Style::Palette;
    const auto angle = start + position * (end - start);
    const juce::Point<float> centre(static_cast<float>(x) + 1.0f + static_cast<float>(width - 2) / 2.0f,
                                    static_cast<float>(y) + 1.0f + static_cast<float>(height - 2) / 2.0f);
    // A width of 40 gives a radius of 19; half of the 2 thick stroke brings the arc out to 20,
    // just inside the bounds.
    const auto radius = std::max(0.0f, static_cast<float>(width - 2) / 2.0f);

    const auto strokeArc = [&](float from, float to, juce::Colour colour)
    {
        juce::Path arc;
        arc.addCentredArc(centre.x, centre.y, radius, radius, 0.0f, from, to, true);
        g.setColour(colour);
        g.strokePath(arc,
                     juce::PathStrokeType(arcThickness, juce::PathStrokeType::mitered, juce::PathStrokeType::butt));
    };
    strokeArc(start, end, whiteAt20);
    const auto origin = originAngle(arcOrigin);
    // At the origin there is nothing to stroke; the tolerance absorbs float rounding.
    if (std::abs(angle - origin) > 1.0e-4f)
        strokeArc(origin, angle, teal75C8CD);

    const auto inner = juce::Rectangle<float>(static_cast<float>(x), static_cast<float>(y), static_cast<float>(width),
                                              static_cast<float>(height))
                           .reduced(knobInset);
    const auto innerArea = inner.withSize(std::max(0.0f, inner.getWidth()), std::max(0.0f, inner.getHeight()));
    g.drawImage(knobBase, innerArea, juce::RectanglePlacement::fillDestination);

    // Without the picture there is no width to divide by, so the drawing ends with the arcs.
    if (knobBase.getWidth() <= 0)
        return;
    const auto scale = innerArea.getWidth() / static_cast<float>(knobBase.getWidth());
    const auto halfWidth = static_cast<float>(knobBase.getWidth()) * scale / 2.0f;
    const auto halfHeight = static_cast<float>(knobBase.getHeight()) * scale / 2.0f;
    // Scales, centres, then turns about the middle. A picture 120 wide in an area of 30 gives a
    // scale of 0.25. The indicator is placed by the base picture's size, so both pictures need the
    // same dimensions to turn about a common centre.
    const auto transform = juce::AffineTransform::scale(scale)
                               .translated(innerArea.getCentreX() - halfWidth, innerArea.getCentreY() - halfHeight)
                               .rotated(angle, innerArea.getCentreX(), innerArea.getCentreY());
    g.drawImageTransformed(knobIndicator, transform);
}
} // namespace Orvanta::UI::Components
