/*
 * Measures pasting 256 sketch chords into a main track of 256, and undoing that paste. Each
 * iteration pairs one paste with one undo and pauses the timer for the half it does not measure.
 * The pairing keeps the main track from growing by 256 chords an iteration.
 */
#include "ui/utility/clips/ClipActions.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "state/create/CreateArrangementManager.h"
#include "support/Target.h"
#include "support/TestProcessor.h"

namespace Orvanta::UI::Utility
{
namespace
{
using namespace Testing;
using Core::Sequencer::ActionContext;

constexpr int numChords = 256;

/** A row of chords, one bar each, in the first sketch's arrangement; the main track has as many. */
struct PasteSetup
{
    PasteSetup()
    {
        processor.addChords(std::vector<Keys>(numChords, cMajor));
        auto& arrangement = sketch();

        for (int index = 0; index < numChords; ++index)
        {
            const auto uid = arrangement.createClip("Chord", true, ActionContext::silent());
            arrangement.getClip(uid)->getNoteSequence()->setChord(gMajor, ActionContext::silent());
            // Clips lie end to end: index 3 starts at 3 * bar and lasts one bar.
            arrangement.getMasterTrack()->attachClip(uid, index * bar, bar, ActionContext::silent());
            clips.insert(arrangement.getClip(uid));
        }
    }

    Core::Sequencer::Arrangement& sketch() const
    {
        return *processor->getCreateArrangementManager()->getSketchTrack(0).lock();
    }

    void paste() const
    {
        // Position 100.5 * bar falls halfway through the main track's chord at index 100, not on a
        // boundary between two chords.
        ClipActions::pasteToMain(*processor, clips, sketch(), 100.5 * bar, ClipActions::PasteMode::insert);
    }

    // Declared before the clips, so that it is destroyed after them.
    TestProcessor processor;
    ClipActions::Clips clips;
};

void pasteOf256Chords(benchmark::State& state)
{
    const PasteSetup setup;

    for (auto _ : state)
    {
        setup.paste();

        state.PauseTiming();
        setup.processor->getUndoManager().undo();
        state.ResumeTiming();
    }

    setTarget(state, "under 50 ms");
}

void undoOf256ChordPaste(benchmark::State& state)
{
    const PasteSetup setup;

    for (auto _ : state)
    {
        state.PauseTiming();
        setup.paste();
        state.ResumeTiming();

        setup.processor->getUndoManager().undo();
    }

    setTarget(state, "under 50 ms");
}

// The iteration count is fixed because the paused half still takes time that the benchmark does
// not count.
BENCHMARK(pasteOf256Chords)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
BENCHMARK(undoOf256ChordPaste)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(20);
} // namespace
} // namespace Orvanta::UI::Utility
