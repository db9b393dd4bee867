/*
 * Renders an engine's share of one block: merged MIDI drives the devices, the strip applies gain
 * and pan, and the remaining MIDI goes to the output stage. processBlock() renders into a scratch
 * buffer and adds it to the output, while processBusBlock() works on the caller's buffer in place
 * and sends no MIDI. Both do nothing until preparation has seen a positive sample rate, and both
 * refresh the audible flag before the strip reads it.
 */
#include "playback/engines/PlaybackEngine.h"

namespace Orvanta::Playback
{
void PlaybackEngine::prepareToPlay(const ProcessingSettings& settings)
{
    hasSampleRate = settings.sampleRate > 0.0;

    if (!hasSampleRate)
        return;

    updateAudibility();
    strip.prepare(settings, audible);
    devices.prepare(settings);
    scratch.setSize(settings.numChannels, settings.blockSize);
}

void PlaybackEngine::processBlock(juce::AudioBuffer<float>& output, const juce::MidiBuffer& midiIn,
                                  const EngineBlock& block, const MidiOutputStage::Destinations& midiDestinations)
{
    if (!hasSampleRate)
        return;

    const auto numSamples = output.getNumSamples();
    midi.addMidiToBlock(midiIn);

    // A block without samples has no place for a note-off, so everything waits for the next.
    if (numSamples == 0)
        return;

    auto& blockMidi = midi.renderBlock(block, numSamples);

    constexpr bool keepContent = false;
    constexpr bool clearExtraSpace = false;
    constexpr bool avoidReallocating = true;
    // Reuses the memory from prepareToPlay() when a block is no larger, so that the audio thread
    // need not allocate.
    scratch.setSize(output.getNumChannels(), numSamples, keepContent, clearExtraSpace, avoidReallocating);
    scratch.clear();

    updateAudibility();
    devices.process(scratch, blockMidi, block.position);
    strip.process(scratch, audible);

    // Adds instead of copying, so what the output already holds stays. Of six output channels,
    // only 0 and 1 would receive anything.
    for (int channel = 0; channel < std::min(output.getNumChannels(), ChannelStrip::numMeteredChannels); ++channel)
        output.addFrom(channel, 0, scratch, channel, 0, numSamples);

    midiOutput.send(blockMidi, audible, midiDestinations);
}

void PlaybackEngine::processBusBlock(juce::AudioBuffer<float>& buffer, const EngineBlock& block)
{
    if (!hasSampleRate || buffer.getNumSamples() == 0)
        return;

    updateAudibility();
    devices.process(buffer, midi.renderBlock(block, buffer.getNumSamples()), block.position);
    strip.process(buffer, audible);
}

MidiEvents::KeySet PlaybackEngine::getAudibleKeys() const
{
    return audible ? midi.getSoundingKeys() : MidiEvents::KeySet {};
}

void PlaybackEngine::updateAudibility()
{
    // A missing soloCheck counts as no solo elsewhere. Muting wins over solo: an engine that is
    // both stays silent.
    const auto yieldsToSolo = !soloed && engineType != Type::master && soloCheck && soloCheck(getUid());
    audible = !muted && !yieldsToSolo;
}
} // namespace Orvanta::Playback
