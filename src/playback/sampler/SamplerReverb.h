#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <vector>

namespace Orvanta::Core::Sampler
{
/** The sampler's reverb. It gives juce::Reverb's samples exactly: the same eight combs and four all-passes a side,
    the same tunings, smoothing and arithmetic in the same order for every sample. It runs faster because it steps
    its lines in stretches without a division, takes the combs side by side in SIMD registers, four frames of them at
    a time where it can, and each all-pass over a whole stretch, and reads settled levels once a block. While its
    input is silent and its tank holds nothing at all, it does nothing. (A tank that has held sound seldom empties:
    the framework's guard against denormals rounds to steps of about 7e-9, on which the lines can circle for ever,
    some 116 dB down.)

    Its owner calls it from one thread at a time, as it has no lock of its own. setSampleRate() allocates, so it
    belongs where the owner prepares; the rest allocates nothing and may run on the audio thread. */
class SamplerReverb final
{
public:
    using Parameters = juce::Reverb::Parameters;

    SamplerReverb();

    const Parameters& getParameters() const noexcept { return parameters; }
    void setParameters(const Parameters& newParameters);

    void setSampleRate(double sampleRate);

    /** Empties the tank. */
    void reset();

    void processStereo(float* left, float* right, int numSamples) noexcept;
    void processMono(float* samples, int numSamples) noexcept;

    /** True when the tank holds nothing and the levels have settled, so that silence in gives silence out and
        leaves the reverb as it was. */
    bool isSilent() const noexcept;

    /** When off, silence runs through the tank like anything else. */
    void setSkipsSilence(bool shouldSkip) { skipsSilence = shouldSkip; }

private:
    static constexpr int numCombs = 8;
    static constexpr int numAllPasses = 4;
    static constexpr int numSides = 2;

    /** One delay line of the tank, and how many zeros it has been given since it last held sound. */
    struct Line
    {
        void setSize(int newSize);
        void clear() noexcept;

        std::vector<float> buffer;
        int size = 0;
        int index = 0;
        int zerosWritten = 0;
    };

    struct Comb : Line
    {
        float last = 0.0f;
    };

    static constexpr int maxChunk = 256;

    /** What every sample of a chunk needs: its input to the tank and the levels it is heard at. */
    struct Chunk
    {
        using Samples = std::array<float, maxChunk>;
        Samples input, damp, feedback, dry, wet1, wet2;
    };

    template <int numChannels>
    void process(float* const* channels, int numSamples) noexcept;
    template <int numChannels, bool tracksSilence>
    void run(float* const* channels, int numSamples) noexcept;
    template <int numChannels, bool tracksSilence>
    void runChunk(float* const* channels, int numSamples) noexcept;
    template <bool tracksSilence>
    static void runCombs(std::array<Comb, numCombs>& side, const Chunk& levels, Chunk::Samples& outputs,
                         int numSamples) noexcept;
    /** As many whole fours of a stretch's frames as the registers take four at a time; returns how many it ran. */
    template <bool tracksSilence, typename States>
    static int runCombsInFours(const std::array<float*, numCombs>& lines, States& last, const Chunk& levels,
                               Chunk::Samples& outputs, int done, int length,
                               std::array<bool, numCombs>& wroteSound) noexcept;
    template <bool tracksSilence>
    static void runAllPass(Line& allPass, Chunk::Samples& samples, int numSamples) noexcept;
    template <bool tracksSilence>
    static void countZeros(Line& line, bool wroteSound, int numSamples) noexcept;
    bool isSmoothing() const noexcept;
    void updateDamping() noexcept;

    Parameters parameters;
    bool skipsSilence = true;
    float gain = 0.0f;
    std::array<std::array<Comb, numCombs>, numSides> combs;
    std::array<std::array<Line, numAllPasses>, numSides> allPasses;
    juce::SmoothedValue<float> damping, feedback, dryGain, wetGain1, wetGain2;
};
} // namespace Orvanta::Core::Sampler
