#pragma once

#include <memory>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Clip;
class Scene;
} // namespace Orvanta::Core::Sequencer

/** What a shift-click selects, for each kind of item that has ranges. Message thread only. */
namespace Orvanta::UI::Utility::SelectionRanges
{
/** False for a clip that lies on no track. */
bool canEndRange(const Core::Sequencer::Clip& clip);
inline bool canEndRange(const Core::Sequencer::Scene&)
{
    return true;
}

/** Whether a shift-click may run a range from that anchor. A clip's range from an anchor of another arrangement starts
    afresh at the clicked clip; a scene's does nothing, and the click then selects the scene as a plain click would. */
inline bool canStartRange(const Core::Sequencer::Clip&, const Core::Sequencer::Clip&)
{
    return true;
}
bool canStartRange(const Core::Sequencer::Scene& anchor, const Core::Sequencer::Scene& clicked);

/** The clips that overlap the time from one clip to the other, on their tracks and those between.
    Empty unless both lie on tracks of one arrangement. */
std::vector<std::shared_ptr<Core::Sequencer::Clip>> getItemsBetween(const Core::Sequencer::Clip& anchor,
                                                                    const Core::Sequencer::Clip& clicked);

/** The scenes that overlap the time from one scene to the other. Empty unless both are of one arrangement. */
std::vector<std::shared_ptr<Core::Sequencer::Scene>> getItemsBetween(const Core::Sequencer::Scene& anchor,
                                                                     const Core::Sequencer::Scene& clicked);
} // namespace Orvanta::UI::Utility::SelectionRanges
