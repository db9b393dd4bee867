#pragma once

namespace Orvanta::UI::Utility
{
/** A view above others whose pollers sleep while nothing moves: a view below that starts something they follow, such
    as a drag over a lane, wakes them. Message thread only. */
class PollerWaker
{
public:
    virtual ~PollerWaker() = default;
    virtual void wakePollers() = 0;
};
} // namespace Orvanta::UI::Utility
