#pragma once

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "support/MenuItems.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"

#include <gmock/gmock.h>

#include <optional>

namespace Orvanta::UI::Layout
{
/** Takes the drags that start inside it, and keeps the last one's description and where its picture went when it
    was let go. */
class DragRecorder final : public juce::Component, public juce::DragAndDropContainer, private juce::ComponentListener
{
public:
    ~DragRecorder() override
    {
        if (picture != nullptr)
            picture->removeComponentListener(this);
    }

    void dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details) override
    {
        description = details.description;
        ++dragsStarted;

        // The picture of a drag that stays in one window is the child added last.
        picture = getChildComponent(getNumChildComponents() - 1);
        picture->addComponentListener(this);
        pictureHeadedFor.reset();
    }

    juce::var description;
    int dragsStarted = 0;

    /** Where the last drag's picture was sent, in this component, as it was let go: back to the dragged component
        when no target took the drop, or where it was, to fade out there. */
    std::optional<juce::Rectangle<int>> pictureHeadedFor;

private:
    void componentParentHierarchyChanged(juce::Component& component) override
    {
        // Let go, the picture leaves this component with its last animation set.
        if (component.getParentComponent() == nullptr)
            pictureHeadedFor = juce::Desktop::getInstance().getAnimator().getComponentDestination(&component);
    }

    juce::Component::SafePointer<juce::Component> picture;
};

/** The main track strip of a prepared processor, at the size the editor gives it, in a window. */
struct MainTrackFixture : testing::Test
{
    using Uid = Core::Sequencer::Uid;
    using Track = Core::Sequencer::Track;
    using Clip = Core::Sequencer::Clip;

    static constexpr int width = 1292;
    static constexpr int height = 77;

    void show()
    {
        window.reset();
        strip = std::make_unique<MainTrackComponent>(*processor, processor.master().shared_from_this(), &selection);
        strip->setSize(width, height);
        host.setSize(width, height);
        host.addAndMakeVisible(*strip);
        content().getMainTrackView().setShowScrollbarsOnHover(false);
        window = std::make_unique<Testing::TestWindow>(host);
    }

    ~MainTrackFixture() override
    {
        window.reset();
        strip.reset();
    }

    Components::MainTrackContentComponent& content() const { return strip->getContent(); }
    Components::MainTrackViewComponent& view() const { return content().getMainTrackView(); }
    Base::TrackComponent& lane() const { return view().getLane(); }
    std::shared_ptr<Clip> clip(Uid uid) const { return processor.arrangement().getClip(uid); }
    Components::ClipComponent* cellOf(Uid uid) const { return lane().findCellForClip(clip(uid)); }

    /** Where a tick of the main track lies, in the lane. */
    juce::Point<int> at(double ticks) const
    {
        return { view().ticksToPixelsRounded(ticks), Base::TrackComponent::laneHeight / 2 };
    }

    Testing::TestProcessor processor;
    Utility::ClipSelection& selection = processor->getClipSelection();
    DragRecorder host;
    std::unique_ptr<MainTrackComponent> strip;
    std::unique_ptr<Testing::TestWindow> window;
};

using Testing::Ui::findItem;
using Testing::Ui::findSubMenu;
using Testing::Ui::itemTexts;
} // namespace Orvanta::UI::Layout
