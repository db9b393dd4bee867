#include "core/sequencer/arrangement/Arrangement.h"
#include "support/BareDisplay.h"
#include "support/BigSong.h"
#include "support/FiguresAtSizes.h"
#include "support/MessageLoop.h"
#include "support/Sizes.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/arrange/pianoroll/MIDIEditorComponent.h"

#include <chrono>
#include <functional>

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

/** A melody of sixteenths as long as it takes, on keys 48 to 83: a longer song, not a denser one. */
PlayedNotes melodyOf(int count)
{
    PlayedNotes notes;

    for (int index = 0; index < count; ++index)
        notes.push_back({ .start = index * beat / 4, .key = 48 + (index * 7) % 36, .length = beat / 4 });

    return notes;
}

constexpr int rollWidth = 1292;
constexpr int rollHeight = 480;

/** A clip in the piano roll, on the desktop at the size of the Arrange page's editor area. */
struct ShownRoll
{
    explicit ShownRoll(const PlayedNotes& clipNotes = manyNotes())
    {
        prepareBareDisplay();
        auto& track = processor.addTrack({ .detached = true });
        const auto length = std::ceil((clipNotes.back().start + clipNotes.back().length) / bar) * bar;
        const auto uid = processor.addPhrase(track, 0.0, length, clipNotes);
        processor->getClipSelection().addItem(processor.arrangement().getClip(uid),
                                              Utility::SelectionGesture::finished);
        roll.setBounds(0, 0, rollWidth, rollHeight);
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

/** The sizes of a long session's clip: a thousand notes to ten thousand. */
const std::vector<int> songSizes { 1000, 3000, 10000 };

/** Measures a figure at each size in one run, and how much the largest size costs over the smallest. */
void reportAtSizes(benchmark::State& state, const std::function<double(int)>& measure, const std::string& target)
{
    struct Figure
    {
        double ms = 0.0;
    };

    const FiguresAtSizes<Figure> figures(state, songSizes, [&](int size) { return Figure { measure(size) }; });
    figures.report("ms", &Figure::ms);
    setTarget(state, target);
}

constexpr int runsPerSize = 15;

/** A clip of that many notes shown in the roll at the zoom of one bar to 250 pixels, halfway through the clip. */
struct RollAtWork : ShownRoll
{
    explicit RollAtWork(int count) : ShownRoll(melodyOf(count))
    {
        roll.setZoom(1.0f);
        auto& view = roll.getGridViewport();
        view.setViewPosition(roll.getClipsContent().getWidth() / 2, view.getViewPositionY());
        paint();
    }

    void paint()
    {
        juce::Graphics g(frame);
        roll.paintEntireComponent(g, true);
    }

    /** A turn of the wheel with Ctrl held over the notes, as the window hands it on. */
    void wheelZoom(float delta)
    {
        const juce::ScopedValueSetter held(juce::ModifierKeys::currentModifiers,
                                           juce::ModifierKeys(juce::ModifierKeys::ctrlModifier));
        auto* peer = roll.getPeer();
        const auto at =
            roll.getLocalPoint(&roll.getGridViewport(), roll.getGridViewport().getLocalBounds().getCentre());
        peer->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, at.toFloat(), time += 20,
                               { 0.0f, delta, false, false, false });
    }

    juce::Image frame { juce::Image::ARGB, rollWidth, rollHeight, true };
};

/** Making the roll for a selected clip and showing it, fitted to the clip, as far as its first picture. */
void BigSongPianoRollOpens(benchmark::State& state)
{
    reportAtSizes(
        state,
        [](int count)
        {
            ShownRoll shown(melodyOf(count));
            juce::Image frame(juce::Image::ARGB, rollWidth, rollHeight, true);
            std::vector<double> times;

            for (int run = 0; run < 5; ++run)
            {
                const auto start = std::chrono::steady_clock::now();
                MIDIEditorComponent opened(*shown.processor, &shown.processor->getClipSelection(), &shown.notes);
                opened.setBounds(0, rollHeight, rollWidth, rollHeight);
                opened.addToDesktop(juce::ComponentPeer::windowIsTemporary);
                opened.setVisible(true);
                opened.flushUpdate();
                juce::Graphics g(frame);
                opened.paintEntireComponent(g, true);
                times.push_back(millisecondsSince(start));
                opened.removeFromDesktop();
            }

            return median(times);
        },
        "for comparison");
}

/** One step of the wheel's zoom and the picture after it. */
void BigSongPianoRollZooms(benchmark::State& state)
{
    reportAtSizes(
        state,
        [](int count)
        {
            RollAtWork shown(count);
            auto in = false;
            return medianMilliseconds(runsPerSize,
                                      [&]
                                      {
                                          shown.wheelZoom((in = !in) ? 0.5f : -0.5f);
                                          shown.paint();
                                      });
        },
        "under 20 ms at 10000, ratio at most 1.5");
}

/** A move of the view along the clip, as the scrollbar makes it, and the picture after it. */
void BigSongPianoRollScrolls(benchmark::State& state)
{
    reportAtSizes(
        state,
        [](int count)
        {
            RollAtWork shown(count);
            auto& view = shown.roll.getGridViewport();
            const auto from = view.getViewPositionX();
            auto along = false;
            return medianMilliseconds(runsPerSize,
                                      [&]
                                      {
                                          view.setViewPosition(from + ((along = !along) ? 300 : 0),
                                                               view.getViewPositionY());
                                          shown.paint();
                                      });
        },
        "under 20 ms at 10000, ratio at most 1.5");
}

/** The whole roll painted again, as after a change of the tool or of the selection. */
void BigSongPianoRollRepaints(benchmark::State& state)
{
    reportAtSizes(
        state,
        [](int count)
        {
            RollAtWork shown(count);
            return medianMilliseconds(runsPerSize, [&] { shown.paint(); });
        },
        "under 20 ms at 10000, ratio at most 1.5");
}

/** The picture of the whole clip, as the roll shows it when it opens fitted to the clip: every note is in view, and
    drawn, a pixel wide where it is narrower. */
void BigSongPianoRollPaintsTheWholeClip(benchmark::State& state)
{
    reportAtSizes(
        state,
        [](int count)
        {
            ShownRoll shown(melodyOf(count));
            shown.roll.zoomToClips();
            juce::Image frame(juce::Image::ARGB, rollWidth, rollHeight, true);
            return medianMilliseconds(runsPerSize,
                                      [&]
                                      {
                                          juce::Graphics g(frame);
                                          shown.roll.paintEntireComponent(g, true);
                                      });
        },
        "for comparison: it grows with the notes in view, which are all of them");
}

struct SelectAllFigures
{
    double selectMs = 0.0;
    double zoomMs = 0.0;
    double dropMs = 0.0;
    double undoMs = 0.0;
    double backToOneMs = 0.0;
};

/** The main track's "Select All" on a song of that many chords on eight tracks, with the roll shown. */
SelectAllFigures selectAllChordsOf(int chords)
{
    // With the track of the roll's first clip, eight tracks.
    RollAtWork shown(1);
    buildBigSong(shown.processor, chords, 7);
    auto& master = shown.processor.master();
    auto& selection = shown.processor->getClipSelection();
    const auto start = std::chrono::steady_clock::now();
    selection.clearSelection(Utility::SelectionGesture::continues);

    for (const auto uid : master.getClipUidsSortedByStart())
        selection.addItem(shown.processor.arrangement().getClip(uid), Utility::SelectionGesture::continues);

    selection.finishSelectionGesture();
    shown.roll.flushUpdate();
    shown.paint();
    const auto selectMs = millisecondsSince(start);

    const auto zoomStart = std::chrono::steady_clock::now();
    shown.wheelZoom(0.5f);
    shown.paint();
    const auto zoomMs = millisecondsSince(zoomStart);

    // The whole selection dropped two bars on, as a drop takes each chord off and puts it back, and its undo, each as
    // far as the messages that it leaves for the loop have run.
    auto& undoManager = shown.processor->getUndoManager();
    const auto placed = master.getClipUidsSortedByStart();
    const auto dropStart = std::chrono::steady_clock::now();
    {
        const Core::Sequencer::UndoManager::ScopedTransaction transaction(undoManager, "drop");

        for (const auto uid : placed)
            master.detachClip(uid, Core::Sequencer::ActionContext::userEdit());

        for (std::size_t index = 0; index < placed.size(); ++index)
            master.attachClip(placed[index], static_cast<double>(index + 2) * bar, bar,
                              Core::Sequencer::ActionContext::userEdit());
    }
    pumpPendingMessages();
    shown.paint();
    const auto dropMs = millisecondsSince(dropStart);

    const auto undoStart = std::chrono::steady_clock::now();
    undoManager.undo();
    pumpPendingMessages();
    shown.paint();
    const auto undoMs = millisecondsSince(undoStart);

    // Back to the first chord alone: the grids of all the others go.
    const auto first = shown.processor.arrangement().getClip(master.getClipUidsSortedByStart().front());
    const auto backStart = std::chrono::steady_clock::now();
    selection.clearSelection(Utility::SelectionGesture::continues);
    selection.addItem(first, Utility::SelectionGesture::finished);
    shown.roll.flushUpdate();
    shown.paint();
    return { selectMs, zoomMs, dropMs, undoMs, millisecondsSince(backStart) };
}

/** "Select All" on the main track as far as the roll's first picture of every chord, each a grid, one step of the
    wheel's zoom after it with its picture, a drop of them all two bars on and its undo, and the selection of the first
    chord alone after that with its own. */
void BigSongPianoRollSelectsAllChords(benchmark::State& state)
{
    const FiguresAtSizes<SelectAllFigures> figures(state, { 1024, 2048, 4096 }, selectAllChordsOf);
    figures.report("select_ms", &SelectAllFigures::selectMs);
    figures.report("zoom_ms", &SelectAllFigures::zoomMs);
    figures.report("drop_ms", &SelectAllFigures::dropMs);
    figures.report("undo_ms", &SelectAllFigures::undoMs);
    figures.report("back_to_one_ms", &SelectAllFigures::backToOneMs);
    setTarget(state,
              "select, drop, undo and back to one grow no faster than the chords (ratio near 4), zoom under 20 ms");
}

BENCHMARK(BigSongPianoRollOpens)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BigSongPianoRollPaintsTheWholeClip)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BigSongPianoRollZooms)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BigSongPianoRollScrolls)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BigSongPianoRollRepaints)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BigSongPianoRollSelectsAllChords)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(rubberBandOverTwoThousandNotes)->Unit(benchmark::kMillisecond);
BENCHMARK(dragTwoThousandNotes)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Layout
