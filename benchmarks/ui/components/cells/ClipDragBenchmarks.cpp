#include "core/sequencer/arrangement/Arrangement.h"
#include "support/BareDisplay.h"
#include "support/BigSong.h"
#include "support/FiguresAtSizes.h"
#include "support/MessageLoop.h"
#include "support/Target.h"
#include "support/UiDriver.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/layout/arrange/pianoroll/MIDIEditorComponent.h"
#include "ui/layout/main/MidiDragExport.h"

#include <chrono>
#include <initializer_list>
#include <string>
#include <tuple>
#include <utility>

namespace Orvanta::UI::Components
{
namespace
{
using namespace Testing;
using Base::TrackComponent;
using Base::TrackViewComponent;

constexpr int stripWidth = 1292;

/** A strip of one track in a window that carries drags, as the editor is, at 80 pixels to the bar. */
struct DragHost final : juce::Component, juce::DragAndDropContainer
{
    DragHost(TestProcessor& processor, Core::Sequencer::Track& track)
        : view(*processor, track.shared_from_this(), &processor->getClipSelection(), 0.0f, false)
    {
        prepareBareDisplay();
        view.setShowScrollbarsOnHover(false);
        setSize(stripWidth, TrackComponent::laneHeight);
        view.setBounds(getLocalBounds());
        addAndMakeVisible(view);
        window.emplace(*this);
    }

    ClipComponent& firstCell() { return *view.getLane().getClipComponent(0); }

    TrackViewComponent view;
    std::optional<TestWindow> window;
};

double megabytesOf(const juce::ScaledImage& picture)
{
    const auto& image = picture.getImage();
    return image.isValid() ? image.getWidth() * image.getHeight() * 4.0 / (1024.0 * 1024.0) : 0.0;
}

/** Reports each of a case's figures at every size under its name, then what the case should achieve. */
template <typename CaseFigures>
void reportFigures(benchmark::State& state, const FiguresAtSizes<CaseFigures>& figures,
                   std::initializer_list<std::pair<const char*, double CaseFigures::*>> named,
                   const std::string& target)
{
    for (const auto& [name, figure] : named)
        figures.report(name, figure);

    setTarget(state, target);
}

struct Figures
{
    double click_ms = 0.0;
    double held_after_click_mb = 0.0;
    double picture_mb = 0.0;
    double step_ms = 0.0;
};

juce::Point<int> grabPoint(DragHost& host)
{
    auto& cell = host.firstCell();
    return host.view.getLocalArea(&cell, cell.getLocalBounds()).getCentre().withX(40);
}

/** A click on the first cell: what it costs, and what picture the cell keeps afterwards. */
void clickOnce(DragHost& host, Figures& figures)
{
    const auto start = std::chrono::steady_clock::now();
    Ui::click(host.view, grabPoint(host));
    figures.click_ms = millisecondsSince(start);
    figures.held_after_click_mb = megabytesOf(host.firstCell().getDragImage());
}

/** Presses, drags by `steps` steps of a few pixels and lets go. Each step also paints the window, as the display would
    between the steps of a real drag. A step's time is that of the moves after the one that began the drag, without
    the press and the release. Notes the largest picture that the cell held on the way. */
void dragOnce(DragHost& host, int steps, Figures& figures)
{
    auto& cell = host.firstCell();
    const auto grab = grabPoint(host);
    std::vector path { grab };

    for (int step = 1; step <= steps; ++step)
        path.push_back(grab + juce::Point { 20 + 3 * step, 0 });

    juce::Image frame(juce::Image::ARGB, host.getWidth(), host.getHeight(), true);
    std::vector<std::chrono::steady_clock::time_point> before;

    Ui::drag(host.view, path, {},
             [&](juce::Point<int>)
             {
                 // The cell is the lane's until the release, which may move its clip and make the lane anew.
                 if (!before.empty() && before.size() < path.size())
                     figures.picture_mb = std::max(figures.picture_mb, megabytesOf(cell.getDragImage()));

                 juce::Graphics g(frame);
                 host.paintEntireComponent(g, true);
                 before.push_back(std::chrono::steady_clock::now());
             });

    // The events: the press, the move that begins the drag, the moves, the release.
    const auto moves = std::chrono::duration<double, std::milli>(before[path.size() - 1] - before[2]).count();
    figures.step_ms = moves / static_cast<double>(path.size() - 3);
    pumpPendingMessages();
}

/** A press on a motion track's clip that plays over the whole song, at the Arrange page's zoom, and a short drag. */
void pressAndDragALongClip(benchmark::State& state)
{
    const FiguresAtSizes<Figures> figures(state, { 1024, 2048, 4096 },
                                          [](int chords)
                                          {
                                              TestProcessor processor;
                                              buildBigSong(processor, chords, 2);
                                              DragHost host(processor, *processor.arrangement().getTracks()[1]);
                                              Figures figures;
                                              clickOnce(host, figures);
                                              dragOnce(host, 10, figures);
                                              return figures;
                                          });

    reportFigures(state, figures,
                  { { "click_ms", &Figures::click_ms },
                    { "held_after_click_mb", &Figures::held_after_click_mb },
                    { "picture_mb", &Figures::picture_mb },
                    { "step_ms", &Figures::step_ms } },
                  "the same figures at every size; nothing held after the release");
}

/** Every chord of the main track joins the selection in one gesture, as "Select All" does. */
Utility::ClipSelection& selectTheWholeMainTrack(TestProcessor& processor)
{
    auto& selection = processor->getClipSelection();

    for (const auto& placed : processor.master().getPlacedClips())
        selection.addItem(processor.arrangement().getClip(placed.clipUid), Utility::SelectionGesture::continues);

    selection.finishSelectionGesture();
    return selection;
}

/** A drag of the first chord of the main track with every chord of the song selected, as after "Select All". */
void dragTheWholeSelectedMainTrack(benchmark::State& state)
{
    const FiguresAtSizes<Figures> figures(state, { 1024, 2048, 4096 },
                                          [](int chords)
                                          {
                                              TestProcessor processor;
                                              buildBigSong(processor, chords, 1);
                                              selectTheWholeMainTrack(processor);
                                              DragHost host(processor, processor.master());
                                              Figures figures;
                                              dragOnce(host, 30, figures);
                                              return figures;
                                          });

    reportFigures(state, figures, { { "picture_mb", &Figures::picture_mb }, { "step_ms", &Figures::step_ms } },
                  "a step under 10 ms and the same at every size");
}

struct EdgeFigures
{
    double longer_step_ms = 0.0;
    double shorter_step_ms = 0.0;
    double release_ms = 0.0;
    double undo_ms = 0.0;
};

/** Drags the first cell's right edge by `pixels` and lets go, as the driver does it: in several moves, each followed
    by the messages it leaves. Each event also paints the strip, as the display would between the moves of a real
    drag. Gives the time of a move, those after the one that began the drag, and of the release with its messages. */
std::pair<double, double> dragRightEdgeOnce(DragHost& host, int pixels)
{
    auto& resizer = *host.firstCell().getRightResizer();
    const auto edge = host.view.getLocalArea(&resizer, resizer.getLocalBounds()).getCentre();
    juce::Image frame(juce::Image::ARGB, host.getWidth(), host.getHeight(), true);
    std::vector<std::chrono::steady_clock::time_point> before;

    Ui::drag(host.view, { edge, edge + juce::Point { pixels, 0 } }, {},
             [&](juce::Point<int>)
             {
                 juce::Graphics g(frame);
                 host.paintEntireComponent(g, true);
                 before.push_back(std::chrono::steady_clock::now());
             });

    pumpPendingMessages();
    const auto end = std::chrono::steady_clock::now();

    // The events: a move to the edge, the press, the moves, the release.
    const auto release = before.size() - 1;
    const auto moves = std::chrono::duration<double, std::milli>(before[release] - before[3]).count();
    return { moves / static_cast<double>(release - 3),
             std::chrono::duration<double, std::milli>(end - before[release]).count() };
}

/** A drag of the first chord's right edge with every chord of the main track selected, as after "Select All", on
    eight tracks, with the piano roll showing every selected chord, on a grid of beats: first 30 pixels longer, against
    the next chord, where no length changes but the last chord's; then 30 shorter, where every chord's length changes
    as the edge crosses a line of the grid; then the undo of that one. */
void dragAnEdgeOfTheWholeSelectedMainTrack(benchmark::State& state)
{
    const FiguresAtSizes<EdgeFigures> figures(state, { 1024, 2048, 4096 },
                                              [](int chords)
                                              {
                                                  TestProcessor processor;
                                                  buildBigSong(processor, chords, 8);
                                                  processor.set(ParameterIds::gridSize, -2.0f);
                                                  auto& selection = selectTheWholeMainTrack(processor);
                                                  DragHost host(processor, processor.master());
                                                  Components::NoteSelection notes;
                                                  Layout::MIDIEditorComponent roll(*processor, &selection, &notes);
                                                  // Below the strip's window, so that the strip's events stay its own.
                                                  roll.setBounds(0, 200, stripWidth, 480);
                                                  roll.addToDesktop(juce::ComponentPeer::windowIsTemporary);
                                                  roll.setVisible(true);
                                                  roll.flushUpdate();
                                                  pumpPendingMessages();

                                                  EdgeFigures figures;
                                                  figures.longer_step_ms = dragRightEdgeOnce(host, 30).first;
                                                  std::tie(figures.shorter_step_ms, figures.release_ms) =
                                                      dragRightEdgeOnce(host, -30);

                                                  const auto undoStart = std::chrono::steady_clock::now();
                                                  processor->getUndoManager().undo();
                                                  pumpPendingMessages();
                                                  figures.undo_ms = millisecondsSince(undoStart);
                                                  roll.removeFromDesktop();
                                                  return figures;
                                              });

    reportFigures(state, figures,
                  { { "longer_step_ms", &EdgeFigures::longer_step_ms },
                    { "shorter_step_ms", &EdgeFigures::shorter_step_ms },
                    { "release_ms", &EdgeFigures::release_ms },
                    { "undo_ms", &EdgeFigures::undo_ms } },
                  "a step under 10 ms and linear in the selection (ratio near 4 or less)");
}

/** The MIDI file that a drag of the whole main track would leave out of the window, made as the drag begins. */
void renderTheDraggedMainTrackForADragOut(benchmark::State& state)
{
    struct Rendering
    {
        double render_ms = 0.0;
    };

    const FiguresAtSizes<Rendering> figures(
        state, { 1024, 2048, 4096 },
        [](int chords)
        {
            TestProcessor processor;
            buildBigSong(processor, chords, 1);
            std::vector<Layout::MidiDragExport::Entry> entries;

            for (const auto& placed : processor.master().getPlacedClips())
                entries.push_back({ processor.arrangement().getUid(), processor.master().getUid(), placed.clipUid });

            const auto start = std::chrono::steady_clock::now();
            const auto midi = Layout::MidiDragExport::render(processor->getProject(), entries);
            benchmark::DoNotOptimize(midi.getNumTracks());
            return Rendering { millisecondsSince(start) };
        });

    figures.report("render_ms", &Rendering::render_ms);
    setTarget(state, "grows with the chords and no faster");
}

BENCHMARK(pressAndDragALongClip)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(dragTheWholeSelectedMainTrack)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(dragAnEdgeOfTheWholeSelectedMainTrack)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(renderTheDraggedMainTrackForADragOut)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
} // namespace Orvanta::UI::Components
