/*
 * Steps a clip's pattern with simulated mouse input on the inspector's selector, and checks that
 * the motion changes without the clicked control dying too early. The fixture opens a whole editor
 * first, then shows a separate sidebar for the same processor in a window of its own. The test
 * compares the motion's name before and after the click, and follows the old selector through a
 * SafePointer while the sidebar replaces its rows.
 */
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "ui/components/controls/SidebarCombo.h"
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"
#include "ui/layout/popups/PopUpTestSupport.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;

/** The inspector beside a whole editor, whose motion browser its pattern selectors use. */
struct PatternSelector : Testing::EditorWithPopUps
{
    PatternSelector()
    {
        openEditor();
        sidebar.setSize(187, 600);
        sidebarWindow.emplace(sidebar);
    }

    // Closes the window while the sidebar that it shows still exists.
    ~PatternSelector() override { sidebarWindow.reset(); }

    Components::SidebarCombo& patternCombo()
    {
        // Select a clip before the call, since front() needs a row; a first row of another type
        // makes the cast throw std::bad_cast.
        return dynamic_cast<Components::SidebarCombo&>(*sidebar.getItems().front().component);
    }

    juce::String motionName(Uid clip)
    {
        // An expired pointer, or a transform of another type, ends as null here and gives an empty
        // name.
        const auto motion = std::dynamic_pointer_cast<MotionTransform>(
            processor.sequence(clip).getMotionTransform(TransformScope::nonGlobal).lock());
        return motion != nullptr ? juce::String(motion->getDisplayName()) + " " + motion->getPatternName()
                                 : juce::String();
    }

    UI::Layout::ArrangeSidebar sidebar { *processor };
    std::optional<Testing::TestWindow> sidebarWindow;
};

TEST_F(PatternSelector, AnArrowStepsTheClipsMotionAndOutlivesTheRebuildItCauses)
{
    processor.addChords({ Testing::cMajor, Testing::gMajor });
    auto& track = processor.addTrack();
    const auto clip = processor.addFollower(track, 0.0, 2 * bar);
    processor.attach<Arpeggio::Transform>(clip, Arpeggio::PatternType::up);
    sidebar.setSelectedClips({ clip });

    const auto before = motionName(clip);
    auto& combo = patternCombo();
    Testing::Ui::moveTo(combo, combo.getLocalBounds().getCentre());
    ASSERT_TRUE(Testing::pumpUntil([&] { return combo.getNextButton()->isShowing(); }));

    // The step rebuilds the rows, the clicked selector's among them: it must live until its handler is over.
    const juce::Component::SafePointer<juce::Component> clicked(&combo);
    auto& next = *combo.getNextButton();
    // Copied before onClick is replaced, so that the wrapper can run the real step and look at the
    // pointer before the click returns.
    auto handler = next.onClick;
    auto aliveAfterHandler = false;
    next.onClick = [&]
    {
        handler();
        aliveAfterHandler = clicked != nullptr;
    };
    Testing::Ui::click(next);

    EXPECT_NE(motionName(clip), before);
    EXPECT_TRUE(aliveAfterHandler);
    // Outliving the handler is only a delay: the replaced selector still has to be deleted as the
    // message loop turns.
    EXPECT_TRUE(Testing::pumpUntil([&] { return clicked == nullptr; }));
}
} // namespace
} // namespace Orvanta::UI::Layout
