/*
 * Sets the variation cells out in stepped rows and paints a soft shadow around each visible one.
 * The track component finds a cell's place from its index alone, and on each attached clip it
 * selects the clip that starts first. Shadows are rendered once for a cell size and display scale,
 * then drawn from a list. The grid component is a SuggestLane whose factory makes that track
 * component with the lane as its timeline.
 */
#include "ui/layout/suggest/SuggestVariationsGridComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "ui/style/Palette.h"

#include <array>

namespace Orvanta::UI::Layout
{
namespace
{
// The position is that of the row's first cell, and the step runs from one left edge to the next.
// A width of 132 with a step of 148 leaves a gap of 16.
struct GridRow
{
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int step = 0;
};

/** Front to back: the first six variations lie at the bottom; the rows behind step inward and shrink. */
constexpr std::array gridRows {
    GridRow { .x = 0, .y = 167, .width = 132, .height = 88, .step = 148 },
    GridRow { .x = 36, .y = 80, .width = 124, .height = 76, .step = 136 },
    GridRow { .x = 72, .y = 0, .width = 112, .height = 68, .step = 124 },
};

/** Rows of six: 0 to 5, 6 to 11, then the rest. */
constexpr int gridSizeMode = 7;

constexpr float shadowCorner = 8.0f;

/** Room around a cell for the shadow's radius and offset. */
constexpr int shadowMargin = 6;

const juce::DropShadow& cellShadow()
{
    static const juce::DropShadow shadow { Style::Palette::blackAt25, 2, { 0, 2 } };
    return shadow;
}
} // namespace

SuggestVariationsGridTrackComponent::SuggestVariationsGridTrackComponent(
    Plugin::PluginAudioProcessor& processorToUse, const std::shared_ptr<Core::Sequencer::Track>& track,
    Utility::ITimeline* timeline, Selection* selection, Hover* hover)
    : TrackComponent(processorToUse, track, timeline, selection, hover), pageSelection(selection)
{
}

// Index 8 is row 1, column 2: x is 36 + 2 * 136 = 308 and y is 80, both plus the margin. The test
// for a negative index is needed because -1 divided by the row length rounds to row 0. An index
// past the last row gives an empty rectangle.
juce::Rectangle<int> SuggestVariationsGridTrackComponent::getCellBounds(int index)
{
    const auto row = index / cellsPerRow;

    if (index < 0 || row >= numRows)
        return {};

    const auto& shape = gridRows[static_cast<size_t>(row)];
    const auto column = index % cellsPerRow;
    return { margin + shape.x + column * shape.step, margin + shape.y, shape.width, shape.height };
}

void SuggestVariationsGridTrackComponent::updateTimelinePosition(bool)
{
    for (int index = 0; index < getNumClipComponents(); ++index)
    {
        auto* cell = getClipComponent(index);
        const auto bounds = getCellBounds(index);
        // An empty rectangle means that the grid has no spot for the cell. Hiding it also keeps it
        // out of the lasso and the shadow painting.
        cell->setVisible(!bounds.isEmpty());

        if (!bounds.isEmpty())
            cell->setFloatBounds(bounds.toFloat());
    }
}

void SuggestVariationsGridTrackComponent::onClipAttached(Track& track, Uid clipUid)
{
    // The base goes first, so that the cell count below takes in the new clip.
    TrackComponent::onClipAttached(track, clipUid);

    if (pageSelection == nullptr || getNumClipComponents() == 0)
        return;

    // The first cell once the lane is in order: the clip that starts first.
    const auto uids = track.getClipUidsSortedByStart();
    const auto first = uids.empty() ? nullptr : track.getArrangement().getClip(uids.front());

    if (first == nullptr)
        return;

    // Clearing is marked as continuing and adding as finished, so that the two make up one
    // selection gesture.
    pageSelection->clearSelection(Utility::SelectionGesture::continues);
    pageSelection->addItem(first, Utility::SelectionGesture::finished);
}

// The caller should use the returned reference before the next call, which may add to the list it
// points into.
const juce::Image& SuggestVariationsGridTrackComponent::getShadowPicture(juce::Rectangle<int> cellSize, float scale)
{
    // The scale is compared exactly: repaints on the same display pass the same value, and a
    // different one needs its own picture.
    for (const auto& picture : shadowPictures)
        if (picture.width == cellSize.getWidth() && picture.height == cellSize.getHeight() && picture.scale == scale)
            return picture.image;

    const auto cell = cellSize.withPosition(shadowMargin, shadowMargin).toFloat();
    // A 132 by 88 cell grows by 6 on each side to 144 by 100, which makes an image of 288 by 200
    // at a scale of 2.
    const auto area = cellSize.expanded(shadowMargin).withZeroOrigin();
    juce::Image image(juce::Image::ARGB, juce::roundToInt(static_cast<float>(area.getWidth()) * scale),
                      juce::roundToInt(static_cast<float>(area.getHeight()) * scale), true);
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));

    juce::Path outline;
    outline.addRoundedRectangle(cell, shadowCorner);

    // Only outside the cell, so that a cell's own translucent parts do not darken.
    juce::Path outside;
    outside.addRectangle(area.toFloat());
    outside.addPath(outline);
    // With even-odd filling, the cell's outline inside the larger rectangle becomes a hole, so the
    // clip leaves only the rim.
    outside.setUsingNonZeroWinding(false);
    g.reduceClipRegion(outside);
    cellShadow().drawForPath(g, outline);

    shadowPictures.push_back({ cellSize.getWidth(), cellSize.getHeight(), scale, std::move(image) });
    return shadowPictures.back().image;
}

// JUCE paints a component before its children, so the shadows end up behind the cells.
void SuggestVariationsGridTrackComponent::paint(juce::Graphics& g)
{
    TrackComponent::paint(g);
    // Rendering at the physical scale keeps the shadows sharp on dense displays.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();

    for (int index = 0; index < getNumClipComponents(); ++index)
    {
        const auto* cell = getClipComponent(index);

        if (!cell->isVisible())
            continue;

        const auto& picture = getShadowPicture(cell->getBounds(), scale);
        // The same margin as in the picture, so that its hole lines up with the cell.
        g.drawImage(picture, cell->getBounds().expanded(shadowMargin).toFloat());
    }
}

// The factory may capture by reference because the base calls it during its own construction and
// does not keep it. The lasso and the cells share the one selection.
SuggestVariationsGridComponent::SuggestVariationsGridComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                               const std::shared_ptr<Core::Sequencer::Track>& track,
                                                               Selection* selectionToUse, Hover* hover)
    : SuggestLane(
        processorToUse, selectionToUse,
        [&](SuggestLane& timeline)
        {
            return std::make_unique<SuggestVariationsGridTrackComponent>(processorToUse, track, &timeline,
                                                                         selectionToUse, hover);
        },
        gridSizeMode)
{
}
} // namespace Orvanta::UI::Layout
