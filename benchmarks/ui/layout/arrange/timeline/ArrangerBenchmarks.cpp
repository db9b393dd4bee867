#include "core/sequencer/arrangement/Arrangement.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;

constexpr int numTracks = 16;
constexpr int clipsPerTrack = 256;
constexpr int width = 1600;
constexpr int height = 900;

/** The arranger as the page shows it, with sixteen tracks below the master track, each holding 256 clips of a beat. */
struct FullArranger
{
    FullArranger()
    {
        for (int track = 0; track < numTracks; ++track)
        {
            auto& added = processor.addTrack({ .name = "Track " + std::to_string(track + 1), .detached = true });

            for (int clip = 0; clip < clipsPerTrack; ++clip)
                processor.addFollower(added, clip * beat, beat);
        }

        processor.settle();
        arranger = std::make_unique<ArrangerTrackViewComponent>(*processor, &selectedTrack,
                                                                &processor->getClipSelection(), &selectedScenes);
        arranger->setBounds(0, 0, width, height);
        arranger->setVisible(true);
        processor->getTransport().start();
    }

    TestProcessor processor;
    Utility::SelectedItem<std::shared_ptr<Core::Sequencer::Track>> selectedTrack;
    Utility::MultiSelectedItem<std::shared_ptr<Core::Sequencer::Scene>> selectedScenes;
    std::unique_ptr<ArrangerTrackViewComponent> arranger;
};

constexpr double frameTicks = beat / 30.0;

/** One frame while playing, as a window makes it: the timer places the playhead, and the window paints the area
    that the playhead left and the one it came to. A page turn repaints all, which the next case measures. */
void playSixteenTracksOfTwoHundredFiftySixClips(benchmark::State& state)
{
    FullArranger shown;
    juce::Image frame(juce::Image::ARGB, width, height, true);
    auto& playhead = shown.arranger->getPlayhead();

    for (auto _ : state)
    {
        state.PauseTiming();
        shown.processor.run(frameTicks);
        const auto before = playhead.getBounds();
        state.ResumeTiming();

        shown.arranger->updatePlayhead();
        juce::Graphics g(frame);
        g.reduceClipRegion(before.getUnion(playhead.getBounds()));
        shown.arranger->paintEntireComponent(g, true);
    }

    setTarget(state, "under 8 ms");
}

/** The whole view painted at once, as after a page turn, a zoom or a scroll. */
void paintAllOfSixteenTracksOfTwoHundredFiftySixClips(benchmark::State& state)
{
    FullArranger shown;
    juce::Image frame(juce::Image::ARGB, width, height, true);

    for (auto _ : state)
    {
        juce::Graphics g(frame);
        shown.arranger->paintEntireComponent(g, true);
    }

    setTarget(state, "for comparison");
}
} // namespace

BENCHMARK(playSixteenTracksOfTwoHundredFiftySixClips)->Unit(benchmark::kMillisecond);
BENCHMARK(paintAllOfSixteenTracksOfTwoHundredFiftySixClips)->Unit(benchmark::kMillisecond);
} // namespace Orvanta::UI::Layout
