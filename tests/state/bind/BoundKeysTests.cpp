/*
 * Checks which keys play the bound clips and suggestions, from the plain layout function up to the
 * snapshot that the audio thread reads. The first two tests call layOutKeys directly. The others
 * change the model through its setters, the document or a saved state, then compare the snapshot
 * or the reports that the fixture has collected. The last one runs a reader on a second thread
 * while this one edits the document and pumps messages.
 */
#include "BindFixture.h"
#include "core/music_theory/tables/ScalesData.h"
#include "support/AllocationCounter.h"

#include <future>

namespace Orvanta::Bind
{
namespace
{
using namespace Testing;
using BoundKeys = BindTest;
using Bindings = std::vector<std::set<Uid>>;

TEST(KeyLayouts, GiveTheClipsAndThenTheSuggestionsRisingKeys)
{
    const auto dMinor = Core::MusicTheory::ScalesData::getInstance()->getScale("D Minor scale");

    // Suggestions do not follow straight on from the clips: seven white clips from 48 end on 59,
    // yet the first suggestion sits on 72 and not on 60. Without clips there are no keys at all,
    // even with three suggestions waiting. A true-scale layout without a scale starts on C, which
    // is 24 in octave 0.
    const struct
    {
        KeyOptions options;
        std::size_t clips, suggestions;
        Keys keys;
    } cases[] {
        { { KeyLayout::white, 2 }, 8, 3, { 48, 50, 52, 53, 55, 57, 59, 60, 72, 74, 76 } },
        { { KeyLayout::white, 2 }, 7, 1, { 48, 50, 52, 53, 55, 57, 59, 72 } },
        { { KeyLayout::white, 2 }, 0, 3, {} },
        { { KeyLayout::black, 2, -1, dMinor }, 6, 1, { 48, 50, 53, 55, 57, 60, 72 } },
        { { KeyLayout::all, 7, 12 }, 9, 1, { 120, 121, 122, 123, 124, 125, 126, 127, 128, 130 } },
        { { KeyLayout::trueScale, 2, 0, dMinor }, 4, 1, { 50, 52, 53, 55, 62 } },
        { { KeyLayout::trueScale, 0 }, 3, 0, { 24, 26, 28 } },
    };

    for (const auto& [options, clips, suggestions, keys] : cases)
        EXPECT_EQ(layOutKeys(options, clips, suggestions), keys);
}

TEST(KeyLayouts, EndRatherThanWrapAround)
{
    // Keys stop at 255. From octave 2 the black keys fill 17 whole octaves, 17 * 5 = 85 keys, and
    // then 253 and 255 make 87. The other 113 clips get no key.
    const auto keys = layOutKeys({ KeyLayout::black, 2 }, 200, 8);
    EXPECT_TRUE(std::ranges::is_sorted(keys));
    EXPECT_EQ(keys.size(), 87u);
    EXPECT_EQ(keys.back(), 255);

    // These end on 253, and no suggestion may take the place of a clip that has no key.
    EXPECT_EQ(layOutKeys({ KeyLayout::black, 2, 3 }, 200, 8).back(), 253);
}

TEST_F(BoundKeys, FollowTheZoneAndTheOptions)
{
    const auto expectKeys = [this](const Keys& keys)
    {
        EXPECT_EQ(snapshot().keys, keys);
        EXPECT_EQ(reportedKeys, keys);
    };

    addChords(2);
    bind(Zone::mainTrack);
    expectKeys({ 48, 50 });

    // No scale is chosen yet, so the layout starts on C: 60 in octave 3, plus one semitone, gives
    // 61.
    model.setOctave(3);
    model.setSemitoneTranspose(1);
    model.setKeyLayout(KeyLayout::trueScale);
    expectKeys({ 61, 63 });

    // The root moves the start: E is 64, plus the semitone 65, and F gives 66.
    model.selectedScaleChanged(Core::MusicTheory::ScalesData::getInstance()->getScale("E Phrygian mode"));
    model.setKeysLockPower(true);
    expectKeys({ 65, 66 });

    // The lock overrides the layout set above: 62 and 64 are the black keys 61 and 63 plus the
    // semitone.
    model.setKeysLockType(Playback::KeysLockType::chordExtensions);
    expectKeys({ 62, 64 });

    // The keys are empty while the edit is open. Once it stops, the third chord and the released
    // lock show together: G, 67 plus the semitone, is key 68 and finds clip index 2.
    model.editStarted();
    addChords(1);
    model.setKeysLockPower(false);
    expectKeys({});

    model.editStopped();
    expectKeys({ 65, 66, 68 });
    EXPECT_EQ(snapshot().findKey(68), 2u);
    EXPECT_FALSE(snapshot().findKey(67));

    bind(Zone::chordSelection);
    expectKeys({});
}

TEST_F(BoundKeys, ChildTracksBelongToTheMainTrack)
{
    addChords(1);
    const auto first = document.addTrack().getUid(), second = document.addTrack().getUid();

    // A request that is still on its way must not undo the later binding.
    model.setBoundZone(Zone::suggestDiscover);
    model.bindChildTrack(first);
    model.bindChildTrack(first);
    EXPECT_EQ(model.getBoundZone(), Zone::mainTrack);
    EXPECT_EQ(snapshot().getChildTrackSlices(0)->childTrackUids, std::set { first });

    model.bindChildTrack(second);
    model.unbindChildTrack(first);
    model.unbindChildTrack(first);
    document.arrangement().deleteTrack(second, {});
    EXPECT_TRUE(snapshot().getChildTrackSlices(0)->slices.empty());

    model.bindChildTrack(first);
    bind(Zone::scaleSet);
    // Repeated calls report nothing: binding first twice gives one entry, and so does unbinding it
    // twice. Deleting a bound track and leaving the main track's zone each report an empty set.
    EXPECT_EQ(reportedBindings, (Bindings { { first }, { first, second }, { second }, {}, { first }, {} }));
}

TEST_F(BoundKeys, RestoresOnlyChildTracksThatCanBeBound)
{
    const auto kept = document.addTrack().getUid(), deleted = document.addTrack().getUid();

    for (const auto uid : { kept, deleted, document.master().getUid() })
        model.bindChildTrack(uid);

    // The saved text still holds all three uids, the master's included; they are sifted on the way
    // back in.
    juce::ValueTree state("state");
    model.serialize(state);
    EXPECT_EQ(juce::JSON::toString(state.getChildWithName("BindModel")["BoundChildTrackUids"], true), "[1, 2, 3]");

    document.arrangement().deleteTrack(deleted, {});
    reportedBindings.clear();
    model.deserialize(state)();
    EXPECT_EQ(reportedBindings, Bindings { { kept } });

    // The same state binds no child when the zone parameter names another zone than the main
    // track.
    parameters.setValue(ParameterIds::bindZone, static_cast<float>(Zone::scaleSet));
    model.deserialize(state)();
    EXPECT_FALSE(model.isChildTrackBound(kept));
}

TEST_F(BoundKeys, CanBeSetAndReadOnTheAudioThreadWhileTheDocumentChanges)
{
    addChords(2);
    addSuggestions(3);
    const auto child = document.addTrack().getUid();
    std::atomic<int> blocks { 0 }, changesToMake { 0 };
    std::atomic<bool> keepPlaying { true };

    const auto play = [&]
    {
        SharedNotes playing;

        for (; keepPlaying; ++blocks)
        {
            if (changesToMake > 0)
            {
                // The countdown runs from 19 to 0, and remainder 1 (19, 16, ... 1) picks
                // suggestDiscover. The final 0 picks mainTrack, so each round ends there.
                model.setBoundZone(--changesToMake % 3 == 1 ? Zone::suggestDiscover : Zone::mainTrack);
                model.setOctave(blocks % 8);
            }

            const Snapshot* seen = nullptr;
            EXPECT_EQ(countAllocations([&] { seen = &model.getSnapshots().read(); }), 0u);
            ASSERT_EQ(seen->keys.size(), seen->entries.size());

            // The notes kept from an earlier block must have another owner, or letting go of them
            // here would free memory on this thread.
            if (playing != nullptr)
                EXPECT_GT(playing.use_count(), 1) << "the audio thread would free it";

            if (!seen->keys.empty() && blocks % 5 == 0)
                playing = seen->getBoundClip(*seen->findKey(seen->keys.back())).notes;

            std::this_thread::yield();
        }
    };

    auto audioThread = std::async(std::launch::async, play);

    for (auto change = 0; change < 30; ++change)
    {
        changesToMake = 20;
        addChords(1);
        model.bindChildTrack(child);
        // This has to be an EXPECT: an ASSERT would leave the test with keepPlaying still true,
        // and the destructor of the std::async future would wait for the loop forever.
        EXPECT_TRUE(pumpUntil([&] { return changesToMake == 0; }));
        pumpPendingMessages();
    }

    keepPlaying = false;
}
} // namespace
} // namespace Orvanta::Bind
