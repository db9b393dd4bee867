/*
 * Shows a view in a fresh window for the arranger tests, adds named tracks, and reads track names
 * and scene spans back as plain values that tests can compare.
 */
#include "ArrangeFixture.h"

namespace Orvanta::UI::Layout
{
void ArrangeFixture::show(juce::Component& view, int width, int height)
{
    // The old window closes before its content changes. Removing the children only detaches them,
    // so the earlier view stays with its owner.
    window.reset();
    host.removeAllChildren();
    host.setSize(width, height);
    view.setBounds(0, 0, width, height);
    host.addAndMakeVisible(view);
    window = std::make_unique<Testing::TestWindow>(host);
}

ArrangeFixture::TrackPtr ArrangeFixture::addUserTrack(const std::string& name)
{
    auto& track = processor.addTrack({ .isMaster = false, .name = name, .detached = true });
    processor.settle();
    return track.shared_from_this();
}

std::vector<std::string> ArrangeFixture::trackNames() const
{
    std::vector<std::string> names;

    for (const auto& track : arrangement().getNonMasterTracks())
        names.push_back(track->getName());

    return names;
}

std::vector<std::pair<double, double>> ArrangeFixture::sceneSpans() const
{
    std::vector<std::pair<double, double>> spans;

    for (const auto& [uid, scene] : arrangement().getScenes())
        spans.emplace_back(scene->getStart(), scene->getEnd());

    // Pairs sort by start, then by end, whatever order the scenes are stored in.
    std::ranges::sort(spans);
    return spans;
}
} // namespace Orvanta::UI::Layout
