/*
 * Times the main track strip in two cases: painting it while its chords play, and pasting 256
 * chords and then undoing the paste. Both work on a ShownStrip, which couples a processor that
 * holds the song with the view that shows it. The paste case takes its clips from a second strip's
 * arrangement and runs with two arguments, so that the gap between its two results is the visible
 * strip's share.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/base/tracks/TrackViewComponent.h"

#include <chrono>

namespace Orvanta::UI::Base
{
namespace
{
using namespace Testing;
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;

/** The main track strip as the editor shows it, 1292 pixels wide. */
struct ShownStrip
{
    explicit ShownStrip(int numChords)
    {
        std::vector<Keys> chords;

        for (int i = 0; i < numChords; ++i)
            chords.push_back(i % 2 == 0 ? cMajor : gMajor);

        processor.addChords(chords, beat);
        view.setBounds(0, 0, 1292, TrackComponent::laneHeight);
        view.setVisible(true);
    }

    // Declared before the view, whose initialiser uses it, and so destroyed after it.
    TestProcessor processor;
    TrackViewComponent view { *processor, processor.master().shared_from_this(), &processor->getClipSelection(), 1.0f,
                              false };
};

void paintSixtyFourPlayingPads(benchmark::State& state)
{
    ShownStrip shown(64);
    shown.processor->getTransport().start();
    shown.processor.run(beat);
    // Made once, outside the loop, so that no pass pays for its allocation.
    juce::Image frame(juce::Image::ARGB, 1292, TrackComponent::laneHeight, true);
    auto& lane = shown.view.getLane();

    for (auto _ : state)
    {
        // The ticks are timed along with the paint; the cast skips components that are not chords.
        for (int i = 0; i < lane.getNumClipComponents(); ++i)
            if (auto* pad = dynamic_cast<Components::ChordComponent*>(lane.getClipComponent(i)))
                pad->tick();

        juce::Graphics g(frame);
        shown.view.paintEntireComponent(g, true);
    }

    setTarget(state, "under 8 ms");
}

/** With the argument 0 the strip is hidden and its lane ignores the track, which gives the document's own share. */
void pasteAndUndoTwoHundredFiftySixChords(benchmark::State& state)
{
    ShownStrip shown(0);

    if (state.range(0) == 0)
    {
        shown.view.setVisible(false);
        shown.view.getLane().setIgnoreTrackNotifications(true);
    }

    ShownStrip source(256);
    auto& master = shown.processor.master();
    auto& arrangement = shown.processor.arrangement();
    std::vector<std::shared_ptr<Core::Sequencer::Clip>> clips;

    for (const auto& placed : source.processor.master().getPlacedClips())
        clips.push_back(source.processor.arrangement().getClip(placed.clipUid));

    using Clock = std::chrono::steady_clock;
    Clock::duration pasting {}, undoing {};

    for (auto _ : state)
    {
        const auto before = Clock::now();

        {
            // The inner scope ends the transaction before the clock is read, so closing it counts
            // as pasting and the undo finds it finished.
            const UndoManager::ScopedTransaction transaction(shown.processor->getUndoManager(), "Paste");
            auto start = 0.0;

            for (const auto& clip : clips)
            {
                const auto copy = arrangement.copyClip(clip, ActionContext::userEdit());
                master.attachClip(copy, start, beat, ActionContext::userEdit());
                // Lays the copies end to end: the third starts at 2 * beat.
                start += beat;
            }
        }

        const auto pasted = Clock::now();
        // One undo has to take back the whole paste, or the next pass would attach its copies over
        // the old ones.
        shown.processor->getUndoManager().undo();
        pasting += pasted - before;
        undoing += Clock::now() - pasted;
    }

    // The paste and its undo, apart.
    const auto milliseconds = [&](Clock::duration total)
    { return std::chrono::duration<double, std::milli>(total).count() / static_cast<double>(state.iterations()); };
    // A mean per pass: 5 passes that paste for 200 ms in total give 40.
    state.counters["paste_ms"] = milliseconds(pasting);
    state.counters["undo_ms"] = milliseconds(undoing);
    setTarget(state, "under 50 ms each");
}

BENCHMARK(paintSixtyFourPlayingPads)->Unit(benchmark::kMillisecond);
BENCHMARK(pasteAndUndoTwoHundredFiftySixChords)->Unit(benchmark::kMillisecond)->Iterations(5)->Arg(1)->Arg(0);
} // namespace
} // namespace Orvanta::UI::Base
