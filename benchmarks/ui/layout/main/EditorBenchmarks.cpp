#include "playback/transport/Transport.h"
#include "support/BigSong.h"
#include "support/FiguresAtSizes.h"
#include "support/MessageLoop.h"
#include "support/ShownEditor.h"
#include "support/Sizes.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/arrange/page/ArrangeComponent.h"
#include "ui/layout/arrange/timeline/ArrangerTrackViewComponent.h"
#include "ui/layout/arrange/timeline/TrackHeader.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"

#include <chrono>
#include <ctime>
#include <stdexcept>

namespace juce
{
// One step of JUCE's own message loop, which sleeps until a message or an event comes, as a host's loop does.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace Orvanta::Plugin
{
namespace
{
using namespace Testing;

void openTheEditor(benchmark::State& state)
{
    TestProcessor processor;

    for (auto _ : state)
    {
        ShownEditor shown(*processor);
        benchmark::DoNotOptimize(shown.editor.get());
    }

    setTarget(state, "under 300 ms");
}

/** The share of one core that the whole process takes while nothing happens, from its CPU time. The loop waits for
    messages as a host's does: runDispatchLoopUntil() polls every millisecond, which costs more than all of ours. */
double idleCoreShare()
{
    constexpr auto idleTime = std::chrono::seconds(2);
    const auto cpuBefore = std::clock();
    const auto wallBefore = std::chrono::steady_clock::now();
    const auto end = wallBefore + idleTime;

    while (std::chrono::steady_clock::now() < end)
        juce::dispatchNextMessageOnSystemQueue(false);

    const auto cpuSeconds = static_cast<double>(std::clock() - cpuBefore) / CLOCKS_PER_SEC;
    const std::chrono::duration<double> wallSeconds = std::chrono::steady_clock::now() - wallBefore;
    return 100.0 * cpuSeconds / wallSeconds.count();
}

/** The processor alone, which the next case includes. */
void idleProcessor(benchmark::State& state)
{
    TestProcessor processor;

    for (auto _ : state)
        state.counters["core_share_percent"] = idleCoreShare();
}

void idleOpenEditor(benchmark::State& state)
{
    TestProcessor processor;
    ShownEditor shown(*processor);

    for (auto _ : state)
        state.counters["core_share_percent"] = idleCoreShare();

    setTarget(state, "under 2% of a core, processor and editor together");
}

/** The sizes of a long session's song, in chords on the main track. */
const std::vector<int> songSizes { 256, 1024, 4096 };

constexpr int songTracks = 8;

/** The editor opened on the Browse page and on the Arrange page of a long song, as far as its first picture; the turn
    from Browse to Arrange, the first one and a later one; and the Arrange page painted again. The first turn comes
    once the editor has had the messages that follow its first picture, as a user's click comes well after it: one of
    them makes the Arrange page, hidden, ahead of the turn. */
void BigSongEditorOpens(benchmark::State& state)
{
    constexpr int runs = 5;
    std::vector<AtSize> onBrowse, onArrange, firstTurns, turns, paints;

    for (auto _ : state)
    {
        for (const auto size : songSizes)
        {
            TestProcessor processor;
            buildBigSong(processor, size, songTracks);
            std::unique_ptr<ShownEditor> shown;
            juce::Image frame;

            const auto open = [&](int page)
            {
                shown.reset();
                processor.set(ParameterIds::mainTabs, page);
                const auto start = std::chrono::steady_clock::now();
                shown = std::make_unique<ShownEditor>(*processor);
                auto& editor = *shown->editor;

                if (frame.getBounds() != editor.getLocalBounds())
                    frame = juce::Image(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

                juce::Graphics g(frame);
                editor.paintEntireComponent(g, true);
                return millisecondsSince(start);
            };

            const auto paint = [&]
            {
                juce::Graphics g(frame);
                shown->editor->paintEntireComponent(g, true);
            };

            const auto label = std::to_string(size);
            std::vector<double> browseTimes, arrangeTimes, firstTurnTimes, turnTimes;

            for (int run = 0; run < runs; ++run)
            {
                browseTimes.push_back(open(0));
                arrangeTimes.push_back(open(2));
            }

            onBrowse.push_back({ label, median(browseTimes) });
            onArrange.push_back({ label, median(arrangeTimes) });

            const auto turn = [&](int page)
            {
                const auto start = std::chrono::steady_clock::now();
                processor->getParameterManager().setValue(ParameterIds::mainTabs, static_cast<float>(page));
                pumpPendingMessages();
                return millisecondsSince(start);
            };

            for (int run = 0; run < runs; ++run)
            {
                open(0);
                [[maybe_unused]] const auto madeAhead = pumpUntil(
                    [&] {
                        return shown->editor->getMainEditor().getPage(UI::Layout::MainEditorComponent::Page::arrange)
                               != nullptr;
                    });
                firstTurnTimes.push_back(turn(2));
                turn(0);
                turnTimes.push_back(turn(2));
            }

            firstTurns.push_back({ label, median(firstTurnTimes) });
            turns.push_back({ label, median(turnTimes) });
            paints.push_back({ label, medianMilliseconds(runs, paint) });
            shown.reset();
        }
    }

    reportFigureAtSizes(state, "browse_ms", onBrowse);
    reportFigureAtSizes(state, "arrange_ms", onArrange);
    reportFigureAtSizes(state, "first_turn_ms", firstTurns);
    reportFigureAtSizes(state, "turn_ms", turns);
    reportFigureAtSizes(state, "paint_ms", paints);
    setTarget(state, "opening under 150 ms at 4096 on either page and at most 1.3 times the figure at 1024; the turn "
                     "under 10 ms");
}

/** The timeline of the Arrange page of an open editor. */
UI::Layout::ArrangerTrackViewComponent* findArranger(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* arranger = dynamic_cast<UI::Layout::ArrangerTrackViewComponent*>(child))
            return arranger;

        if (auto* found = findArranger(*child))
            return found;
    }

    return nullptr;
}

/** The editor of a long song open on its Arrange page, and the wheel turned over its lanes as the window hands it on.
 */
struct ArrangeAtWork
{
    explicit ArrangeAtWork(int chords)
    {
        buildBigSong(processor, chords, songTracks);
        processor.set(ParameterIds::mainTabs, 2);
        shown = std::make_unique<ShownEditor>(*processor);
        arranger = findArranger(*shown->editor);
        frame = juce::Image(juce::Image::ARGB, arranger->getWidth(), arranger->getHeight(), true);
        paint();
    }

    void paint()
    {
        juce::Graphics g(frame);
        arranger->paintEntireComponent(g, true);
    }

    /** A turn of the wheel over the middle of the main track, with these keys held, and the picture after it. */
    void wheel(juce::ModifierKeys::Flags keys, float delta)
    {
        const juce::ScopedValueSetter held(juce::ModifierKeys::currentModifiers, juce::ModifierKeys(keys));
        auto& lanes = arranger->getMasterViewport();
        const auto at = shown->editor->getLocalPoint(&lanes, lanes.getLocalBounds().getCentre()).toFloat();
        shown->editor->getPeer()->handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, at, time += 20,
                                                   { 0.0f, delta, false, false, false });
        pumpPendingMessages();
        paint();
    }

    /** The view's thumb dragged by its end out to the whole song, and the zoom then put back by a double-click. */
    void zoomFarOutAndBack()
    {
        auto& view = arranger->getSlaveViewport();
        view.onScrollbarResize(1.0f, false, true);
        view.onScrollbarResizeEnded();
        pumpPendingMessages();
        paint();
        view.onScrollbarDoubleClick(false);
        pumpPendingMessages();
        paint();
    }

    /** Starts the song, so that every pad follows the playhead and each one made as it comes into view too. */
    void play()
    {
        processor->getTransport().start();
        const auto started = pumpUntil(
            [&]
            {
                processor.run(Testing::beat / 8);
                return processor->getTransport().isPlaying();
            });

        if (!started)
            throw std::runtime_error("the song did not start");
    }

    /** Median milliseconds of a picture of the ruler alone, which each of the above paints. */
    double rulerPaint()
    {
        auto& ruler = arranger->getRulerViewport();
        juce::Image image(juce::Image::ARGB, ruler.getWidth(), ruler.getHeight(), true);
        return medianMilliseconds(wheelRuns,
                                  [&]
                                  {
                                      juce::Graphics g(image);
                                      ruler.paintEntireComponent(g, true);
                                  });
    }

    /** Median milliseconds of turns of the wheel one way and back. */
    double turns(juce::ModifierKeys::Flags keys, float delta)
    {
        auto forth = false;
        return medianMilliseconds(wheelRuns, [&] { wheel(keys, (forth = !forth) ? delta : -delta); });
    }

    /** Median milliseconds of the steps of a lasso from the top left of the lanes, out to the whole view and back to
        half of it by turns, each with the picture after it; then its release. */
    double lassoSteps()
    {
        auto& lanes = arranger->getMasterViewport();
        auto& below = arranger->getSlaveViewport();
        const auto from = arranger->getLocalPoint(&lanes, juce::Point { 2, 2 });
        const auto whole =
            arranger->getLocalPoint(&below, below.getLocalBounds().getBottomRight() - juce::Point { 2, 2 });
        const auto half = whole.withX((from.x + whole.x) / 2);
        const auto held = juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier);
        const auto event = [&](juce::Point<int> at, juce::ModifierKeys keys)
        { return Testing::Ui::eventFor(*arranger, at.toFloat(), keys, from.toFloat()); };

        arranger->mouseDown(event(from, held));
        auto out = false;
        const auto figure = medianMilliseconds(wheelRuns,
                                               [&]
                                               {
                                                   arranger->mouseDrag(event((out = !out) ? whole : half, held));
                                                   pumpPendingMessages();
                                                   paint();
                                               });
        arranger->mouseUp(event(half, {}));
        pumpPendingMessages();
        return figure;
    }

    static constexpr int wheelRuns = 11;

    TestProcessor processor;
    std::unique_ptr<ShownEditor> shown;
    UI::Layout::ArrangerTrackViewComponent* arranger = nullptr;
    juce::Image frame;
    juce::int64 time = juce::Time::currentTimeMillis();
};

/** One notch of the wheel, as a mouse's wheel gives it. */
constexpr float wheelNotch = 50.0f / 256.0f;

/** A step of the Arrange page's zoom by Ctrl and the wheel, and a scroll by Shift and the wheel, each with the picture
    after it, over a long song: on the page as it opens, and after the view's thumb has zoomed out to the whole song
    and back, which once made the cells of every chord; a step of the zoom and of a lasso over the view with the whole
    song in view; the zoom and the scroll again while the song plays, when every pad made as it comes into view
    follows the playhead; and, for comparison, how much of each picture the ruler takes. */
void BigSongArrangeZooms(benchmark::State& state)
{
    struct Figures
    {
        double zoom = 0.0, scroll = 0.0, zoomAfterFar = 0.0, scrollAfterFar = 0.0, zoomFarOut = 0.0, lassoFarOut = 0.0,
               ruler = 0.0, zoomPlaying = 0.0, scrollPlaying = 0.0;
    };

    const FiguresAtSizes<Figures> figures(
        state, songSizes,
        [](int chords)
        {
            ArrangeAtWork page(chords);
            Figures measured;
            measured.zoom = page.turns(juce::ModifierKeys::ctrlModifier, wheelNotch);
            measured.ruler = page.rulerPaint();
            measured.scroll = page.turns(juce::ModifierKeys::shiftModifier, 4 * wheelNotch);
            page.zoomFarOutAndBack();
            measured.zoomAfterFar = page.turns(juce::ModifierKeys::ctrlModifier, wheelNotch);
            measured.scrollAfterFar = page.turns(juce::ModifierKeys::shiftModifier, 4 * wheelNotch);
            auto& view = page.arranger->getSlaveViewport();
            view.onScrollbarResize(1.0f, false, true);
            view.onScrollbarResizeEnded();
            pumpPendingMessages();
            measured.zoomFarOut = page.turns(juce::ModifierKeys::ctrlModifier, wheelNotch);
            measured.lassoFarOut = page.lassoSteps();
            view.onScrollbarDoubleClick(false);
            pumpPendingMessages();
            page.play();
            measured.zoomPlaying = page.turns(juce::ModifierKeys::ctrlModifier, wheelNotch);
            measured.scrollPlaying = page.turns(juce::ModifierKeys::shiftModifier, 4 * wheelNotch);
            return measured;
        });

    figures.report("zoom_ms", &Figures::zoom);
    figures.report("scroll_ms", &Figures::scroll);
    figures.report("zoom_after_far_ms", &Figures::zoomAfterFar);
    figures.report("scroll_after_far_ms", &Figures::scrollAfterFar);
    figures.report("zoom_far_out_ms", &Figures::zoomFarOut);
    figures.report("lasso_far_out_ms", &Figures::lassoFarOut);
    figures.report("ruler_paint_ms", &Figures::ruler);
    figures.report("zoom_playing_ms", &Figures::zoomPlaying);
    figures.report("scroll_playing_ms", &Figures::scrollPlaying);
    // A step of that lasso takes half the song into the selection or out of it, so it follows the song.
    setTarget(state,
              "each zoom and scroll under 20 ms at 4096 and at most 1.5 times the figure at 1024; a lasso's step "
              "over the whole song at most 4 times");
}

/** The first component of that kind in the open editor that is showing. */
template <typename Wanted>
Wanted* findShowing(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* wanted = dynamic_cast<Wanted*>(child); wanted != nullptr && wanted->isShowing())
            return wanted;

        if (auto* found = findShowing<Wanted>(*child))
            return found;
    }

    return nullptr;
}

/** Counts the writes of the Arrange page's selected track, each of which is published for a save. */
struct TrackWrites final : ParameterManager::Listener
{
    void parameterChanged(const juce::String&, float) override { ++count; }

    int count = 0;
};

/** "Select All" on a long song's main track, from the menu of its header on the Arrange page with the piano roll
    shown, and from the main track's own menu on the Browse page, each as far as the picture after it, with a motion
    track selected on the Arrange page beforehand; and how often each wrote the selected track. */
void BigSongSelectsAll(benchmark::State& state)
{
    struct Figures
    {
        double headerMs = 0.0, mainTrackMs = 0.0, headerWrites = 0.0, mainTrackWrites = 0.0;
    };

    const FiguresAtSizes<Figures> figures(
        state, { 1024, 2048, 4096 },
        [](int chords)
        {
            TestProcessor processor;
            buildBigSong(processor, chords, songTracks);
            processor.set(ParameterIds::arrangeEditMode, 0);
            processor.set(ParameterIds::mainTabs, 2);
            ShownEditor shown(*processor);
            auto& editor = *shown.editor;
            auto* page = findShowing<UI::Layout::ArrangeComponent>(editor);
            auto* arranger = findShowing<UI::Layout::ArrangerTrackViewComponent>(editor);
            auto& parameters = processor->getParameterManager();
            const auto motionTrack = processor.arrangement().getTracks().back();
            juce::Image frame(juce::Image::ARGB, editor.getWidth(), editor.getHeight(), true);

            const auto selectAll = [&](const std::function<void()>& choose, double& milliseconds, double& writes)
            {
                processor->getClipSelection().clearSelection(UI::Utility::SelectionGesture::finished);
                page->getTrackSelection().setSelectedItem(motionTrack);
                pumpPendingMessages();
                TrackWrites written;
                parameters.addListener(ParameterIds::arrangeSelectedTrack, &written);
                const auto start = std::chrono::steady_clock::now();
                choose();
                pumpPendingMessages();
                juce::Graphics g(frame);
                editor.paintEntireComponent(g, true);
                milliseconds = millisecondsSince(start);
                parameters.removeListener(ParameterIds::arrangeSelectedTrack, &written);
                writes = written.count;
            };

            Figures measured;
            selectAll([&] { arranger->getMasterHeader().handleMenu(UI::Layout::TrackHeader::selectAll); },
                      measured.headerMs, measured.headerWrites);

            parameters.setValue(ParameterIds::mainTabs, 0.0f);
            pumpPendingMessages();
            auto* mainTrack = findShowing<UI::Layout::MainTrackComponent>(editor);
            selectAll([&] { mainTrack->handleMenu(UI::Layout::MainTrackComponent::selectAll); }, measured.mainTrackMs,
                      measured.mainTrackWrites);
            return measured;
        });

    figures.report("header_ms", &Figures::headerMs);
    figures.report("main_track_ms", &Figures::mainTrackMs);
    figures.report("header_track_writes", &Figures::headerWrites);
    figures.report("main_track_track_writes", &Figures::mainTrackWrites);
    setTarget(state, "each grows no faster than the chords (ratio near 4 or below); the selected track written a few "
                     "times whatever the size");
}

BENCHMARK(BigSongEditorOpens)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BigSongArrangeZooms)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BigSongSelectsAll)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(openTheEditor)->Unit(benchmark::kMillisecond);
BENCHMARK(idleProcessor)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(idleOpenEditor)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
} // namespace Orvanta::Plugin
