/*
 * Computes a reverb with the samples of juce::Reverb, but in stretches and several combs at a
 * time. process() checks the input for silence, run() cuts the block into chunks, and runChunk()
 * lists the gliding levels, runs the combs and then the all-passes of each side, and mixes the
 * result with the dry signal. While the input is silent, each delay line counts the zeros written
 * to it. Once all are empty and the levels have settled, process() can skip the block.
 */
#include "playback/sampler/SamplerReverb.h"

#include "playback/sampler/Silence.h"

#include <juce_dsp/juce_dsp.h>

#include <algorithm>
#include <type_traits>

namespace Orvanta::Core::Sampler
{
namespace
{
// These are juce::Reverb's, so that both give the same samples.
constexpr std::array combTunings { 1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617 };
constexpr std::array allPassTunings { 556, 441, 341, 225 };
// The second side's lines are this much longer, in frames at tuningRate, so that the same input
// gives two different tails.
constexpr int stereoSpread = 23;
constexpr int tuningRate = 44100;
constexpr double smoothingSeconds = 0.01;
constexpr float wetScaleFactor = 3.0f;
constexpr float dryScaleFactor = 2.0f;
constexpr float inputGain = 0.015f;
constexpr float roomScaleFactor = 0.28f;
constexpr float roomOffset = 0.7f;
constexpr float dampScaleFactor = 0.4f;
constexpr float allPassFeedback = 0.5f;

/** Several combs side by side, each lane computed as a float alone would be. */
using Lanes = juce::dsp::SIMDRegister<float>;
// Four on 128-bit registers and eight on 256-bit ones; runCombs() needs the number of combs to be
// a multiple of it.
constexpr std::size_t numLanes = Lanes::SIMDNumElements;
using LaneValues = std::array<float, numLanes>;

/** The framework's guard against denormals, lane by lane. */
void undenormalise(Lanes& lanes)
{
#if JUCE_INTEL
    // A tiny value vanishes when 0.1 is added, so taking 0.1 away leaves exactly zero. Dying tails
    // thus reach true zeros, which the silence count depends on. Larger values are rounded too, so
    // dropping this pair would change the samples.
    lanes += Lanes::expand(0.1f);
    lanes -= Lanes::expand(0.1f);
#else
    juce::ignoreUnused(lanes);
#endif
}

bool isFrozen(float freezeMode)
{
    return freezeMode >= 0.5f;
}

int scaledLength(int rate, int tuning)
{
    // Multiplying first keeps the precision, and the division rounds down: at 48000 Hz a tuning of
    // 1116 gives 1214 frames.
    return rate * tuning / tuningRate;
}

#if JUCE_USE_SIMD && JUCE_INTEL
/** Four frames at a time on four registers of four combs each, where a register is one frame of four combs or four
    frames of one comb: reading and writing a comb's frames takes one load and one store, and turning the registers
    over a few shuffles, where one frame at a time gathers and scatters each comb's sample alone. The arithmetic of
    each frame and comb is the one-frame path's, in its order. */
constexpr bool takesFourFrames = std::is_same_v<Lanes::vSIMDType, __m128>;
// Equal to the lanes of an __m128, so four frames of four combs form a square that can be
// transposed in place.
constexpr int framesAtOnce = 4;

/** The framework's guard against denormals, on a raw register. */
__m128 undenormalised(__m128 lanes)
{
    // The same rounding as undenormalise(), which keeps this path's samples equal to the one-frame
    // path's.
    const auto tenth = _mm_set1_ps(0.1f);
    return _mm_sub_ps(_mm_add_ps(lanes, tenth), tenth);
}
#else
constexpr bool takesFourFrames = false;
constexpr int framesAtOnce = 1;
#endif
} // namespace

// Allocates when the size grows, and empties the line even when the size stays the same.
void SamplerReverb::Line::setSize(int newSize)
{
    if (newSize != size)
    {
        index = 0;
        buffer.assign(static_cast<std::size_t>(newSize), 0.0f);
        size = newSize;
    }

    clear();
}

// The index may stay where it is, since every position now holds zero. A full count of zeros marks
// the line as empty for isSilent().
void SamplerReverb::Line::clear() noexcept
{
    std::fill(buffer.begin(), buffer.end(), 0.0f);
    zerosWritten = size;
}

SamplerReverb::SamplerReverb()
{
    // The targets come before the sample rate, because resetting a smoothed value makes it jump to
    // its target. The reverb therefore starts at its default levels without a glide.
    setParameters({});
    setSampleRate(tuningRate);
}

void SamplerReverb::setParameters(const Parameters& newParameters)
{
    // wetGain1 weighs a side's own output and wetGain2 the other side's. A wet level of 0.5 and a
    // width of 0.5 give 1.125 and 0.375; at full width the second is zero.
    const auto wet = newParameters.wetLevel * wetScaleFactor;
    dryGain.setTargetValue(newParameters.dryLevel * dryScaleFactor);
    wetGain1.setTargetValue(0.5f * wet * (1.0f + newParameters.width));
    wetGain2.setTargetValue(0.5f * wet * (1.0f - newParameters.width));
    // A frozen reverb takes no new input, as its combs then feed back at full level and the sound
    // would pile up.
    gain = isFrozen(newParameters.freezeMode) ? 0.0f : inputGain;
    // Must be stored before updateDamping(), which reads these parameters.
    parameters = newParameters;
    updateDamping();
}

void SamplerReverb::setSampleRate(double sampleRate)
{
    // The line lengths use whole hertz, while the levels below glide by the exact rate.
    const auto rate = static_cast<int>(sampleRate);

    for (int side = 0; side < numSides; ++side)
    {
        const auto spread = side * stereoSpread;

        for (std::size_t comb = 0; comb < numCombs; ++comb)
        {
            combs[side][comb].setSize(scaledLength(rate, combTunings[comb] + spread));
            combs[side][comb].last = 0.0f;
        }

        for (std::size_t allPass = 0; allPass < numAllPasses; ++allPass)
            allPasses[side][allPass].setSize(scaledLength(rate, allPassTunings[allPass] + spread));
    }

    // Jumps every level to its target and sets the length of later glides.
    for (auto* level : { &damping, &feedback, &dryGain, &wetGain1, &wetGain2 })
        level->reset(sampleRate, smoothingSeconds);
}

// Removes the sounding tail but leaves the parameters and any glide under way as they are.
void SamplerReverb::reset()
{
    for (int side = 0; side < numSides; ++side)
    {
        for (auto& comb : combs[side])
        {
            comb.clear();
            comb.last = 0.0f;
        }

        for (auto& allPass : allPasses[side])
            allPass.clear();
    }
}

void SamplerReverb::processStereo(float* left, float* right, int numSamples) noexcept
{
    float* channels[] { left, right };
    process<2>(channels, numSamples);
}

void SamplerReverb::processMono(float* samples, int numSamples) noexcept
{
    float* channels[] { samples };
    process<1>(channels, numSamples);
}

bool SamplerReverb::isSilent() const noexcept
{
    // As many zeros in a row as the line has frames have overwritten every one of them.
    const auto isEmpty = [](const Line& line) { return line.zerosWritten >= line.size; };

    for (int side = 0; side < numSides; ++side)
    {
        // A comb's damping state has to be zero as well, since it would be fed back into an empty
        // line.
        if (!std::ranges::all_of(combs[side], [&](const Comb& comb) { return isEmpty(comb) && comb.last == 0.0f; }))
            return false;

        if (!std::ranges::all_of(allPasses[side], isEmpty))
            return false;
    }

    // A gliding level keeps the reverb running, because a skipped block would not move it towards
    // its target.
    return !isSmoothing();
}

bool SamplerReverb::isSmoothing() const noexcept
{
    // The mono path never moves the second wet level, so that one may glide for ever without being heard.
    return damping.isSmoothing() || feedback.isSmoothing() || dryGain.isSmoothing() || wetGain1.isSmoothing();
}

template <int numChannels>
void SamplerReverb::process(float* const* channels, int numSamples) noexcept
{
    const auto isInputSilent = areAllZero(channels, numChannels, numSamples);

    // Leaving the buffer alone is enough: its input is zero, and empty lines would add nothing to
    // it.
    if (skipsSilence && isInputSilent && isSilent())
        return;

    // Zeros are counted for silent input alone, so sounding blocks are spared the test on every
    // write.
    if (isInputSilent)
        run<numChannels, true>(channels, numSamples);
    else
        run<numChannels, false>(channels, numSamples);
}

template <int numChannels, bool tracksSilence>
void SamplerReverb::run(float* const* channels, int numSamples) noexcept
{
    // Splitting the block means the lists in a Chunk never need more than maxChunk entries,
    // whatever the host's block size.
    for (int start = 0; start < numSamples; start += maxChunk)
    {
        float* chunk[numChannels];

        for (int channel = 0; channel < numChannels; ++channel)
            chunk[channel] = channels[channel] + start;

        runChunk<numChannels, tracksSilence>(chunk, std::min(maxChunk, numSamples - start));
    }
}

template <int numChannels, bool tracksSilence>
void SamplerReverb::runChunk(float* const* channels, int numSamples) noexcept
{
    // Each level glides on its own, so reading all of one before the next gives each the values it gave before.
    const auto isSettled = !isSmoothing() && !(numChannels > 1 && wetGain2.isSmoothing());
    Chunk levels;

    for (auto [level, values] : { std::pair(&damping, &levels.damp),
                                  { &feedback, &levels.feedback },
                                  { &dryGain, &levels.dry },
                                  { &wetGain1, &levels.wet1 },
                                  { &wetGain2, &levels.wet2 } })
    {
        // Settled levels are filled in one go. Otherwise getNextValue() must run once per frame to
        // keep the glide's timing, and mono leaves out the second wet level, which it does not
        // use.
        if (isSettled)
            std::fill_n(values->begin(), numSamples, level->getTargetValue());
        else if (level != &wetGain2 || numChannels > 1)
            for (int frame = 0; frame < numSamples; ++frame)
                (*values)[static_cast<std::size_t>(frame)] = level->getNextValue();
    }

    for (int frame = 0; frame < numSamples; ++frame)
    {
        // The index numChannels - 1 stays within the array when this line is compiled for mono.
        const auto sum = numChannels > 1 ? channels[0][frame] + channels[numChannels - 1][frame] : channels[0][frame];
        levels.input[static_cast<std::size_t>(frame)] = sum * gain;
    }

    std::array<Chunk::Samples, numChannels> outputs;

    // Both sides get the same input. The combs fill the side's output with their sum, then each
    // all-pass works on it in place, taking what the one before it left.
    for (std::size_t side = 0; side < numChannels; ++side)
    {
        runCombs<tracksSilence>(combs[side], levels, outputs[side], numSamples);

        for (auto& allPass : allPasses[side])
            runAllPass<tracksSilence>(allPass, outputs[side], numSamples);
    }

    for (int frame = 0; frame < numSamples; ++frame)
    {
        const auto index = static_cast<std::size_t>(frame);

        if constexpr (numChannels > 1)
        {
            // The wet outputs lie in their own lists, so writing one channel leaves everything the
            // other needs intact; each dry sample is read before it is overwritten.
            const auto outL = outputs[0][index];
            const auto outR = outputs[1][index];
            channels[0][frame] =
                outL * levels.wet1[index] + outR * levels.wet2[index] + channels[0][frame] * levels.dry[index];
            channels[1][frame] =
                outR * levels.wet1[index] + outL * levels.wet2[index] + channels[1][frame] * levels.dry[index];
        }
        else
        {
            channels[0][frame] = outputs[0][index] * levels.wet1[index] + channels[0][frame] * levels.dry[index];
        }
    }
}

template <bool tracksSilence>
void SamplerReverb::runCombs(std::array<Comb, numCombs>& side, const Chunk& levels, Chunk::Samples& outputs,
                             int numSamples) noexcept
{
    // The eight combs must fill whole registers: two groups of four lanes, or one group of eight.
    static_assert(numCombs % numLanes == 0);
    constexpr auto numGroups = numCombs / numLanes;
    std::array<float*, numCombs> lines;
    std::array<Lanes, numGroups> last;
    std::array<bool, numCombs> wroteSound {};

    for (std::size_t group = 0; group < numGroups; ++group)
    {
        // Register loads and stores through raw arrays need this alignment.
        alignas(sizeof(Lanes)) LaneValues values;

        for (std::size_t lane = 0; lane < numLanes; ++lane)
            values[lane] = side[group * numLanes + lane].last;

        last[group] = Lanes::fromRawArray(values.data());
    }

    // The eight combs side by side, in stretches that none of them wraps within.
    for (int done = 0; done < numSamples;)
    {
        auto length = numSamples - done;

        for (std::size_t index = 0; index < numCombs; ++index)
        {
            // The stretch ends at the first comb to reach its end. With 100 frames to do and a
            // comb of 1116 frames at index 1100, 16 frames go first and the rest start a new
            // stretch.
            length = std::min(length, side[index].size - side[index].index);
            lines[index] = side[index].buffer.data() + side[index].index;
        }

        int step = 0;

        // Takes the frames in fours and returns how many it did; the loop below finishes the rest,
        // for example 2 of 18.
        if constexpr (takesFourFrames)
            step = runCombsInFours<tracksSilence>(lines, last, levels, outputs, done, length, wroteSound);

        for (; step < length; ++step)
        {
            const auto i = static_cast<std::size_t>(done + step);
            const auto damp = Lanes::expand(levels.damp[i]);
            const auto undamped = Lanes::expand(1.0f - levels.damp[i]);
            const auto feedbackLevel = Lanes::expand(levels.feedback[i]);
            const auto input = Lanes::expand(levels.input[i]);
            float sum = 0.0f;

            for (std::size_t group = 0; group < numGroups; ++group)
            {
                auto* const* line = lines.data() + group * numLanes;
                alignas(sizeof(Lanes)) LaneValues read;
                alignas(sizeof(Lanes)) LaneValues written;

                for (std::size_t lane = 0; lane < numLanes; ++lane)
                {
                    read[lane] = line[lane][step];
                    // The order of these additions matters, as float sums depend on it: comb by
                    // comb from zero, just as in the four-frame path.
                    sum += read[lane];
                }

                // Each lane is one comb's own step: its output, damped into its state, fed back with the input.
                auto& state = last[group];
                // With a line output of 0.5, a state of 0.25 and a damping of 0.2, the state
                // becomes 0.4 + 0.05 = 0.45; a feedback of 0.84 and no input then write 0.378 to
                // the line.
                state = (Lanes::fromRawArray(read.data()) * undamped) + (state * damp);
                undenormalise(state);
                auto toWrite = input + (state * feedbackLevel);
                undenormalise(toWrite);
                toWrite.copyToRawArray(written.data());

                for (std::size_t lane = 0; lane < numLanes; ++lane)
                {
                    line[lane][step] = written[lane];

                    // One nonzero frame anywhere in the chunk is enough to restart this comb's
                    // count.
                    if constexpr (tracksSilence)
                        wroteSound[group * numLanes + lane] |= written[lane] != 0.0f;
                }
            }

            outputs[i] = sum;
        }

        // No stretch runs past a comb's end, so testing for equality catches every wrap.
        for (auto& comb : side)
            if ((comb.index += length) == comb.size)
                comb.index = 0;

        done += length;
    }

    // The states lived in registers during the chunk; they go back to the combs here so that the
    // next chunk carries on from them.
    for (std::size_t group = 0; group < numGroups; ++group)
    {
        alignas(sizeof(Lanes)) LaneValues values;
        last[group].copyToRawArray(values.data());

        for (std::size_t lane = 0; lane < numLanes; ++lane)
        {
            auto& comb = side[group * numLanes + lane];
            comb.last = values[lane];
            countZeros<tracksSilence>(comb, wroteSound[group * numLanes + lane], numSamples);
        }
    }
}

// Returns the number of frames handled, a multiple of four. It leaves the combs' indices alone;
// the caller advances them by the whole stretch.
template <bool tracksSilence, typename States>
int SamplerReverb::runCombsInFours(const std::array<float*, numCombs>& lines, States& last, const Chunk& levels,
                                   Chunk::Samples& outputs, int done, int length,
                                   std::array<bool, numCombs>& wroteSound) noexcept
{
#if JUCE_USE_SIMD && JUCE_INTEL
    static_assert(numLanes == framesAtOnce);
    constexpr auto numGroups = numCombs / numLanes;
    int step = 0;

    for (; step + framesAtOnce <= length; step += framesAtOnce)
    {
        // Levels and outputs count from the start of the chunk, but the line pointers already
        // stand at the start of the stretch and take step alone.
        const auto first = static_cast<std::size_t>(done + step);
        std::array<__m128, numCombs> frames;

        // Four frames can be read ahead of their writes because the stretch does not wrap: each
        // position is read before it is overwritten, and none depends on a write made in this
        // round.
        for (std::size_t comb = 0; comb < numCombs; ++comb)
            frames[comb] = _mm_loadu_ps(lines[comb] + step);

        // The combs' outputs are summed in the order of the combs, from zero, for each frame.
        auto sum = _mm_setzero_ps();

        for (const auto& comb : frames)
            sum = _mm_add_ps(sum, comb);

        _mm_storeu_ps(outputs.data() + first, sum);

        for (std::size_t group = 0; group < numGroups; ++group)
        {
            auto* four = frames.data() + group * numLanes;
            // Turns each register from four frames of one comb into one frame of four combs, so
            // the damping can run across the combs.
            _MM_TRANSPOSE4_PS(four[0], four[1], four[2], four[3]);
        }

        // Frames go strictly in time order, since each state builds on the one from the frame
        // before.
        for (std::size_t frame = 0; frame < framesAtOnce; ++frame)
        {
            const auto i = first + frame;
            const auto damp = _mm_set1_ps(levels.damp[i]);
            const auto undamped = _mm_set1_ps(1.0f - levels.damp[i]);
            const auto feedbackLevel = _mm_set1_ps(levels.feedback[i]);
            const auto input = _mm_set1_ps(levels.input[i]);

            for (std::size_t group = 0; group < numGroups; ++group)
            {
                auto& state = last[group].value;
                // After the transpose, frame 2 of the second group is register 1 * 4 + 2 = 6. The
                // register then takes the value to write back.
                auto& lanes = frames[group * numLanes + frame];
                state = undenormalised(_mm_add_ps(_mm_mul_ps(lanes, undamped), _mm_mul_ps(state, damp)));
                lanes = undenormalised(_mm_add_ps(input, _mm_mul_ps(state, feedbackLevel)));
            }
        }

        for (std::size_t group = 0; group < numGroups; ++group)
        {
            auto* four = frames.data() + group * numLanes;
            // Transposing again restores four frames of one comb per register, ready for a single
            // store.
            _MM_TRANSPOSE4_PS(four[0], four[1], four[2], four[3]);
        }

        for (std::size_t comb = 0; comb < numCombs; ++comb)
        {
            _mm_storeu_ps(lines[comb] + step, frames[comb]);

            // The mask has a bit for each of the four frames that differs from zero.
            if constexpr (tracksSilence)
                wroteSound[comb] =
                    wroteSound[comb] || _mm_movemask_ps(_mm_cmpneq_ps(frames[comb], _mm_setzero_ps())) != 0;
        }
    }

    return step;
#else
    juce::ignoreUnused(lines, last, levels, outputs, done, length, wroteSound);
    return 0;
#endif
}

template <bool tracksSilence>
void SamplerReverb::runAllPass(Line& allPass, Chunk::Samples& samples, int numSamples) noexcept
{
    bool wroteSound = false;

    for (int done = 0; done < numSamples;)
    {
        const auto length = std::min(numSamples - done, allPass.size - allPass.index);
        // The line and the samples never overlap; saying so lets the compiler work on several
        // frames at once.
        auto* __restrict line = allPass.buffer.data() + allPass.index;
        auto* __restrict stretch = samples.data() + done;

        // Within a stretch each frame of the line is read once and then written, so the frames go side by side.
        for (int frame = 0; frame < length; ++frame)
        {
            const auto buffered = line[frame];
            // With 0.5 in the line and 0.25 coming in, 0.25 + 0.5 * 0.5 = 0.5 is written and 0.5 -
            // 0.25 = 0.25 goes out. The write must be worked out first, because the output
            // replaces the incoming sample.
            auto written = stretch[frame] + (buffered * allPassFeedback);
            JUCE_UNDENORMALISE(written);
            line[frame] = written;
            stretch[frame] = buffered - stretch[frame];

            if constexpr (tracksSilence)
                wroteSound |= written != 0.0f;
        }

        if ((allPass.index += length) == allPass.size)
            allPass.index = 0;

        done += length;
    }

    countZeros<tracksSilence>(allPass, wroteSound, numSamples);
}

template <bool tracksSilence>
void SamplerReverb::countZeros(Line& line, bool wroteSound, int numSamples) noexcept
{
    // Any sound in the chunk, or an untracked chunk, sets the count back to zero. A line of 225
    // frames given silent chunks of 64 counts 64, 128, 192 and then stops at 225, which marks it
    // as empty.
    line.zerosWritten = tracksSilence && !wroteSound ? std::min(line.size, line.zerosWritten + numSamples) : 0;
}

void SamplerReverb::updateDamping() noexcept
{
    if (isFrozen(parameters.freezeMode))
    {
        // Without damping and with a feedback of one, the combs repeat their content without
        // fading.
        damping.setTargetValue(0.0f);
        feedback.setTargetValue(1.0f);
    }
    else
    {
        damping.setTargetValue(parameters.damping * dampScaleFactor);
        // Room sizes from 0 to 1 give a feedback of 0.7 to 0.98, which stays below one so that the
        // tail dies away; a size of 0.5 gives 0.84.
        feedback.setTargetValue(parameters.roomSize * roomScaleFactor + roomOffset);
    }
}
} // namespace Orvanta::Core::Sampler
