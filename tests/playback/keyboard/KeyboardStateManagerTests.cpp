/*
 * Checks how the marks on a keyboard's keys are set, cleared, decoded and reported to a view.
 * Marks lie in layers that share keys, so several tests put two layers on one key and make sure
 * that changing one leaves the other alone. The last test does so from two threads at once.
 */
#include "playback/keyboard/KeyboardStateManager.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/clips/Chord.h"
#include "support/AllocationCounter.h"

#include <gmock/gmock.h>

#include <thread>

namespace Orvanta
{
namespace
{
using testing::ElementsAre;
using testing::IsEmpty;
using Display = KeyboardStateManager::KeyDisplay;

struct KeyboardStateManagerTest : testing::Test
{
    std::vector<int> keysIn(KeyLayer layer, int from = -1) const
    {
        std::vector<int> keys;

        // Runs from below the first key to beyond the last MIDI key, so keys that do not exist are
        // asked for too and must read as off.
        for (int key = from; key < 130; ++key)
            if (keyboard.isKeyOn(layer, key))
                keys.push_back(key);

        return keys;
    }

    KeyboardStateManager keyboard;
};
} // namespace

TEST_F(KeyboardStateManagerTest, BindingAnewClearsEvenTheHighestKeys)
{
    keyboard.boundKeysChanged({ 0, 116, 126, 127 });
    // The keyboard ends at 126, so 127 is dropped.
    EXPECT_THAT(keysIn(KeyLayer::bound), ElementsAre(0, 116, 126));

    keyboard.boundKeysChanged({ 48 });
    EXPECT_THAT(keysIn(KeyLayer::bound), ElementsAre(48));
}

TEST_F(KeyboardStateManagerTest, ShowsTheSelectedScaleUnlessAnotherIsGiven)
{
    const auto scales = Core::MusicTheory::ScalesData::getInstance();
    const auto dMajor = scales->getScale("D Major scale");

    keyboard.selectedScaleChanged(scales->getScale("C Major scale"));
    EXPECT_EQ(Testing::countAllocations([&] { keyboard.showScaleKeys(dMajor); }), 0u);
    // 127 is a G and belongs to D major, but lies past the last key.
    EXPECT_THAT(keysIn(KeyLayer::scale, 120), ElementsAre(121, 122, 124, 126));

    // Without an argument it falls back to the selected C major, which showing another scale must
    // not have overwritten.
    keyboard.showScaleKeys();
    EXPECT_THAT(keysIn(KeyLayer::scale, 115), ElementsAre(115, 117, 119, 120, 122, 124, 125));

    keyboard.selectedScaleChanged(nullptr);
    EXPECT_THAT(keysIn(KeyLayer::scale), IsEmpty());
}

TEST_F(KeyboardStateManagerTest, ShowsTheHoveredChordBesideOtherMarks)
{
    keyboard.getLayer(KeyLayer::held).toggleKey(60);
    keyboard.showChordKeys(std::make_shared<Core::Sequencer::Chord>(std::vector<std::uint8_t> { 60, 64, 67 }));
    EXPECT_THAT(keysIn(KeyLayer::hoveredChord), ElementsAre(60, 64, 67));
    EXPECT_TRUE(keyboard.isKeyPreviewed(64));
    EXPECT_FALSE(keyboard.isKeyPlayed(64));

    // Key 60 is both held and part of the chord; clearing the chord must leave its held mark.
    keyboard.showChordKeys(nullptr);
    EXPECT_THAT(keysIn(KeyLayer::hoveredChord), IsEmpty());
    EXPECT_TRUE(keyboard.isKeyPlayed(60));
}

TEST_F(KeyboardStateManagerTest, OnlyThePadThatLitTheHoveredChordLastClearsIt)
{
    using Core::Sequencer::Chord;
    const auto cMajor = std::make_shared<Chord>(std::vector<std::uint8_t> { 60, 64, 67 });
    const auto gMajor = std::make_shared<Chord>(std::vector<std::uint8_t> { 67, 71, 74 });
    auto earlier = std::make_unique<KeyboardStateManager::HoveredChord>(keyboard);
    KeyboardStateManager::HoveredChord later(keyboard);

    earlier->show(cMajor);
    later.show(gMajor);
    // Neither hiding nor destroying the earlier pad may clear the keys, because the later one has
    // lit them since.
    earlier->hide();
    earlier.reset();
    EXPECT_THAT(keysIn(KeyLayer::hoveredChord), ElementsAre(67, 71, 74));

    // The temporary dies at the end of this statement while its chord is the one shown. The chord
    // of the later pad does not come back.
    std::make_unique<KeyboardStateManager::HoveredChord>(keyboard)->show(cMajor);
    EXPECT_THAT(keysIn(KeyLayer::hoveredChord), IsEmpty()) << "one that goes while it lights the keys takes them along";
}

TEST(KeyDisplay, ABoundKeyHidesTheMarksOfTheKeysLock)
{
    // Bits 9 to 11 hold the lock's three marks. With bit 2, which reads as sounding, all three
    // come through; once the bound bit is set they are left out and only the scale and bound marks
    // remain. The masks are written as raw bits, so reordering the layers breaks this test.
    constexpr KeyMask keysLock = 0b111 << 9;

    EXPECT_EQ(
        KeyboardStateManager::decodeKeyState(keysLock | 0b100),
        (Display { .sounding = true, .keysLockSilenced = true, .keysLockRemapped = true, .keysLockTarget = true }));
    EXPECT_EQ(KeyboardStateManager::decodeKeyState(keysLock | 0b1000001), (Display { .inScale = true, .bound = true }));
}

TEST_F(KeyboardStateManagerTest, ReportsChangesUntilTheViewHasSeenThem)
{
    KeyboardStateManager::Snapshot seen {};

    keyboard.setKeyLabel(60, "1");
    EXPECT_EQ(keyboard.getKeyLabel(60), "1");
    // The call also records what it saw in the snapshot, so asking again gives false.
    EXPECT_TRUE(keyboard.hasKeyChanged(seen, 60));
    EXPECT_FALSE(keyboard.hasKeyChanged(seen, 60));

    keyboard.setKey(60, KeyLayer::editedChord, true);
    EXPECT_TRUE(keyboard.hasKeyChanged(seen, 60));
    // Records the key without asking, which has the same effect on the next question.
    keyboard.storeKeyState(seen, 60);
    EXPECT_FALSE(keyboard.hasKeyChanged(seen, 60));

    keyboard.clearKeyLabels();
    EXPECT_TRUE(keyboard.hasKeyChanged(seen, 60));
    EXPECT_EQ(keyboard.getKeyLabel(60), "");

    // Key 127 and layer 14 lie outside what the manager keeps; both writes must be ignored.
    keyboard.setKeyLabel(127, "x");
    keyboard.setKey(60, static_cast<KeyLayer>(14), true);
    EXPECT_FALSE(keyboard.hasKeyChanged(seen, 127) || keyboard.hasKeyChanged(seen, 60));
}

TEST_F(KeyboardStateManagerTest, WritersOfDifferentLayersDoNotDisturbEachOther)
{
    const auto write = [this](KeyLayer layer)
    {
        // Both threads flip their own layer of the same key. If a write loaded and stored the
        // whole mask in separate steps, it could undo the other thread's change and the check
        // after it would fail.
        for (int i = 0; i < 200'000; ++i)
        {
            keyboard.setKey(60, layer, i % 2 == 0);
            ASSERT_EQ(keyboard.isKeyOn(layer, 60), i % 2 == 0);
        }
    };

    // Joined by its destructor at the end of the test, before the fixture and its keyboard go.
    const std::jthread audioThread(write, KeyLayer::livePlayback);
    write(KeyLayer::bound);
}
} // namespace Orvanta
