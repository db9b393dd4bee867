/*
 * Saves and restores an engine through two byte properties: the live state, with parameters,
 * device choices and output name, and the large state, with the data of the plug-ins. The live
 * state has to be applied first, because a plug-in's data is kept only where the live state names
 * a plug-in. Data then waits in its slot until it is delivered. notifyGuard keeps the engine's own
 * property writes from coming back through onPropertyChanged() as changes to apply.
 */
#include "playback/engines/PlaybackEngine.h"

#include "core/parameters/CheckedTree.h"
#include "playback/engines/PlaybackEngineManager.h"

namespace Orvanta::Playback
{
using namespace Core::Sequencer;

namespace
{
constexpr auto instrumentStateKey = "ext_inst_state";

std::vector<std::uint8_t> toBytes(const juce::MemoryBlock& block)
{
    return { block.begin(), block.end() };
}

void readPluginState(const juce::var& stored, const LiveState::Choice& choice, PluginSlot& slot)
{
    // Data for a slot without a chosen plug-in is ignored, and missing data leaves whatever
    // already waits there untouched.
    if (const auto* state = stored.getBinaryData(); state != nullptr && choice.id.isNotEmpty())
        slot.waitingState = *state;
}
} // namespace

void PlaybackEngine::writeLiveState(const ActionContext& context)
{
    // Without the guard, setting the property would make onPropertyChanged() apply the state that
    // was just written.
    const juce::ScopedValueSetter guard(notifyGuard, true);
    properties.set(Keys::liveState, toBytes(liveState.toBinary()), context);
}

void PlaybackEngine::applyLiveState(const Bytes& bytes, Cause cause)
{
    const juce::ScopedValueSetter guard(notifyGuard, true);
    const UndoManager::ScopedSuspend suspend(services.undoManager);

    // Decoded into a copy, so that the target stays intact while the calls below change liveState
    // step by step.
    auto wanted = liveState;
    wanted.fromBinary(bytes.data(), bytes.size());

    for (int index = 0; index < numParameters; ++index)
    {
        const auto type = static_cast<ParamType>(index);
        setParameterValue(type, wanted[type]);
    }

    if (!isBus())
        loadInstrument(wanted.instrument, cause);

    // Has to precede the loop, which addresses the inserts by slot number.
    restoreInsertOrder(wanted);

    for (int slot = 0; slot < numInserts; ++slot)
    {
        liveState.insertAt(slot).powered = wanted.insertAt(slot).powered;
        updateInsertPoweredParameter(slot);
        loadInsert(wanted.insertAt(slot).choice, slot, cause);
    }

    liveState.outputName = wanted.outputName;
    updateMidiOutputDevice();
}

PlaybackEngine::Bytes PlaybackEngine::buildLargeState() const
{
    juce::ValueTree tree("plugin_tree");

    // An empty instrument state is left out, whereas an insert's state is stored even if empty,
    // under its slot number as text, such as "0".
    if (const auto state = devices.getInstrument().getState(); state && !state->isEmpty())
        tree.setProperty(instrumentStateKey, *state, nullptr);

    for (int slot = 0; slot < numInserts; ++slot)
        if (const auto state = devices.getInsert(slot).getState())
            tree.setProperty(juce::String(slot), *state, nullptr);

    juce::MemoryOutputStream stream;
    tree.writeToStream(stream);
    return toBytes(stream.getMemoryBlock());
}

/** Leaves the states waiting in their slots, where a save finds them until they are delivered. */
void PlaybackEngine::readLargeState(const Bytes& bytes)
{
    // The stream reads the caller's bytes without copying them, so they must outlive it; here both
    // end with this call.
    juce::MemoryInputStream stream(bytes.data(), bytes.size(), false);
    const auto tree = Core::Parameters::readCheckedTree(stream);
    readPluginState(tree[instrumentStateKey], liveState.instrument, devices.getInstrument());

    for (int slot = 0; slot < numInserts; ++slot)
        readPluginState(tree[juce::String(slot)], liveState.insertAt(slot).choice, devices.getInsert(slot));
}

void PlaybackEngine::deliverPluginStates()
{
    devices.getInstrument().deliverWaitingState();

    for (int slot = 0; slot < numInserts; ++slot)
        devices.getInsert(slot).deliverWaitingState();
}

void PlaybackEngine::onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                                       const std::optional<std::any>&)
{
    // Handled ahead of the guard below, so the channel also follows during a restore or while the
    // engine is retired.
    if (key == Keys::outputChannel)
        midiOutput.setChannel(getOutputChannel());

    // Gives null for a value of another type, which the check below turns into an early return.
    const auto* bytes = std::any_cast<Bytes>(&value);

    if (notifyGuard || isRetired || bytes == nullptr)
        return;

    if (key == Keys::liveState)
    {
        applyLiveState(*bytes, Cause::undo);
    }
    else if (key == Keys::largeState)
    {
        readLargeState(*bytes);
        deliverPluginStates();
    }
}

void PlaybackEngine::retire()
{
    // Set first, so that property changes arriving from here on no longer load devices. The
    // plug-in states stay in their slots, where serialize() still finds them.
    isRetired = true;
    trackObserver.reset();
    track.reset();
    devices.unloadKeepingStates();
    midiOutput.disconnect();
}

void PlaybackEngine::reinstate(std::shared_ptr<Track> restoredTrack)
{
    isRetired = false;
    // Drops MIDI left over from before the retirement, so that it is not played when the engine
    // returns.
    midi.startAfresh();
    attachTrack(std::move(restoredTrack));
    applyLiveState(properties.get<Bytes>(Keys::liveState), Cause::restore);
}

SerializedData PlaybackEngine::serialize() const
{
    auto saved = properties.serialize();
    // Built only into the saved copy; the property itself keeps its old bytes and no observer is
    // called.
    saved.set(Keys::largeState, buildLargeState());
    return { { SerializedKeys::uid, getUid() }, { SerializedKeys::properties, std::move(saved) } };
}

DeferredStep PlaybackEngine::deserialize(const SerializedData& data)
{
    if (!data.contains(SerializedKeys::uid))
        return {};

    setUid(data.get<Uid>(SerializedKeys::uid));

    // The properties are read at once, while announcing and applying them wait until the caller
    // runs the step. The step holds a plain pointer, so the engine must still exist then. Data
    // without a uid yields an empty step and changes nothing.
    return [this, announceProperties = properties.deserialize(data.getChild(SerializedKeys::properties))]
    { finishRestore(announceProperties); };
}

void PlaybackEngine::finishRestore(const DeferredStep& announceProperties)
{
    // applyLiveState() and writeLiveState() set the same guard, but each restores the value it
    // found, so it stays true until this method ends.
    const juce::ScopedValueSetter guard(notifyGuard, true);
    runStep(announceProperties);

    engineType = static_cast<Type>(properties.get(Keys::engineType, static_cast<int>(engineType)));

    if (!isBus())
        attachTrack(manager.getArrangement().getTrack(properties.get<Uid>(Keys::attachedTrack)));

    applyLiveState(properties.get<Bytes>(Keys::liveState), Cause::restore);
    // Stores the state as it now stands after being applied, so that property and engine agree.
    writeLiveState(ActionContext::silent());
    readLargeState(properties.get<Bytes>(Keys::largeState));

    // Delivery waits for a later turn of the message loop. The engine may be gone by then, hence
    // the weak reference.
    juce::MessageManager::callAsync(
        [engine = juce::WeakReference<PlaybackEngine>(this)]
        {
            if (engine != nullptr)
                engine->deliverPluginStates();
        });
}
} // namespace Orvanta::Playback
