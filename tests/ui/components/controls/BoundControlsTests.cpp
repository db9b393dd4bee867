/*
 * Checks controls that mirror state held by the processor: the chosen scale, the bound zone or
 * tracks, and the bound scene. Most tests change that state through a control or directly, let the
 * processor settle and then read the control's toggle state or text. Where two controls show the
 * same state, a click on one must be visible in the other. The settling matters, because news of a
 * change may reach a control through the message loop.
 */
#include "core/music_theory/tables/ScalesData.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/controls/CurrentScaleCombo.h"
#include "ui/components/controls/LinkToggle.h"
#include "ui/components/controls/SceneBindButton.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace Orvanta;
using namespace UI::Components;
using Testing::TestProcessor;
namespace Ids = ParameterIds;

TEST(CurrentScaleCombo, NamesTheBrowseScaleOrNone)
{
    TestProcessor processor;
    CurrentScaleCombo combo(*processor);
    EXPECT_EQ(combo.getNameLabel().getText(), "None");

    processor->getBrowse().setSelectedScale(
        Core::MusicTheory::ScalesData::getInstance()->getScale("D Major scale")->getId());
    processor.settle();
    EXPECT_EQ(combo.getNameLabel().getText(), "D Major scale");

    // A combo made after the choice must read the current scale when it is built, as no change
    // will follow to tell it.
    CurrentScaleCombo later(*processor);
    EXPECT_EQ(later.getNameLabel().getText(), "D Major scale");
}

TEST(CurrentScaleCombo, ALongNameEndsBeforeTheMagnifier)
{
    TestProcessor processor;
    CurrentScaleCombo combo(*processor);
    combo.setSize(182, 34);
    // The left edge of the magnifier at this width. The check is on the label's bounds, so it
    // holds however long the name is.
    constexpr int magnifierLeft = 152;

    EXPECT_LE(combo.getNameLabel().getRight(), magnifierLeft);

    combo.setShowArrow(false);
    EXPECT_EQ(combo.getNameLabel().getRight(), 182 - 12) << "with no magnifier the name takes the whole field";
}

TEST(CurrentScaleCombo, ClosesSuggestAndOpensTheBrowsePage)
{
    // Page 0 is the one the click must lead to. Starting there as well shows that Suggest is
    // closed even when the page does not need to change.
    const struct
    {
        int pageBefore;
    } cases[] { { 1 }, { 0 } };

    for (const auto& [pageBefore] : cases)
    {
        TestProcessor processor;
        processor.set(Ids::mainTabs, pageBefore);
        processor.set(Ids::suggestOpen, 1);
        CurrentScaleCombo combo(*processor);
        combo.setSize(182, 34);
        Testing::TestWindow window(combo);

        Testing::Ui::click(combo);
        EXPECT_EQ(processor->getParameterManager().getValue(Ids::suggestOpen), 0.0f) << pageBefore;
        EXPECT_EQ(processor->getParameterManager().getValue(Ids::mainTabs), 0.0f) << pageBefore;
    }
}

// The toggles all read one parameter, and each is on when the parameter equals its own zone.
// Clicking the main track's toggle overwrites the 5 and thereby turns the other one off.
TEST(LinkToggle, ZoneTogglesShareTheBindZoneSoThatOneAtMostIsOn)
{
    TestProcessor processor;
    LinkToggle mainTrack(*processor, Bind::Zone::mainTrack);
    LinkToggle next(*processor, static_cast<Bind::Zone>(5));
    LinkToggle none(*processor, Bind::Zone::none);

    next.triggerClick();
    processor.settle();
    EXPECT_EQ(processor->getParameterManager().getValue(Ids::bindZone), 5.0f);
    EXPECT_TRUE(next.getToggleState());

    mainTrack.triggerClick();
    processor.settle();
    EXPECT_TRUE(mainTrack.getToggleState());
    EXPECT_FALSE(next.getToggleState());

    processor.set(Ids::bindZone, 0);
    EXPECT_FALSE(none.getToggleState()) << "zone 0 never turns on from the parameter";
    none.triggerClick();
    processor.settle();
    EXPECT_EQ(processor->getParameterManager().getValue(Ids::bindZone), 0.0f) << "and writes 0 either way";

    // A toggle can be given another zone later and must compare with the new one from then on.
    next.setZone(4);
    processor.set(Ids::bindZone, 4);
    EXPECT_TRUE(next.getToggleState());
}

TEST(LinkToggle, TrackTogglesFollowTheBoundTracks)
{
    TestProcessor processor;
    const auto track = processor.addTrack().getUid();
    LinkToggle first(*processor, track), second(*processor, track);
    EXPECT_FALSE(first.getToggleState());

    first.triggerClick();
    processor.settle();
    EXPECT_TRUE(processor->getBindModel().isChildTrackBound(track));
    EXPECT_TRUE(second.getToggleState());

    // The second toggle is already on through the first one's click, so clicking it unbinds the
    // track, and the first must follow.
    second.triggerClick();
    processor.settle();
    EXPECT_FALSE(first.getToggleState());
}

// Calls the listener method directly, without binding anything in the model, so the toggles can
// get their state only from the list they are given.
TEST(LinkToggle, TakesNewsOfTheBoundTracksFromAnotherThreadOnTheMessageThread)
{
    TestProcessor processor;
    const auto track = processor.addTrack().getUid();
    auto gone = std::make_unique<LinkToggle>(*processor, track);
    LinkToggle kept(*processor, track), zoneToggle(*processor, Bind::Zone::mainTrack);
    // Turns the zone toggle on beforehand. The track list sent below must not change that.
    processor.set(Ids::bindZone, static_cast<int>(Bind::Zone::mainTrack));

    std::thread sender(
        [&]
        {
            // The calls come from outside the message thread, so the toggles have to put off the
            // change instead of touching the component there.
            for (auto* toggle : { gone.get(), &kept, &zoneToggle })
                toggle->onBoundChildTracksChanged({ track });
        });
    sender.join();
    EXPECT_FALSE(kept.getToggleState()) << "not before the message thread has it";

    // Destroyed while its news is still waiting, so the pump below also checks that a late message
    // does not reach a deleted toggle.
    gone.reset();
    Testing::pumpPendingMessages();
    EXPECT_TRUE(kept.getToggleState());
    EXPECT_TRUE(zoneToggle.getToggleState()) << "the zone form follows the parameter alone";

    // The list names a different track, which for this toggle means that its own is no longer
    // bound.
    kept.onBoundChildTracksChanged({ track + 1 });
    EXPECT_FALSE(kept.getToggleState()) << "on the message thread at once";
}

TEST(SceneBindButton, MovesTheBindingOrClearsItWhenClickedOnTheBoundScene)
{
    TestProcessor processor;
    auto& arrangement = *processor->getMainArrangement();
    const auto ctx = Core::Sequencer::ActionContext::userEdit();
    const auto verse = arrangement.createScene(0.0, Testing::bar, "Verse", ctx);
    const auto chorus = arrangement.createScene(Testing::bar, Testing::bar, "Chorus", ctx);
    SceneBindButton verseButton(*processor, verse), chorusButton(*processor, chorus);

    // Returns 0 when no scene is bound, so that case can be compared like a uid.
    const auto boundUid = [&]
    {
        const auto scene = arrangement.getBoundScene();
        return scene != nullptr ? scene->getUid() : 0u;
    };

    const auto click = [&](SceneBindButton& button)
    {
        button.triggerClick();
        processor.settle();
    };

    click(verseButton);
    EXPECT_EQ(boundUid(), verse);
    EXPECT_TRUE(verseButton.getToggleState());
    click(chorusButton);
    // The verse button was not clicked this time, so it is asked to read the binding again before
    // its state is checked.
    verseButton.refreshState();
    EXPECT_EQ(boundUid(), chorus);
    EXPECT_FALSE(verseButton.getToggleState());
    // The chorus is bound at this point, so the same click that bound it before now clears the
    // binding.
    click(chorusButton);
    EXPECT_EQ(boundUid(), 0u);
    EXPECT_FALSE(chorusButton.getToggleState());
}
} // namespace
