#pragma once

#include "ui/utility/timeline/ITimeline.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Base
{
class TrackViewComponent;

/** Where a lasso over a row of chords was pressed, kept as a time of the row, so that the lasso runs from the chords
    under its press to the pointer however the row scrolls or zooms under it. Message thread only. */
class LassoStart final
{
public:
    /** The row: the timeline that places its chords and the viewport that shows its lane. */
    struct Row
    {
        const Utility::ITimeline& timeline;
        const juce::Viewport& viewport;
    };

    /** The row of a track view. */
    static Row rowOf(TrackViewComponent& view);

    /** As the lasso is pressed, at this point of the component that owns it. */
    void begin(Row row, const juce::Component& owner, juce::Point<int> pressed);

    /** The area of a step of the lasso, in its owner: the area that the lasso's own band spans from its press to the
        pointer, with the start moved to where the press lies now. */
    juce::Rectangle<int> area(Row row, const juce::Component& owner, juce::Rectangle<int> band);

    /** Where the band of the last step is drawn, in the owner: over the area, as far as the row shows it beyond the
        band, so that the band shows which chords the lasso takes in. */
    juce::Rectangle<int> shownBand(Row row, const juce::Component& owner, juce::Rectangle<int> band) const;

private:
    void startAt(Row row, float laneX);
    float startInLane(Row row) const;

    /** The time of the press; a press left of the row's start keeps its distance before it in pixels. */
    double ticks = 0.0;
    float beforeTheStart = 0.0f;
    int pressedAtX = 0;
    juce::Rectangle<int> lastArea;
    bool active = false;
};
} // namespace Orvanta::UI::Base
