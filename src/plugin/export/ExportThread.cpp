#include "plugin/export/ExportThread.h"

#include "platform/Files.h"
#include "plugin/export/RenderWorkers.h"

#include <juce_audio_formats/juce_audio_formats.h>

namespace Orvanta::Plugin
{
namespace
{
constexpr double secondsPerMinute = 60.0;
constexpr float progressWhenRendered = 0.99f;
constexpr auto tooLongMessage = "The song is too long to be rendered.";
constexpr auto renderFailedMessage = "Something went wrong while the song was rendered.";
constexpr auto cancelledMessage = "The export was cancelled.";

/** Some 1.4 seconds of audio: a long file is read and written this much at a time, so that an export asked to end
    stops soon. */
constexpr int framesPerChunk = 65536;
} // namespace

ExportThread::ExportThread(AudioExportOptions optionsToUse, Source sourceToRender, Callbacks callbacksToUse,
                           ExportHooks hooksToUse)
    : Thread("Export Thread"),
      options(std::move(optionsToUse)),
      source(std::move(sourceToRender)),
      callbacks(std::move(callbacksToUse)),
      hooks(std::move(hooksToUse))
{
    started = hooks.startThread ? hooks.startThread(*this) : startThread(Priority::high);
}

ExportThread::~ExportThread()
{
    signalThreadShouldExit();
    waitForThreadToExit(-1);
    cancelPendingUpdate();
}

void ExportThread::run()
{
    try
    {
        result = renderAndWrite();
    }
    catch (const std::bad_alloc&)
    {
        result = juce::Result::fail(tooLongMessage);
    }
    catch (...)
    {
        // A hosted plug-in may throw anything. The instance must play again, and the user hear why the file is not
        // there.
        result = juce::Result::fail(renderFailedMessage);
    }

    isFinished = true;
    triggerAsyncUpdate();
}

void ExportThread::handleAsyncUpdate()
{
    // The callback may start the next export, which destroys this one.
    if (!isFinished)
        callbacks.onProgress(progress);
    else if (const auto onFinished = std::exchange(callbacks.onFinished, {}))
        onFinished(juce::Result(result));
}

juce::Result ExportThread::renderAndWrite()
{
    auto workers = RenderWorkers::startIfUseful(source.numThreads);

    if (!letSoundDieAway(workers.get()))
        return juce::Result::fail(cancelledMessage);

    source.startPlaying();

    // This block only starts the transport; in the file it would be silence.
    juce::AudioBuffer<float> primingBlock(source.numChannels, source.blockSize);

    if (!render(primingBlock, workers.get()))
        return juce::Result::fail(cancelledMessage);

    const auto numFrames = std::ceil(secondsPerMinute * source.quarterNotes * options.sampleRate / source.getBpm());

    if (!(numFrames <= std::numeric_limits<int>::max()))
        return juce::Result::fail(tooLongMessage);

    juce::AudioBuffer<float> audio(source.numChannels, static_cast<int>(numFrames));

    if (!render(audio, workers.get()))
        return juce::Result::fail(cancelledMessage);

    workers.reset();
    const auto gain = options.antiClip ? gainAgainstClipping(audio) : std::optional(1.0f);

    if (!gain)
        return juce::Result::fail(cancelledMessage);

    return Platform::replaceFile(options.file,
                                 [&](const juce::File& newFile) { return writeWav(audio, *gain, newFile); });
}

std::optional<float> ExportThread::gainAgainstClipping(const juce::AudioBuffer<float>& audio) const
{
    auto peak = 0.0f;

    for (int start = 0; start < audio.getNumSamples(); start += framesPerChunk)
    {
        if (threadShouldExit())
            return std::nullopt;

        peak = std::max(peak, audio.getMagnitude(start, std::min(framesPerChunk, audio.getNumSamples() - start)));
    }

    return peak > 1.0f ? 1.0f / peak : 1.0f;
}

/** What was playing when the export began, with its releases and echoes, does not belong in the file. */
bool ExportThread::letSoundDieAway(Playback::EngineWorkers* workers)
{
    constexpr float silence = 0.00001f;
    constexpr double quietSecondsWanted = 1.0;
    constexpr double longestTailSeconds = 20.0;

    juce::AudioBuffer<float> block(source.numChannels, source.blockSize);
    const auto blockSeconds = source.blockSize / options.sampleRate;
    double quietSeconds = 0.0;

    for (double seconds = 0.0; seconds < longestTailSeconds && quietSeconds < quietSecondsWanted;
         seconds += blockSeconds)
    {
        if (!render(block, workers))
            return false;

        quietSeconds = block.getMagnitude(0, source.blockSize) < silence ? quietSeconds + blockSeconds : 0.0;
    }

    return true;
}

bool ExportThread::render(juce::AudioBuffer<float>& audio, Playback::EngineWorkers* workers)
{
    const auto total = audio.getNumSamples();
    const auto reportsProgress = total > source.blockSize;
    juce::MidiBuffer midi;

    for (int done = 0; done < total;)
    {
        if (threadShouldExit())
            return false;

        juce::AudioBuffer<float> block(audio.getArrayOfWritePointers(), audio.getNumChannels(), done,
                                       std::min(source.blockSize, total - done));
        block.clear();
        midi.clear();
        source.renderBlock(block, midi, workers);
        done += block.getNumSamples();

        if (reportsProgress)
        {
            progress = progressWhenRendered * static_cast<float>(done) / static_cast<float>(total);
            triggerAsyncUpdate();
        }
    }

    return !threadShouldExit();
}

juce::Result ExportThread::writeWav(juce::AudioBuffer<float>& audio, float gain, const juce::File& file) const
{
    auto stream = std::make_unique<juce::FileOutputStream>(file);

    if (stream->failedToOpen())
        return stream->getStatus();

    std::unique_ptr<juce::AudioFormatWriter> writer(juce::WavAudioFormat().createWriterFor(
        stream.get(), options.sampleRate, static_cast<unsigned>(audio.getNumChannels()), options.bitsPerSample, {}, 0));

    if (writer == nullptr)
        return juce::Result::fail("A WAV file cannot hold this format.");

    // The writer owns the stream now.
    auto& output = *stream.release();
    auto isWritten = true;

    for (int start = 0; isWritten && start < audio.getNumSamples(); start += framesPerChunk)
    {
        // The caller removes what was written, and the old file stays.
        if (threadShouldExit())
            return juce::Result::fail(cancelledMessage);

        const auto length = std::min(framesPerChunk, audio.getNumSamples() - start);
        audio.applyGain(start, length, gain);
        isWritten = writer->writeFromAudioSampleBuffer(audio, start, length);

        juce::NullCheckedInvocation::invoke(hooks.onChunkWritten);
    }

    const auto expectedSize = output.getPosition();
    writer.reset();

    // The last bytes reach the disk only when the writer closes, which reports nothing.
    return isWritten && file.getSize() >= expectedSize ? juce::Result::ok() : juce::Result::fail("The disk is full.");
}
} // namespace Orvanta::Plugin
