/*
 * Checks that the parameters decide which keys are bound to chords and what the keys lock makes of
 * a played key. A test fills a lane with chords, sets parameters on a TestProcessor and reads the
 * bind model, the keyboard state or the lock's output. The bind zone picks the lane whose clips
 * take keys, while mode, octave and semitones pick the keys themselves. The last test expects the
 * same bindings straight after a restore into an instance that was started unprepared.
 */
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/keys_lock/KeysLock.h"
#include "plugin/services/BindZones.h"
#include "state/bind/Model.h"
#include "state/browse/Browse.h"
#include "support/TestProcessor.h"

#include <gtest/gtest.h>

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;
using Bind::Zone;
namespace Ids = ParameterIds;

void bind(TestProcessor& processor, Zone zone)
{
    processor.set(Ids::bindZone, static_cast<int>(zone));
}

void selectScale(TestProcessor& processor, const juce::String& name)
{
    processor->getBrowse().setSelectedScale(Core::MusicTheory::ScalesData::getInstance()->getScale(name)->getId());
    processor.settle();
}

/** What the keys lock makes of a key; -1 for nothing. */
int playThroughLock(TestProcessor& processor, int key)
{
    // The note-on sits at sample 0 and the note-off at 1, so the range of two samples passed to
    // the lock takes in both. Only the first event that comes out is read.
    juce::MidiBuffer in(juce::MidiMessage::noteOn(1, key, 1.0f)), out;
    in.addEvent(juce::MidiMessage::noteOff(1, key), 1);
    processor->getKeysLock()->process(in, out, {}, { 0, 2 }, {});
    return out.isEmpty() ? -1 : (*out.begin()).getMessage().getNoteNumber();
}

TEST(ProcessorKeys, AreBoundAndMarkedAsTheParametersSay)
{
    TestProcessor processor;
    const auto& model = processor->getBindModel();
    processor.addChords({ 8, cMajor });
    bind(processor, Zone::mainTrack);
    EXPECT_EQ(model.getBoundKeys(), (Keys { 48, 50, 52, 53, 55, 57, 59, 60 }));
    EXPECT_TRUE(processor->getKeyboardStateManager().isKeyOn(KeyLayer::bound, 48));

    selectScale(processor, "D Major scale");
    processor.set(Ids::bindMode, 3);
    processor.set(Ids::bindOctave, 1);
    processor.set(Ids::bindSemiTranspose, -1);
    // The eight chords now take the notes of D major instead of the white keys. Octave 1 puts D at
    // 38, giving 38, 40, 42, 43, 45, 47, 49, 50, and the semitone of -1 lowers each by one.
    EXPECT_EQ(model.getBoundKeys(), (Keys { 37, 39, 41, 42, 44, 46, 48, 49 }));
    EXPECT_FALSE(processor->getKeyboardStateManager().isKeyOn(KeyLayer::bound, 50));
}

TEST(ProcessorKeys, AreLockedAsTheParametersSay)
{
    TestProcessor processor;
    processor.addChords({ cMajor });
    bind(processor, Zone::mainTrack);
    selectScale(processor, "D Major scale");
    processor.set(Ids::globalKeysLockType, 2);
    EXPECT_EQ(playThroughLock(processor, 60), 60);

    processor.set(Ids::globalKeysLockPower, 1);
    // C is not in D major. The expected 62 shows that this type does not snap to the nearest scale
    // note, which would be 61.
    EXPECT_EQ(playThroughLock(processor, 60), 62);
    // Also a C, but this is the key that the one chord is bound to, so the lock must let it
    // through unchanged.
    EXPECT_EQ(playThroughLock(processor, 48), 48);

    // The scale's first chord is the target, and the binding moves to a black key.
    processor.set(Ids::globalKeysLockType, 3);
    // Key 62 is the second white key from C, and pitch class 6 is F sharp, the second note of the
    // D major chord. The octave is left open.
    EXPECT_EQ(playThroughLock(processor, 62) % 12, 6);
    EXPECT_EQ(processor->getBindModel().getBoundKeys(), Keys { 49 });
}

TEST(ProcessorKeys, EachZoneHasALaneOfItsOwn)
{
    TestProcessor processor;
    std::set<std::shared_ptr<Core::Sequencer::Arrangement>> lanes;

    // Walks the enum by number, so a zone added between these two ends changes the count expected
    // below.
    for (auto zone = static_cast<int>(Zone::chordSet); zone <= static_cast<int>(Zone::createSketchTrack7); ++zone)
        lanes.insert(findArrangementOfZone(*processor, static_cast<Zone>(zone)));

    EXPECT_FALSE(lanes.contains(nullptr));
    EXPECT_EQ(lanes.size(), 35u) << "only the progression's main lane is another zone's too";

    for (const auto nothing : { Zone::none, Zone::chordSelection, static_cast<Zone>(39), static_cast<Zone>(-1) })
        EXPECT_EQ(findArrangementOfZone(*processor, nothing), nullptr);
}

TEST(ProcessorKeys, FollowTheLaneThatAPageSwitchesTo)
{
    TestProcessor processor;
    const auto& model = processor->getBindModel();
    processor.addChords({ cMajor });
    bind(processor, Zone::createProgMain);
    EXPECT_EQ(model.getBoundKeys().size(), 1u);

    processor.set(Ids::sectionCTrackSelection, 1);
    EXPECT_EQ(model.getBoundKeys().size(), 0u);

    const auto detection = processor->getAnalyseArrangement();
    const auto detected = detection->createClip("Chord", true, {});
    detection->getMasterTrack()->attachClip(detected, 0.0, bar, {});
    bind(processor, Zone::chordSet);
    processor.set(Ids::sectionATrackType, 1);
    ASSERT_EQ(model.getBoundKeys().size(), 1u);
    // The progression's lane held one chord too, so the count alone would not show which lane is
    // bound; the uid does.
    EXPECT_EQ(processor->getBindModel().getSnapshots().read().getBoundClip(0).arrangementUid, detection->getUid());
}

TEST(ProcessorKeys, AreRestoredBeforeTheFirstBlock)
{
    TestProcessor original;
    original.addChords({ cMajor, gMajor });
    auto& child = original.addTrack();
    original.addFollower(child, 0.0, 2 * bar);
    original->getBindModel().bindChildTrack(child.getUid());
    original.set(Ids::bindOctave, 4);

    TestProcessor restored(RunBy::host, TestProcessor::Start::unprepared);
    restored.restore(original.save());

    const auto& snapshot = restored->getBindModel().getSnapshots().read();
    // Octave 4 starts at 72, two octaves above the 48 of the default, and the two chords take the
    // first two white keys from there.
    ASSERT_EQ(snapshot.keys, (Keys { 72, 74 }));
    const auto childNotes = toPlayedNotes(*snapshot.getChildTrackSlices(1)->slices.at(child.getUid()).notes);
    ASSERT_EQ(childNotes.size(), 3u);
    EXPECT_EQ(childNotes.back().key, gMajor.back());
}
} // namespace
} // namespace Orvanta::Plugin
