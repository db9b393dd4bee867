#pragma once

#include "ui/components/cells/ClipComponent.h"

#include <map>

namespace Orvanta::UI::Utility
{
class ITimeline;

/** Draws several selected clips as one drag image, on the rows of their tracks. Built on the stack inside a drag
    handler, photographed once and thrown away. Every clip is laid out, but only those in the part photographed get a
    cell: the selection of a long song is far wider than any view of it. Message thread only. */
class ClipSelectionComponent final : public juce::Component
{
public:
    using ClipPtr = std::shared_ptr<Core::Sequencer::Clip>;

    /** With keepTimePositions the gaps between clips stay; without, the clips follow each other in start order. */
    ClipSelectionComponent(Plugin::PluginAudioProcessor& processor, ITimeline* timeline,
                           std::shared_ptr<Core::Sequencer::Track> track, const std::set<ClipPtr>& clips, int rowHeight,
                           bool keepTimePositions);
    ~ClipSelectionComponent() override;

    /** The top-left of the clip's cell; (0, 0) for a clip that is not shown. */
    juce::Point<float> getCellPosition(const ClipPtr& clip) const;

    /** A picture of the part of the component within `area` (all of it when none is given), as large as that part. */
    juce::Image createSnapshot(std::optional<juce::Rectangle<int>> area = {});

    /** How many of the clips have cells so far. */
    int getNumCells() const { return static_cast<int>(cells.size()); }

private:
    struct Record
    {
        double start = 0.0;
        double length = 0.0;
        ClipPtr clip;
        juce::Rectangle<float> bounds;
        bool hasCell = false;
    };

    void createCell(Record& record);
    void layOut(int rowHeight, bool keepTimePositions);

    Plugin::PluginAudioProcessor& processor;
    ITimeline* const timeline;
    const std::shared_ptr<Core::Sequencer::Track> track;
    const std::set<ClipPtr> clips;
    std::vector<std::unique_ptr<Components::ClipComponent>> cells;
    std::vector<Record> records;
    std::map<ClipPtr, juce::Point<float>> positions;
};
} // namespace Orvanta::UI::Utility
