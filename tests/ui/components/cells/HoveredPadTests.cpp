/*
 * Checks that the keys marked for a hovered pad are cleared when the pad vanishes under a mouse
 * that does not move. For each way of losing the pad, the test restores a one-chord state, adds a
 * second chord, rests the mouse on its pad and then takes it away. The pad must be gone and the
 * keyboard state must hold no hovered keys. One processor and one editor serve all the rounds, so
 * each round begins with a restore.
 */
#include "playback/keyboard/KeyboardStateManager.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "sync/SyncTestKit.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/cells/ChordComponent.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Components
{
namespace
{
using Layout::MainEditorComponent;
using Testing::bar;
using Testing::beat;
using testing::ElementsAre;
using testing::IsEmpty;

/** The whole editor in a window, with a progression on the main track, so that a pad can be taken away in every way
    that a musician or a host can take it while the mouse rests on it. */
struct HoveredPads : testing::Test
{
    MainEditorComponent& layout() const { return editor->getMainEditor(); }

    /** The pad of the main track at that time, looked up anew each time: a restore makes the pages again. */
    ChordComponent* padAt(double ticks) const
    {
        // The cast yields null if the page is absent or of another type, and the caller then gets
        // no pad instead of a crash.
        auto* strip = dynamic_cast<Layout::MainTrackComponent*>(layout().getPage(MainEditorComponent::Page::mainTrack));

        if (strip == nullptr)
            return nullptr;

        const auto& lane = strip->getContent().getMainTrackView().getLane();
        const auto track = lane.getTrack();
        // A time without a clip leads to a null result in the end, which is how the test
        // recognises that a pad is gone.
        const auto uid = track != nullptr ? track->getClipUidAt(ticks) : Core::Sequencer::noUid;
        return dynamic_cast<ChordComponent*>(lane.findCellForClip(processor->getMainArrangement()->getClip(uid)));
    }

    // Collects the marked keys of the hovered-chord layer in ascending order, so they can be
    // compared with a chord's notes directly.
    std::vector<int> hoveredKeys() const
    {
        std::vector<int> keys;

        for (int key = 0; key < numMarkedKeys; ++key)
            if (processor->getKeyboardStateManager().isKeyOn(KeyLayer::hoveredChord, key))
                keys.push_back(key);

        return keys;
    }

    Testing::TestProcessor processor;
    // The initialiser adds the chord to the processor itself and then saves it, so it depends on
    // the processor being declared above. The editor below is therefore created with that chord
    // already on the track.
    const juce::MemoryBlock oneChord = [this]
    {
        processor.addChords({ Testing::cMajor });
        return processor.save();
    }();
    const std::unique_ptr<Plugin::PluginEditor> editor { dynamic_cast<Plugin::PluginEditor*>(
        processor->createEditorIfNeeded()) };
    // Declared after the editor it refers to, so it is destroyed before it.
    Testing::TestWindow window { *editor };

    /** Another instance, whose track this one follows. */
    std::unique_ptr<Testing::TestProcessor> leader;
};
} // namespace

TEST_F(HoveredPads, TakeTheirKeysOffTheKeyboardWhenTheyGoUnderTheMouse)
{
    // Each row names a way for the failure messages and carries the action, which gets the fixture
    // and the hovered pad.
    const struct
    {
        const char* way;
        std::function<void(HoveredPads&, ChordComponent&)> takeAway;
    } ways[] {
        { "its close button", [](auto&, auto& pad) { Testing::Ui::click(pad.getCloseButton()); } },
        { "an undo that takes the chord back", [](auto& test, auto&) { test.processor->getUndoManager().undo(); } },
        { "a preset with fewer chords", [](auto& test, auto&) { test.processor.restore(test.oneChord); } },
        { "New Session",
          [](auto& test, auto&)
          {
              test.processor->getUndoManager().clearUndoHistory();
              test.layout().startNewSession();
              test.processor.settle();
          } },
        { "a leader's track, which its lane now shows",
          [](auto& test, auto&)
          {
              test.leader = std::make_unique<Testing::TestProcessor>();
              // The leader has a single chord, so its track has nothing in the second bar and the
              // hovered pad has no successor there.
              test.leader->addChords({ Testing::cMajor });
              ASSERT_TRUE(Testing::makeLeader(*test.leader));
              ASSERT_TRUE(Testing::waitUntilFollowing(test.processor, *test.leader));
          } },
    };

    for (const auto& [way, takeAway] : ways)
    {
        processor.restore(oneChord);
        processor.addChords({ Testing::gMajor });
        processor.settle();
        // One beat into the second bar, which is inside the G major chord just added.
        auto* pad = padAt(bar + beat);
        ASSERT_NE(pad, nullptr) << way;

        Testing::Ui::moveTo(*pad, pad->getLocalBounds().getCentre());
        // This must hold before the pad is taken away, otherwise an empty keyboard afterwards
        // would prove nothing.
        ASSERT_THAT(hoveredKeys(), ElementsAre(67, 71, 74)) << way;

        takeAway(*this, *pad);
        Testing::pumpPendingMessages();
        // The pad is looked up again by time, because the old pointer may dangle after the action.
        EXPECT_EQ(padAt(bar + beat), nullptr) << way;
        EXPECT_THAT(hoveredKeys(), IsEmpty()) << way;
    }
}
} // namespace Orvanta::UI::Components
