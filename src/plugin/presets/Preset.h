#pragma once

#include "core/parameters/StateIds.h"

namespace Orvanta::Plugin
{
/** A preset file and where it is listed. The default one stands for no preset at all. */
struct Preset
{
    Preset() = default;

    Preset(const juce::File& presetFile, const juce::String& presetCategory)
        : file(presetFile), category(presetCategory)
    {
        if (hasFile())
            name = file.getFileNameWithoutExtension();
    }

    bool hasFile() const { return file != juce::File(); }
    bool operator==(const Preset&) const = default;

    juce::File file;
    juce::String name = StateIds::Presets::noPreset;
    juce::String category = StateIds::Presets::noPreset;
};
} // namespace Orvanta::Plugin
