#pragma once

#include "ui/base/tracks/TrackComponent.h"
#include "ui/components/buttons/IconButtons.h"

namespace Orvanta::UI::Components
{
/** The drag handle of a row: it carries every chord of its lane as one drag. Dropped on a lane the chords are copied;
    out of the window the editor writes them into a MIDI file. Message thread only. */
class DragTrackButton final : public IconToggle
{
public:
    explicit DragTrackButton(Base::TrackComponent* lane);

    /** The lane whose chords are dragged; its owner changes it when another row is shown. May be empty. */
    void setLane(Base::TrackComponent* newLane) { lane = newLane; }
    Base::TrackComponent* getLane() const { return lane.getComponent(); }

    /** The clips of the lane's cells, the first found leading; none while there is no lane or it has no chords. */
    struct DraggedClips
    {
        std::shared_ptr<Core::Sequencer::Clip> anchor;
        std::set<std::shared_ptr<Core::Sequencer::Clip>> clips;
    };

    DraggedClips collectClips() const;

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;

private:
    juce::Component::SafePointer<Base::TrackComponent> lane;
    juce::ScaledImage dragImage;
};
} // namespace Orvanta::UI::Components
