#pragma once

#include "ui/layout/suggest/SuggestLane.h"

namespace Orvanta::UI::Layout
{
/** The lane of the variations: up to eighteen cells in three rows of six, the front row at the bottom and biggest,
    each cell with a soft shadow. Whenever the track gets a new set, its first variation becomes the page's only
    selected clip, so that the page always plays and shows one. */
class SuggestVariationsGridTrackComponent final : public Base::TrackComponent
{
public:
    SuggestVariationsGridTrackComponent(Plugin::PluginAudioProcessor& processor,
                                        const std::shared_ptr<Core::Sequencer::Track>& track,
                                        Utility::ITimeline* timeline, Selection* selection, Hover* hover);

    static constexpr int margin = 50;
    static constexpr int cellsPerRow = 6;
    static constexpr int numRows = 3;

    /** Where cell `index` lies in the lane; empty beyond the last row. */
    static juce::Rectangle<int> getCellBounds(int index);

    void updateTimelinePosition(bool relayout) override;
    void onClipAttached(Track& track, Uid clipUid) override;
    void paint(juce::Graphics& g) override;

private:
    /** The shadow around a cell of this size, with the cell itself left clear, drawn at the display's scale. */
    const juce::Image& getShadowPicture(juce::Rectangle<int> cellSize, float scale);

    Selection* const pageSelection;

    // The grid has one size of cell per row, so that a handful of blurred pictures serve every paint.
    struct ShadowPicture
    {
        int width = 0;
        int height = 0;
        float scale = 0.0f;
        juce::Image image;
    };

    std::vector<ShadowPicture> shadowPictures;
};

/** The variations of one track as a grid, with a lasso over the space between the cells. Message thread only. */
class SuggestVariationsGridComponent final : public SuggestLane
{
public:
    SuggestVariationsGridComponent(Plugin::PluginAudioProcessor& processor,
                                   const std::shared_ptr<Core::Sequencer::Track>& track, Selection* selection,
                                   Hover* hover);
};
} // namespace Orvanta::UI::Layout
