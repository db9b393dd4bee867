#pragma once

#include "plugin/export/ExportOptions.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

namespace juce
{
class AudioFormatWriter;
}

namespace Orvanta::Playback
{
class EngineWorkers;
}

#include <atomic>
#include <functional>
#include <optional>

namespace Orvanta::Plugin
{
/** Renders a stretch of the song as fast as it can and writes it as a WAV file. Used once.

    Its thread never waits for the message thread, so that one can wait for it. Made and destroyed on the message
    thread, or while that is paused.
*/
class ExportThread final : private juce::Thread, private juce::AsyncUpdater
{
public:
    /** What is rendered. The functions are called on the export's thread. */
    struct Source
    {
        double quarterNotes = 0.0;
        int numChannels = 0;
        int blockSize = 0;

        /** The workers are null when the block is rendered on the export's thread alone. */
        std::function<void(juce::AudioBuffer<float>&, juce::MidiBuffer&, Playback::EngineWorkers*)> renderBlock;

        /** Called once all is quiet. The song sounds from the second block after it. */
        std::function<void()> startPlaying;

        /** Asked once a block has been rendered. */
        std::function<double()> getBpm;

        /** Threads that may render one block side by side, the export's own among them. */
        int numThreads = 1;
    };

    /** Called on the message thread, and never once the export is destroyed. Nothing is called when the thread did not
        start. */
    struct Callbacks
    {
        /** Stays below 1. */
        std::function<void(float fraction)> onProgress;

        /** Also called when the render failed with an exception. */
        std::function<void(const juce::Result&)> onFinished;
    };

    /** Starts at once; see hasStarted(). Only `startThread` and `onChunkWritten` of the hooks are used here. */
    ExportThread(AudioExportOptions optionsToUse, Source sourceToRender, Callbacks callbacksToUse,
                 ExportHooks hooksToUse = {});

    /** False when the system could not start the thread: then nothing happens and nothing is reported. */
    bool hasStarted() const { return started; }

    /** Ends the export within a block, or within a stretch of the file while it is written, and leaves the file as it
        was. */
    ~ExportThread() override;

private:
    void run() override;
    void handleAsyncUpdate() override;

    /** A WAV file that is written a stretch at a time. */
    class WavFile final
    {
    public:
        WavFile(const juce::File& fileToWrite, double sampleRate, int numChannels, int bitsPerSample);
        ~WavFile();

        /** Failed when the file could not be opened, or cannot hold the format. */
        juce::Result getStatus() const { return status; }

        /** False once the disk has refused a write. */
        bool write(const juce::AudioBuffer<float>& audio);

        /** Finishes the file; fails unless all of it reached the disk. */
        juce::Result close();

    private:
        const juce::File file;
        juce::Result status = juce::Result::ok();
        std::unique_ptr<juce::AudioFormatWriter> writer;
        juce::OutputStream* output = nullptr;
        bool isWritten = true;

        JUCE_DECLARE_NON_COPYABLE(WavFile)
    };

    struct Rendered
    {
        juce::Result result = juce::Result::ok();
        float peak = 0.0f;
    };

    /** Where a stretch of the song lies in all of it, for the progress. */
    struct Progress
    {
        int framesBefore = 0;
        int framesInAll = 0;
    };

    juce::Result renderAndWrite();

    /** Renders the song into the file as it goes, a stretch at a time, so that no more than that is held in memory. */
    Rendered renderInto(WavFile& wav, int numFrames, Playback::EngineWorkers* workers);

    /** Writes the rendered file again, turned by the gain. */
    juce::Result copyWithGain(const juce::File& rendered, WavFile& wav, float gain) const;

    /** These two give false when the export was asked to end before all was rendered. */
    bool letSoundDieAway(Playback::EngineWorkers* workers);
    bool render(juce::AudioBuffer<float>& audio, Playback::EngineWorkers* workers,
                std::optional<Progress> songProgress);

    const AudioExportOptions options;
    const Source source;
    Callbacks callbacks;
    const ExportHooks hooks;
    bool started = false;

    std::atomic<float> progress { 0.0f };

    /** `result` is valid once this is set. */
    std::atomic<bool> isFinished { false };
    juce::Result result = juce::Result::ok();

    JUCE_DECLARE_NON_COPYABLE(ExportThread)
};
} // namespace Orvanta::Plugin
