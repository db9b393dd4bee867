/*
 * Gives JUCE's plug-in wrapper a new processor of the instrument variant, which the caller owns.
 */
#include "plugin/PluginAudioProcessor.h"

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new Orvanta::Plugin::PluginAudioProcessor(Orvanta::Plugin::Variant::instrument);
}
