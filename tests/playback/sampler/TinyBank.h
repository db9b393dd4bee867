#pragma once

#include "playback/sampler/SoundLibrary.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orvanta::Testing
{
/** A bank for one test: its catalogue entry, and WAV files in the test's own "Sounds" folder. */
struct TinyBank
{
    using Wave = std::function<float(int channel, int frame)>;

    /** A file of exact floats. The key is a note name and an octave. */
    void write(const juce::String& key, int frames, const Wave& wave, int channels = 1,
               double sampleRate = 44100.0) const;

    /** One second of a sine wave. */
    void writeSine(const juce::String& key, double hz, double sampleRate = 44100.0) const;

    juce::File fileOf(const juce::String& key) const;

    int id = 41;
    juce::String name = "Tiny";
    juce::String group = "Piano";
    juce::String notes = R"(["C", "D#", "F#", "A"])";
    juce::String octaveRange = "[3, 3]";
    juce::String loopPoints = "[]";
    double attack = 0.0;
    double release = 0.2;
    double maxSampleLength = 9.0;
    double gain = 1.0;
    int crossfadeMode = 1;
    juce::String reverb = "{}";
};

std::unique_ptr<Core::Sampler::SoundLibrary> makeLibrary(const std::vector<TinyBank>& banks);

/** Keeps a library's loader busy for as long as it lives, so that the requests made meanwhile stay queued. */
class LoaderPause final
{
public:
    explicit LoaderPause(Core::Sampler::SoundLibrary& library);
    ~LoaderPause();

private:
    const std::shared_ptr<juce::WaitableEvent> resume = std::make_shared<juce::WaitableEvent>();
};

/** Returns once every request made so far has been served. */
void waitForLoader(Core::Sampler::SoundLibrary& library);
} // namespace Orvanta::Testing
