/*
 * Checks the lower area of the Arrange page through clicks at fixed points and through changes to
 * the project. The fixture hands the component the processor's own clip selection and two
 * selections of its own, so a test acts on the processor or a selection and reads the result from
 * the component's getters. The edit mode lives in a parameter: 0 shows the piano roll and 1 the
 * mixer, and a click on a tab has to change both the parameter and the visible view.
 */
#include "ui/layout/arrange/mixer/EditorMixerComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
namespace Ids = ParameterIds;

struct EditorMixer : ::testing::Test
{
    EditorMixer()
    {
        area.setSize(1292, 360);
        window.emplace(area);
    }

    void selectClips(const std::vector<std::shared_ptr<Clip>>& clips)
    {
        auto& selection = processor->getClipSelection();
        // Clearing and adding both continue one gesture, which the last call ends, so an observer
        // that works at the end of a gesture sees the final set once.
        selection.clearSelection(UI::Utility::SelectionGesture::continues);
        for (const auto& clip : clips)
            selection.addItem(clip, UI::Utility::SelectionGesture::continues);
        selection.finishSelectionGesture();
    }

    // The area is built from the processor and the selections above it. Members are destroyed in
    // reverse, so the window goes first and the area before what it refers to.
    Testing::TestProcessor processor;
    MixersComponent::TrackSelection tracks;
    Components::NoteSelection notes;
    EditorMixerComponent area { *processor, tracks, processor->getClipSelection(), notes };
    std::optional<Testing::TestWindow> window;
};

TEST_F(EditorMixer, TheLowerTabShowsTheMixerAndAClickBesideTheTabsChangesNothing)
{
    processor.set(Ids::arrangeEditMode, 0);
    EXPECT_FALSE(area.getMixerScroller().isVisible());
    EXPECT_TRUE(area.getPianoRoll().isVisible());

    Testing::Ui::click(area, juce::Point<int>(288, 150));
    EXPECT_EQ(processor->getParameterManager().getInt(Ids::arrangeEditMode), 0);

    Testing::Ui::click(area, juce::Point<int>(230, 150));
    EXPECT_EQ(processor->getParameterManager().getInt(Ids::arrangeEditMode), 1);
    EXPECT_TRUE(area.getMixerScroller().isVisible());
    EXPECT_FALSE(area.getPianoRoll().isVisible());
    EXPECT_EQ(area.getEditMode(), EditorMixerComponent::mixer);
    Testing::saveScreenshot(area, "arrange-editor-mixer", 1.0f);
    Testing::saveScreenshot(area, "arrange-editor-mixer", 2.0f);

    Testing::Ui::click(area, juce::Point<int>(230, 50));
    EXPECT_FALSE(area.getMixerScroller().isVisible());

    // At 284 px the roll keeps 4 px, so the rest takes 280, and the mixer's width must come out as
    // 0.
    area.setSize(284, 360);
    EXPECT_EQ(area.getMixerScroller().getWidth(), 0);
    EXPECT_EQ(area.getPianoRoll().getWidth(), 4);
}

TEST_F(EditorMixer, FollowsTheTracksAndClearsTheSelectionOfADeletedOne)
{
    auto& main = *processor->getMainArrangement();
    const auto before = area.getMixer().getChannels().size();
    auto& added = processor.addTrack();
    ASSERT_EQ(area.getMixer().getChannels().size(), before + 1);

    // The selection holds a shared pointer, which would keep the deleted track alive if the
    // component did not clear it.
    tracks.setSelectedItem(main.getTrack(added.getUid()));
    main.deleteTrack(added.getUid(), ActionContext::userEdit());

    EXPECT_EQ(tracks.getSelectedItem(), nullptr);
    EXPECT_EQ(area.getMixer().getChannels().size(), before);
    // The width is one 149 px strip per channel, so it must shrink again with the delete: three
    // channels give 447 px.
    EXPECT_EQ(area.getMixer().getWidth(), 149 * static_cast<int>(before));
}

TEST_F(EditorMixer, InspectsOnlyClipsOfTheMainArrangement)
{
    auto& main = *processor->getMainArrangement();
    const auto follower = processor.addFollower(processor.addTrack(), 0.0, bar);
    selectClips({ main.getClip(follower) });
    EXPECT_FALSE(area.getSidebar().getItems().empty());

    std::shared_ptr<Arrangement> other;
    for (const auto& [uid, arrangement] : processor->getProject().getArrangements())
        if (arrangement.get() != &main)
            other = arrangement;
    ASSERT_NE(other, nullptr);

    // The same uid may name a clip there too: the sidebar must not show the main arrangement's.
    const auto elsewhere = other->createClip("Chord", true, ActionContext::userEdit());
    // One foreign clip is enough to empty the sidebar, even though the follower beside it was
    // shown a moment ago.
    selectClips({ main.getClip(follower), other->getClip(elsewhere) });
    EXPECT_TRUE(area.getSidebar().getItems().empty());
}
} // namespace
} // namespace Orvanta::UI::Layout
