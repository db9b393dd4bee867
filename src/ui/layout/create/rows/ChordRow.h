#pragma once

#include "state/bind/Zone.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/controls/LinkToggle.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/TooltipTexts.h"

#include <functional>
#include <memory>
#include <span>

namespace Orvanta::UI::Layout::CreateRows
{
using Row = State::CreateArrangementManager::Row;
using TrackPtr = std::shared_ptr<Core::Sequencer::Track>;

/** The master track of a row; null when the row or its track is gone. */
TrackPtr masterTrackOf(const Row& row);

/** Whether the clip belongs to the row's arrangement. False when the row is gone. */
bool rowHolds(const Row& row, const Core::Sequencer::Clip& clip);

/** The position in the list of the row that holds the clip, or CreateArrangementManager::notFound. */
int indexOfRowHolding(std::span<const Row> rows, const Core::Sequencer::Clip& clip);

/** How a tool's strip of chords looks: the Create tools show 0 trailing bars, and most measure a bar as one chord. */
struct StripStyle
{
    bool barIsChordDuration = true;
    bool scrollbarsOnHover = true;
    bool scrollbarMargin = true;
    /** A row that follows the whole song, as the main track or its chords moved to another scale, makes the cells of
        what is in view alone. */
    Base::TrackComponent::Cells cells = Base::TrackComponent::Cells::all;
};

/** Builds a strip over a row's master track. */
template <class Strip>
using StripMaker = std::function<std::unique_ptr<Strip>(const TrackPtr&)>;

/** Strips of the track strip's kind, or of a subclass with its constructor, in the given style. */
template <class Strip = Base::TrackViewComponent>
StripMaker<Strip> trackStrips(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection,
                              StripStyle style = {})
{
    return [&processor, selection, style](const TrackPtr& track)
    {
        auto strip = std::make_unique<Strip>(processor, track, selection, 0.0f, style.barIsChordDuration, style.cells);
        strip->setShowScrollbarsOnHover(style.scrollbarsOnHover);
        strip->setScrollbarMarginEnabled(style.scrollbarMargin);
        return strip;
    };
}

/** One row of chords on a Create tool: the strip over the master track of one of the page's rows, and the toggle that
    binds the row's chords to incoming MIDI. The tool adds both to itself, as the page's rubber band looks for strips
    among a tool's own children, and places them. The strip is null when the row or its track did not exist when the
    row was made. Message thread only. */
template <class Strip = Base::TrackViewComponent>
class ChordRow
{
public:
    ChordRow(Plugin::PluginAudioProcessor& processor, Row rowToShow, Bind::Zone zone,
             const StripMaker<Strip>& makeStrip, const juce::String& bindTooltip = Tooltips::MainTrack::bindRow)
        : row(std::move(rowToShow)), bindToggle(processor, zone)
    {
        if (const auto track = masterTrackOf(row))
            strip = makeStrip(track);

        bindToggle.setTooltip(bindTooltip);
    }

    /** Adds the strip, when there is one, and the toggle, both visible. */
    void addTo(juce::Component& tool)
    {
        if (strip != nullptr)
            tool.addAndMakeVisible(*strip);

        tool.addAndMakeVisible(bindToggle);
    }

    void setBounds(juce::Rectangle<int> stripBounds, juce::Rectangle<int> toggleBounds)
    {
        if (strip != nullptr)
            strip->setBounds(stripBounds);

        bindToggle.setBounds(toggleBounds);
    }

    Strip* getStrip() const { return strip.get(); }
    Components::LinkToggle& getBindToggle() { return bindToggle; }
    const Row& getRow() const { return row; }
    bool holds(const Core::Sequencer::Clip& clip) const { return rowHolds(row, clip); }

private:
    Row row;
    std::unique_ptr<Strip> strip;
    Components::LinkToggle bindToggle;
};

/** The clip that a tool last acted on, known by its arrangement and its own uid: each row counts its clips' uids by
    itself, so a uid alone does not tell the chords of two rows apart. */
class HandledClip
{
public:
    /** True when the clip is another than the last one remembered, which it then becomes. */
    bool changeTo(const Core::Sequencer::Clip& clip);

    bool is(const Core::Sequencer::Clip& clip) const;
    void forget() { *this = {}; }

private:
    Core::Sequencer::Uid arrangementUid = Core::Sequencer::noUid;
    Core::Sequencer::Uid clipUid = Core::Sequencer::noUid;
};
} // namespace Orvanta::UI::Layout::CreateRows
