#pragma once

#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/buttons/AddChordButton.h"

namespace Orvanta::UI::Components
{
/** The lane of one sketch row: a chord strip of eight chord slots, drawn as faint pads, with a "+" in the hovered free
    slot (or after the last chord) that adds an empty chord there. Chords beyond the eighth slot are removed as soon as
    they arrive. Message thread only. */
class SketchTrackViewComponent final : public Base::TrackViewComponent
{
public:
    static constexpr int numSlots = 8;

    SketchTrackViewComponent(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track,
                             Utility::ClipSelection* selection);
    ~SketchTrackViewComponent() override;

    std::optional<int> getHoveredSlot() const { return hoveredSlot; }
    AddChordButton& getAddChordButton() { return addChordButton; }

    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void resized() override;
    void onClipAttached(Track&, Uid clipUid) override;
    void onClipDetached(Track&, Uid clipUid) override;
    void onClipMoved(Track&, Uid clipUid) override;
    void onClipResized(Track&, Uid clipUid) override;

private:
    double ticksPerSlot() const { return getTicksPerBar(); }
    float slotWidth() const { return ticksToPixels(ticksPerSlot()); }
    bool isSlotFree(int slot) const;
    int slotOfLastClip() const;
    void setHoveredSlot(std::optional<int> slot);
    void placeAddChordButton();
    void paintSlots(juce::Graphics& g, juce::Rectangle<float> area);
    void trimToEightSlotsAsync();

    std::weak_ptr<Track> shownTrack;
    std::optional<int> hoveredSlot;
    AddChordButton addChordButton { AddChordButton::Style::iconOnly };

    JUCE_DECLARE_WEAK_REFERENCEABLE(SketchTrackViewComponent)
};
} // namespace Orvanta::UI::Components
