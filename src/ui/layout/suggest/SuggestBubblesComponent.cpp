#include "ui/layout/suggest/SuggestBubblesComponent.h"

#include "state/bind/DiscoverLayout.h"

namespace Orvanta::UI::Layout
{
namespace
{
/** The first cells are the largest: 0 to 4, 5 to 9, then the rest. */
constexpr int bubbleSizeMode = 4;
} // namespace

void SuggestBubblesTrackComponent::updateTimelinePosition(bool)
{
    // The spots are those by which the Discover key bindings count the bubbles from left to right.
    const auto& spots = Bind::discoverBubbles;

    for (int index = 0; index < getNumClipComponents(); ++index)
    {
        auto* cell = getClipComponent(index);
        const auto shown = juce::isPositiveAndBelow(index, static_cast<int>(spots.size()));
        cell->setVisible(shown);

        if (!shown)
            continue;

        const auto& spot = spots[static_cast<size_t>(index)];
        cell->setFloatBounds(
            juce::Rectangle<int>(margin + spot.x, margin + spot.y, spot.diameter, spot.diameter).toFloat());
    }
}

SuggestBubblesComponent::SuggestBubblesComponent(Plugin::PluginAudioProcessor& processorToUse,
                                                 const std::shared_ptr<Core::Sequencer::Track>& track,
                                                 Selection* selectionToUse, Hover* hover)
    : SuggestLane(
        processorToUse, selectionToUse,
        [&](SuggestLane& timeline) {
            return std::make_unique<SuggestBubblesTrackComponent>(processorToUse, track, &timeline, selectionToUse,
                                                                  hover);
        },
        bubbleSizeMode)
{
}
} // namespace Orvanta::UI::Layout
