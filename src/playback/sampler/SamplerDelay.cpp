/*
 * Delays each channel in its own line, feeds the echo back into that line, and replaces the buffer
 * with a mix of both echoes. Division and tempo set a time in milliseconds, which process() turns
 * into frames for every block. prepare() sets the sample rate that those frames and the cutoff
 * limit depend on.
 */
#include "playback/sampler/SamplerDelay.h"

#include <algorithm>

namespace Orvanta::Core::Sampler
{
namespace
{
constexpr float triplet = 2.0f / 3.0f;
constexpr float dotted = 1.5f;

// clang-format off
/** In the order of SamplerDelay::Division. */
constexpr std::array quarterNotesPerDivision {
    0.125f * triplet, 0.125f, 0.125f * dotted,
    0.25f * triplet,  0.25f,  0.25f * dotted,
    0.5f * triplet,   0.5f,   0.5f * dotted,
    triplet,          1.0f,   dotted,
    2.0f * triplet,   2.0f,   2.0f * dotted,
    4.0f,             8.0f,   16.0f,
};
// clang-format on

constexpr float millisecondsPerMinute = 60000.0f;
constexpr double preparedCapacitySeconds = 4.0;
constexpr double widthRampSeconds = 0.02;
} // namespace

void SamplerDelay::setDivision(Division division, Channel channel)
{
    auto& side = sides[static_cast<size_t>(channel)];
    side.division = division;
    updateTime(side);
}

void SamplerDelay::setFeedback(float percent)
{
    feedback = percent / 100.0f;
}

void SamplerDelay::setWidth(float percent)
{
    // Maps 0 to 100 percent onto an own share of 0.5 to 1; 50 percent gives 0.75 of a side's own
    // echo and 0.25 of the other.
    width.setTargetValue(percent / 100.0f * 0.5f + 0.5f);
}

void SamplerDelay::setTempo(const juce::AudioPlayHead::PositionInfo& position)
{
    if (const auto tempo = position.getBpm())
        bpm = static_cast<float>(*tempo);

    for (auto& side : sides)
        updateTime(side);
}

void SamplerDelay::setFilterCutoff(float hz)
{
    wetFilter.setCutoffFrequency(LowPassFilter::limitCutoff(hz, sampleRate));
}

void SamplerDelay::prepare(double rate, int maxBlockSize, int numChannels)
{
    sampleRate = static_cast<float>(rate);
    const auto blockSize = static_cast<juce::uint32>(maxBlockSize);

    for (auto& side : sides)
    {
        // Four seconds are reserved up front; ensureCapacity() then enlarges the line if the
        // current time is longer.
        side.line.setMaximumDelayInSamples(static_cast<int>(preparedCapacitySeconds * rate));
        side.line.prepare({ rate, blockSize, 1 });
        ensureCapacity(side);
    }

    width.reset(rate, widthRampSeconds);
    wetFilter.prepare(rate, numChannels);
}

void SamplerDelay::reset()
{
    for (auto& side : sides)
        side.line.reset();

    wetFilter.reset();
}

void SamplerDelay::process(juce::AudioBuffer<float>& buffer)
{
    auto& [left, right] = sides;
    auto* leftFrames = buffer.getWritePointer(0);
    // In mono both lines get the same input, and the second write below is the one that stays.
    auto* rightFrames = buffer.getNumChannels() > 1 ? buffer.getWritePointer(1) : leftFrames;

    for (auto& side : sides)
        side.line.setDelay(std::min(timeInFrames(side), static_cast<float>(side.line.getMaximumDelayInSamples() - 1)));

    for (int frame = 0; frame < buffer.getNumSamples(); ++frame)
    {
        // The echoes are read before the push, because the feedback needs them, and the input is
        // pushed before the output overwrites it.
        const auto leftEcho = left.line.popSample(0);
        const auto rightEcho = right.line.popSample(0);
        left.line.pushSample(0, leftFrames[frame] + feedback * leftEcho);
        right.line.pushSample(0, rightFrames[frame] + feedback * rightEcho);

        const auto ownShare = width.getNextValue();
        leftFrames[frame] = ownShare * leftEcho + (1.0f - ownShare) * rightEcho;
        rightFrames[frame] = ownShare * rightEcho + (1.0f - ownShare) * leftEcho;
    }

    // Filtering comes after the feedback, so repeats are not filtered again on each round.
    wetFilter.process(buffer, std::min(buffer.getNumChannels(), static_cast<int>(sides.size())));
}

void SamplerDelay::updateTime(Side& side)
{
    const auto index = static_cast<size_t>(side.division);

    // Without a valid tempo or division the previous time stays. At 120 bpm an eighth lasts 60000
    // / 120 * 0.5 = 250 ms.
    if (bpm > 0.0f && index < quarterNotesPerDivision.size())
    {
        side.timeMs = millisecondsPerMinute / bpm * quarterNotesPerDivision[index];
        ensureCapacity(side);
    }
}

void SamplerDelay::ensureCapacity(Side& side) const
{
    // Whole frames are compared: a fraction left over would have the line cleared again at every block.
    const auto frames = static_cast<int>(timeInFrames(side));

    if (frames > side.line.getMaximumDelayInSamples())
        side.line.setMaximumDelayInSamples(frames);
}

float SamplerDelay::timeInFrames(const Side& side) const
{
    return side.timeMs * (sampleRate * 0.001f);
}

} // namespace Orvanta::Core::Sampler
