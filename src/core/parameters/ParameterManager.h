#pragma once

#include "core/parameters/IdQueue.h"
#include "core/parameters/ParamData.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <span>
#include <string_view>
#include <unordered_map>

/** The registry of a processor's parameters: the few that the host sees and the many hidden ones that only the views
    and engines use. Their ids are in ParameterIds.h. All values are plain, never normalised.

    After init, any thread may read, write and listen. An id that is not registered reads as 0 and is otherwise ignored.
    A change reaches the listeners at once, and the record's onChange at the start of the next audio block. Only the
    message thread waits for a listener that is busy: on any other thread a write does not wait for one that another
    thread is calling, and that listener hears of it at the start of a block.

    A host parameter written off the message thread by the host, or by a handover, has its listeners run on the writing
    thread inside JUCE's call, while JUCE holds the parameter's lock; the host's own callbacks run there too, and a host
    may save in them. So another thread that tells the host of the same parameter meanwhile waits until they are done:
    that is why a listener called there only posts a message and returns, and why nothing that runs there waits for a
    handover. Our own writes off the message thread, the audio thread's above all, never wait for that lock: they set
    the value at once and the host hears of it from the message loop. What the host itself sets on the message thread,
    straight through JUCE, the listeners there hear of a moment later from the message loop, once JUCE is done with it:
    what the song does follows a host parameter through its record's onChange, and the listeners of one are views.
*/
class ParameterManager final : private juce::AudioProcessorValueTreeState::Listener,
                               private Orvanta::Core::PolledAsyncUpdater
{
public:
    using ParamData = Orvanta::Core::Parameters::ParamData;
    using ParamValue = Orvanta::Core::Parameters::ParamValue;

    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Called on the thread that made the change and, if that was another, again on the audio thread. What a
            thread but the message thread changes while the listener is busy, the listener hears of on the audio thread
            alone. Off the message thread a host parameter's listener is called inside JUCE's call, holding the
            parameter's lock, which other threads writing it wait for: there it only posts a message. What the host
            sets on the message thread, the listener hears of there from the message loop, once however often it
            changed meanwhile, with the latest value. */
        virtual void parameterChanged(const juce::String& id, float value) = 0;
    };

    enum class NotifyHost
    {
        no,
        yes
    };

    ParameterManager();
    ~ParameterManager() override;

    /** Call once, while the processor is being constructed. Of two records with one id the first is kept. */
    void init(std::span<const ParamData> records, juce::AudioProcessor& processor, const juce::Identifier& stateType,
              juce::UndoManager* undoManager = nullptr);

    float getValue(juce::StringRef id) const;

    /** The value cut toward zero, such as the index of a choice. */
    int getInt(juce::StringRef id) const { return Orvanta::Core::Parameters::truncateToInt(getValue(id)); }

    bool isOn(juce::StringRef id) const { return getValue(id) > 0.5f; }

    /** A hidden parameter takes any value unclamped, and reports it even if it is the same as before. Off the message
        thread a host parameter holds the value when this returns, and the host is told of it from the message loop,
        with what it holds by then: telling it here would wait for JUCE's lock of the parameter, held while the host's
        callbacks run on another thread. */
    void setValue(juce::StringRef id, float value, NotifyHost notifyHost = NotifyHost::yes);

    /** A 16-byte value is ignored. */
    void setValue(juce::StringRef id, const ParamValue& value, NotifyHost notifyHost = NotifyHost::yes);

    /** The record as registered; a choice has the range of its indices. */
    const ParamData& getParamData(juce::StringRef id) const;

    /** Null unless the host sees the parameter. */
    juce::RangedAudioParameter* getParameter(juce::StringRef id) const;

    /** Our own controls' gestures, which the host hears of as the user's. Nested ones are one. */
    void beginGesture(juce::StringRef id);
    void endGesture(juce::StringRef id);

    /** Told at the end of each of the user's edits of a host parameter in the program, that is of each gesture begun
        and ended here on the message thread, that changed the parameter: with the value before and after. Nothing that
        the host sets, on any thread, and nothing that a state hands over comes here. Set it while the owner is built.
    */
    std::function<void(const juce::String& id, float before, float after)> onEdited;

    /** Told on the thread that made it of each change of the value of a parameter that the host does not see, after
        its listeners. Set it while the owner is built. */
    std::function<void()> onHiddenValueSet;

    void addListener(juce::StringRef id, Listener* listener);

    /** When this returns, no other thread is inside a call to the listener for this id. */
    void removeListener(juce::StringRef id, Listener* listener);

    /** For the audio thread, at the start of every block: runs the onChange of each parameter that changed, once and
        with its latest value. The first call runs them all. Neither allocates nor waits.
    */
    void processAudioThreadQueue();

    /** The tree that is saved, to which others may add their own parts. Message thread only, and only after init. */
    juce::ValueTree& getState() { return state->state; }

    void writeStateToMemoryBlock(juce::MemoryBlock& destination);

    /** A copy of the tree that is saved, with the values of all parameters in it. Message thread only. */
    juce::ValueTree copyState();

    /** Any thread. Gives each host parameter the value that the tree stores for it at once, telling the host, as a
        restore must: hosts read the parameters back as soon as they have handed over a state, long before the rest of
        it can be applied. A parameter's value is read from the first "PARAM" child with its id; one without such a
        child, or whose value is missing or no number, gets its default. Nothing else in the tree ever sets a host
        parameter. The listeners on the message thread hear of these values from the message loop, as of the host's.
    */
    void restoreHostValues(const juce::ValueTree& tree);

    /** The host parameters whose values takeHostValues changed, of which the host has not been told yet. */
    struct UntoldHostValues
    {
        std::vector<std::size_t> entries;
    };

    /** restoreHostValues in two halves. The first sets the values and tells no one who may wait: neither the host,
        whose callbacks run while JUCE holds the parameter's lock, nor a listener that is busy. So it may run while a
        lock is held that another thread of the host takes inside its callback of a parameter. The second tells the
       host: on the message thread at once, waiting for JUCE's lock of each parameter; elsewhere from the message loop,
       as of our own writes there, since the caller may hold the lock of another parameter that a thread in the callback
       of this one waits for. Any thread. */
    UntoldHostValues takeHostValues(const juce::ValueTree& tree);
    void tellTheHostOf(const UntoldHostValues& untold);

    /** Any thread. Writes the values that the host parameters hold into a tree, where restoreHostValues reads them. */
    void storeHostValuesIn(juce::ValueTree& tree) const;

    /** The values that the host parameters hold, in their order, and the same written into a tree. Any thread. */
    std::vector<float> getHostValues() const;
    std::vector<juce::String> getHostIds() const;
    void storeHostValuesIn(juce::ValueTree& tree, const std::vector<float>& values) const;

    /** Where restoreState takes the values of the host parameters from. */
    enum class HostValues
    {
        /** As restoreHostValues takes them from the same tree. */
        fromTree,

        /** The values they hold, which restoreHostValues took from the same tree, or any that the host set since: a
            host may set one at any moment after it handed the state over, from any thread. */
        asTheyAre
    };

    /** Message thread only. Changes nothing and returns false unless the bytes hold a whole tree of the state's type.
        Replaces the tree's contents and the hidden values; with HostValues::asTheyAre it sets no host parameter.
     */
    bool restoreState(const void* data, std::size_t size, HostValues hostValues = HostValues::fromTree);

private:
    struct Entry;
    using IdQueue = Orvanta::Core::Parameters::IdQueue;

    void addParam(ParamData record, juce::AudioProcessorValueTreeState::ParameterLayout& layout);
    Entry* find(juce::StringRef id) const;

    void setHostValue(Entry& entry, float normalised, NotifyHost notifyHost);
    void tellTheHostFromTheLoop(Entry& entry);
    void tellTheHost(Entry& entry);

    /** Whether JUCE is calling, holding a lock of the parameter's that the host's threads wait for. */
    enum class Caller
    {
        us,
        juce
    };

    void dispatch(Entry& entry, float value, Caller caller = Caller::us);
    void announce(Entry& entry, float value);
    void announceWithoutWaiting(Entry& entry);
    void announceFromTheLoop(Entry& entry);
    void handleAsyncUpdate() override;
    void storeValuesIn(juce::ValueTree& tree) const;

    bool isHostParametersOwnChild(const juce::ValueTree& child) const;
    void replaceTreeKeepingHostParameters(juce::ValueTree stored);
    void restoreHiddenValues();

    void parameterChanged(const juce::String& id, float value) override;

    std::vector<std::unique_ptr<Entry>> entries;
    std::unordered_map<std::string_view, Entry*> entriesById;
    const ParamData defaultRecord {};

    IdQueue pendingFromOtherThreads;
    IdQueue pendingOnAudioThread;

    /** Changes whose listeners a thread that may not wait found locked. */
    IdQueue unannounced;

    /** The host's changes on the message thread, whose listeners hear of them from the message loop. */
    IdQueue announcedFromTheLoop;

    /** Host parameters set off the message thread, of which the host hears from the message loop. */
    IdQueue untoldToTheHost;

    std::atomic<juce::Thread::ThreadID> audioThreadId { nullptr };
    std::unique_ptr<juce::AudioProcessorValueTreeState> state;

    JUCE_DECLARE_NON_COPYABLE(ParameterManager)
};
