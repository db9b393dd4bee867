#pragma once

#include "core/sequencer/base/ISubject.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/Serializable.h"
#include "playback/transport/CommandQueue.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <atomic>
#include <chrono>
#include <optional>

namespace Orvanta::Playback
{
/** The program's clock: play state, song position, tempo, time signature and loop. It follows a playing host and
    otherwise counts samples itself. Positions are in quarter notes.

    Commands, setters and getters are for any thread, except where marked. Observers are told later, on the message
    thread, of the value that holds by then.
*/
class Transport final : public Core::Sequencer::ISubject,
                        public Core::Sequencer::Serializable,
                        private Orvanta::Core::PolledAsyncUpdater
{
public:
    using PositionInfo = juce::AudioPlayHead::PositionInfo;
    using TimeSignature = juce::AudioPlayHead::TimeSignature;

    /** Where tempo and time signature come from. */
    enum class Clock
    {
        /** From setBpm() and setTimeSignature(): the standalone program. */
        own,

        /** From the position given to processBlock(): every plug-in. */
        host
    };

    enum class StopSource
    {
        user,
        host
    };

    enum class JumpKind
    {
        hostRelocated,
        loopWrapFollowingHost,

        /** A locate, or a count-in that reaches its target. */
        positionSet,
        loopWrap
    };

    /** A break in the song position: from `sampleOffset` on, the block continues at `toPosition`. */
    struct Jump
    {
        double fromPosition = 0.0;
        double toPosition = 0.0;
        int sampleOffset = 0;
        JumpKind kind = JumpKind::hostRelocated;

        bool isLoopWrap() const { return kind == JumpKind::loopWrap || kind == JumpKind::loopWrapFollowingHost; }
    };

    struct BeatTick
    {
        int sampleOffset = 0;

        /** 0 is the first beat of the bar. */
        double beatInBar = 0.0;
    };

    /** What one audio block covers of the song. */
    struct BlockRecord
    {
        bool isPlaying = false;

        /** The first block of a playing host. */
        bool justStarted = false;

        double startPosition = 0.0;

        /** After the last sample, and after a loop wrap. */
        double endPosition = 0.0;

        double beatInBar = 0.0;
        double quarterNotesPerSample = 0.0;
        double sampleRate = 0.0;

        /** As of the block's first sample. */
        bool countInActive = false;

        /** Where the count-in reached its target; the block's length when that was at its very end. */
        std::optional<int> countInEndSample;

        /** The first beat of the block. */
        std::optional<BeatTick> beatTick;

        /** The last jump of the block. */
        std::optional<Jump> jump;

        /** Whether notes can be scheduled from this record into a block of that length. */
        bool isValidFor(int numSamples) const;
    };

    /** Floats, so that both ends fit into one atomic word. A range without length never wraps. */
    struct LoopRange
    {
        float start = 0.0f;
        float end = 0.0f;

        bool operator==(const LoopRange&) const = default;
    };

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        virtual void playingStateChanged(bool /*isPlaying*/) {}
        virtual void timeSignatureChanged(TimeSignature) {}
        virtual void bpmChanged(double /*bpm*/) {}
        virtual void loopPointsChanged(LoopRange) {}
        virtual void loopingChanged(bool /*isLooping*/) {}

        /** The position moved while the transport was stopped: a locate, by the user or the host. */
        virtual void stoppedPositionChanged(double /*quarterNotes*/) {}
    };

    /** Starting this little early puts the notes and the click at the start position inside the first block. */
    static constexpr double startOffset = -0.0001;

    explicit Transport(Clock clock);
    ~Transport() override;

    /** Until it has a rate the transport is idle. Not while a block is being processed. */
    void setSampleRate(double newSampleRate) { sampleRate = newSampleRate; }

    // Commands, which take effect in the next processPendingCommands().

    void start(double offset = startOffset);

    /** Runs up to the current position from the start of the bar before its own. */
    void startWithCountIn();

    /** Queued when called on the message thread; on any other it acts at once. */
    void stop(StopSource source = StopSource::user);

    /** Ignored while the host plays. */
    void setTransportPosition(double quarterNotes);

    void rewindToStart();

    /** On the own clock only. Observers are not told. */
    void setBpm(float newBpm);

    // Setters, which take effect at once.

    /** On the own clock only. */
    void setTimeSignature(int numerator, int denominator, juce::NotificationType notification = juce::sendNotification);

    void setIsLooping(bool shouldLoop);
    void setLoopPointsInTicks(int startTick, int endTick);

    /** Both points snap to the nearest tick. */
    void setLoopPointInQuarterNotes(float loopStart, float loopEnd);

    bool isPlaying() const { return running || (hostPlaying && !userStopped); }
    bool isLooping() const { return looping; }

    /** 0 until a tempo has arrived. */
    double getBpm() const { return bpm; }

    TimeSignature getTimeSignature() const { return timeSignature; }
    LoopRange getLoopPointsInQuarterNotes() const { return loopRange; }

    /** For display: it moves on between blocks, and waits at the start point during a count-in. */
    double getPositionInQuarterNotes() const;

    /** Clamps two points into a range that lies at or after 0 and does not run backwards. */
    static LoopRange makeLoopRange(float loopStart, float loopEnd);

    // The audio thread, once per block.

    void processPendingCommands();

    BlockRecord processBlock(const juce::Optional<PositionInfo>& newHostPosition, int numSamples,
                             juce::NotificationType notification = juce::sendNotification);

    /** The last block as instruments and effects should see it. During a count-in its position is negative. */
    PositionInfo getPositionInfo() const { return ownPosition; }

    /** Only the loop is stored. */
    Core::Sequencer::SerializedData serialize() const override;
    Core::Sequencer::DeferredStep deserialize(const Core::Sequencer::SerializedData& data) override;

private:
    /** Bits of `pendingChanges`. */
    enum class Change : unsigned
    {
        playingState = 1u << 0,
        timeSignature = 1u << 1,
        bpm = 1u << 2,
        loopPoints = 1u << 3,
        looping = 1u << 4,
        stoppedPosition = 1u << 5
    };

    static constexpr LoopRange defaultLoop { 0.0f, 16.0f };

    void post(Change change, juce::NotificationType notification = juce::sendNotification);
    void handleAsyncUpdate() override;

    bool beginRunning();
    void beginCountIn();
    void applyStop(StopSource source);
    void applyLocate(double quarterNotes);
    void moveTo(double quarterNotes);

    void updateBpmAndSignature(const PositionInfo& newHostPosition, juce::NotificationType notification);
    void followStoppedHost();

    void advanceOwnClock(int numSamples, BlockRecord& record);
    int processCountIn(int numSamples, BlockRecord& record);
    void advance(juce::Range<int> samples, BlockRecord& record);
    void rewriteOwnPosition(double quarterNotesPerSample);

    void followHost(int numSamples, BlockRecord& record);
    double findStartUnderHost(double hostQuarterNotes, BlockRecord& record);

    /** Empty while that loop is off. */
    juce::Range<double> getOwnLoop() const;
    juce::Range<double> getHostLoop() const;

    const bool ownClock;
    double sampleRate = 0.0;
    CommandQueue commands;

    std::atomic<bool> running { false };
    std::atomic<bool> hostPlaying { false };

    /** Keeps the transport from playing although the host does. */
    std::atomic<bool> userStopped { false };

    std::atomic<bool> countInActive { false };
    std::atomic<bool> looping { false };
    std::atomic<LoopRange> loopRange { defaultLoop };
    std::atomic<TimeSignature> timeSignature { TimeSignature {} };
    std::atomic<double> bpm { 0.0 };

    /** At the first sample of the last block. */
    std::atomic<double> position { 0.0 };

    /** The target of a count-in, and what is shown after the user has stopped under a playing host. */
    std::atomic<double> heldPosition { 0.0 };

    std::atomic<std::chrono::steady_clock::time_point> lastBlockTime {};
    std::atomic<unsigned> pendingChanges { 0 };

    // The rest belongs to the audio thread.

    PositionInfo ownPosition, hostPosition;

    /** Where the own clock goes on: the end of the last block, unless a command has moved it since. */
    double nextPosition = 0.0;

    double lastBlockEnd = 0.0;
    double lastHostPosition = 0.0;
    int lastBlockSamples = 0;
    std::optional<double> pendingHostLocate;
    bool positionJumpPending = false;
    bool lastPlayingReported = false;
    double lastStoppedPositionReported = 0.0;
};
} // namespace Orvanta::Playback
