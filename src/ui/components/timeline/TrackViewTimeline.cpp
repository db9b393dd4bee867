/*
 * Draws the ruler and lets the mouse edit the transport's loop and play position. mouseDown picks
 * what is held, mouseDrag sends new points to the transport through moveLoop, and the fields used
 * for painting change when loopPointsChanged reports back. Loop ends are kept in ticks and turned
 * into pixels through the timeline at each use, so they follow its zoom. The timeline may be null:
 * paint and the mouse handlers check for that, and the private painting helpers rely on the check.
 */
#include "ui/components/timeline/TrackViewTimeline.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
using namespace Style::Palette;

constexpr double ticksPerQuarterNote = Utility::ITimeline::ticksPerQuarterNote;
constexpr int insetOfUnfilled = 2;
// Must stay half of handleWidth: the centre of a handle's bounds is read back as the pixel of the
// loop's end.
constexpr int handleHalfWidth = 10;
constexpr int handleWidth = 20;
constexpr float darkening = 0.25f;

/** Numbered bars stay at least about this far apart, and further where their numbers need it. */
constexpr float labelSpacing = 50.0f;

/** A beat tick takes the lower half of the ruler, a sub-beat tick the lower quarter. */
constexpr float beatTickTop = 0.5f;
constexpr float subBeatTickTop = 0.75f;

juce::Image loadLoopHandle()
{
    using namespace Resources::Artwork;
    return juce::ImageCache::getFromMemory(loop_handle_png, loop_handle_pngSize);
}

/** Where a tick that takes the part of the ruler below `fraction` of its height starts. */
float tickTop(juce::Rectangle<int> area, float fraction)
{
    return static_cast<float>(area.getY()) + static_cast<float>(area.getHeight()) * fraction;
}

void fillTick(juce::Graphics& g, float x, juce::Rectangle<int> area, float top)
{
    g.fillRect(juce::Rectangle<float>(x, top, 1.0f, static_cast<float>(area.getBottom()) - top));
}
} // namespace

// The observer takes the transport from the parameter because it is declared before the processor
// member, which is not yet bound at that point. The body reads the present loop state, since the
// callbacks bring only later changes.
TrackViewTimeline::TrackViewTimeline(Utility::ITimeline* timelineToUse, Plugin::PluginAudioProcessor& processorToUse)
    : ITimelineItem(timelineToUse),
      transportObserver(*this, processorToUse.getTransport()),
      processor(processorToUse),
      loopHandle(loadLoopHandle()),
      barNumbers(Style::getMediumTypeface().withPointHeight(10.0f).withExtraKerningFactor(0.03f))
{
    const auto& transport = processor.getTransport();
    const auto loop = transport.getLoopPointsInQuarterNotes();
    loopStartTicks = loop.start * static_cast<float>(ticksPerQuarterNote);
    loopEndTicks = loop.end * static_cast<float>(ticksPerQuarterNote);
    looping = transport.isLooping();
    repaint();
}

TrackViewTimeline::~TrackViewTimeline() = default;

void TrackViewTimeline::setFilledBackground(bool shouldBeFilled)
{
    if (std::exchange(filledBackground, shouldBeFilled) != shouldBeFilled)
        repaint();
}

juce::Rectangle<int> TrackViewTimeline::getWorkingArea() const
{
    if (filledBackground)
        return getLocalBounds();

    // A height of 4 or less leaves nothing between the insets; 17 leaves 13, starting at y = 2.
    const auto height = getHeight() < 5 ? 0 : getHeight() - 2 * insetOfUnfilled;
    return { 0, insetOfUnfilled, std::max(getWidth(), 0), height };
}

TrackViewTimeline::LoopHandles TrackViewTimeline::getLoopHandleBounds() const
{
    if (timeline == nullptr)
        return {};

    const auto area = getWorkingArea();
    const auto start = timeline->ticksToPixelsRounded(loopStartTicks);
    const auto end = timeline->ticksToPixelsRounded(loopEndTicks);
    return { { start - handleHalfWidth, area.getY(), handleWidth, area.getHeight() },
             { end - handleHalfWidth, area.getY(), handleWidth, area.getHeight() } };
}

bool TrackViewTimeline::isInLoopArea(int x) const
{
    const auto handles = getLoopHandleBounds();
    return x >= handles.start.getX() && x <= handles.end.getRight();
}

bool TrackViewTimeline::isInsideLoop(float x) const
{
    // Compares with the same rounded pixels that the loop's fill uses. The end is excluded, so a
    // bar line exactly on it counts as outside.
    const auto start = static_cast<float>(timeline->ticksToPixelsRounded(loopStartTicks));
    const auto end = static_cast<float>(timeline->ticksToPixelsRounded(loopEndTicks));
    return start <= x && x < end;
}

TrackViewTimeline::Subdivision TrackViewTimeline::getSubdivision() const
{
    // The limits are strict: a zoom of exactly 1 gives no ticks. One part per beat means beat
    // ticks alone, as paintBar counts the parts from 1.
    const auto zoom = timeline->getZoom();

    if (zoom > 2.0f)
        return { true, 4 };
    if (zoom > 1.5f)
        return { true, 2 };
    if (zoom > 1.0f)
        return { true, 1 };
    return {};
}

void TrackViewTimeline::paint(juce::Graphics& g)
{
    if (timeline == nullptr)
        return;

    if (filledBackground)
        g.fillAll(grey1F);

    const auto area = getWorkingArea();
    // The lower limit of one tick keeps the divisions by this value defined. A bar cut off by the
    // right edge still counts in bars.
    const auto ticksPerBar = std::max(1.0, timeline->getTicksPerBar());
    const auto bars = static_cast<int>(std::ceil(timeline->pixelsToTicks(area.getWidth()) / ticksPerBar));
    const auto beats = std::max(1, processor.getTransport().getTimeSignature().numerator);
    const auto subdivision = getSubdivision();

    // Goes first, so that the lines, ticks and numbers lie on top of the loop's fill.
    paintLoopRange(g, area);

    const auto step = getLabelStep(bars);

    // Only the numbered bars in the area being painted, and the one whose number reaches into it: the ruler is as wide
    // as the song.
    const auto painted = g.getClipBounds().toFloat();
    const auto toPaint = barNumbers.barsToPaint(painted.getX(), painted.getRight(), bars, step, ticksPerBar,
                                                [this](float x) { return timeline->pixelsToTicks(x); });

    // Bars between the numbered ones get neither a line nor ticks. The range starts on a multiple
    // of step, so a partial repaint draws the same bars as a full one.
    for (auto bar = toPaint.getStart(); bar < toPaint.getEnd(); bar += step)
        paintBar(g, area, static_cast<int>(bar), ticksPerBar, beats, subdivision);
}

int TrackViewTimeline::getLabelStep(int bars) const
{
    const auto barWidth = timeline->getBarWidth();
    // One more than the whole bars that fit in labelSpacing: bars 20 pixels wide give 2 + 1 = 3,
    // so 60 pixels apart, and bars 60 wide give 1. stepFor may then double it for long numbers.
    const auto leastStep = static_cast<int>(std::floor(labelSpacing / std::max(1.0f, barWidth))) + 1;
    return barNumbers.stepFor(barWidth, leastStep, bars);
}

void TrackViewTimeline::paintLoopRange(juce::Graphics& g, juce::Rectangle<int> area) const
{
    const auto handles = getLoopHandleBounds();
    const auto start = handles.start.getCentreX();
    const auto end = handles.end.getCentreX();

    // The range is filled even while looping is off, in another colour; the handles are drawn only
    // while it is on, yet can be dragged either way.
    g.setColour(looping ? grey97 : whiteAt10);
    g.fillRect(start, area.getY(), std::max(end - start, 0), area.getHeight());

    if (!looping || !loopHandle.isValid())
        return;

    for (const auto& handle : { handles.start, handles.end })
        g.drawImageWithin(loopHandle, handle.getX(), handle.getY(), handle.getWidth(), handle.getHeight(),
                          juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
}

void TrackViewTimeline::paintBar(juce::Graphics& g, juce::Rectangle<int> area, int bar, double ticksPerBar, int beats,
                                 Subdivision subdivision) const
{
    const auto barStart = bar * ticksPerBar;
    const auto x = timeline->ticksToPixels(barStart);
    const auto lineColour = filledBackground ? grey59 : grey88;

    g.setColour(isInsideLoop(x) ? lineColour.darker(darkening) : lineColour);
    g.fillRect(juce::roundToInt(x), area.getY(), 1, area.getHeight());
    // Comes before the ticks because its bounds decide where they start. It uses the bar line's
    // colour, and empty bounds leave the ticks at full length.
    const auto number = barNumbers.draw(g, bar, x, area.toFloat());

    if (!subdivision.beatTicks)
        return;

    // Unlike the bar lines, the ticks stand out inside the loop, whose fill is lighter.
    const auto drawTick = [&](juce::Colour colour, float tickX, float fraction)
    {
        g.setColour(isInsideLoop(tickX) ? colour : colour.darker(darkening));
        fillTick(g, tickX, area, BarNumbers::tickTopClearOf(number, tickX, tickTop(area, fraction)));
    };
    const auto ticksPerBeat = ticksPerBar / beats;

    for (int beat = 0; beat < beats; ++beat)
    {
        const auto beatStart = barStart + beat * ticksPerBeat;

        // Beat 0 is already marked by the bar line. Four beats of four parts give 3 beat ticks and
        // 12 sub-beat ticks.
        if (beat > 0)
            drawTick(grey59, timeline->ticksToPixels(beatStart), beatTickTop);

        for (int part = 1; part < subdivision.partsPerBeat; ++part)
            drawTick(grey40, timeline->ticksToPixels(beatStart + part * ticksPerBeat / subdivision.partsPerBeat),
                     subBeatTickTop);
    }
}

juce::MouseCursor TrackViewTimeline::getMouseCursor()
{
    const auto position = getMouseXYRelative();
    const auto handles = getLoopHandleBounds();

    // The handles come first because they also lie within the wider range tested next.
    if (handles.start.contains(position) || handles.end.contains(position))
        return juce::MouseCursor::LeftRightResizeCursor;

    if (position.x > handles.start.getX() && position.x < handles.end.getRight())
        return juce::MouseCursor::DraggingHandCursor;

    return juce::MouseCursor::NormalCursor;
}

void TrackViewTimeline::mouseMove(const juce::MouseEvent& event)
{
    const auto handles = getLoopHandleBounds();
    const auto position = event.getPosition();

    if (handles.start.contains(position))
        setTooltip(Tooltips::MainTrack::loopStart);
    else if (handles.end.contains(position))
        setTooltip(Tooltips::MainTrack::loopEnd);
    else
        setTooltip({});
}

void TrackViewTimeline::mouseDown(const juce::MouseEvent& event)
{
    if (timeline == nullptr)
        return;

    const auto handles = getLoopHandleBounds();
    const auto position = event.getPosition();
    const auto toStart = std::abs(position.x - handles.start.getCentreX());
    const auto toEnd = std::abs(position.x - handles.end.getCentreX());

    // The handles of a short loop overlap, so the nearer end is taken, and the start on a tie.
    // With ends at 100 and 110, a press at 104 is 4 from the start and 6 from the end and takes
    // the start; one at 107 takes the end.
    if (handles.start.contains(position) && toStart <= toEnd)
        loopDrag = LoopDrag::start;
    else if (handles.end.contains(position) && toEnd <= toStart)
        loopDrag = LoopDrag::end;
    else if (position.x > handles.start.getX() && position.x < handles.end.getRight())
    {
        loopDrag = LoopDrag::whole;
        // Kept from the press, because reports from the transport change the tick fields while the
        // drag goes on.
        loopDragStartPixels = { timeline->ticksToPixels(loopStartTicks), timeline->ticksToPixels(loopEndTicks) };
    }
}

void TrackViewTimeline::moveLoop(double startTicks, double endTicks) const
{
    processor.getTransport().setLoopPointsInTicks(juce::roundToInt(startTicks), juce::roundToInt(endTicks));
}

void TrackViewTimeline::mouseDrag(const juce::MouseEvent& event)
{
    if (timeline == nullptr)
        return;

    const auto ticks = timeline->pixelsToSnappedTicks(event.position.x);

    switch (loopDrag)
    {
        case LoopDrag::start:
            // A move that would meet or pass the other end is ignored, and the loop keeps its last
            // points.
            if (ticks < loopEndTicks)
                moveLoop(ticks, loopEndTicks);
            break;

        case LoopDrag::end:
            if (ticks > loopStartTicks)
                moveLoop(loopStartTicks, ticks);
            break;

        case LoopDrag::whole:
        {
            const auto distance = static_cast<float>(event.getDistanceFromDragStartX());

            // The distance counts from the press, so moves do not add up rounding. With ends at 30
            // and 90, a distance of -20 asks for 10 and 70; -40 would put the start at -10 and is
            // ignored.
            if (loopDragStartPixels.x + distance >= 0.0f)
                moveLoop(timeline->pixelsToSnappedTicks(loopDragStartPixels.x + distance),
                         timeline->pixelsToSnappedTicks(loopDragStartPixels.y + distance));
            break;
        }

        case LoopDrag::none:
            break;
    }
}

void TrackViewTimeline::mouseUp(const juce::MouseEvent& event)
{
    // A click sets the position wherever it lands, on a handle or inside the loop too.
    if (timeline != nullptr && !event.mouseWasDraggedSinceMouseDown())
        processor.getTransport().setTransportPosition(
            timeline->pixelsToSnappedUnits(event.position.x, ticksPerQuarterNote));

    // mouseDown leaves loopDrag as it is when the press misses the loop, so a value left over here
    // would let the next drag move it.
    loopDrag = LoopDrag::none;
    loopDragStartPixels = {};
}

void TrackViewTimeline::loopPointsChanged(Playback::Transport::LoopRange range)
{
    // The transport reports quarter notes; the ruler works in ticks.
    loopStartTicks = range.start * static_cast<float>(ticksPerQuarterNote);
    loopEndTicks = range.end * static_cast<float>(ticksPerQuarterNote);
    repaint();
}

void TrackViewTimeline::loopingChanged(bool isLooping)
{
    looping = isLooping;
    repaint();
}
} // namespace Orvanta::UI::Components
