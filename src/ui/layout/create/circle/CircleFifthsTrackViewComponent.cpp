/*
 * Hangs a painter on the base view's lane that draws empty slots spaced by the width of a bar.
 * Whether to draw them is asked again at each paint, by looking for the shown track's arrangement
 * among those the CreateArrangementManager gives for the tool's rows.
 */
#include "ui/layout/create/circle/CircleFifthsTrackViewComponent.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/layout/create/EmptyChordSlots.h"

namespace Orvanta::UI::Components
{
CircleFifthsTrackViewComponent::CircleFifthsTrackViewComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                               const std::shared_ptr<Track>& track,
                                                               Utility::ClipSelection* selection)
    : TrackViewComponent(processorToUse, track, selection, 0.0f, true), processor(processorToUse), shownTrack(track)
{
    getLane().backgroundPainter = [this](juce::Graphics& g, juce::Rectangle<float> area)
    {
        if (getWidth() > 0 && showsCircleOfFifthsRow())
            Layout::paintEmptyChordSlots(g, area, ticksToPixels(getTicksPerBar()), static_cast<float>(getWidth()));
    };
}

bool CircleFifthsTrackViewComponent::showsCircleOfFifthsRow() const
{
    // The weak pointer does not keep the track alive, so a track that has gone simply gets no
    // slots.
    const auto track = shownTrack.lock();
    const auto rows = processor.getCreateArrangementManager();

    if (track == nullptr || rows == nullptr)
        return false;

    using Row = State::CreateArrangementManager::CircleOfFifthsRow;

    // Arrangements are matched by address, not by content. A row whose arrangement has gone fails
    // to lock and is passed over.
    for (const auto type : { Row::suggestions, Row::circleOfFifths, Row::searchResults })
        if (const auto arrangement = rows->getCircleOfFifthsTrack(type).lock())
            if (&track->getArrangement() == arrangement.get())
                return true;

    return false;
}
} // namespace Orvanta::UI::Components
