#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "playback/transport/Transport.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Utility
{
/** Where model time (ticks, 960 to a quarter note) becomes horizontal pixels and back, and where positions snap to the
    user's grid. A bar is barWidthPixels x zoom wide, rounded to whole pixels so that bar lines fall on whole pixels.
    It is either a bar of the time signature or, on the chord strips, one chord duration. Message thread only. */
class ITimeline : public Playback::Transport::Observer
{
public:
    static constexpr double ticksPerQuarterNote = 960.0;

    ITimeline(Plugin::PluginAudioProcessor& processor, int barWidthPixels, float trailingBars, bool barIsChordDuration);
    ~ITimeline() override;

    Plugin::PluginAudioProcessor& getProcessor() const { return processor; }

    double getTicksPerBar() const;

    /** In whole pixels, and never less than one while the zoom is above 0. */
    float getBarWidth() const;

    float ticksToPixels(double ticks) const;
    int ticksToPixelsRounded(double ticks) const;

    /** Positions left of 0 map to tick 0. */
    double pixelsToTicks(float x) const;
    double pixelsToTicks(int x) const { return pixelsToTicks(static_cast<float>(x)); }

    /** The grid of "grid_size", read on every call so that a change applies at the next gesture. */
    double getSnapTicks() const;
    static double snapDivisionToQuarterNotes(int exponent, double barQuarterNotes);
    static double snapToMultiple(double value, double grid);
    double snapTicks(double ticks) const;
    double pixelsToSnappedTicks(float x) const;
    double pixelsToSnappedUnits(float x, double unit) const;
    float snapPixelPosition(float x) const;

    /** The content and the empty bars after it. */
    double getTotalLengthTicks() const;
    float getTotalWidth(float minWidth) const;

    float getZoom() const { return zoom; }
    void setZoom(float newZoom);

    /** The zoom at which the whole timeline is `width` wide, never less than 100 pixels; wider where that would make
        a bar narrower than a pixel. */
    void zoomToFit(float width);

    void timeSignatureChanged(Playback::Transport::TimeSignature signature) override;

    /** How long the deriving view's content is. */
    virtual double getContentLengthTicks() const = 0;

    /** The scale has changed: the deriving view re-places its items. */
    virtual void timelineChanged(bool relayout) = 0;

    virtual void timelineLayoutChanged() {}

protected:
    Plugin::PluginAudioProcessor& processor;

private:
    bool canConvert() const;

    Core::Sequencer::ScopedObserver<ITimeline, Playback::Transport> transportRegistration;
    const float barWidthPixels;
    float zoom = 1.0f;
    const float trailingBars;
    const bool barIsChordDuration;
    int timeSigNumerator = 4;
    int timeSigDenominator = 4;
};

/** A component placed on a timeline: a lane, a ruler, a row of headers. */
class ITimelineItem
{
public:
    explicit ITimelineItem(ITimeline* timelineToUse) : timeline(timelineToUse) {}
    virtual ~ITimelineItem() = default;

    ITimeline* getTimeline() const { return timeline; }

    /** Where the item's content ends, in ticks; it begins at 0. */
    virtual double getTimeRange() const { return 0.0; }

    /** Re-places the item's children by the timeline's present mapping. */
    virtual void updateTimelinePosition(bool /*relayout*/) {}

protected:
    ITimeline* const timeline;
};
} // namespace Orvanta::UI::Utility
