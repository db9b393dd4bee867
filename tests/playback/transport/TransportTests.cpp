/*
 * Drives the transport block by block, as an audio callback would, and checks the record each
 * block returns as well as the state shown to the user. In the fixture the transport takes tempo
 * and metre from a simulated host, whose playhead stands still unless a test moves it; some tests
 * use a transport with its own clock instead. Calls such as start or setTransportPosition are
 * followed by a block, which first runs the pending commands and then advances. Positions are in
 * quarter notes, jump and beat offsets in samples.
 */
#include "playback/transport/Transport.h"

#include "core/sequencer/base/ScopedObserver.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta::Playback
{
namespace
{
using Record = Transport::BlockRecord;
using Kind = Transport::JumpKind;
using LoopRange = Transport::LoopRange;

// At 120 BPM and 48 kHz.
constexpr int blockSize = 480;
// In quarter notes: 480 samples are 10 ms, and 120 BPM makes two quarter notes a second. One
// sample is thus 1/24000 of a quarter note.
constexpr double blockLength = 0.02;
constexpr double oneSample = blockLength / blockSize;
constexpr double margin = 1.0e-9;

struct MockObserver : Transport::Observer
{
    MOCK_METHOD(void, playingStateChanged, (bool), (override));
    MOCK_METHOD(void, timeSignatureChanged, (Transport::TimeSignature), (override));
    MOCK_METHOD(void, bpmChanged, (double), (override));
    MOCK_METHOD(void, loopPointsChanged, (LoopRange), (override));
    MOCK_METHOD(void, loopingChanged, (bool), (override));
};

/** A plug-in's transport in a host that stands still until it is told otherwise. */
struct TransportTest : testing::Test
{
    TransportTest()
    {
        transport.setSampleRate(48000.0);
        host.setBpm(120.0);
    }

    // Pending commands run first, so whatever a test has just asked of the transport already holds
    // in this block.
    Record block(int numSamples = blockSize)
    {
        transport.processPendingCommands();
        return transport.processBlock(host, numSamples);
    }

    Record hostPlaysAt(double position)
    {
        host.setIsPlaying(true);
        host.setPpqPosition(position);
        return block();
    }

    void startAt(double position)
    {
        transport.setTransportPosition(position);
        // The explicit 0.0 replaces the default start offset, which would begin 0.0001 quarter
        // notes early. A start exactly on a beat does not tick that beat; the small lead lets the
        // first one be heard.
        transport.start(0.0);
    }

    void loop(float start, float end)
    {
        transport.setLoopPointInQuarterNotes(start, end);
        transport.setIsLooping(true);
    }

    Transport transport { Transport::Clock::host };
    Transport::PositionInfo host;
};

void expectJump(const Record& record, Kind kind, double from, double to, int sample)
{
    // The assertion leaves this helper before an empty jump is dereferenced; the calling test
    // carries on.
    ASSERT_TRUE(record.jump);
    EXPECT_EQ(record.jump->kind, kind);
    EXPECT_NEAR(record.jump->fromPosition, from, margin);
    EXPECT_NEAR(record.jump->toPosition, to, margin);
    EXPECT_EQ(record.jump->sampleOffset, sample);
}
} // namespace

TEST(Transport, IsIdleUntilPreparedAndThenUsesItsOwnTempo)
{
    Transport transport(Transport::Clock::own);
    Transport::PositionInfo host;
    host.setBpm(60.0);

    transport.setBpm(120.0f);
    transport.setTimeSignature(0, 0);
    transport.start();
    transport.processPendingCommands();
    // The start has been accepted, but without a sample rate no time can pass.
    EXPECT_FALSE(transport.processBlock(host, blockSize).isPlaying);

    transport.setSampleRate(48000.0);
    const auto record = transport.processBlock(host, blockSize);
    EXPECT_TRUE(record.isPlaying);
    // 0.02 quarter notes for 10 ms show that its own 120 BPM counts and not the host's 60. The
    // block begins early by the default start offset.
    EXPECT_NEAR(record.startPosition, -0.0001, margin);
    EXPECT_NEAR(record.endPosition, 0.0199, margin);
    // The zeros passed above were raised to 1.
    EXPECT_EQ(transport.getTimeSignature(), (Transport::TimeSignature { 1, 1 }));
}

TEST_F(TransportTest, InAPlugInTempoAndMetreComeOnlyFromTheHost)
{
    transport.setBpm(90.0f);
    transport.setTimeSignature(3, 4);
    // A host that gives no tempo yields 0, not the 90 set above.
    host.setBpm({});
    block();
    EXPECT_EQ(transport.getBpm(), 0.0);
    EXPECT_EQ(transport.getTimeSignature().numerator, 4);

    host.setBpm(120.0);
    host.setTimeSignature(Transport::TimeSignature { 6, 8 });
    startAt(4.0);
    // A 6/8 bar is three quarter notes long, so position 4.0 lies one quarter note into the second
    // bar, which is two eighths.
    EXPECT_NEAR(block().beatInBar, 2.0, margin);

    const auto info = transport.getPositionInfo();
    EXPECT_TRUE(info.getIsPlaying());
    EXPECT_EQ(*info.getPpqPositionOfLastBarStart(), 3.0);
    // The info describes the start of the block: four quarter notes at 120 BPM are 2 seconds, or
    // 96000 samples.
    EXPECT_EQ(*info.getTimeInSamples(), 96000);
    EXPECT_NEAR(*info.getTimeInSeconds(), 2.0, margin);
}

TEST_F(TransportTest, BlocksJoinExactlyThroughCountInTempoChangesAndLoops)
{
    juce::Random random(7);
    loop(1.0f, 3.5f);
    transport.setTransportPosition(2.3);
    transport.startWithCountIn();
    auto end = block().endPosition;

    for (int i = 0; i < 3000; ++i)
    {
        host.setBpm(60.0 + random.nextInt(120));

        // An empty block in between must not disturb the join between its neighbours.
        if (random.nextInt(10) == 0)
            block(0);

        const auto numSamples = 1 + random.nextInt(4096);
        const auto record = block(numSamples);

        // Compared for exact equality, as even a rounding error would be a gap or an overlap
        // between blocks.
        ASSERT_EQ(record.startPosition, end) << i;
        ASSERT_TRUE(record.isValidFor(numSamples)) << i;
        // A block that reaches the loop's end has already wrapped, so its end position stays below
        // 3.5.
        ASSERT_LT(record.endPosition, 3.5) << i;
        end = record.endPosition;
    }
}

TEST_F(TransportTest, CountsInFromTheBarBeforeWhileTheDisplayWaits)
{
    const struct
    {
        Transport::TimeSignature signature;
        // In 4/4, position 6 is in the bar that begins at 4, so the count-in starts at 0, less the
        // start offset. In 6/8 bars last three quarter notes and 6 is itself a bar line, which
        // gives 3. The signature 0/0 still counts a bar of four quarter notes, from -4.
        double target, from;
    } cases[] { { { 4, 4 }, 6.0, -0.0001 }, { { 6, 8 }, 6.0, 2.9999 }, { { 0, 0 }, 0.0, -4.0001 } };

    for (const auto& [signature, target, from] : cases)
    {
        host.setTimeSignature(signature);
        // The previous case is still playing, and a count-in is not granted during playback.
        transport.stop();
        block();
        transport.setTransportPosition(target);
        transport.startWithCountIn();

        auto record = block();
        EXPECT_NEAR(record.startPosition, from, margin);
        // The position info runs up to zero from below during the count-in, while the plain
        // position stays on the target.
        EXPECT_NEAR(*transport.getPositionInfo().getPpqPosition(), from - target, margin);

        for (; record.countInActive && !record.countInEndSample; record = block())
            ASSERT_EQ(transport.getPositionInQuarterNotes(), target);

        // The start offset is 2.4 samples.
        EXPECT_EQ(record.countInEndSample, 2);
        expectJump(record, Kind::positionSet, target, target, 2);
        // Two samples of the last block belonged to the count-in, so 478 were played from the
        // target on.
        EXPECT_NEAR(block().startPosition, target + (blockSize - 2) * oneSample, margin);
    }
}

TEST_F(TransportTest, ACountInAskedForWhilePlayingIsNotKeptForTheNextStart)
{
    transport.start();
    transport.startWithCountIn();
    transport.stop();
    transport.start();
    EXPECT_FALSE(block().countInActive);
}

TEST_F(TransportTest, ReportsLocatesAndWrapsButNotARewind)
{
    loop(0.0f, 16.0f);
    startAt(1.0);
    block();

    transport.setTransportPosition(8.0);
    // One block has been played since 1.0, so the locate leaves from 1.02.
    expectJump(block(), Kind::positionSet, 1.02, 8.0, 0);

    // After one more block, 100.5 samples remain before the loop's end. The half keeps the
    // expected offset of 100 clear of rounding, and 379.5 samples are left to play after the wrap.
    transport.setTransportPosition(16.0 - blockLength - 100.5 * oneSample);
    block();
    const auto wrapping = block();
    expectJump(wrapping, Kind::loopWrap, 16.0, 0.0, 100);
    EXPECT_NEAR(wrapping.endPosition, 379.5 * oneSample, margin);

    transport.rewindToStart();
    const auto rewound = block();
    EXPECT_FALSE(rewound.jump);
    // The rewind includes the start offset again, and the record shows no jump for it.
    EXPECT_EQ(rewound.startPosition, -0.0001);
}

TEST_F(TransportTest, AWrapOrBeatAtTheVeryEndOfABlockIsOnItsLastSample)
{
    // A quarter note is exactly 16384 samples here.
    transport.setSampleRate(32768.0);
    loop(0.0f, 2.0f);
    startAt(0.0);

    const auto first = block(16384);
    ASSERT_TRUE(first.beatTick);
    // The beat falls at offset 16384, one past the block. Offsets have to lie within the block, so
    // it is put on the last sample.
    EXPECT_EQ(first.beatTick->sampleOffset, 16383);

    const auto second = block(16384);
    expectJump(second, Kind::loopWrap, 2.0, 0.0, 16383);
    EXPECT_TRUE(second.isValidFor(16384));
}

TEST_F(TransportTest, TicksTheBeatsThatAreReallyPlayedInALoop)
{
    const struct
    {
        float start, end;
        // The start position's own beat is not ticked at first, which is why the first list begins
        // with 1. It does tick after a wrap, as the 0 further on shows.
        std::vector<double> beats;
    } cases[] { { 0, 4, { 1, 2, 3, 0, 1 } },
                { 0, 3, { 1, 2, 0, 1, 2 } },
                { 4, 5, { 0, 0, 0, 0, 0 } },
                { 0.5f, 2.5f, { 1, 2, 1, 2, 1 } } };

    for (const auto& [start, end, expected] : cases)
    {
        loop(start, end);
        startAt(start);
        std::vector<double> beats;

        // A beat is 24000 samples, so a block of 511 holds one tick at most. The limit of 1000
        // blocks ends the test if ticks fail to come.
        for (int i = 0; i < 1000 && beats.size() < expected.size(); ++i)
            if (const auto tick = block(511).beatTick)
                beats.push_back(tick->beatInBar);

        EXPECT_EQ(beats, expected) << start << " to " << end;
    }
}

TEST_F(TransportTest, SmoothsTheHostsJitterAndReportsItsJumps)
{
    EXPECT_TRUE(hostPlaysAt(0.0).justStarted);
    auto end = blockLength;

    for (int i = 1; i < 20; ++i)
    {
        // The host's position is off by 0.7 samples, alternately early and late, yet each block
        // has to begin where the last one ended.
        const auto record = hostPlaysAt(i * blockLength + (i % 2 == 0 ? 0.7 : -0.7) * oneSample);
        EXPECT_FALSE(record.jump || record.justStarted);
        EXPECT_NEAR(record.startPosition, std::exchange(end, record.endPosition), margin);
    }

    transport.setTransportPosition(3.0);
    // The locate to 3.0 has no effect under a playing host. The jump leaves from 0.4, after 20
    // blocks of 0.02, and goes where the host went.
    expectJump(hostPlaysAt(9.0), Kind::hostRelocated, 0.4, 9.0, 0);
}

TEST_F(TransportTest, WrapsAtTheHostsLoopUnlessItHasItsOwn)
{
    host.setIsLooping(true);
    host.setLoopPoints(juce::AudioPlayHead::LoopPoints { 4.0, 8.0 });
    hostPlaysAt(8.0 - blockLength - 100.5 * oneSample);
    expectJump(hostPlaysAt(8.0 - 100.5 * oneSample), Kind::loopWrapFollowingHost, 8.0, 4.0, 100);
    // The transport has already wrapped by itself, so the host's arrival at the same place is not
    // another jump.
    EXPECT_FALSE(hostPlaysAt(4.0 + 379.5 * oneSample).jump);

    host.setIsLooping(false);
    loop(1.0f / 3.0f, 4.0f / 3.0f);
    // The host runs on in a straight line from beyond the loop. This start corresponds to a point
    // five blocks into it, and a pass takes 50 blocks.
    const auto from = 10.0 + 1.0 / 3.0 + 5 * blockLength;
    auto end = hostPlaysAt(from).endPosition;
    int wraps = 0;

    // Every fiftieth block ends on the loop's end, give or take rounding.
    for (int i = 1; i < 1000; ++i)
    {
        const auto record = hostPlaysAt(from + i * blockLength);
        ASSERT_EQ(record.startPosition, std::exchange(end, record.endPosition));
        // The target is compared with the double 1.0 / 3.0, which differs from the float passed to
        // loop, so a wrap to the merely rounded float would not be counted.
        wraps += record.jump && record.jump->isLoopWrap() && record.jump->toPosition == 1.0 / 3.0 ? 1 : 0;
    }

    // The first wrap comes in block 44, or 45 with rounding, and then every 50 blocks up to 994 or
    // 995.
    EXPECT_EQ(wraps, 20);
}

TEST_F(TransportTest, TheUserCanStopAndResumeUnderAPlayingHost)
{
    hostPlaysAt(2.0);
    transport.stop();
    const auto stopped = hostPlaysAt(2.02);
    EXPECT_FALSE(stopped.isPlaying || transport.getPositionInfo().getIsPlaying());
    // While stopped by the user, the record still follows the host, but the position shown stays
    // where playback stopped.
    EXPECT_NEAR(stopped.startPosition, 2.02, margin);
    EXPECT_EQ(transport.getPositionInQuarterNotes(), 2.0);

    transport.start();
    const auto resumed = hostPlaysAt(2.04);
    EXPECT_TRUE(resumed.isPlaying);
    EXPECT_FALSE(resumed.jump);
}

TEST_F(TransportTest, StopsWithTheHostAndThenFollowsItsLocates)
{
    transport.start();
    hostPlaysAt(2.0);
    host.setIsPlaying(false);
    // Runs the block on another thread, as a host would. The temporary thread is joined within the
    // statement, so calls to the transport do not overlap.
    std::jthread([&] { EXPECT_FALSE(block().isPlaying); }).join();

    host.setPpqPosition(12.0);
    block();
    block();
    EXPECT_EQ(transport.getPositionInQuarterNotes(), 12.0);
}

TEST_F(TransportTest, TellsObserversLaterOfTheValuesThatHoldByThen)
{
    // A strict mock fails on any call not yet expected. As the expectations come after the
    // changes, a notification sent straight from a block or a setter would fail the test.
    testing::StrictMock<MockObserver> observer;
    const Core::Sequencer::ScopedObserver<MockObserver, Transport> registration(observer, transport);

    transport.start();
    block();
    host.setBpm(90.0);
    host.setTimeSignature(Transport::TimeSignature { 3, 4 });
    block();
    loop(1.0f, 2.0f);

    EXPECT_CALL(observer, playingStateChanged(true));
    EXPECT_CALL(observer, bpmChanged(90.0));
    EXPECT_CALL(observer, timeSignatureChanged(Transport::TimeSignature { 3, 4 }));
    EXPECT_CALL(observer, loopPointsChanged(LoopRange { 1.0f, 2.0f }));
    EXPECT_CALL(observer, loopingChanged(true));
    Testing::pumpPendingMessages();

    // Nothing has changed since, and each expectation allows a single call, so a repeated
    // notification would fail.
    block();
    Testing::pumpPendingMessages();
}

TEST_F(TransportTest, RestoresItsLoopSnappedAndInOrder)
{
    using Core::Sequencer::SerializedData;
    loop(4.0f, 8.0f);

    // An end before the start is raised to it, negative or non-finite points become 0, and 0.5002
    // snaps to 0.5. A double or an int where a float or a bool belongs counts as absent, which
    // leaves the defaults 0 to 16 and no looping.
    const struct
    {
        SerializedData data;
        LoopRange range;
        bool looping;
    } cases[] {
        { transport.serialize(), { 4.0f, 8.0f }, true },
        { { { "loop_start", 2.0f }, { "loop_end", 1.0f }, { "is_looping", true } }, { 2.0f, 2.0f }, true },
        { { { "loop_start", -1.0f }, { "loop_end", 0.5002f } }, { 0.0f, 0.5f }, false },
        { { { "loop_start", 1.0 }, { "is_looping", 1 } }, { 0.0f, 16.0f }, false },
        { { { "loop_start", NAN }, { "loop_end", -INFINITY } }, { 0.0f, 0.0f }, false },
    };

    for (const auto& [data, range, looping] : cases)
    {
        Transport restored(Transport::Clock::own);
        // deserialize returns a function, and the second pair of parentheses runs it.
        restored.deserialize(data)();
        EXPECT_EQ(restored.getLoopPointsInQuarterNotes(), range);
        EXPECT_EQ(restored.isLooping(), looping);
    }
}

TEST_F(TransportTest, PlayingDoesNotAllocate)
{
    loop(0.0f, 2.0f);
    transport.startWithCountIn();
    block();

    const auto play = [&]
    {
        // Ten quarter notes: enough for the rest of the count-in and several wraps, before the
        // host takes over below.
        for (int i = 0; i < 500; ++i)
            block();

        for (int i = 0; i < 500; ++i)
            hostPlaysAt(i * blockLength);
    };

    EXPECT_EQ(Testing::countAllocations(play), 0u);
}
} // namespace Orvanta::Playback
