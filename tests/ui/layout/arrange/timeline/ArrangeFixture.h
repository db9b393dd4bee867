#pragma once

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "support/MenuItems.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/HoveredItem.h"
#include "ui/utility/SelectedItem.h"
#include "ui/utility/timeline/ITimeline.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
/** Takes the drags that start inside it, as the editor does. */
class DragHost final : public juce::Component, public juce::DragAndDropContainer
{
};

/** A timeline of 80 pixels to the bar and 64 bars, for the views that are tried apart from the arranger. */
struct TestTimeline final : Utility::ITimeline
{
    explicit TestTimeline(Plugin::PluginAudioProcessor& processor) : ITimeline(processor, 80, 1.0f, false) {}
    double getContentLengthTicks() const override { return 64 * getTicksPerBar(); }
    void timelineChanged(bool) override {}
};

/** A prepared processor with the selections the Arrange page shares among its views, and a window to show a view in.
 */
struct ArrangeFixture : testing::Test
{
    using Uid = Core::Sequencer::Uid;
    using Track = Core::Sequencer::Track;
    using Clip = Core::Sequencer::Clip;
    using Scene = Core::Sequencer::Scene;
    using TrackPtr = std::shared_ptr<Track>;

    /** A drag's image fades out on the desktop after the drop: it has to be gone before the display is. */
    ~ArrangeFixture() override
    {
        window.reset();
        EXPECT_TRUE(Testing::pumpUntil([] { return !juce::Desktop::getInstance().getAnimator().isAnimating(); }));
    }

    /** Puts the view into the window at that size, in place of what was shown. */
    void show(juce::Component& view, int width, int height);

    Core::Sequencer::Arrangement& arrangement() const { return processor.arrangement(); }
    TrackPtr master() const { return processor.master().shared_from_this(); }
    TrackPtr addUserTrack(const std::string& name);
    std::shared_ptr<Clip> clip(Uid uid) const { return arrangement().getClip(uid); }

    /** The names of the main arrangement's tracks below the master track, from the top. */
    std::vector<std::string> trackNames() const;

    /** The start and end of every scene, by start. */
    std::vector<std::pair<double, double>> sceneSpans() const;

    void undo()
    {
        processor->getUndoManager().undo();
        processor.settle();
    }

    Testing::TestProcessor processor;
    Utility::ClipSelection& clipSelection = processor->getClipSelection();
    Utility::SelectedItem<TrackPtr> trackSelection;
    Utility::HoveredItem<TrackPtr> trackHover;
    Utility::MultiSelectedItem<std::shared_ptr<Scene>> sceneSelection;
    DragHost host;
    std::unique_ptr<Testing::TestWindow> window;
};

using Testing::Ui::findItem;
using Testing::Ui::findSubMenu;
using Testing::Ui::itemTexts;
} // namespace Orvanta::UI::Layout
