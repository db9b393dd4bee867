#include "core/sequencer/arrangement/Arrangement.h"
#include "support/BareDisplay.h"
#include "support/MessageLoop.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/arrange/pianoroll/MIDIEditorComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;

constexpr int numNotes = 2000;

constexpr int numSteps = 500;

/** Four voices of 500 sixteenths each, over 32 bars, on keys 48 to 83. */
PlayedNotes manyNotes()
{
    PlayedNotes notes;

    for (int index = 0; index < numNotes; ++index)
        notes.push_back({ .start = (index % numSteps) * beat / 4,
                          .key = 48 + (index / numSteps) * 9 + index % 9,
                          .length = beat / 4 });

    return notes;
}

/** A clip of 2,000 notes in the piano roll, on the desktop at the size of the Arrange page's editor area. */
struct ShownRoll
{
    ShownRoll()
    {
        prepareBareDisplay();
        auto& track = processor.addTrack({ .detached = true });
        const auto uid = processor.addPhrase(track, 0.0, 32 * bar, manyNotes());
        processor->getClipSelection().addItem(processor.arrangement().getClip(uid),
                                              Utility::SelectionGesture::finished);
        roll.setBounds(0, 0, 1292, 480);
        roll.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        roll.setVisible(true);
        roll.flushUpdate();
        pumpPendingMessages();
    }

    ~ShownRoll()
    {
        roll.removeFromDesktop();
        processor->getClipSelection().clearSelection(Utility::SelectionGesture::finished);
    }

    MIDINotesComponent& grid() { return *roll.getClipsContent().getVisibleGrids().front(); }

    /** A mouse event at a point of the grid, through the window as the platform delivers it. */
    void send(juce::Point<int> inGrid, juce::ModifierKeys buttons)
    {
        const auto at = roll.getLocalPoint(&grid(), inGrid).toFloat();
        time += 20;
        roll.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, at, buttons,
                                         juce::MouseInputSource::defaultPressure,
                                         juce::MouseInputSource::defaultOrientation, time);
    }

    juce::Point<int> topLeftOfView() { return grid().getLocalPoint(&roll.getGridViewport(), juce::Point { 4, 4 }); }

    TestProcessor processor;
    Components::NoteSelection notes;
    MIDIEditorComponent roll { *processor, &processor->getClipSelection(), &notes };
    juce::int64 time = juce::Time::currentTimeMillis();
};

const juce::ModifierKeys leftButton { juce::ModifierKeys::leftButtonModifier };

/** One drag event of a rubber band that swings between a few notes and most of those in view. */
void rubberBandOverTwoThousandNotes(benchmark::State& state)
{
    ShownRoll shown;
    const auto from = shown.topLeftOfView();
    const auto viewSize = shown.roll.getGridViewport().getViewArea().getBottomRight();
    const juce::Point<int> far = from + juce::Point { viewSize.x - 20, viewSize.y - 20 };
    const juce::Point<int> near = from + juce::Point { 40, 40 };
    shown.send(from, {});
    shown.send(from, leftButton);
    bool wide = false;

    for (auto _ : state)
    {
        shown.send((wide = !wide) ? far : near, leftButton);
        benchmark::DoNotOptimize(shown.notes.size());
    }

    state.counters["selected"] = static_cast<double>(shown.notes.size());
    shown.send(near, {});
    setTarget(state, "under 16 ms per event");
}

/** One drag event of all 2,000 notes, a row up and back. */
void dragTwoThousandNotes(benchmark::State& state)
{
    ShownRoll shown;

    for (const auto& cell : shown.grid().getVisibleCells())
        shown.notes.addItem(cell, Utility::SelectionGesture::continues);

    const auto cell = shown.grid().getVisibleCells()[numNotes / 2];
    const auto from = shown.grid().getLocalPoint(cell.get(), cell->getLocalBounds().getCentre());
    const auto rowHeight = std::max(1, static_cast<int>(shown.grid().getHeight() / 97.0f));
    shown.send(from, {});
    shown.send(from, leftButton);
    shown.send(from + juce::Point { 0, 1 }, leftButton);
    bool up = false;

    for (auto _ : state)
    {
        shown.send(from - juce::Point { 0, (up = !up) ? rowHeight : 0 }, leftButton);
        benchmark::DoNotOptimize(cell->getY());
    }

    state.counters["moved"] = static_cast<double>(shown.notes.size());
    shown.send(from, {});
    setTarget(state, "under 16 ms per event");
}

BENCHMARK(rubberBandOverTwoThousandNotes)->Unit(benchmark::kMillisecond);
BENCHMARK(dragTwoThousandNotes)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Layout
