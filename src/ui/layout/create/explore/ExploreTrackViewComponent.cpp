/*
 * Lays the chord cells of a track out on two circles instead of along a time line.
 * getOffsetOfPosition turns a cell's index into an offset from the centre; layoutCells places the
 * cells by it and paint draws the links by it, so that lines and pads meet. The base class still
 * does its own layout, and layoutCells has to run after it each time to put the cells back. The
 * view around it gives its lane the whole area and passes timeline changes on to it.
 */
#include "ui/layout/create/explore/ExploreTrackViewComponent.h"

#include "ui/components/cells/ChordComponent.h"

#include <array>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int stripBarWidth = 80;
constexpr float noTrailingBars = 0.0f;
constexpr bool barsAreChordDurations = true;

/** Cells keep the size class that the lane gives them, which is one for every Explore pad. */
constexpr int ownSizeClassMode = 1;
constexpr int padSizeClass = 1;

const juce::String padHelp { "Left click to preview chord, right click for more options" };
const juce::String darkSideTip = "Dark Side: " + padHelp;
const juce::String lightSideTip = "Light Side: " + padHelp;

// Positions 0 and 5 are in neither list, so layoutCells leaves the tooltips of those two pads
// alone.
constexpr std::array darkSidePositions { 3, 4, 6, 7, 8, 9, 10 };
constexpr std::array lightSidePositions { 1, 2, 11, 12, 13, 14, 15 };

/** Each inner position is linked to its neighbours on the outer circle. */
constexpr std::array<std::pair<int, int>, 12> links { { { 0, 10 },
                                                        { 0, 11 },
                                                        { 1, 12 },
                                                        { 1, 13 },
                                                        { 2, 14 },
                                                        { 2, 15 },
                                                        { 2, 5 },
                                                        { 3, 5 },
                                                        { 3, 6 },
                                                        { 3, 7 },
                                                        { 4, 8 },
                                                        { 4, 9 } } };

constexpr float dashLengths[] { 3.0f, 3.0f };
constexpr float lineThickness = 0.5f;
constexpr float circleAlpha = 0.3f;
constexpr float linkAlpha = 0.2f;

bool isIn(const auto& positions, int position)
{
    return std::find(positions.begin(), positions.end(), position) != positions.end();
}

void strokeDashed(juce::Graphics& g, const juce::Path& path)
{
    juce::Path dashed;
    // Dashes of 3 pixels alternate with gaps of 3; the last argument is the number of lengths in
    // the array. The result is already the outline of the dashes, which is why it is filled and
    // not stroked.
    juce::PathStrokeType(lineThickness).createDashedStroke(dashed, path, dashLengths, 2);
    g.fillPath(dashed);
}
} // namespace

// Inner positions come first, and both circles are divided evenly. On screen y grows downwards, so
// angles run clockwise: position 0 has a quarter turn and lies straight below the centre at (0,
// innerRadius), while the first outer position has minus a quarter turn and lies straight above it
// at (0, -outerRadius). A position out of range gives nullopt.
std::optional<juce::Point<int>> ExploreTrackComponent::getOffsetOfPosition(int position)
{
    if (!juce::isPositiveAndBelow(position, numPositions))
        return std::nullopt;

    const auto inner = position < innerPositions;
    const auto angle =
        inner ? juce::MathConstants<double>::twoPi * position / innerPositions + juce::MathConstants<double>::halfPi
              : juce::MathConstants<double>::twoPi * (position - innerPositions) / (numPositions - innerPositions)
                    - juce::MathConstants<double>::halfPi;
    const auto radius = static_cast<double>(inner ? innerRadius : outerRadius);
    return juce::Point<int> { juce::roundToInt(radius * std::cos(angle)), juce::roundToInt(radius * std::sin(angle)) };
}

void ExploreTrackComponent::layoutCells()
{
    const juce::Point<int> centre { getWidth() / 2, getHeight() / 2 };

    // The index of a cell is its position on the constellation. A cell beyond the last position
    // keeps the bounds it had.
    for (int index = 0; index < getNumClipComponents(); ++index)
    {
        auto* cell = getClipComponent(index);

        // Only chord cells get a tooltip and a size class; a cell of another type is merely
        // placed.
        if (auto* pad = dynamic_cast<ChordComponent*>(cell))
        {
            if (isIn(darkSidePositions, index))
                pad->setTooltip(darkSideTip);
            else if (isIn(lightSidePositions, index))
                pad->setTooltip(lightSideTip);

            pad->setCellSizeClass(padSizeClass);
        }

        if (const auto offset = getOffsetOfPosition(index))
        {
            const auto at = centre + *offset;
            // The offset marks the middle of the cell, so half its size is taken off to reach the
            // top left corner.
            cell->setFloatBounds(
                juce::Rectangle<int>(at.x - cellSize / 2, at.y - cellSize / 2, cellSize, cellSize).toFloat());
        }
    }
}

void ExploreTrackComponent::updateTimelinePosition(bool relayout)
{
    // The base places the cells on the time line after every edit; the constellation takes them back.
    TrackComponent::updateTimelinePosition(relayout);
    layoutCells();
}

void ExploreTrackComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto centre = bounds.getCentre();

    g.setColour(juce::Colours::white.withAlpha(circleAlpha));

    for (const auto radius : { innerRadius, outerRadius })
    {
        juce::Path circle;
        circle.addEllipse(centre.x - radius, centre.y - radius, radius * 2.0f, radius * 2.0f);
        strokeDashed(g, circle);
    }

    // Halved as whole numbers, just as in layoutCells: a width of 399 gives 199 here, where the
    // centre used for the circles is 199.5. The links therefore end at the points around which the
    // pads are placed.
    const juce::Point<int> wholeCentre { getWidth() / 2, getHeight() / 2 };
    // The optional is dereferenced directly, so links may hold only positions below numPositions.
    const auto centreOf = [&](int position) { return (wholeCentre + *getOffsetOfPosition(position)).toFloat(); };

    g.setColour(juce::Colours::white.withAlpha(linkAlpha));

    for (const auto& [from, to] : links)
    {
        juce::Path line;
        line.startNewSubPath(centreOf(from));
        line.lineTo(centreOf(to));
        strokeDashed(g, line);
    }
}

void ExploreTrackComponent::resized()
{
    TrackComponent::resized();
    // The centre depends on the new size, and running last makes these places the ones that stand.
    layoutCells();
}

//======================================================================================================================
ExploreTrackViewComponent::ExploreTrackViewComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                     const std::shared_ptr<Core::Sequencer::Track>& track,
                                                     Utility::ClipSelection* selection)
    : ITimeline(processorToUse, stripBarWidth, noTrailingBars, barsAreChordDurations),
      lane(processorToUse, track, this, selection, &hover)
{
    lane.setCellSizeMode(ownSizeClassMode);
    lane.setAcceptsAnyArrangement(true);
    addAndMakeVisible(lane);
}

double ExploreTrackViewComponent::getContentLengthTicks() const
{
    return lane.getTimeRange();
}

void ExploreTrackViewComponent::timelineChanged(bool relayout)
{
    lane.updateTimelinePosition(relayout);
}

void ExploreTrackViewComponent::timelineLayoutChanged()
{
    // A new layout needs no more than giving the lane the full area again.
    resized();
}

void ExploreTrackViewComponent::resized()
{
    lane.setBounds(getLocalBounds());
}
} // namespace Orvanta::UI::Components
