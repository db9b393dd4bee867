/*
 * Draws a ruler of bar lines, bar numbers, beat labels and ticks, and turns a click on it into a
 * new play position. The timeline, which may be null, converts between ticks and pixels in both
 * directions. Painting works out the bar count and the step between numbered bars, asks barNumbers
 * which bars touch the clip area, and draws those. A click runs the other way, from a pixel to a
 * snapped pixel, then to ticks and on to the transport.
 */
#include "ui/layout/arrange/pianoroll/MIDITimelineComponent.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"

namespace Orvanta::UI::Layout
{
namespace
{
const juce::Colour backgroundColour { 0xFF1F1F1F };
const juce::Colour tickColour { 0xFF595959 };
const juce::Colour sixteenthColour { 0xFF404040 };

constexpr float labelFontHeight = 10.0f;
constexpr float labelKerning = 0.03f;
constexpr float labelOffset = Components::BarNumbers::offset;

/** Bars narrower than this are numbered only every few bars, and get no beat ticks. */
constexpr float crowdedBarWidth = 50.0f;

juce::Font labelFont()
{
    return Style::getMediumTypeface().withPointHeight(labelFontHeight).withExtraKerningFactor(labelKerning);
}
} // namespace

MIDITimelineComponent::MIDITimelineComponent(Plugin::PluginAudioProcessor& owner, Utility::ITimeline* timelineToUse)
    : ITimelineItem(timelineToUse), processor(owner), barNumbers(labelFont())
{
}

// Rounds up, so a bar cut by the right edge still counts: a width worth 2.3 bars gives 3. Without
// a timeline or a positive bar length the count is 0.
long MIDITimelineComponent::getBarCount() const
{
    const auto ticksPerBar = timeline != nullptr ? timeline->getTicksPerBar() : 0.0;
    return ticksPerBar > 0.0 ? std::lround(std::ceil(timeline->pixelsToTicks(getWidth()) / ticksPerBar)) : 0L;
}

int MIDITimelineComponent::getBarStep() const
{
    if (timeline == nullptr)
        return 1;

    const auto barWidth = timeline->getBarWidth();
    // The divisor is held at 1 pixel or more, so a zero bar width cannot divide by zero and this
    // value stops at 51. Bars of 20 pixels give 50 / 20 = 2.5, floored to 2, plus 1, so at least
    // 3.
    const auto leastStep = static_cast<int>(std::floor(crowdedBarWidth / juce::jmax(1.0f, barWidth)) + 1.0);
    return barNumbers.stepFor(barWidth, leastStep, getBarCount());
}

void MIDITimelineComponent::paint(juce::Graphics& g)
{
    if (timeline == nullptr)
        return;

    g.fillAll(backgroundColour);

    const auto height = static_cast<float>(getHeight());
    const auto ticksPerBar = timeline->getTicksPerBar();

    // Checked after the fill, so a timeline with no bar length still gets a plain background.
    if (ticksPerBar <= 0.0)
        return;

    const auto bars = getBarCount();
    const auto numerator = juce::jmax(1, processor.getTransport().getTimeSignature().numerator);
    const auto beat = ticksPerBar / numerator;
    const auto sixteenth = beat * 0.25;
    const auto step = getBarStep();
    const auto area = getLocalBounds().toFloat();
    g.setFont(barNumbers.getFont());

    // Only the bars in the area being painted, and those whose number reaches into it: a long song has hundreds.
    const auto clipBounds = g.getClipBounds().toFloat();
    const auto toPaint = barNumbers.barsToPaint(clipBounds.getX(), clipBounds.getRight(), bars, step, ticksPerBar,
                                                [this](float x) { return timeline->pixelsToTicks(x); });

    // Bars between two steps get no line either, because the loop jumps over them.
    for (auto bar = toPaint.getStart(); bar < toPaint.getEnd(); bar += step)
    {
        const auto barTicks = static_cast<double>(bar) * ticksPerBar;
        const auto x = std::round(timeline->ticksToPixels(barTicks));
        g.setColour(tickColour);
        g.fillRect(x, 0.0f, 1.0f, height);
        const auto number = barNumbers.draw(g, bar, x, area);

        if (step != 1)
            continue;

        // A beat not much wider than the bar's number has its tick under it, which starts below the digits.
        const auto fillTick = [&](float tickX, float top)
        {
            const auto clearTop = Components::BarNumbers::tickTopClearOf(number, tickX, top);
            g.fillRect(tickX, clearTop, 1.0f, height - clearTop);
        };

        for (int beatIndex = 0; beatIndex < numerator; ++beatIndex)
        {
            const auto beatTicks = barTicks + beatIndex * beat;
            const auto beatX = timeline->ticksToPixels(beatTicks);
            // Set again for each beat, since the sixteenth ticks of the beat before left their own
            // colour behind. The beat label is drawn in it too.
            g.setColour(tickColour);

            if (beatIndex != 0)
            {
                fillTick(beatX, height * 0.5f);

                // A label cut to its beat would read as a bar number, so one that does not fit is left out.
                const auto label = juce::String(bar + 1) + "." + juce::String(beatIndex + 1);
                const auto labelArea = juce::Rectangle<float>(beatX + labelOffset, 0.0f,
                                                              timeline->ticksToPixels(beat) - labelOffset, height);

                // Only odd-numbered beats after the first are labelled: in a bar of four, the
                // first bar shows just "1.3".
                if (beatIndex % 2 == 0 && g.getCurrentFont().getStringWidthFloat(label) <= labelArea.getWidth())
                    g.drawText(label, labelArea, juce::Justification::centredLeft, false);
            }

            g.setColour(sixteenthColour);

            // Starts at 1 because the beat or bar line already marks the first quarter of the
            // beat.
            for (int quarter = 1; quarter <= 3; ++quarter)
                fillTick(timeline->ticksToPixels(beatTicks + quarter * sixteenth), height * 0.75f);
        }
    }
}

void MIDITimelineComponent::mouseUp(const juce::MouseEvent& event)
{
    if (timeline == nullptr || event.mouseWasDraggedSinceMouseDown())
        return;

    const auto snapped = timeline->snapPixelPosition(event.position.x);
    // Rounded before the cast to int, which would otherwise cut a value such as 959.9999 down to
    // 959.
    const auto ticks = std::round(timeline->pixelsToTicks(snapped));
    processor.getTransport().setTransportPosition(static_cast<int>(ticks) / Utility::ITimeline::ticksPerQuarterNote);
}
} // namespace Orvanta::UI::Layout
