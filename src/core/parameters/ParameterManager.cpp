#include "core/parameters/ParameterManager.h"

#include "core/parameters/CheckedTree.h"
#include "core/parameters/HostParameters.h"
#include "core/parameters/StateIds.h"

namespace
{

namespace HiddenKeys = Orvanta::StateIds::HiddenParameter;
namespace HostKeys = Orvanta::StateIds::HostParameter;

/** A parameter without a stored value gets its default. */
void removeValuesThatAreNoNumbers(const juce::ValueTree& tree)
{
    for (auto child : tree)
    {
        const auto& key = child.hasType(HiddenKeys::root) ? HiddenKeys::value : HostKeys::value;

        if (!std::isfinite(static_cast<float>(child[key])))
            child.removeProperty(key, nullptr);
    }
}

/** Stored, and a number once read as one. */
bool isNumber(const juce::var& value)
{
    return !value.isVoid() && std::isfinite(static_cast<float>(value));
}

/** The first "PARAM" child with the id: where a state holds a host parameter's value. */
juce::ValueTree findPlaceOfHostValue(const juce::ValueTree& tree, const juce::String& id)
{
    for (const auto& child : tree)
        if (child.hasType(HostKeys::root) && child[HostKeys::name] == id)
            return child;

    return {};
}

void storeHiddenValue(juce::ValueTree& tree, const juce::String& id, float value)
{
    if (auto child = tree.getChildWithProperty(HiddenKeys::name, id); child.isValid())
        child.setProperty(HiddenKeys::value, value, nullptr);
    else
        tree.appendChild({ HiddenKeys::root, { { HiddenKeys::name, id }, { HiddenKeys::value, value } } }, nullptr);
}

} // namespace

struct ParameterManager::Entry
{
    float load() { return hostValue != nullptr ? hostValue->load() : std::atomic_ref(record.value).load(); }
    void store(float value) { std::atomic_ref(record.value).store(value); }

    /** JUCE's state keeps a copy of a host parameter's value, which it reads from the parameter and then stores, with
        nothing to keep another thread from setting the parameter in between. This stores the copy again until the
        parameter has not changed meanwhile: as every write that stores the copy then ends here, the last to store it
        stores what the parameter holds. True when the copy changed. */
    bool takeValueOfParameter()
    {
        auto changed = false;

        for (;;)
        {
            const auto normalised = hostParameter->getValue();
            const auto value = hostParameter->convertFrom0to1(normalised);
            changed = hostValue->exchange(value) != value || changed;

            if (hostParameter->getValue() == normalised)
                return changed;
        }
    }

    bool isHidden() const { return hostParameter == nullptr && record.kind != ParamData::Kind::Id; }

    void callListeners(float value)
    {
        listeners.call([&](ParameterManager::Listener& listener) { listener.parameterChanged(record.id, value); });
    }

    /** False when another thread is calling them: a view's listener may take as long as it takes to build a page. */
    bool tryToCallListeners(float value)
    {
        const juce::ScopedTryLock lock(listenerLock);

        if (lock.isLocked())
            callListeners(value);

        return lock.isLocked();
    }

    ParamData record;
    std::size_t index = 0;

    juce::RangedAudioParameter* hostParameter = nullptr;
    std::atomic<float>* hostValue = nullptr;

    juce::CriticalSection listenerLock;
    juce::ListenerList<ParameterManager::Listener> listeners;

    // The message thread's alone.
    bool announcesOnceJuceIsDone = false;
    bool owesAnnouncement = false;
    int openGestures = 0;
    float valueBeforeGesture = 0.0f;
};

ParameterManager::ParameterManager() = default;

ParameterManager::~ParameterManager()
{
    cancelPendingUpdate();
}

void ParameterManager::init(std::span<const ParamData> records, juce::AudioProcessor& processor,
                            const juce::Identifier& stateType, juce::UndoManager* undoManager)
{
    jassert(state == nullptr);

    for (auto* queue :
         { &pendingFromOtherThreads, &pendingOnAudioThread, &unannounced, &announcedFromTheLoop, &untoldToTheHost })
        queue->setNumParameters(records.size());

    juce::AudioProcessorValueTreeState::ParameterLayout layout;

    for (const auto& record : records)
        if (find(record.id) == nullptr)
            addParam(record, layout);

    state = std::make_unique<juce::AudioProcessorValueTreeState>(processor, undoManager, stateType, std::move(layout));

    for (const auto& entry : entries)
    {
        entry->hostParameter = state->getParameter(entry->record.id);
        entry->hostValue = state->getRawParameterValue(entry->record.id);
        state->addParameterListener(entry->record.id, this);
    }

    storeValuesIn(getState());
}

void ParameterManager::addParam(ParamData record, juce::AudioProcessorValueTreeState::ParameterLayout& layout)
{
    record.value = record.defaultValue;

    if (record.kind == ParamData::Kind::Choice)
        record.range = record.getChoiceRange();

    if (record.isHostParameter)
        if (auto parameter = makeHostParameter(record))
            layout.add(std::move(parameter));

    auto& entry = *entries.emplace_back(std::make_unique<Entry>());
    entry.record = std::move(record);
    entry.index = entries.size() - 1;

    entriesById.emplace(entry.record.id.toRawUTF8(), &entry);
    pendingOnAudioThread.push(entry.index);
}

ParameterManager::Entry* ParameterManager::find(juce::StringRef id) const
{
    const auto found = entriesById.find(id.text.getAddress());
    return found != entriesById.end() ? found->second : nullptr;
}

float ParameterManager::getValue(juce::StringRef id) const
{
    auto* entry = find(id);
    return entry != nullptr ? entry->load() : 0.0f;
}

void ParameterManager::setValue(juce::StringRef id, const ParamValue& value, NotifyHost notifyHost)
{
    if (const auto* number = std::get_if<float>(&value))
        setValue(id, *number, notifyHost);
    else if (const auto* integer = std::get_if<int>(&value))
        setValue(id, static_cast<float>(*integer), notifyHost);
}

void ParameterManager::setValue(juce::StringRef id, float value, NotifyHost notifyHost)
{
    auto* entry = find(id);

    if (entry == nullptr)
        return;

    if (entry->hostParameter != nullptr)
        setHostValue(*entry, entry->hostParameter->convertTo0to1(value), notifyHost);
    else if (entry->isHidden())
    {
        const auto before = entry->load();
        dispatch(*entry, value);

        if (onHiddenValueSet && before != value)
            onHiddenValueSet();
    }
}

void ParameterManager::setHostValue(Entry& entry, float normalised, NotifyHost notifyHost)
{
    auto& parameter = *entry.hostParameter;

    const auto setWithoutTellingTheHost = [&]
    {
        parameter.setValue(normalised);

        // Of any but a float parameter, JUCE's state only learns what the host is told.
        if (entry.takeValueOfParameter())
            dispatch(entry, entry.load());
    };

    // JUCE tells the host while it holds a lock of the parameter's, for as long as the host's callbacks take, and a
    // host may save a state in one, or hand one over, on a thread of its own. Only the message thread may wait for
    // that: elsewhere, on the audio thread above all, the value is set at once and the host hears of it from the loop.
    // JUCE's state hears of a float parameter's value as it is set, under a lock of its own that it holds only while
    // our listener takes the value and passes it on, never while the host's callbacks run.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

    if (messageManager != nullptr && !messageManager->isThisTheMessageThread())
    {
        setWithoutTellingTheHost();

        if (notifyHost == NotifyHost::yes)
            tellTheHostFromTheLoop(entry);

        return;
    }

    const auto set = [&]
    {
        if (notifyHost == NotifyHost::yes)
            parameter.setValueNotifyingHost(normalised);
        else
            setWithoutTellingTheHost();
    };

    // JUCE holds the parameter's lock while it tells its listeners, as the host is told and, of a float parameter, also
    // as it is set without telling the host; a host's thread that writes the parameter waits for it. The message
    // thread's listeners, which may take long, hear of the change once JUCE is done.
    if (messageManager == nullptr || entry.announcesOnceJuceIsDone)
    {
        set();
        return;
    }

    {
        const juce::ScopedValueSetter<bool> deferring(entry.announcesOnceJuceIsDone, true);
        entry.owesAnnouncement = false;
        set();
    }

    if (std::exchange(entry.owesAnnouncement, false))
        announce(entry, entry.load());
}

void ParameterManager::tellTheHostFromTheLoop(Entry& entry)
{
    untoldToTheHost.push(entry.index);
    triggerAsyncUpdate();
}

/** What the parameter holds by now, which may be newer than the write that was owed. JUCE takes the parameter's lock
    only once it has the value, and may wait for it while a host's callback runs on another thread, which may set the
    parameter and tell the host meanwhile: the host is told again until the value has not changed as it was told. */
void ParameterManager::tellTheHost(Entry& entry)
{
    auto& parameter = *entry.hostParameter;

    for (auto normalised = parameter.getValue();;)
    {
        parameter.sendValueChangedMessageToListeners(normalised);

        if (const auto now = parameter.getValue(); now != normalised)
            normalised = now;
        else
            return;
    }
}

const ParameterManager::ParamData& ParameterManager::getParamData(juce::StringRef id) const
{
    const auto* entry = find(id);
    return entry != nullptr ? entry->record : defaultRecord;
}

juce::RangedAudioParameter* ParameterManager::getParameter(juce::StringRef id) const
{
    const auto* entry = find(id);
    return entry != nullptr ? entry->hostParameter : nullptr;
}

void ParameterManager::beginGesture(juce::StringRef id)
{
    auto* entry = find(id);

    if (entry == nullptr || entry->hostParameter == nullptr)
        return;

    if (juce::MessageManager::existsAndIsCurrentThread() && entry->openGestures++ == 0)
        entry->valueBeforeGesture = entry->load();

    entry->hostParameter->beginChangeGesture();
}

void ParameterManager::endGesture(juce::StringRef id)
{
    auto* entry = find(id);

    if (entry == nullptr || entry->hostParameter == nullptr)
        return;

    entry->hostParameter->endChangeGesture();

    if (!juce::MessageManager::existsAndIsCurrentThread() || entry->openGestures == 0 || --entry->openGestures > 0)
        return;

    if (const auto value = entry->load(); value != entry->valueBeforeGesture && onEdited)
        onEdited(entry->record.id, entry->valueBeforeGesture, value);
}

void ParameterManager::addListener(juce::StringRef id, Listener* listener)
{
    if (auto* entry = find(id); entry != nullptr && listener != nullptr)
    {
        const juce::ScopedLock lock(entry->listenerLock);
        entry->listeners.add(listener);
    }
}

void ParameterManager::removeListener(juce::StringRef id, Listener* listener)
{
    if (auto* entry = find(id); entry != nullptr && listener != nullptr)
    {
        const juce::ScopedLock lock(entry->listenerLock);
        entry->listeners.remove(listener);
    }
}

void ParameterManager::parameterChanged(const juce::String& id, float)
{
    if (auto* entry = find(id))
    {
        entry->takeValueOfParameter();
        dispatch(*entry, entry->load(), Caller::juce);
    }
}

void ParameterManager::dispatch(Entry& entry, float value, Caller caller)
{
    entry.store(value);

    // On the message thread JUCE may be calling, holding the parameter's lock that the host's other threads wait for:
    // the listeners there hear of the change once JUCE is done, at the end of our own write or, when the host made it,
    // from the message loop. So too where a host ran its last block on the message thread, offline say.
    const auto onMessageThread = juce::MessageManager::existsAndIsCurrentThread();

    if (onMessageThread && (entry.announcesOnceJuceIsDone || caller == Caller::juce))
    {
        if (entry.announcesOnceJuceIsDone)
            entry.owesAnnouncement = true;
        else
            announceFromTheLoop(entry);

        pendingFromOtherThreads.push(entry.index);
        return;
    }

    // Queued before the listeners hear of it, so that one that throws does not cost the parameter its handler.
    if (juce::Thread::getCurrentThreadId() == audioThreadId)
    {
        pendingOnAudioThread.push(entry.index);
        announceWithoutWaiting(entry);
        return;
    }

    // Any other thread may be a host's own audio thread while an export runs the blocks, or one of the workers on
    // which a host runs its blocks in turn: only the message thread may wait for the listeners. One that is busy hears
    // of the change as the next block takes it from the queue.
    if (onMessageThread)
        announce(entry, value);
    else
        entry.tryToCallListeners(value);

    pendingFromOtherThreads.push(entry.index);
}

void ParameterManager::announceFromTheLoop(Entry& entry)
{
    announcedFromTheLoop.push(entry.index);
    triggerAsyncUpdate();
}

void ParameterManager::handleAsyncUpdate()
{
    untoldToTheHost.drain([this](std::size_t index) { tellTheHost(*entries[index]); });

    announcedFromTheLoop.drain(
        [this](std::size_t index)
        {
            auto& entry = *entries[index];
            announce(entry, entry.load());
        });
}

void ParameterManager::announce(Entry& entry, float value)
{
    const juce::ScopedLock lock(entry.listenerLock);
    entry.callListeners(value);
}

void ParameterManager::announceWithoutWaiting(Entry& entry)
{
    if (!entry.tryToCallListeners(entry.load()))
        unannounced.push(entry.index);
}

void ParameterManager::processAudioThreadQueue()
{
    audioThreadId = juce::Thread::getCurrentThreadId();

    unannounced.drain([this](std::size_t index) { announceWithoutWaiting(*entries[index]); });

    pendingFromOtherThreads.drain(
        [this](std::size_t index)
        {
            pendingOnAudioThread.push(index);
            announceWithoutWaiting(*entries[index]);
        });

    pendingOnAudioThread.drain(
        [this](std::size_t index)
        {
            if (auto& entry = *entries[index]; entry.record.onChange)
                entry.record.onChange(entry.load());
        });
}

void ParameterManager::storeValuesIn(juce::ValueTree& tree) const
{
    for (const auto& entry : entries)
        if (entry->isHidden())
            storeHiddenValue(tree, entry->record.id, entry->load());

    storeHostValuesIn(tree);
}

void ParameterManager::storeHostValuesIn(juce::ValueTree& tree) const
{
    storeHostValuesIn(tree, getHostValues());
}

std::vector<float> ParameterManager::getHostValues() const
{
    std::vector<float> values;

    for (const auto& entry : entries)
        if (entry->hostParameter != nullptr)
            values.push_back(entry->load());

    return values;
}

std::vector<juce::String> ParameterManager::getHostIds() const
{
    std::vector<juce::String> ids;

    for (const auto& entry : entries)
        if (entry->hostParameter != nullptr)
            ids.push_back(entry->record.id);

    return ids;
}

void ParameterManager::storeHostValuesIn(juce::ValueTree& tree, const std::vector<float>& values) const
{
    auto value = values.begin();

    for (const auto& entry : entries)
    {
        if (entry->hostParameter == nullptr || value == values.end())
            continue;

        auto child = findPlaceOfHostValue(tree, entry->record.id);

        if (!child.isValid())
            tree.appendChild(child = juce::ValueTree(HostKeys::root, { { HostKeys::name, entry->record.id } }),
                             nullptr);

        child.setProperty(HostKeys::value, *value++, nullptr);
    }
}

void ParameterManager::writeStateToMemoryBlock(juce::MemoryBlock& destination)
{
    if (state == nullptr)
        return;

    const auto tree = copyState();
    juce::MemoryOutputStream stream(destination, false);
    tree.writeToStream(stream);
}

juce::ValueTree ParameterManager::copyState()
{
    auto tree = state->copyState();
    storeValuesIn(tree);
    return tree;
}

void ParameterManager::restoreHostValues(const juce::ValueTree& tree)
{
    tellTheHostOf(takeHostValues(tree));
}

ParameterManager::UntoldHostValues ParameterManager::takeHostValues(const juce::ValueTree& tree)
{
    UntoldHostValues untold;

    for (const auto& entry : entries)
    {
        if (entry->hostParameter == nullptr)
            continue;

        auto& parameter = *entry->hostParameter;
        const auto& value = findPlaceOfHostValue(tree, entry->record.id)[HostKeys::value];
        const auto normalised =
            isNumber(value) ? parameter.convertTo0to1(static_cast<float>(value)) : parameter.getDefaultValue();

        // Those that do not change are not reported to the host as changes.
        if (parameter.getValue() == normalised)
            continue;

        // As JUCE tells of a value: on the message thread the listeners hear of it from the loop, elsewhere only
        // those who are free at once.
        parameter.setValue(normalised);

        if (entry->takeValueOfParameter())
            dispatch(*entry, entry->load(), Caller::juce);

        untold.entries.push_back(entry->index);
    }

    return untold;
}

void ParameterManager::tellTheHostOf(const UntoldHostValues& untold)
{
    // Only the message thread waits for a parameter's lock: elsewhere the caller may be inside the host's callback of
    // another parameter, holding its lock, while a thread in the callback of this one waits for that one.
    const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();
    const auto fromTheLoop = messageManager != nullptr && !messageManager->isThisTheMessageThread();

    for (const auto index : untold.entries)
    {
        if (fromTheLoop)
            tellTheHostFromTheLoop(*entries[index]);
        else
            tellTheHost(*entries[index]);
    }
}

bool ParameterManager::restoreState(const void* data, std::size_t size, HostValues hostValues)
{
    if (state == nullptr)
        return false;

    auto tree = Orvanta::Core::Parameters::readCheckedTree(data, size, getState().getType());

    if (!tree.isValid())
        return false;

    if (hostValues == HostValues::fromTree)
        restoreHostValues(tree);

    removeValuesThatAreNoNumbers(tree);
    replaceTreeKeepingHostParameters(tree);
    restoreHiddenValues();

    if (state->undoManager != nullptr)
        state->undoManager->clearUndoHistory();

    return true;
}

bool ParameterManager::isHostParametersOwnChild(const juce::ValueTree& child) const
{
    const auto* entry = child.hasType(HostKeys::root) ? find(child[HostKeys::name].toString()) : nullptr;
    return entry != nullptr && entry->hostParameter != nullptr;
}

/** In place, because JUCE's state, handed a tree in place of its own, sets each host parameter to the value it finds
    there a moment after it read it, and so would set back one that the host set meanwhile, from the audio thread say.
    The children through which JUCE's state follows the host parameters stay as they are, and no child of the stored
    tree takes their place. */
void ParameterManager::replaceTreeKeepingHostParameters(juce::ValueTree stored)
{
    auto& tree = getState();
    tree.removeAllProperties(nullptr);
    tree.copyPropertiesFrom(stored, nullptr);

    for (auto index = tree.getNumChildren(); --index >= 0;)
        if (!isHostParametersOwnChild(tree.getChild(index)))
            tree.removeChild(index, nullptr);

    while (stored.getNumChildren() > 0)
    {
        auto child = stored.getChild(0);
        stored.removeChild(0, nullptr);

        if (!isHostParametersOwnChild(child))
            tree.appendChild(child, nullptr);
    }
}

void ParameterManager::restoreHiddenValues()
{
    auto& tree = getState();

    // By index, because a listener may add to the tree.
    for (auto index = 0; index < tree.getNumChildren(); ++index)
    {
        const auto child = tree.getChild(index);
        auto* entry = child.hasType(HiddenKeys::root) ? find(child[HiddenKeys::name].toString()) : nullptr;

        // A host parameter takes no value from the place of a hidden one.
        if (entry != nullptr && entry->isHidden())
            dispatch(*entry, static_cast<float>(child.getProperty(HiddenKeys::value, entry->record.defaultValue)));
    }
}
