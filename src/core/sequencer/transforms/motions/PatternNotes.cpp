#include "core/sequencer/transforms/motions/PatternNotes.h"

#include <algorithm>
#include <cmath>

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr float fullVelocity = 127.0f;
constexpr float softestBlend = 0.3f;
constexpr float loudestBlend = 0.9f;

float toLevel(int velocity)
{
    return std::clamp(static_cast<float>(velocity) / fullVelocity, 0.0f, 1.0f);
}
} // namespace

void addPatternNote(TransformedNotes& cycle, const TransformedNote& source, int key, const TimeInterval& time,
                    int velocity)
{
    if (key < 0 || key > highestTransformedKey)
        return;

    auto& note = cycle.emplace_back(source);
    note.key = static_cast<std::uint8_t>(key);
    note.start = time.start;
    note.length = time.length;
    note.velocity = static_cast<std::uint8_t>(velocity);
}

int getAverageVelocity(const TransformedNotes& notes)
{
    auto sum = 0;

    for (const auto& note : notes)
        sum += note.velocity;

    return sum / static_cast<int>(notes.size());
}

int blendVelocities(int chordVelocity, int patternVelocity, float accent)
{
    const auto level = (toLevel(chordVelocity) + toLevel(patternVelocity)) * accent * 0.5f;
    return static_cast<int>(std::lround(std::clamp(level, softestBlend, loudestBlend) * fullVelocity));
}
} // namespace Orvanta::Core::Sequencer
