#pragma once

#include "core/sequencer/arrangement/Track.h"

#include <ostream>
#include <vector>

namespace Orvanta::Testing
{
/** Where a clip lies on its track, in ticks. */
struct Span
{
    double start = 0.0;
    double length = 0.0;
    bool operator==(const Span&) const = default;
};

inline std::ostream& operator<<(std::ostream& stream, const Span& span)
{
    return stream << "[" << span.start << ", +" << span.length << "]";
}

/** The spans of the clips on a track, in the order of their starts. */
inline std::vector<Span> spansOf(const Core::Sequencer::Track& track)
{
    std::vector<Span> spans;
    for (const auto& placed : track.getPlacedClips())
        spans.push_back({ placed.start, placed.length });
    return spans;
}
} // namespace Orvanta::Testing
