/*
 * Measures three costs of the main track's strip: building it, clearing its chords with an undo,
 * and painting it. Each benchmark fills a processor with chords ahead of its loop, so that filling
 * stays out of the figure. The two that reuse one strip across iterations leave it as they found
 * it, which keeps the iterations comparable.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;

constexpr int stripWidth = 1292;
constexpr int stripHeight = 77;

// Even indices get cMajor and odd ones gMajor, so no two neighbours are equal; a count of 3 gives
// C, G, C.
std::vector<Keys> alternatingChords(int count)
{
    std::vector<Keys> chords;

    for (int i = 0; i < count; ++i)
        chords.push_back(i % 2 == 0 ? cMajor : gMajor);

    return chords;
}

/** Building the strip with its ruler, scene markers, sound chooser and 64 pads is part of opening the editor. */
void buildStripWithSixtyFourChords(benchmark::State& state)
{
    TestProcessor processor;
    processor.addChords(alternatingChords(64), beat);

    for (auto _ : state)
    {
        // The strip lives for one iteration, so its destruction is timed along with its
        // construction and layout.
        MainTrackComponent strip(*processor, processor.master().shared_from_this(), &processor->getClipSelection());
        strip.setBounds(0, 0, stripWidth, stripHeight);
        benchmark::DoNotOptimize(strip.getContent().getShownLane());
    }

    setTarget(state, "a share of the editor's 300 ms");
}

/** "Clear Track" of 256 chords and its undo, with the strip keeping its cells; with the argument 1 "Select All" first.
 */
void clearAndUndoTwoHundredFiftySixChords(benchmark::State& state)
{
    TestProcessor processor;
    processor.addChords(alternatingChords(256), beat);
    MainTrackComponent strip(*processor, processor.master().shared_from_this(), &processor->getClipSelection());
    strip.setBounds(0, 0, stripWidth, stripHeight);
    strip.setVisible(true);

    for (auto _ : state)
    {
        if (state.range(0) == 1)
        {
            strip.handleMenu(MainTrackComponent::selectAll);
            // The selection is dropped before the clear, so the argument 1 adds the cost of
            // selecting and deselecting.
            processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
        }

        strip.handleMenu(MainTrackComponent::clearTrack);
        // The undo brings the chords back for the next iteration; without it, later ones would
        // clear an empty track.
        processor->getUndoManager().undo();
    }

    setTarget(state, "under 50 ms each");
}

void paintStripWithSixtyFourChords(benchmark::State& state)
{
    TestProcessor processor;
    processor.addChords(alternatingChords(64), beat);
    MainTrackComponent strip(*processor, processor.master().shared_from_this(), &processor->getClipSelection());
    strip.setBounds(0, 0, stripWidth, stripHeight);
    strip.setVisible(true);
    // One image serves all iterations, which keeps its allocation out of the paint time.
    juce::Image frame(juce::Image::ARGB, stripWidth, stripHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g(frame);
        strip.paintEntireComponent(g, true);
    }

    setTarget(state, "a share of the 8 ms frame");
}

BENCHMARK(buildStripWithSixtyFourChords)->Unit(benchmark::kMillisecond);
BENCHMARK(clearAndUndoTwoHundredFiftySixChords)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(1)->Arg(0);
BENCHMARK(paintStripWithSixtyFourChords)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Layout
