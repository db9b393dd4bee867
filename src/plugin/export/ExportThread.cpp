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

/** Some 1.4 seconds of audio: the song is written this much at a time as it is rendered, and that is all of it that
    is held in memory. */
constexpr int framesPerChunk = 65536;

/** What JUCE's WAV writer writes as floats. */
constexpr int floatingPointBits = 32;
} // namespace

ExportThread::WavFile::WavFile(const juce::File& fileToWrite, double sampleRate, int numChannels, int bitsPerSample)
    : file(fileToWrite)
{
    auto stream = std::make_unique<juce::FileOutputStream>(file);

    if (stream->failedToOpen())
    {
        status = stream->getStatus();
        return;
    }

    writer.reset(juce::WavAudioFormat().createWriterFor(stream.get(), sampleRate, static_cast<unsigned>(numChannels),
                                                        bitsPerSample, {}, 0));

    if (writer == nullptr)
    {
        status = juce::Result::fail("A WAV file cannot hold this format.");
        return;
    }

    // The writer owns the stream now.
    output = stream.release();
}

ExportThread::WavFile::~WavFile() = default;

bool ExportThread::WavFile::write(const juce::AudioBuffer<float>& audio)
{
    isWritten = isWritten && writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
    return isWritten;
}

juce::Result ExportThread::WavFile::close()
{
    if (writer == nullptr)
        return status;

    const auto expectedSize = output->getPosition();
    writer.reset();

    // The last bytes reach the disk only when the writer closes, which reports nothing.
    return isWritten && file.getSize() >= expectedSize ? juce::Result::ok() : juce::Result::fail("The disk is full.");
}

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

    if (!render(primingBlock, workers.get(), {}))
        return juce::Result::fail(cancelledMessage);

    const auto numFrames = std::ceil(secondsPerMinute * source.quarterNotes * options.sampleRate / source.getBpm());

    if (!(numFrames <= std::numeric_limits<int>::max()))
        return juce::Result::fail(tooLongMessage);

    const auto total = static_cast<int>(numFrames);

    if (!options.antiClip)
        return Platform::replaceFile(options.file,
                                     [&](const juce::File& newFile)
                                     {
                                         WavFile wav(newFile, options.sampleRate, source.numChannels,
                                                     options.bitsPerSample);
                                         return renderInto(wav, total, workers.get()).result;
                                     });

    // The gain is known only once all is rendered. Till then the song waits in a file of floats, which keeps every
    // sample as it was rendered, beside the target: in its folder, which may not be there yet.
    if (const auto created = options.file.getParentDirectory().createDirectory(); created.failed())
        return created;

    const auto rendered = Platform::newFileBeside(options.file);
    const auto asRendered = [&]
    {
        WavFile floats(rendered.getFile(), options.sampleRate, source.numChannels, floatingPointBits);
        return renderInto(floats, total, workers.get());
    }();

    if (asRendered.result.failed())
        return asRendered.result;

    workers.reset();
    const auto gain = asRendered.peak > 1.0f ? 1.0f / asRendered.peak : 1.0f;

    return Platform::replaceFile(options.file,
                                 [&](const juce::File& newFile)
                                 {
                                     WavFile wav(newFile, options.sampleRate, source.numChannels,
                                                 options.bitsPerSample);
                                     return copyWithGain(rendered.getFile(), wav, gain);
                                 });
}

ExportThread::Rendered ExportThread::renderInto(WavFile& wav, int numFrames, Playback::EngineWorkers* workers)
{
    if (const auto status = wav.getStatus(); status.failed())
        return { status };

    // Whole blocks, so that the song is rendered in the same blocks whatever the stretches.
    const auto blocksPerChunk = std::max(1, framesPerChunk / source.blockSize);
    juce::AudioBuffer<float> chunk(source.numChannels, blocksPerChunk * source.blockSize);
    auto peak = 0.0f;

    for (int done = 0; done < numFrames;)
    {
        juce::AudioBuffer<float> stretch(chunk.getArrayOfWritePointers(), chunk.getNumChannels(), 0,
                                         std::min(chunk.getNumSamples(), numFrames - done));

        if (!render(stretch, workers, Progress { .framesBefore = done, .framesInAll = numFrames }))
            return { juce::Result::fail(cancelledMessage) };

        peak = std::max(peak, stretch.getMagnitude(0, stretch.getNumSamples()));

        if (!wav.write(stretch))
            return { wav.close() };

        juce::NullCheckedInvocation::invoke(hooks.onChunkWritten);
        done += stretch.getNumSamples();
    }

    return { wav.close(), peak };
}

juce::Result ExportThread::copyWithGain(const juce::File& rendered, WavFile& wav, float gain) const
{
    if (const auto status = wav.getStatus(); status.failed())
        return status;

    const std::unique_ptr<juce::AudioFormatReader> reader(
        juce::WavAudioFormat().createReaderFor(rendered.createInputStream().release(), true));

    if (reader == nullptr)
        return juce::Result::fail(renderFailedMessage);

    juce::AudioBuffer<float> chunk(static_cast<int>(reader->numChannels), framesPerChunk);

    for (juce::int64 start = 0; start < reader->lengthInSamples; start += framesPerChunk)
    {
        // The caller removes what was written, and the old file stays.
        if (threadShouldExit())
            return juce::Result::fail(cancelledMessage);

        const auto length = static_cast<int>(std::min<juce::int64>(framesPerChunk, reader->lengthInSamples - start));
        juce::AudioBuffer<float> stretch(chunk.getArrayOfWritePointers(), chunk.getNumChannels(), 0, length);

        if (!reader->read(&stretch, 0, length, start, true, true))
            return juce::Result::fail(renderFailedMessage);

        stretch.applyGain(gain);

        if (!wav.write(stretch))
            break;

        juce::NullCheckedInvocation::invoke(hooks.onChunkWritten);
    }

    return wav.close();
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
        if (!render(block, workers, {}))
            return false;

        quietSeconds = block.getMagnitude(0, source.blockSize) < silence ? quietSeconds + blockSeconds : 0.0;
    }

    return true;
}

bool ExportThread::render(juce::AudioBuffer<float>& audio, Playback::EngineWorkers* workers,
                          std::optional<Progress> songProgress)
{
    const auto total = audio.getNumSamples();
    const auto reportsProgress = songProgress && songProgress->framesInAll > source.blockSize;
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
            progress = progressWhenRendered * static_cast<float>(songProgress->framesBefore + done)
                       / static_cast<float>(songProgress->framesInAll);
            triggerAsyncUpdate();
        }
    }

    return !threadShouldExit();
}
} // namespace Orvanta::Plugin
