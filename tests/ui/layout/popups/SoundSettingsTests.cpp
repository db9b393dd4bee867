/*
 * Checks that the sound settings pop-up edits the playback engine of the track it was opened for.
 * Tests open the pop-up by track uid, move its controls and then read the value from the engine
 * itself rather than from the panel. The remaining cases cover the layout of the captions, a uid
 * without an engine and a restore that happens while the pop-up is open.
 */
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "ui/layout/popups/PopUpTestSupport.h"
#include "ui/layout/popups/sounds/PianoSettingsPopUpComponent.h"
#include "ui/style/Fonts.h"

namespace
{
using namespace Orvanta;
using SoundSettings = UI::Layout::PianoSettingsPopUpComponent;
using ParamType = Playback::EngineKeys::ParamType;

class SoundSettingsPanel : public Testing::EditorWithPopUps
{
protected:
    SoundSettingsPanel() { openEditor(); }

    // Looks the engine up by uid on each call. Call it again after a restore instead of keeping
    // the pointer, and check the result for null.
    Playback::PlaybackEngine* engineOf(const Core::Sequencer::Track& track)
    {
        return processor->getPlaybackEngineManager()->findEngineForTrack(track.getUid());
    }

    SoundSettings& openFor(Core::Sequencer::Uid trackUid)
    {
        PopUpManager::Options options;
        options.trackUid = static_cast<int>(trackUid);
        return show<SoundSettings>(PopUpManager::PianoSettings, options);
    }

    // Expects the engine to have a parameter of this type, as the lookup's result is used without
    // a check.
    static float valueOf(Playback::PlaybackEngine& engine, ParamType type)
    {
        return engine.getParameter(Playback::PlaybackEngine::getParamId(type))->getParamData().value;
    }
};

TEST_F(SoundSettingsPanel, StartsAtTheEnginesDefaultsAndEditsOnlyTheEngineItWasOpenedFor)
{
    auto& second = processor.addTrack();
    // Lets the new track get its engine before it is looked up.
    processor.settle();
    auto* firstEngine = engineOf(processor.master());
    auto* secondEngine = engineOf(second);
    ASSERT_TRUE(firstEngine != nullptr && secondEngine != nullptr);

    auto& panel = openFor(processor.master().getUid());
    ASSERT_EQ(panel.getNumControls(), 7);

    // Expected start values by caption, each compared to within 0.5.
    const struct
    {
        const char* caption;
        double value;
    } defaults[] { { "Amount", 25.0 }, { "Cutoff", 20000.0 }, { "S", 100.0 }, { "R", 10.0 }, { "A", 0.0 } };

    for (const auto& [caption, value] : defaults)
        EXPECT_NEAR(panel.getControl(caption)->getValue(), value, 0.5) << caption;

    EXPECT_EQ(panel.getCaption("A")->getText(), "A");
    saveScreenshots(*editor, "sound-settings");

    openFor(second.getUid());
    // The reference from the first opening still serves: the same pop-up now edits the second
    // track, so the 60 must reach that engine and leave the first at 25.
    panel.getControl("Amount")->setValue(60.0, juce::sendNotificationSync);
    EXPECT_NEAR(valueOf(*secondEngine, ParamType::reverb), 60.0f, 0.5f);
    EXPECT_NEAR(valueOf(*firstEngine, ParamType::reverb), 25.0f, 0.5f);
}

TEST_F(SoundSettingsPanel, CaptionsHaveRoomForTheirWholeTextBelowTheirControls)
{
    auto& panel = openFor(processor.master().getUid());
    ASSERT_EQ(panel.getNumControls(), 7);
    const auto textHeight = UI::Style::getMediumTypeface().withPointHeight(12.0f).getHeight();

    for (const auto* caption : { "A", "R", "Cutoff", "Amount", "Delay" })
    {
        const auto* label = panel.getCaption(caption);
        ASSERT_NE(label, nullptr) << caption;
        // The caption's text must be its first child. A missing child or one of another type both
        // give null here and fail the next check.
        const auto* text = dynamic_cast<const juce::Label*>(label->getChildComponent(0));
        ASSERT_NE(text, nullptr) << caption;

        // Measures the room left inside the label's border, since text taller than that would be
        // cut off.
        EXPECT_GE(static_cast<float>(text->getBorderSize().subtractedFrom(text->getLocalBounds()).getHeight()),
                  textHeight)
            << caption;
        EXPECT_GE(label->getY(), panel.getControl(caption)->getBottom()) << caption;
    }
}

TEST_F(SoundSettingsPanel, ATrackWithoutAnEngineShowsNoControlsOfAnother)
{
    auto& panel = openFor(processor.master().getUid());
    ASSERT_EQ(panel.getNumControls(), 7);

    // No track has this uid. The pop-up was opened for a real track first, so there are seven
    // controls that must go away.
    openFor(987654);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.getNumControls(), 0) << "no controls of the previous track";
}

TEST_F(SoundSettingsPanel, FollowsTheTracksNewEngineAfterARestore)
{
    auto& panel = openFor(processor.master().getUid());
    const auto saved = processor.save();
    processor.restore(saved);
    // Lets messages queued by the restore run, so that the panel has caught up before its controls
    // are used.
    Testing::pumpPendingMessages();

    // Looked up after the restore, because the check must concern the engine that belongs to the
    // track now.
    auto* restored = engineOf(processor.master());
    ASSERT_NE(restored, nullptr);
    ASSERT_EQ(panel.getNumControls(), 7);

    panel.getControl("Delay")->setValue(40.0, juce::sendNotificationSync);
    EXPECT_NEAR(valueOf(*restored, ParamType::delay), 40.0f, 0.5f) << "the controls edit the engine that plays now";
}
} // namespace
