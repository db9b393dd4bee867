/*
 * Combines a slider with a stereo level meter drawn behind its thumb. paint fills the background,
 * draws the meter and then lets the base slider paint, which calls the nested look-and-feel for
 * the thumb alone. Two timers are at work: the meter's calls readLevels, which repaints on a
 * change, and the emitter's drives the caption. Drags pass through continuousDrag before they
 * reach the slider, so that the shift key can change their fineness midway.
 */
#include "ui/components/controls/VerticalSliderWithMeter.h"

#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;

constexpr float captionTimeoutMs = 500.0f;
constexpr int maximumTextLength = 100;
constexpr float fineDragFactor = 3.0f;
constexpr float meterCorner = 2.0f;
constexpr float silentDecibels = -100.0f;

const juce::NormalisableRange<float> meterRange { -60.0f, 6.0f, 0.01f, 1.0f };

// Full level 1.0 gives 0 dB and 0.5 about -6 dB. Zero has no logarithm and is answered with the
// floor, which lies below the meter's start and so shows as an empty bar.
float toDecibels(float level)
{
    if (level <= 0.0f)
        return silentDecibels;
    return std::max(20.0f * std::log10(level), silentDecibels);
}

// Compares relative to the larger value, so differences within float rounding do not count as a
// change. The first test covers values at or next to zero, where the relative limit shrinks to
// nothing.
bool differs(float a, float b)
{
    const auto difference = std::abs(a - b);
    return difference > std::numeric_limits<float>::min()
           && difference > std::numeric_limits<float>::epsilon() * std::max(std::abs(a), std::abs(b));
}

// Id parameters take their text from the record's current id and ignore the value passed in. Bool
// yields an empty text.
juce::String textOfValue(const Core::Parameters::ParamData& record, double value)
{
    using Kind = Core::Parameters::ParamData::Kind;

    switch (record.kind)
    {
        case Kind::Int:
        case Kind::Choice:
            return record.intToText(static_cast<int>(value), maximumTextLength, record);
        case Kind::Float:
            return record.valueToText(static_cast<float>(value), maximumTextLength, record);
        case Kind::Id:
            return record.idToText(record.idValue);
        case Kind::Bool:
            break;
    }
    return {};
}
} // namespace

VerticalSliderWithMeter::VerticalSliderWithMeterLnf::VerticalSliderWithMeterLnf()
    : thumb(juce::ImageCache::getFromMemory(Resources::Artwork::meter_slider_handle_png,
                                            Resources::Artwork::meter_slider_handle_pngSize))
{
}

void VerticalSliderWithMeter::VerticalSliderWithMeterLnf::drawLinearSlider(juce::Graphics& g, int x, int y, int width,
                                                                           int, float sliderPos, float, float,
                                                                           juce::Slider::SliderStyle,
                                                                           juce::Slider& slider)
{
    // Draws no track, since paint has already drawn the meter there. The thumb is centred on
    // sliderPos, and its bounds are rounded to whole pixels.
    const auto r = (float)getSliderThumbRadius(slider);
    const auto area = juce::Rectangle<float>((float)x + (float)width / 2.0f - r, sliderPos - r, 2.0f * r, 2.0f * r);
    g.drawImage(thumb, area.toNearestInt().toFloat(), juce::RectanglePlacement::fillDestination);
    juce::ignoreUnused(y);
}

// Leaves one thumb radius free above and below the travel, so the thumb stays inside the control
// at both ends. With a height of 107 and a radius of 10, the travel starts at 10 and is 87 long.
juce::Slider::SliderLayout VerticalSliderWithMeter::VerticalSliderWithMeterLnf::getSliderLayout(juce::Slider& slider)
{
    const auto r = getSliderThumbRadius(slider);
    juce::Slider::SliderLayout layout;
    layout.sliderBounds = { 0, r, slider.getWidth(), std::max(slider.getHeight() - 2 * r, 0) };
    return layout;
}

VerticalSliderWithMeter::VerticalSliderWithMeter(std::shared_ptr<Core::Parameters::IAttachment> source,
                                                 const juce::String& name)
    : juce::Slider(juce::Slider::LinearVertical, juce::Slider::NoTextBox),
      ControlAttachedLabelEmitter(name, captionTimeoutMs),
      attachment(std::move(source))
{
    // Without a parameter, such as on a strip whose track has no engine, the control is shown but bound to nothing.
    if (attachment != nullptr)
        sliderAttachment = std::make_unique<Core::Parameters::SliderAttachment>(attachment, *this);
    // Presses do not make the thumb jump to the pointer. JUCE applies the drag sensitivity set in
    // setDragDistance to a linear slider only in this mode.
    setSliderSnapsToMousePosition(false);
    setLookAndFeel(&lookAndFeel);
    // An opaque component must cover its whole bounds, which paint does with its first fill.
    setOpaque(true);
    setPaintingIsUnclipped(true);
}

VerticalSliderWithMeter::~VerticalSliderWithMeter()
{
    // The slider attachment was built on this slider, so it goes while the slider is still
    // complete. The look-and-feel is a member and is destroyed before the base class, which must
    // not keep pointing to it.
    sliderAttachment.reset();
    setLookAndFeel(nullptr);
}

float VerticalSliderWithMeter::meterProportion(float level)
{
    // The scale is linear in decibels: level 1.0 is 0 dB and stands at 60 / 66, about 0.91. Level
    // 2.0 is just above 6 dB and is held at 1.
    const auto decibels = juce::jlimit(meterRange.start, meterRange.end, toDecibels(level));
    return meterRange.convertTo0to1(decibels);
}

void VerticalSliderWithMeter::mouseEnter(const juce::MouseEvent& event)
{
    juce::Slider::mouseEnter(event);
    if (isEnabled())
        beginShowingValue();
}

void VerticalSliderWithMeter::mouseExit(const juce::MouseEvent& event)
{
    juce::Slider::mouseExit(event);
    if (isEnabled())
        endShowingValue();
}

void VerticalSliderWithMeter::mouseDown(const juce::MouseEvent& event)
{
    // Set before begin, because dragDistance reads fineDrag.
    fineDrag = event.mods.isShiftDown();
    continuousDrag.begin(*this, event.position.y, dragDistance());
    juce::Slider::mouseDown(event);
}

void VerticalSliderWithMeter::mouseDrag(const juce::MouseEvent& event)
{
    // Shift changes the distance from the pointer on; the drag stays one gesture, and so one undo step.
    if (event.mods.isShiftDown() != fineDrag)
    {
        fineDrag = !fineDrag;
        continuousDrag.changeDistance(*this, event.position.y, dragDistance());
    }
    // The slider gets a translated y instead of the real pointer position; x passes through
    // unchanged.
    juce::Slider::mouseDrag(
        event.withNewPosition(juce::Point<float>(event.position.x, continuousDrag.pointerForSlider(event.position.y))));
}

void VerticalSliderWithMeter::mouseUp(const juce::MouseEvent& event)
{
    // Ends a fine drag with the button, even if shift is still held.
    setDragDistance(false);
    juce::Slider::mouseUp(event);
}

int VerticalSliderWithMeter::dragDistance() const
{
    // The distance is the number of pixels for the full range. It must stay above zero, even for a
    // control too low to have any travel, because JUCE divides by it.
    return std::max(1, juce::roundToInt(fineDrag ? fineDragDistance : normalDragDistance));
}

void VerticalSliderWithMeter::setDragDistance(bool fine)
{
    fineDrag = fine;
    setMouseDragSensitivity(dragDistance());
}

void VerticalSliderWithMeter::resized()
{
    juce::Slider::resized();

    meter =
        juce::Rectangle<int>((getWidth() - meterWidth) / 2, (getHeight() - meterHeight) / 2, meterWidth, meterHeight)
            .toFloat();

    // The gradient spans the whole meter and not the filled part, so a colour belongs to a height:
    // red at the top, olive a quarter of the way down, green from the middle to the bottom.
    meterGradient =
        juce::ColourGradient::vertical(Palette::redEF1F1F, meter.getY(), Palette::green5FB55F, meter.getBottom());
    meterGradient.addColour(0.25, Palette::oliveB9AA46);
    meterGradient.addColour(0.5, Palette::green5FB55F);

    leftBar = meter.withWidth(meterWidth / 2.0f);
    rightBar = leftBar.withX(meter.getX() + meterWidth / 2.0f);

    // With the travel length as drag distance, the thumb keeps pace with the pointer. A travel of
    // 87 makes a fine drag need 261 pixels for the full range.
    normalDragDistance = (float)getLookAndFeel().getSliderLayout(*this).sliderBounds.getHeight();
    fineDragDistance = fineDragFactor * normalDragDistance;
    setDragDistance(fineDrag);
}

// Keeps the caption text in step with the slider. An unbound fader shows its plain number with one
// decimal; a Bool parameter leaves the caption text alone.
void VerticalSliderWithMeter::valueChanged()
{
    if (attachment == nullptr)
    {
        setValueText(juce::String(getValue(), 1));
        return;
    }

    const auto& record = attachment->getParamData();
    if (record.kind != Core::Parameters::ParamData::Kind::Bool)
        setValueText(textOfValue(record, getValue()));
}

void VerticalSliderWithMeter::timerCallback()
{
    ControlAttachedLabelEmitter::timerCallback();
    repaint();
}

void VerticalSliderWithMeter::valueTextEntered(const juce::String& text)
{
    // The asynchronous notification lets valueChanged and the listeners run from the message loop,
    // after this method has returned.
    setValue(getValueFromText(text), juce::sendNotificationAsync);
    beginShowingValue();
}

// The stored levels serve only to detect a change, since paint asks levelSource again. The peak
// line, however, is painted from the value stored here. A missing source keeps the last value, and
// a disabled fader counts as silent.
void VerticalSliderWithMeter::readLevels()
{
    auto left = leftLevel;
    auto right = rightLevel;
    auto newPeak = peak;

    if (levelSource)
    {
        left = levelSource(0);
        right = levelSource(1);
    }
    if (!isEnabled())
        left = right = 0.0f;
    if (peakSource)
        newPeak = peakSource();

    const auto changed = differs(left, leftLevel) || differs(right, rightLevel) || differs(newPeak, peak);
    leftLevel = left;
    rightLevel = right;
    peak = newPeak;

    if (changed)
        repaint();
}

void VerticalSliderWithMeter::fillBar(juce::Graphics& g, juce::Rectangle<float> bar, float proportion) const
{
    // The bar grows from the bottom: a proportion of 0.75 leaves the top quarter of the meter's
    // height empty.
    const auto top = bar.getY() + (1.0f - proportion) * (float)meterHeight;
    g.fillRect(bar.withTop(top).withHeight(std::max(bar.getBottom() - top, 0.0f)));
}

void VerticalSliderWithMeter::paint(juce::Graphics& g)
{
    setAlpha(isEnabled() ? 1.0f : 0.5f);
    // Painting is unclipped, so the fill keeps to the fader's own bounds.
    g.setColour(Palette::grey1F);
    g.fillRect(getLocalBounds());

    // Without a source the meter shows fixed levels, so that a fader on its own still looks like one.
    auto left = 0.5f;
    auto right = 0.4f;
    if (levelSource)
    {
        left = levelSource(0);
        right = levelSource(1);
    }
    if (!isEnabled())
        left = right = 0.0f;

    {
        // The rounded clip is meant for the meter alone. The saved state is restored at the end of
        // this block, or the clip would also cut the thumb painted afterwards.
        const juce::Graphics::ScopedSaveState saved(g);
        juce::Path outline;
        outline.addRoundedRectangle(meter, meterCorner);
        g.reduceClipRegion(outline);
        g.setColour(Palette::whiteAt20);
        g.fillRect(meter);

        g.setGradientFill(meterGradient);
        fillBar(g, leftBar, meterProportion(left));
        fillBar(g, rightBar, meterProportion(right));

        // A peak at or below the meter's start draws nothing, as its line would otherwise rest at
        // the bottom during silence.
        if (peakSource && isEnabled() && toDecibels(peak) > meterRange.start)
        {
            const auto p = meterProportion(peak);
            // Gradient positions count from the top and proportions from the bottom, hence the
            // inversion: a peak at 0.8 takes the colour at 0.2.
            g.setColour(meterGradient.getColourAtPosition(1.0 - p));
            g.fillRect(meter.getX(), meter.getY() + (float)meterHeight - p * (float)meterHeight, (float)meterWidth,
                       1.0f);
        }
    }

    // Comes last so that the thumb lies over the meter.
    juce::Slider::paint(g);
}
} // namespace Orvanta::UI::Components
