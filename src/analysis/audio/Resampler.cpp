#include "analysis/audio/Resampler.h"

#include "analysis/audio/Frames.h"

#include <cmath>
#include <limits>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
SRC_STATE* createConverter()
{
    constexpr int numChannels = 1;
    int error = 0;

    if (auto* converter = src_new(SRC_LINEAR, numChannels, &error))
        return converter;

    throw std::bad_alloc();
}
} // namespace

Resampler::Resampler() : converter(createConverter(), src_delete) {}

bool Resampler::setInputSampleRate(double sampleRate)
{
    if (!(sampleRate > 0.0 && sampleRate < std::numeric_limits<float>::max()))
        return false;

    // In single precision, since the chroma and chord stages expect exactly the stream resampled at this ratio: in
    // double a 48 kHz stream drifts from it by a third of a sample in ten minutes, which is enough to move the bass
    // chroma.
    const auto singleRatio =
        static_cast<double>(static_cast<float>(analysisSampleRate) / static_cast<float>(sampleRate));

    if (src_is_valid_ratio(singleRatio) == 0)
        return false;

    ratio = singleRatio;
    reset();
    return true;
}

void Resampler::process(std::span<const float> input, std::vector<float>& output)
{
    if (ratio == 1.0)
    {
        output.insert(output.end(), input.begin(), input.end());
        return;
    }

    // With room for more than the block can yield, the converter takes all of it in one call.
    const auto room = static_cast<std::size_t>(std::ceil(static_cast<double>(input.size() + 1) * ratio)) + 1;
    const auto start = output.size();
    output.resize(start + room);

    SRC_DATA block { .data_in = input.data(),
                     .data_out = output.data() + start,
                     .input_frames = static_cast<long>(input.size()),
                     .output_frames = static_cast<long>(room),
                     .src_ratio = ratio };
    src_process(converter.get(), &block);
    output.resize(start + static_cast<std::size_t>(block.output_frames_gen));
}

void Resampler::reset()
{
    src_reset(converter.get());
}
} // namespace Orvanta::Core::AudioAnalysis
