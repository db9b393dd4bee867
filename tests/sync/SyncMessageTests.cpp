/*
 * Builds full-state messages from a test processor acting as leader and checks both their content
 * and what a follower makes of them. The content tests read a message straight back with
 * FullState::read. The receiving tests put a message, whole or deliberately damaged, into a frame,
 * let a FakeLeader serve it and pull it in over a real outgoing SyncConnection, then compare the
 * follower's notes, scale or global transforms with the leader's or with its own from before. The
 * Retargeter tests use no socket and feed it small hand-made maps, so that the remote uids are
 * known in advance.
 */
#include "SyncTestKit.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "core/sequencer/transforms/Transform.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "state/browse/Browse.h"
#include "sync/FullState.h"
#include "sync/Retargeter.h"

#include <gmock/gmock.h>

namespace Orvanta::Sync
{
namespace
{
using namespace Testing;
using namespace Core::Sequencer;

// Used as the follower's own content, since it differs from the chords the leaders here are given
// and would show up if it were left behind.
const Keys fMajor { 65, 69, 72 };

void selectScale(TestProcessor& processor, const char* name)
{
    // The result of the lookup is dereferenced unchecked, so the name must be one that the scale
    // table knows.
    processor->getBrowse().setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
}

juce::String scaleNameOf(TestProcessor& processor)
{
    // With no scale selected this gives an empty name, so a comparison with an expected name fails
    // instead of crashing the test.
    const auto scale = processor->getBrowse().getSelectedScale();
    return scale != nullptr ? scale->getName() : juce::String();
}

// The result is the bare payload, beginning with its four-byte type. It can go straight to
// FullState::read, but needs frame() around it before a FakeLeader can send it.
juce::MemoryBlock fullStateOf(TestProcessor& processor)
{
    return FullState::createMessage(processor->getMainArrangement(), processor->getBrowse());
}

/** Connects to the peer as a follower would, asks for the state and waits until the peer has hung up and every
    message it sent has been handled. */
void receiveFrom(const FakeLeader& peer, TestProcessor& follower)
{
    auto instance = instanceOf(follower);
    SyncConnection connection(instance, SyncConnection::Direction::outgoing);
    // A failed ASSERT leaves only this helper and not the calling test, which then goes on to its
    // own checks.
    ASSERT_TRUE(connection.connectToSocket(localHost, peer.getPort(), 1000));

    ASSERT_TRUE(pumpUntil([&] { return !connection.isConnected(); }));
    // The connection can end while work it posted is still queued. Without this last pump, a test
    // that expects no change could compare before the message had its chance to change something.
    pumpPendingMessages();
}

TEST(LiveSyncMessages, CarryTheMainTrackWithoutTheGlobalTransforms)
{
    TestProcessor leader;
    const auto clips = leader.addChords({ cMajor, gMajor });
    const auto globals = leader->getProject().getGlobalTransformUids();
    const auto& attached = leader.sequence(clips[0]).getAttachedTransformUids();
    // The first clip must really have a global transform attached, or their absence from the
    // message would prove nothing.
    ASSERT_TRUE(std::ranges::any_of(attached, [&](Uid uid) { return globals.contains(uid); }));

    const auto state = FullState::read(fullStateOf(leader));
    ASSERT_TRUE(state);

    std::set<Uid> sent;

    for (const auto& transform : state->transforms.getChildren("transforms"))
        sent.insert(transform.get<Uid>(SerializedKeys::uid));

    // Collects the transforms that the clips refer to, to be held against those the message
    // contains.
    std::set<Uid> named;
    PropertyArchive::transform(state->clips,
                               [&](SerializedData& map)
                               {
                                   for (const auto uid : map.get<std::vector<Uid>>("attachedTransforms"))
                                       named.insert(uid);
                               });

    // What is attached to the first clip, less the globals. Being sets, this and the sent uids are
    // sorted, which std::ranges::includes relies on.
    std::set<Uid> ownOfFirstClip;
    std::ranges::copy_if(attached, std::inserter(ownOfFirstClip, ownOfFirstClip.end()),
                         [&](Uid uid) { return !globals.contains(uid); });

    EXPECT_FALSE(ownOfFirstClip.empty());
    EXPECT_TRUE(std::ranges::includes(sent, ownOfFirstClip));
    // Equality checks both directions: a uid named but not sent would be a reference to nothing on
    // the follower's side, and one sent but not named would be a transform that no clip uses.
    EXPECT_EQ(named, sent);
    EXPECT_TRUE(std::ranges::none_of(sent, [&](Uid uid) { return globals.contains(uid); }));
    EXPECT_EQ(state->clips.getChildren("clips").size(), 2u);
    EXPECT_EQ(state->track.get<Uid>(SerializedKeys::uid), mainTrackOf(leader).getUid());
}

TEST(LiveSyncMessages, EndWithTheScaleOnlyWhenOneIsChosen)
{
    TestProcessor leader;
    leader.addChords({ cMajor });

    // Runs only if a new processor starts without a scale; otherwise just the part with a chosen
    // scale is checked.
    if (leader->getBrowse().getSelectedScale() == nullptr)
    {
        const auto message = fullStateOf(leader);
        const auto* bytes = static_cast<const char*>(message.getData());
        // Counting starts after the four-byte type, which may contain zero bytes of its own. The
        // three zeros end the transforms, the clips and the track, and as the last byte is one of
        // them, nothing follows the track.
        EXPECT_EQ(std::count(bytes + 4, bytes + message.getSize(), '\0'), 3);
        EXPECT_EQ(bytes[message.getSize() - 1], '\0');
        EXPECT_FALSE(FullState::read(message)->scale);
    }

    selectScale(leader, "D Major scale");
    const auto scale = FullState::read(fullStateOf(leader))->scale;
    ASSERT_TRUE(scale);
    EXPECT_EQ(*scale, leader->getBrowse().getSelectedScale()->getId());
}

// The mapping belongs to one Retargeter and is kept by type as well as number: remote clip 7 gets
// the same local uid each time it is seen, while a new Retargeter gives it another.
TEST(LiveSyncMessages, ARemoteObjectKeepsItsLocalUidForOneConnection)
{
    TestProcessor follower;
    const auto arrangement = [&] { return follower->getMainArrangement(); };
    const SerializedData clip { { "type", "clip" }, { "uid", Uid { 7 } } };

    SyncConnection::Retargeter connection(arrangement);
    const auto first = connection.retarget(clip).get<Uid>("uid");
    EXPECT_EQ(connection.retarget(clip).get<Uid>("uid"), first);
    EXPECT_EQ(connection.mapUid(7, "clip"), first);

    // This clip takes up a local uid between the two mappings, and the second one must not hand
    // out that uid again.
    const auto takenMeanwhile = follower.addChords({ cMajor })[0];
    SyncConnection::Retargeter nextConnection(arrangement);
    const auto second = nextConnection.retarget(clip).get<Uid>("uid");
    EXPECT_NE(second, first);
    EXPECT_NE(second, takenMeanwhile);

    // A note is not a type that gets mapped, so there is no local uid for it and its 7 passes
    // through unchanged, even though clip 7 has a mapping.
    EXPECT_EQ(connection.mapUid(7, "note"), std::nullopt);
    EXPECT_EQ(connection.retarget({ { "type", "note" }, { "uid", Uid { 7 } } }).get<Uid>("uid"), 7u);
}

TEST(LiveSyncMessages, RetargetEveryReferenceToATrackClipOrTransform)
{
    TestProcessor follower;
    SyncConnection::Retargeter retargeter([&] { return follower->getMainArrangement(); });
    const auto mainUid = follower->getMainArrangement()->getUid();

    // Remote clip 3 appears as the map's own uid, as a clipUid and as an attachedClips entry that
    // carries no type, and all three must end at one local uid. Transforms 5, 6, 5 must become a,
    // b, a. Arrangement 40 must become the follower's main arrangement, whatever its number. In
    // the last map the trackUid is text instead of a Uid, which also keeps the valid clipUid
    // beside it from being mapped.
    const SerializedData remote {
        { "type", "clip" },
        { "uid", Uid { 3 } },
        { "attachedTransforms", std::vector<Uid> { 5, 6, 5 } },
        { "properties",
          SerializedData { { "trackUid", Uid { 9 } }, { "clipUid", Uid { 3 } }, { "arrangementUid", Uid { 40 } } } },
        { "tracks", std::vector<SerializedData> { { { "attachedClips",
                                                      std::vector<SerializedData> { { { "uid", Uid { 3 } } } } } } } },
        { "odd", SerializedData { { "trackUid", std::string("9") }, { "clipUid", Uid { 3 } } } },
    };

    const auto local = retargeter.retarget(remote);
    // Asked after retarget(), so this returns the uid already given to clip 3 rather than starting
    // a new mapping.
    const auto clip = *retargeter.mapUid(3, "clip");
    const auto transforms = local.get<std::vector<Uid>>("attachedTransforms");

    EXPECT_EQ(local.get<Uid>("uid"), clip);
    ASSERT_EQ(transforms.size(), 3u);
    EXPECT_EQ(transforms[0], transforms[2]);
    EXPECT_NE(transforms[0], transforms[1]);
    EXPECT_EQ(local.getChild("properties").get<Uid>("trackUid"), retargeter.mapUid(9, "track"));
    EXPECT_EQ(local.getChild("properties").get<Uid>("clipUid"), clip);
    EXPECT_EQ(local.getChild("properties").get<Uid>("arrangementUid"), mainUid);
    EXPECT_EQ(local.getChildren("tracks")[0].getChildren("attachedClips")[0].get<Uid>("uid"), clip);
    EXPECT_EQ(local.getChild("odd").get<Uid>("clipUid"), 3u) << "a map with a damaged reference is left as it is";
}

TEST(LiveSyncMessages, AFollowerTakesTheChordsTransformsAndScale)
{
    TestProcessor leader;
    const auto clips = leader.addChords({ cMajor, gMajor, aMinor });
    leader.transformOf<Transforms::Modifiers::Semitones>(clips[0]).getProperties().set(
        Transforms::Modifiers::Semitones::Keys::semitones, 2, ActionContext::userEdit());
    selectScale(leader, "D Major scale");

    TestProcessor follower;
    follower.addChords({ fMajor });
    const FakeLeader peer(frame(fullStateOf(leader)));
    receiveFrom(peer, follower);

    const auto notes = mainTrackNotes(follower);
    // The first chord was raised by 2 semitones, so 60, 64, 67 sounds as 62, 66, 69. Each chord
    // fills one bar, and reading at its middle keeps clear of the borders between clips.
    EXPECT_EQ(keysAt(notes, 0.5 * bar), (Keys { 62, 66, 69 }));
    EXPECT_EQ(keysAt(notes, 1.5 * bar), gMajor);
    EXPECT_EQ(keysAt(notes, 2.5 * bar), aMinor);
    EXPECT_EQ(notes, mainTrackNotes(leader));
    EXPECT_EQ(scaleNameOf(follower), "D Major scale");
    EXPECT_TRUE(mainTrackOf(follower).isMaster());
}

TEST(LiveSyncMessages, WhatCannotBeAppliedInFullChangesNothing)
{
    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    selectScale(leader, "D Major scale");
    const auto whole = fullStateOf(leader);
    const auto state = *FullState::read(whole);

    // Writes the layout of a full state by hand, without a scale: the type, then each text
    // followed by a zero byte. This allows texts that createMessage would not produce.
    const auto withTexts = [](const std::string& transforms, const std::string& clips, const std::string& track)
    {
        juce::MemoryOutputStream out;
        out.writeInt(static_cast<int>(MessageType::fullState));

        for (const auto& text : { transforms, clips, track })
        {
            out.write(text.data(), text.size());
            out.writeByte(0);
        }

        return out.getMemoryBlock();
    };

    auto trackWithoutUid = state.track;
    trackWithoutUid.erase(SerializedKeys::uid);

    auto trackWithNamelessClip = state.track;
    // This is a copy of the placements, so the changed list has to be set back on the track below.
    auto entries = trackWithNamelessClip.getChildren("attachedClips");
    entries[0].erase(SerializedKeys::uid);
    trackWithNamelessClip.set("attachedClips", entries);

    const auto json = [](const SerializedData& data) { return PropertyArchive::toJson(data); };
    const auto transforms = json(state.transforms);
    const auto clips = json(state.clips);

    juce::MemoryBlock garbage(300);
    // The fixed seed gives the same bytes on each run. The real type is then copied over the first
    // four, so that the garbage is taken for a full state and gets as far as its content.
    juce::Random(7).fillBitsRandomly(garbage.getData(), garbage.getSize());
    garbage.copyFrom(payloadOfType(MessageType::fullState).getData(), 0, 4);

    // The third text has lost its end.
    auto twoTexts = withTexts(transforms, clips, "");
    twoTexts.setSize(twoTexts.getSize() - 1);

    // Cut after framing, so here the frame itself is incomplete. The other replies are complete
    // frames whose content is wrong.
    auto cutOff = frame(whole);
    cutOff.setSize(cutOff.getSize() / 2);

    const struct
    {
        const char* what;
        juce::MemoryBlock reply;
    } cases[] {
        { "a track without a uid", frame(withTexts(transforms, clips, json(trackWithoutUid))) },
        { "a placement without a uid", frame(withTexts(transforms, clips, json(trackWithNamelessClip))) },
        { "a text that does not parse", frame(withTexts(transforms, "{\"clips\": [", json(state.track))) },
        { "two texts", frame(twoTexts) },
        { "the type alone", frame(payloadOfType(MessageType::fullState)) },
        { "a request", frame(payloadOfType(MessageType::stateRequest)) },
        { "garbage", frame(garbage) },
        { "a message cut off halfway", cutOff },
        { "three bytes", frame(juce::MemoryBlock(3, true)) },
    };

    for (const auto& [what, reply] : cases)
    {
        SCOPED_TRACE(what);
        TestProcessor follower;
        follower.addChords({ fMajor, aMinor });
        selectScale(follower, "E Minor scale");
        const auto before = mainTrackNotes(follower);

        const FakeLeader peer(reply);
        receiveFrom(peer, follower);

        // Shows that the reply was really sent; without this, a follower that never asked would
        // pass the checks for no change.
        EXPECT_EQ(peer.getNumRequestsAnswered(), 1);
        EXPECT_EQ(mainTrackNotes(follower), before);
        // The leader has two clips as well, so the count reveals clips added or lost, while the
        // notes above reveal clips replaced.
        EXPECT_EQ(mainTrackOf(follower).getClipUidsSortedByStart().size(), 2u);
        EXPECT_EQ(scaleNameOf(follower), "E Minor scale");
    }
}

TEST(LiveSyncMessages, AFollowerTakesNoGlobalTransformFromItsLeader)
{
    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    const auto state = *FullState::read(fullStateOf(leader));

    // As a peer that does not keep to the rules might send them: the leader's transforms again, marked global.
    auto transforms = state.transforms;
    // Only entries that hold a list of maps are extended; values of other kinds stay as they are.
    for (auto& [key, value] : transforms.getEntries())
        if (auto* entries = std::get_if<std::vector<SerializedData>>(&value))
        {
            // The loop runs over a copy because push_back on the list being walked would
            // invalidate its iterators, and the added entries would be visited too.
            const auto original = *entries;
            for (auto entry : original)
            {
                auto properties = entry.getChild(SerializedKeys::properties);
                properties.set(Transform::Keys::global, true);
                entry.set(SerializedKeys::properties, properties);
                // The offset gives the duplicate a uid apart from its original, for example 12 and
                // 1012, so that the message holds both.
                entry.set(SerializedKeys::uid, entry.get<Uid>(SerializedKeys::uid) + 1000);
                entries->push_back(entry);
            }
        }

    juce::MemoryOutputStream message;
    message.writeInt(static_cast<int>(MessageType::fullState));
    for (const auto& text : { PropertyArchive::toJson(transforms), PropertyArchive::toJson(state.clips),
                              PropertyArchive::toJson(state.track) })
    {
        message.write(text.data(), text.size());
        message.writeByte(0);
    }

    TestProcessor follower;
    const auto globals = follower->getProject().getGlobalTransformUids();
    const FakeLeader peer(frame(message.getMemoryBlock()));
    receiveFrom(peer, follower);

    // Equal notes show that the state was applied and not refused as a whole; just the transforms
    // marked global were left out.
    EXPECT_EQ(mainTrackNotes(follower), mainTrackNotes(leader));
    EXPECT_EQ(follower->getProject().getGlobalTransformUids(), globals);
}

// The scale comes last in the message, so bytes missing from the end damage it and leave the texts
// before it intact. Unlike a damaged track, a damaged scale does not stop the rest from being
// applied.
TEST(LiveSyncMessages, AScaleThatIsCutShortLeavesTheFollowersScale)
{
    TestProcessor leader;
    leader.addChords({ cMajor, gMajor });
    selectScale(leader, "D Major scale");
    const auto whole = fullStateOf(leader);

    const struct
    {
        size_t bytesMissing;
        const char* scale;
    } cases[] {
        { 0, "D Major scale" },
        { 16, "E Minor scale" },
        { 32, "E Minor scale" },
    };

    for (const auto& [bytesMissing, scale] : cases)
    {
        SCOPED_TRACE(bytesMissing);
        TestProcessor follower;
        selectScale(follower, "E Minor scale");

        auto shorter = whole;
        // Shortened before framing, so the frame is complete and only the scale within it is too
        // short.
        shorter.setSize(whole.getSize() - bytesMissing);
        const FakeLeader peer(frame(shorter));
        receiveFrom(peer, follower);

        EXPECT_EQ(mainTrackNotes(follower), mainTrackNotes(leader));
        EXPECT_EQ(scaleNameOf(follower), scale);
    }
}
} // namespace
} // namespace Orvanta::Sync
