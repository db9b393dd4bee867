/*
 * Converts between ticks and horizontal pixels through one ratio, the rounded bar width over the
 * ticks in a bar, so that both directions share the same bar grid. That ratio is worked out afresh
 * on every call from the zoom and from either the stored time signature or the processor's present
 * chord duration. Snapping happens in ticks: a pixel position is turned into ticks, rounded to the
 * grid and turned back. A change of zoom or signature is stored before timelineChanged is called,
 * so that a view converting positions in that call already gets the new scale.
 */
#include "ui/utility/timeline/ITimeline.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "plugin/PluginAudioProcessor.h"

#include <cmath>

namespace Orvanta::UI::Utility
{
namespace
{
constexpr float minimumFittedWidth = 100.0f;
// Keeps the divisor in zoomToFit above zero when the timeline is empty or cannot be converted.
constexpr float minimumTimelineWidth = 20.0f;

/** Halves away from zero, as std::round does. */
double roundToMultiple(double value, double grid)
{
    return std::round(value / grid) * grid;
}
} // namespace

ITimeline::ITimeline(Plugin::PluginAudioProcessor& processorToUse, int barWidth, float trailing, bool chordDurationBars)
    : processor(processorToUse),
      transportRegistration(*this, processorToUse.getTransport()),
      barWidthPixels(static_cast<float>(barWidth)),
      trailingBars(trailing),
      barIsChordDuration(chordDurationBars)
{
    // Read directly and not through timeSignatureChanged, which calls a pure virtual method that
    // no deriving class can answer during construction.
    const auto signature = processor.getTransport().getTimeSignature();
    timeSigNumerator = signature.numerator;
    timeSigDenominator = signature.denominator;
}

ITimeline::~ITimeline() = default;

double ITimeline::getTicksPerBar() const
{
    if (barIsChordDuration)
        return ticksPerQuarterNote * processor.getChordDurationInPpq();

    if (timeSigDenominator == 0)
        return 0.0;

    // In single precision, as the bar lines of every view are computed.
    const auto quarterNotesPerBeat = 4.0f / static_cast<float>(timeSigDenominator);
    // In 6/8 an eighth is 0.5 quarter notes, so a bar is 0.5 x 960 x 6 = 2880 ticks.
    return static_cast<double>(quarterNotesPerBeat * static_cast<float>(ticksPerQuarterNote)
                               * static_cast<float>(timeSigNumerator));
}

float ITimeline::getBarWidth() const
{
    const auto width = std::round(barWidthPixels * zoom);

    // A zoom that fits a long song into a narrow view would round its bars to nothing, and every view on the timeline
    // would fall together at its first pixel.
    return width < 1.0f && barWidthPixels > 0.0f && zoom > 0.0f ? 1.0f : width;
}

bool ITimeline::canConvert() const
{
    // Guards the divisions in both directions: the bar's ticks divide in one, its width in the
    // other.
    return barWidthPixels != 0.0f && timeSigNumerator != 0 && timeSigDenominator != 0 && getTicksPerBar() != 0.0
           && getBarWidth() != 0.0f;
}

float ITimeline::ticksToPixels(double ticks) const
{
    if (!canConvert())
        return 0.0f;

    // With a bar of 100 pixels in 4/4, 960 ticks give 25 pixels. Negative ticks give negative
    // pixels, though the way back stops at 0.
    return getBarWidth() / static_cast<float>(getTicksPerBar()) * static_cast<float>(ticks);
}

int ITimeline::ticksToPixelsRounded(double ticks) const
{
    return static_cast<int>(std::round(ticksToPixels(ticks)));
}

double ITimeline::pixelsToTicks(float x) const
{
    if (!canConvert())
        return 0.0;

    return getTicksPerBar() / static_cast<double>(getBarWidth()) * static_cast<double>(std::max(x, 0.0f));
}

double ITimeline::getSnapTicks() const
{
    const auto exponent =
        static_cast<int>(std::nearbyint(processor.getParameterManager().getValue(ParameterIds::gridSize)));

    // An exponent of 0 means a whole bar. Others are powers of two of a whole note: -2 gives 0.25
    // x 4 = 1 quarter note, 960 ticks.
    if (exponent == 0)
        return getTicksPerBar();

    return snapDivisionToQuarterNotes(exponent, 0.0) * ticksPerQuarterNote;
}

double ITimeline::snapDivisionToQuarterNotes(int exponent, double barQuarterNotes)
{
    return exponent != 0 ? std::pow(2.0, exponent) * 4.0 : barQuarterNotes;
}

double ITimeline::snapToMultiple(double value, double grid)
{
    // A bar of no ticks gives a grid of 0, which would otherwise be divided by.
    return grid == 0.0 ? value : roundToMultiple(value, grid);
}

double ITimeline::snapTicks(double ticks) const
{
    return snapToMultiple(ticks, getSnapTicks());
}

double ITimeline::pixelsToSnappedTicks(float x) const
{
    return snapTicks(pixelsToTicks(x));
}

double ITimeline::pixelsToSnappedUnits(float x, double unit) const
{
    return pixelsToSnappedTicks(x) / unit;
}

float ITimeline::snapPixelPosition(float x) const
{
    return ticksToPixels(pixelsToSnappedTicks(x));
}

double ITimeline::getTotalLengthTicks() const
{
    return getContentLengthTicks() + getTicksPerBar() * static_cast<double>(trailingBars);
}

float ITimeline::getTotalWidth(float minWidth) const
{
    return std::max(ticksToPixels(getTotalLengthTicks()), minWidth);
}

void ITimeline::setZoom(float newZoom)
{
    zoom = newZoom;
    timelineChanged(true);
}

void ITimeline::zoomToFit(float width)
{
    // The natural width has to be measured at zoom 1: a timeline 2000 pixels wide there, fitted
    // into 500, gets a zoom of 0.25.
    zoom = 1.0f;

    if (const auto naturalWidth = std::max(ticksToPixels(getTotalLengthTicks()), minimumTimelineWidth);
        naturalWidth > 0.0f)
        zoom = std::max(width, minimumFittedWidth) / naturalWidth;

    timelineChanged(true);
}

void ITimeline::timeSignatureChanged(Playback::Transport::TimeSignature signature)
{
    timeSigNumerator = signature.numerator;
    timeSigDenominator = signature.denominator;
    timelineChanged(true);
    timelineLayoutChanged();
}
} // namespace Orvanta::UI::Utility
