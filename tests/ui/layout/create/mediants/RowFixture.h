#pragma once

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "state/create/CreatePage.h"
#include "support/Screenshot.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackViewComponent.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Layout
{
using State::describeRow;
using State::Row;

/** Takes the drags that start inside it, as the editor does. */
class DragHost final : public juce::Component, public juce::DragAndDropContainer
{
};

/** The Create page's rows of a processor in C major, with the main track's strip above a tool of them, in a window that
    carries drags from one to the other. */
struct RowFixture : testing::Test
{
    using Uid = Core::Sequencer::Uid;
    using Clip = Core::Sequencer::Clip;

    static constexpr int width = 1200;
    static constexpr int mainStripHeight = 60;

    ~RowFixture() override
    {
        window.reset();
        mainStrip.reset();
    }

    /** Shows the tool below the main track's strip. */
    void show(juce::Component& tool, int toolHeight)
    {
        window.reset();
        mainStrip = std::make_unique<Base::TrackViewComponent>(*page, page.master().shared_from_this(), &selection,
                                                               0.0f, false);
        mainStrip->setShowScrollbarsOnHover(false);
        host.setSize(width, mainStripHeight + toolHeight);
        host.addAndMakeVisible(*mainStrip);
        host.addAndMakeVisible(tool);
        mainStrip->setBounds(0, 0, width, mainStripHeight);
        tool.setBounds(0, mainStripHeight, width, toolHeight);
        window = std::make_unique<Testing::TestWindow>(host);
    }

    State::Manager& rows() const { return page.rows(); }

    /** The middle of a component, in the host. */
    juce::Point<int> centreOf(juce::Component& component) const
    {
        return host.getLocalArea(&component, component.getLocalBounds()).getCentre();
    }

    /** The middle of the cell in a slot of a strip, in the host. */
    juce::Point<int> slotCentre(juce::Component& strip, int slot) const
    {
        const auto area = host.getLocalArea(&strip, strip.getLocalBounds());
        return { area.getX() + 80 * slot + 40, area.getCentreY() };
    }

    /** Drags, as the user does, from one point of the host to another. */
    void dragInHost(juce::Point<int> from, juce::Point<int> to) { Testing::Ui::drag(host, from, to); }

    /** The chords of the main track, named. */
    std::string mainTrackChords() const
    {
        const auto main = page->getMainArrangement()->shared_from_this();
        return describeRow(main);
    }

    State::CreatePage page;
    Utility::ClipSelection& selection = page->getClipSelection();
    DragHost host;
    std::unique_ptr<Base::TrackViewComponent> mainStrip;
    std::unique_ptr<Testing::TestWindow> window;
};
} // namespace Orvanta::UI::Layout
