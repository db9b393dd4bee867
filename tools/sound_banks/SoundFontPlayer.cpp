/*
 * Turns one note of a preset into audio: it finds the preset's channel, walks to a key that
 * sounds, records once to measure the tuning error, and records again with that corrected. The
 * probes and both recordings go through record, on one synthesiser that keeps its voices and
 * channel tunings between calls. That is why record silences and retunes it before each note, and
 * why the order of its steps matters.
 */
#include "SoundFontPlayer.h"

#include "Measurements.h"

#include <mutex>

namespace Orvanta::SoundBanks
{
namespace
{
constexpr int middleKey = 60;
constexpr double centsPerSemitone = 100.0;
constexpr double latestOnsetSeconds = 0.15;

/** FluidSynth fills its global tables in the first synthesiser made, and does not make other threads wait for that. */
std::mutex creationLock;

/** Moves the sound to the start, past the near silence that some samples begin with. */
void removeLeadingSilence(Audio& audio)
{
    constexpr float onsetLevel = 0.025f;

    // The onset is the first frame within about 32 dB of the peak. In silent audio the threshold
    // is 0, which no frame is below, so nothing is shifted.
    const auto threshold = onsetLevel * audio.getMagnitude(0, audio.getNumSamples());
    const auto latestOnset = std::min(framesIn(latestOnsetSeconds), audio.getNumSamples());
    int onset = 0;

    while (onset < latestOnset && audio.getMagnitude(onset, 1) < threshold)
        ++onset;

    // The last frames hold leftovers after the shift, and the caller has to cut them off.
    for (const auto channel : { left, right })
        std::shift_left(audio.getWritePointer(channel), audio.getWritePointer(channel) + audio.getNumSamples(), onset);
}
} // namespace

SoundFontPlayer::SoundFontPlayer(const juce::File& soundFont)
{
    // Held to the end of the constructor, so players are created one at a time, font loading
    // included.
    const std::scoped_lock guard(creationLock);

    options.reset(new_fluid_settings());
    // The options have to be set before the synthesiser is made from them.
    fluid_settings_setnum(options.get(), "synth.sample-rate", sampleRate);
    fluid_settings_setint(options.get(), "synth.reverb.active", 0);
    fluid_settings_setint(options.get(), "synth.chorus.active", 0);
    fluid_settings_setint(options.get(), "synth.lock-memory", 0);
    fluid_settings_setint(options.get(), "synth.dynamic-sample-loading", 1);

    synth.reset(new_fluid_synth(options.get()));
    // The final 0 leaves the channels' presets alone, as channelFor selects them.
    fontId = fluid_synth_sfload(synth.get(), soundFont.getFullPathName().toRawUTF8(), 0);

    if (fontId == FLUID_FAILED)
        throw RenderError("cannot read " + soundFont.getFullPathName());

    fluid_synth_set_interp_method(synth.get(), -1, FLUID_INTERP_HIGHEST);
}

Audio SoundFontPlayer::play(const Take& take, Settings& settings)
{
    // The pitch stays at the take's note whatever the shift, so a shifted key is tuned back to it.
    Stroke stroke { .channel = channelFor(settings.text("name")),
                    .key = take.midiNote + static_cast<int>(settings.number("shift", 0.0)),
                    .velocity = static_cast<int>(settings.number("velocity", 90.0)),
                    .pitch = static_cast<double>(take.midiNote) };

    // Beyond an instrument's range its outermost key stands in.
    while (stroke.key != middleKey && !canPlay(stroke))
        stroke.key += stroke.key < middleKey ? 1 : -1;

    // The first recording only serves to measure. If it is 12 cents sharp and the detune setting
    // is 5, the pitch is lowered by 0.07 semitones for the second.
    const auto error = measureDetuning(record(stroke, take.length), take);
    stroke.pitch += (settings.number("detune", 0.0) - error) / centsPerSemitone;

    // Recorded a little longer, to make up for the silence that is then removed.
    auto audio = record(stroke, take.length + framesIn(latestOnsetSeconds));
    // At most latestOnsetSeconds is removed, the same amount that was added, so the frames kept
    // below are all recorded ones.
    removeLeadingSilence(audio);
    audio.setSize(channelCount, take.length, true);
    return audio;
}

int SoundFontPlayer::channelFor(const juce::String& presetName)
{
    if (const auto known = channelsByPreset.find(presetName); known != channelsByPreset.end())
        return known->second;

    auto* font = fluid_synth_get_sfont_by_id(synth.get(), fontId);
    fluid_sfont_iteration_start(font);

    while (auto* preset = fluid_sfont_iteration_next(font))
    {
        if (presetName != fluid_preset_get_name(preset))
            continue;

        // Channels are numbered from 0 in the order in which presets are first asked for.
        const auto channel = static_cast<int>(channelsByPreset.size());
        fluid_synth_program_select(synth.get(), channel, fontId, fluid_preset_get_banknum(preset),
                                   fluid_preset_get_num(preset));
        return channelsByPreset[presetName] = channel;
    }

    throw RenderError("the SoundFont has no preset " + presetName.quoted());
}

bool SoundFontPlayer::canPlay(const Stroke& stroke)
{
    constexpr float silence = 1.0e-6f;

    // A key for which the preset has no sample renders as silence.
    const auto probe = record(stroke, framesIn(latestOnsetSeconds));
    return probe.getMagnitude(0, probe.getNumSamples()) > silence;
}

Audio SoundFontPlayer::record(const Stroke& stroke, int length)
{
    auto audio = makeSilence(length);
    const auto write = [&](int frames)
    {
        fluid_synth_write_float(synth.get(), frames, audio.getWritePointer(left), 0, 1, audio.getWritePointer(right), 0,
                                1);
    };

    // FluidSynth renders ahead in small blocks, and the last of them still holds the previous note.
    constexpr int framesRenderedAhead = 128;
    fluid_synth_all_sounds_off(synth.get(), -1);
    // Both writes start at the buffer's first frame, so the note overwrites these leftovers. The
    // length must therefore be at least 128 frames.
    write(framesRenderedAhead);

    // Key 36 standing in for note 30 gives -600 cents. The tuning stays with the channel, so it is
    // set anew before every note.
    const auto cents = (stroke.pitch - stroke.key) * centsPerSemitone;
    fluid_synth_set_gen(synth.get(), stroke.channel, GEN_FINETUNE, static_cast<float>(cents));
    fluid_synth_noteon(synth.get(), stroke.channel, stroke.key, stroke.velocity);
    write(length);
    return audio;
}
} // namespace Orvanta::SoundBanks
