/*
 * Writes small WAV files and builds libraries whose catalogue points to them, so that tests read
 * banks from disk through the library itself. The path from fileOf and the folder and file name in
 * catalogueEntry must agree, or the library finds no samples. LoaderPause and waitForLoader steer
 * the background loader with ordinary requests and rely on its serving them in order.
 */
#include "playback/sampler/TinyBank.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
namespace
{
/** No test's catalogue has this bank, so asking for it reads no file. */
constexpr int absentBank = 1;

juce::File soundsFolder()
{
    return testHome().getChildFile("Sounds");
}

// Notes, octave range, loop points and reverb go in as raw JSON, so a test must supply valid JSON
// for them. Only name and group are quoted here.
juce::String catalogueEntry(const TinyBank& bank)
{
    juce::String entry;
    entry << R"({ "id": )" << bank.id << R"(, "name": )" << bank.name.quoted() << R"(, "group": )"
          << bank.group.quoted() << R"(, "folder": "Bank)" << bank.id
          << R"(", "filename": "Tiny-", "extension": ".wav")"
          << R"(, "params": { "attack": )" << bank.attack << R"(, "release": )" << bank.release
          << R"(, "maxSampleLength": )" << bank.maxSampleLength << R"(, "gain": )" << bank.gain
          << R"(, "crossfadeMode": )" << bank.crossfadeMode << R"( }, "notes": )" << bank.notes
          << R"(, "octaveRange": )" << bank.octaveRange << R"(, "loopPoints": )" << bank.loopPoints << R"(, "reverb": )"
          << bank.reverb << " }";
    return entry;
}
} // namespace

void TinyBank::write(const juce::String& key, int frames, const Wave& wave, int channels, double sampleRate) const
{
    juce::AudioBuffer<float> audio(channels, frames);

    for (int channel = 0; channel < channels; ++channel)
        for (int frame = 0; frame < frames; ++frame)
            audio.setSample(channel, frame, wave(channel, frame));

    ASSERT_TRUE(fileOf(key).create());
    // With 32 bits JUCE writes floats, which keep ramp values far above 1 intact. The writer takes
    // over the stream and completes the file when it is destroyed at the end of this method.
    const std::unique_ptr<juce::AudioFormatWriter> writer(juce::WavAudioFormat().createWriterFor(
        fileOf(key).createOutputStream().release(), sampleRate, static_cast<unsigned>(channels), 32, {}, 0));
    ASSERT_TRUE(writer->writeFromAudioSampleBuffer(audio, 0, frames));
}

void TinyBank::writeSine(const juce::String& key, double hz, double sampleRate) const
{
    const auto step = juce::MathConstants<double>::twoPi * hz / sampleRate;
    const auto sine = [step](int, int frame) { return static_cast<float>(std::sin(step * frame)); };
    // As many frames as the sample rate make exactly one second.
    write(key, juce::roundToInt(sampleRate), sine, 1, sampleRate);
}

juce::File TinyBank::fileOf(const juce::String& key) const
{
    return soundsFolder().getChildFile("Bank" + juce::String(id)).getChildFile("Tiny-" + key + ".wav");
}

std::unique_ptr<Core::Sampler::SoundLibrary> makeLibrary(const std::vector<TinyBank>& banks)
{
    juce::StringArray entries;

    for (const auto& bank : banks)
        entries.add(catalogueEntry(bank));

    const auto text = ("[" + entries.joinIntoString(",") + "]").toStdString();
    return std::make_unique<Core::Sampler::SoundLibrary>(text.data(), static_cast<int>(text.size()), soundsFolder());
}

LoaderPause::LoaderPause(Core::Sampler::SoundLibrary& library)
{
    // The wait runs inside the loader's own callback, so requests queued after this one cannot be
    // served until the pause ends.
    library.enqueueLoad(absentBank, [event = resume](auto) { event->wait(); });
}

// Ending the pause does not wait for the queued requests; call waitForLoader for that.
LoaderPause::~LoaderPause()
{
    resume->signal();
}

// All earlier requests are finished once this one is served. Calling it while the same thread
// holds a LoaderPause would wait for ever.
void waitForLoader(Core::Sampler::SoundLibrary& library)
{
    const auto served = std::make_shared<juce::WaitableEvent>();
    library.enqueueLoad(absentBank, [served](auto) { served->signal(); });
    served->wait();
}
} // namespace Orvanta::Testing
