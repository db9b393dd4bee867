#pragma once

#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/cells/ClipComponent.h"

#include <functional>

namespace Orvanta::UI::Layout::CreateRows
{
/** The Create page's rubber band picks chord cells from one strip of the visible tool at a time. These find them.
    Message thread only. */
namespace Lasso
{
using Cells = juce::Array<Components::ClipComponent*>;

/** Decides whether a lane with cells may take part; a tool may let only some of its strips do. */
using LaneFilter = std::function<bool(const Base::TrackComponent&)>;

/** The lane that a strip shows in its viewport, or null for a component that shows none. */
Base::TrackComponent* findLane(juce::Component& strip);

/** Adds the lane's cells that the area touches, once each. The area is in the page's coordinates; the lane's scroll
    position counts. */
void addCellsInArea(juce::Component& page, Base::TrackComponent& lane, juce::Rectangle<int> area, Cells& cells);

/** Looks at the tool's own children in order, for the first strip that the area touches whose lane has cells and
    passes the filter, and adds that lane's cells that the area touches. False, with nothing added, when no lane
    qualifies. */
bool addCellsOfFirstStrip(juce::Component& page, juce::Component& tool, juce::Rectangle<int> area, Cells& cells,
                          const LaneFilter& filter = {});
} // namespace Lasso
} // namespace Orvanta::UI::Layout::CreateRows
