#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <cstdint>
#include <optional>

namespace Orvanta::Core::Sampler
{
enum class CrossfadeMode
{
    linear = 1,
    equalPower = 2
};

/** The stretch of a sample that repeats while a note is held, in frames of the sample. */
struct SampleLoop
{
    int loopStart = 0;
    int loopEnd = 0;
    int crossfadeLength = 0;

    /** Negative when the end lies before the start: such a loop repeats that many frames from its start on. */
    int loopLength() const { return loopEnd - loopStart; }

    /** This loop with its end cut to a sample of the given length, or nothing when such a sample cannot play it. */
    std::optional<SampleLoop> fittedTo(int sampleLength) const;

    /** Fades the frames before the end into those before the start, so that the jump back is seamless.
        The loop must have been fitted to the audio. */
    void writeCrossfade(juce::AudioBuffer<float>& audio, CrossfadeMode crossfadeMode) const;

    /** The frame that sounds once a voice has travelled `position` frames. */
    int frameAt(std::int64_t position) const
    {
        return static_cast<int>(position <= loopEnd ? position : loopStart + (position - loopStart) % loopLength());
    }

    int frameAfter(int frame) const { return frame == loopEnd ? loopStart : frame + 1; }
};
} // namespace Orvanta::Core::Sampler
