/*
 * Runs a vertical fader whose label shows the value on hover and whose drag can switch between
 * normal and fine travel. Value changes reach the label through valueChanged, whether they come
 * from a drag, typed text or the parameter. The layout sets the length of the track, from which
 * both drag distances follow. During a drag, the pointer's position passes through continuousDrag
 * before juce::Slider sees it, so that a change of distance can be worked in midway.
 */
#include "ui/components/sliders/VerticalSlider.h"

#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
using Kind = Core::Parameters::ParamData::Kind;

constexpr int textLength = 100;
constexpr int captionTimeoutMs = 500;
constexpr float fineFactor = 3.0f;
} // namespace

VerticalSlider::VerticalSlider(std::shared_ptr<Core::Parameters::IAttachment> source, const juce::String& caption)
    : juce::Slider(LinearVertical, NoTextBox),
      Utility::ControlAttachedLabelEmitter(caption, static_cast<float>(captionTimeoutMs)),
      attachment(std::move(source))
{
    sliderAttachment = std::make_unique<Core::Parameters::SliderAttachment>(attachment, *this);
    // A press must not move the value to the pointer; the drag is relative and follows the
    // sensitivity.
    setSliderSnapsToMousePosition(false);
    setLookAndFeel(&lnf);
    setDragDistance();
    // The label gets its first value text here, without waiting for a change.
    if (const auto text = valueText())
        setValueText(*text);
}

// The look-and-feel is a member and is destroyed before the juce::Slider base, so the component
// must let go of it here.
VerticalSlider::~VerticalSlider()
{
    sliderAttachment.reset();
    setLookAndFeel(nullptr);
}

// No result means that the label's value text is to be left as it is, which is the case for a
// Bool. An Id takes its text from the record and not from the slider's value.
std::optional<juce::String> VerticalSlider::valueText() const
{
    const auto value = static_cast<float>(getValue());
    if (attachment == nullptr)
        return juce::String(value, 1);
    const auto& record = attachment->getParamData();
    switch (record.kind)
    {
        case Kind::Bool:
            return std::nullopt;
        case Kind::Int:
        case Kind::Choice:
            return record.intToText(Core::Parameters::truncateToInt(value), textLength, record);
        case Kind::Float:
            return record.valueToText(value, textLength, record);
        case Kind::Id:
            return record.idToText(record.idValue);
    }
    return std::nullopt;
}

void VerticalSlider::valueChanged()
{
    if (const auto text = valueText())
        setValueText(*text);
}

// The slider keeps the typed value within its range. The value is then shown at once, even if the
// pointer is elsewhere.
void VerticalSlider::valueTextEntered(const juce::String& text)
{
    setValue(getValueFromText(text), juce::sendNotificationAsync);
    beginShowingValue();
}

void VerticalSlider::mouseEnter(const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter(event);
    if (isEnabled())
        beginShowingValue();
}

void VerticalSlider::mouseExit(const juce::MouseEvent& event)
{
    juce::Slider::mouseExit(event);
    if (isEnabled())
        endShowingValue();
}

void VerticalSlider::setDragDistance()
{
    setMouseDragSensitivity(dragDistance());
}

// The distance has to be at least 1, since a slider too short for its thumb has a track height of
// 0.
int VerticalSlider::dragDistance() const
{
    return std::max(1, juce::roundToInt(fineDrag ? fineDragDistance : normalDragDistance));
}

void VerticalSlider::mouseDown(const juce::MouseEvent& event)
{
    // The Shift state is stored first, because dragDistance() reads it for the begin call on the
    // next line.
    fineDrag = event.mods.isShiftDown();
    continuousDrag.begin(*this, event.position.y, dragDistance());
    juce::Slider::mouseDown(event);
}

void VerticalSlider::mouseDrag(const juce::MouseEvent& event)
{
    // Shift changes the distance from the pointer on; the drag stays one gesture, and so one undo step.
    if (event.mods.isShiftDown() != fineDrag)
    {
        // The flag is flipped before the call so that dragDistance() already gives the new
        // distance. With a 120-pixel track, pressing Shift goes from 120 to 360 pixels for the
        // whole range.
        fineDrag = !fineDrag;
        continuousDrag.changeDistance(*this, event.position.y, dragDistance());
    }
    juce::Slider::mouseDrag(
        event.withNewPosition(juce::Point<float>(event.position.x, continuousDrag.pointerForSlider(event.position.y))));
}

void VerticalSlider::mouseUp(const juce::MouseEvent& event)
{
    // The next press reads Shift afresh, so fine travel doesn't outlast the gesture.
    fineDrag = false;
    setDragDistance();
    juce::Slider::mouseUp(event);
}

void VerticalSlider::resized()
{
    // Until the first layout the distances are the 200 and 600 pixels set in the class.
    juce::Slider::resized();
    // A drag along the track covers the range.
    normalDragDistance = static_cast<float>(lnf.getSliderLayout(*this).sliderBounds.getHeight());
    fineDragDistance = fineFactor * normalDragDistance;
    setDragDistance();
}

juce::Slider::SliderLayout VerticalSlider::VerticalSliderLnf::getSliderLayout(juce::Slider& slider)
{
    const auto radius = getSliderThumbRadius(slider);
    juce::Slider::SliderLayout layout;
    // One thumb radius is left free at each end, so that the thumb is not cut off at the limits. A
    // height of 140 with a radius of 10 gives a track from 10 to 130.
    layout.sliderBounds = { 0, radius, slider.getWidth(), std::max(0, slider.getHeight() - 2 * radius) };
    return layout;
}

void VerticalSlider::VerticalSliderLnf::drawLinearSlider(juce::Graphics& g, int x, int y, int width, int height,
                                                         float sliderPos, float, float, juce::Slider::SliderStyle,
                                                         juce::Slider& slider)
{
    using namespace Style::Palette;
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    const auto fw = static_cast<float>(width);
    const auto fh = static_cast<float>(height);

    // The track is centred: a width of 25 puts it from 11 to 14. The second fill is half a pixel
    // smaller on each side and leaves a rim of the first.
    const juce::Rectangle<float> track(fx + (fw - 3.0f) / 2.0f, fy, 3.0f, fh);
    g.setColour(blackAt40);
    g.fillRoundedRectangle(track, 1.5f);
    g.setColour(whiteAt20);
    g.fillRoundedRectangle(track.getX() + 0.5f, fy + 0.5f, 2.0f, std::max(0.0f, fh - 1.0f), 1.5f);

    const auto centreX = fx + fw / 2.0f;
    juce::Path line;
    // The value line runs from the foot of the track up to the thumb's centre, and the thumb is
    // drawn later to cover its end.
    line.startNewSubPath(centreX, fy + 0.5f + fh - 1.0f);
    line.lineTo(centreX, sliderPos);
    g.setColour(teal75C8CD);
    g.strokePath(line, juce::PathStrokeType(2.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    const auto radius = static_cast<float>(getSliderThumbRadius(slider));
    // The discs share one centre and are drawn from the largest to the smallest, so each leaves a
    // ring of the one before. A radius of 10 gives diameters of 17, 16 and 10.
    const juce::Rectangle<float> thumb(centreX - radius, sliderPos - radius, 2.0f * radius, 2.0f * radius);
    g.setColour(blackAt25);
    g.fillEllipse(thumb.reduced(1.5f));
    g.setColour(teal75C8CD);
    g.fillEllipse(thumb.reduced(2.0f));
    g.setColour(grey38);
    g.fillEllipse(thumb.reduced(5.0f));
    g.setColour(blackAt15);
    g.drawEllipse(thumb.reduced(5.0f), 1.0f);
}
} // namespace Orvanta::UI::Components
