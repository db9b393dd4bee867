#pragma once

#include "Settings.h"
#include "Take.h"

#include <fluidsynth.h>

#include <map>
#include <memory>

namespace Orvanta::SoundBanks
{
/** Records single notes from the presets of a SoundFont, dry and in tune. One for each thread. */
class SoundFontPlayer final
{
public:
    explicit SoundFontPlayer(const juce::File& soundFont);

    /** resources/sounds/README.md lists the settings. */
    Audio play(const Take& take, Settings& settings);

private:
    struct Stroke
    {
        int channel = 0;
        int key = 0;
        int velocity = 0;
        double pitch = 0.0; ///< What the key is retuned to, as a MIDI note with a fraction.
    };

    int channelFor(const juce::String& presetName);
    bool canPlay(const Stroke& stroke);
    Audio record(const Stroke& stroke, int length);

    std::unique_ptr<fluid_settings_t, decltype(&delete_fluid_settings)> options { nullptr, delete_fluid_settings };
    std::unique_ptr<fluid_synth_t, decltype(&delete_fluid_synth)> synth { nullptr, delete_fluid_synth };
    int fontId = 0;

    /** Each preset keeps a channel, since its samples are decoded anew whenever it is selected. */
    std::map<juce::String, int> channelsByPreset;
};
} // namespace Orvanta::SoundBanks
