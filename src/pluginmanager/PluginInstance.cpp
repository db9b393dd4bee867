/*
 * Runs one hosted plug-in and guards it with a lock that the audio path only tries to take. A
 * block that gets the lock first takes over any bypass change, then saves its MIDI, adds releases
 * owed from earlier blocks, runs the plug-in and restores the MIDI if the plug-in makes none. A
 * block that does not get it leaves audio and MIDI as they were and only records the releases.
 * Preparing, resetting and state calls wait for the lock, so blocks are missed while they run.
 */
#include "pluginmanager/PluginInstance.h"

#include "pluginmanager/ExternalPluginWindow.h"
#include "pluginmanager/ForeignCode.h"

namespace pluginmanager
{
namespace
{
// Reserved up front, so that saving a block's MIDI on the audio thread need not allocate until it
// exceeds 65536 bytes.
constexpr size_t reservedMidiBytes = 64 * 1024;

/** Unlike assignment, this reuses the destination's memory. */
void copyMidi(const juce::MidiBuffer& source, juce::MidiBuffer& destination)
{
    destination.clear();
    destination.data.addArray(source.data);
}

void copySharedChannels(const juce::AudioBuffer<float>& source, juce::AudioBuffer<float>& destination)
{
    // Channels beyond the smaller count are left untouched in the destination, which must hold at
    // least as many samples as the source.
    for (int channel = 0; channel < std::min(source.getNumChannels(), destination.getNumChannels()); ++channel)
        destination.copyFrom(channel, 0, source, channel, 0, source.getNumSamples());
}
} // namespace

// The plug-in must not be null. It is declared before hasBypassParameter and so is already in
// place when that is initialised from it.
PluginInstance::PluginInstance(std::unique_ptr<juce::AudioPluginInstance> pluginToHost, StateChanged stateChanged)
    : plugin(std::move(pluginToHost)), hasBypassParameter(plugin->getBypassParameter() != nullptr)
{
    savedMidi.ensureSize(reservedMidiBytes);

    if (stateChanged)
    {
        // The plug-in keeps a plain pointer to this listener, so the listener must stay at its
        // address until the destructor removes it.
        changeListener.emplace(std::move(stateChanged));
        plugin->addListener(&*changeListener);
    }
}

PluginInstance::~PluginInstance()
{
    if (changeListener)
        plugin->removeListener(&*changeListener);

    // The listener goes first, so that nothing done here is reported as a change. The window was
    // built on the plug-in and must be gone before it.
    const juce::ScopedLock lock(instanceLock);
    plugin->releaseResources();
    window.reset();
    plugin.reset();
}

void PluginInstance::prepareToPlay(double sampleRate, int blockSize)
{
    const juce::ScopedLock lock(instanceLock);
    plugin->setRateAndBufferSizeDetails(sampleRate, blockSize);
    plugin->prepareToPlay(sampleRate, blockSize);
    // Sized here so that runPluginOnItsOwnChannels can reuse the memory for any block up to this
    // size.
    channelBuffer.setSize(getNumChannels(), blockSize);
}

void PluginInstance::reset()
{
    const juce::ScopedLock lock(instanceLock);
    plugin->reset();
}

void PluginInstance::setPosition(const juce::AudioPlayHead::PositionInfo& position)
{
    // If the lock is busy the position is dropped, and the plug-in keeps the one it was last
    // given.
    if (const juce::ScopedTryLock lock(instanceLock); lock.isLocked())
    {
        playHead.position = position;
        plugin->setPlayHead(&playHead);
    }
}

void PluginInstance::process(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processAs(SingleOutput::onItsOwnChannel, buffer, midi);
}

void PluginInstance::processInstrument(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    processAs(SingleOutput::onEveryChannel, buffer, midi);
}

void PluginInstance::processAs(SingleOutput singleOutput, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedTryLock lock(instanceLock);

    if (!lock.isLocked())
        return missedReleases.blockMissed(midi);

    // Must come before the test of bypassInEffect, so that a change applies to this whole block.
    applyPendingBypass();
    // Needed twice: catchUpOnReleases rebuilds the block from this copy, and the end of this
    // method restores it.
    copyMidi(midi, savedMidi);

    // Many plug-ins ignore their MIDI while bypassed, whether or not that is a parameter of theirs.
    if (bypassInEffect)
        missedReleases.blockMissed(midi);
    else
        catchUpOnReleases(midi);

    // A mono effect on a stereo buffer has 1 channel against 2 and takes the detour through
    // channelBuffer; a plug-in with no inputs and two outputs counts as 2 and runs in place.
    if (buffer.getNumChannels() == getNumChannels())
        runPlugin(buffer, midi);
    else
        runPluginOnItsOwnChannels(buffer, midi);

    if (singleOutput == SingleOutput::onEveryChannel)
        spreadSingleOutput(buffer);

    if (!plugin->producesMidi())
        copyMidi(savedMidi, midi);
}

void PluginInstance::setBypassed(bool bypass)
{
    // The value is stored before the flag, and applyPendingBypass takes the flag before it reads
    // the value. A change that falls in between raises the flag again, so the last value still
    // reaches the plug-in.
    bypassed = bypass;
    bypassPending = true;

    // When the lock is busy, the next block takes the change to the plug-in.
    if (const juce::ScopedTryLock lock(instanceLock); lock.isLocked())
        applyPendingBypass();
}

void PluginInstance::getStateInformation(juce::MemoryBlock& destination)
{
    const juce::ScopedLock lock(instanceLock);
    plugin->getStateInformation(destination);
}

void PluginInstance::setStateInformation(const juce::MemoryBlock& state)
{
    const juce::ScopedLock lock(instanceLock);
    plugin->setStateInformation(state.getData(), static_cast<int>(state.getSize()));
}

void PluginInstance::showEditor()
{
    const ScopedForeignCode foreignCode;

    if (window == nullptr)
    {
        // Made on the first call and kept until the destructor, so later calls show the same
        // window again.
        window = std::make_unique<ExternalPluginWindow>(*plugin);

        if (changeListener)
            window->onLeft = changeListener->stateChanged;
    }

    window->setVisible(true);
    window->toFront(true);
}

void PluginInstance::spreadSingleOutput(juce::AudioBuffer<float>& buffer) const
{
    if (plugin->getTotalNumOutputChannels() != 1)
        return;

    for (int channel = 1; channel < buffer.getNumChannels(); ++channel)
        buffer.copyFrom(channel, 0, buffer, 0, 0, buffer.getNumSamples());
}

int PluginInstance::getNumChannels() const
{
    return std::max(plugin->getTotalNumInputChannels(), plugin->getTotalNumOutputChannels());
}

void PluginInstance::applyPendingBypass()
{
    if (!bypassPending.exchange(false))
        return;

    bypassInEffect = bypassed;

    if (hasBypassParameter)
        plugin->getBypassParameter()->setValue(bypassInEffect ? 1.0f : 0.0f);
}

/** The releases go first, so that they spare a key that is struck again on the first sample. */
void PluginInstance::catchUpOnReleases(juce::MidiBuffer& midi)
{
    // Clearing first is necessary because addEvent() places an event after those already at the
    // same sample. With one note held and its release missed, a block that strikes the key at
    // sample 0 becomes off, on, and blockPlayed takes the count from 1 to 0 and back to 1.
    if (!missedReleases.isEmpty())
    {
        midi.clear();
        missedReleases.moveInto(midi);
        midi.data.addArray(savedMidi.data);
    }

    missedReleases.blockPlayed(midi);
}

void PluginInstance::runPlugin(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    // A plug-in with a bypass parameter keeps getting processBlock, since the parameter has
    // already told it to bypass itself.
    if (bypassInEffect && !hasBypassParameter)
        plugin->processBlockBypassed(buffer, midi);
    else
        plugin->processBlock(buffer, midi);
}

void PluginInstance::runPluginOnItsOwnChannels(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    constexpr bool keepContent = false;
    constexpr bool clearExtraSpace = false;
    constexpr bool avoidReallocating = true;
    channelBuffer.setSize(getNumChannels(), buffer.getNumSamples(), keepContent, clearExtraSpace, avoidReallocating);
    // The memory is reused, so without this the channels that the buffer lacks would carry audio
    // from an earlier block into the plug-in.
    channelBuffer.clear();

    copySharedChannels(buffer, channelBuffer);
    runPlugin(channelBuffer, midi);
    copySharedChannels(channelBuffer, buffer);
}
} // namespace pluginmanager
