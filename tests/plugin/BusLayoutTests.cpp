/*
 * Asks both plug-in variants whether they support various pairs of input and output channel
 * counts.
 */
#include "plugin/PluginAudioProcessor.h"

#include <gtest/gtest.h>

namespace Orvanta::Plugin
{
TEST(BusLayout, OnlyTheInstrumentDoesWithoutAnInput)
{
    const PluginAudioProcessor instrument(Variant::instrument);
    const PluginAudioProcessor effect(Variant::effect);

    // Equal mono or stereo pairs suit both variants. No input with a stereo output is the one case
    // where they differ; six channels on either side, or no output, are refused by both.
    const struct
    {
        int inputs;
        int outputs;
        bool instrumentAccepts;
        bool effectAccepts;
    } cases[] {
        { 2, 2, true, true },   { 1, 1, true, true },   { 0, 2, true, false },
        { 6, 2, false, false }, { 2, 6, false, false }, { 2, 0, false, false },
    };

    for (const auto& [inputs, outputs, instrumentAccepts, effectAccepts] : cases)
    {
        juce::AudioProcessor::BusesLayout layout;
        // A count of 0 gives an empty channel set, which stands for a disabled bus.
        layout.inputBuses.add(juce::AudioChannelSet::canonicalChannelSet(inputs));
        layout.outputBuses.add(juce::AudioChannelSet::canonicalChannelSet(outputs));

        EXPECT_EQ(instrument.isBusesLayoutSupported(layout), instrumentAccepts) << inputs << " to " << outputs;
        EXPECT_EQ(effect.isBusesLayoutSupported(layout), effectAccepts) << inputs << " to " << outputs;
    }
}
} // namespace Orvanta::Plugin
