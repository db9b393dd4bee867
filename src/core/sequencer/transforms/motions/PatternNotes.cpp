/*
 * Builds the notes of a cycle by copying notes of the chord, and turns velocities into levels from
 * 0 to 1 and back so that gains can be applied as plain factors.
 */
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
} // namespace

void addPatternNote(TransformedNotes& cycle, const TransformedNote& source, int key, const TimeInterval& time,
                    int velocity)
{
    // Checked while the key is still an int, since the cast below would wrap a key such as -1
    // round to 255.
    if (key < 0 || key > highestTransformedKey)
        return;

    auto& note = cycle.emplace_back(source);
    note.key = static_cast<std::uint8_t>(key);
    note.start = time.start;
    note.length = time.length;
    note.velocity = static_cast<std::uint8_t>(velocity);
}

void moveToCycleStart(TransformedNotes& chord)
{
    // Read ahead of the loop, which sets the front note itself to 0.
    const auto origin = chord.empty() ? 0.0 : chord.front().start;

    for (auto& note : chord)
        note.start -= origin;
}

float velocityToLevel(int velocity)
{
    return std::clamp(static_cast<float>(velocity) / fullVelocity, 0.0f, 1.0f);
}

std::uint8_t levelToVelocity(float level)
{
    return static_cast<std::uint8_t>(std::lround(std::clamp(level, 0.0f, 1.0f) * fullVelocity));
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
    // Velocities 100 and 80 at accent 1 give about 0.71, which is 90. Two of 127 give 1.0, which
    // is held to 0.9, or 114.
    const auto level = (velocityToLevel(chordVelocity) + velocityToLevel(patternVelocity)) * accent * 0.5f;
    return levelToVelocity(std::clamp(level, softestBlend, loudestBlend));
}
} // namespace Orvanta::Core::Sequencer
