#pragma once

#include "plugin/export/ExportOptions.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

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

    juce::Result renderAndWrite();

    /** These two give false when the export was asked to end before all was rendered. */
    bool letSoundDieAway(Playback::EngineWorkers* workers);
    bool render(juce::AudioBuffer<float>& audio, Playback::EngineWorkers* workers);

    /** The gain that keeps the audio from clipping, or none when the export was asked to end meanwhile. */
    std::optional<float> gainAgainstClipping(const juce::AudioBuffer<float>& audio) const;

    /** Applies the gain to the audio as it writes it. */
    juce::Result writeWav(juce::AudioBuffer<float>& audio, float gain, const juce::File& file) const;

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
