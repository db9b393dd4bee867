#include "plugin/DataFolders.h"
#include "support/BareDisplay.h"
#include "support/MessageLoop.h"
#include "support/Sizes.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/browse/BrowseComponent.h"
#include "ui/layout/browse/ChordSetList.h"
#include "ui/layout/browse/ChordSetListColumns.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;

constexpr int pageWidth = 1290;
constexpr int pageHeight = 683;
constexpr int commonProgressions = 2;

/** The page as the editor shows it, on "Common Progressions" with its first subfolder open. */
struct ShownPage
{
    ShownPage()
    {
        page.setBounds(0, 0, pageWidth, pageHeight);
        page.setVisible(true);
        page.load();
        list().chooseCategory(commonProgressions);
        pumpPendingMessages();
    }

    BrowseComponent::ChordSetList& list() const { return *page.getChordSetList(); }

    TestProcessor processor;
    BrowseComponent page { *processor, &processor->getClipSelection(), false };
};

/** From the click on a set to its chords on the strip and the scales ranked for them. */
void chooseAChordSet(benchmark::State& state)
{
    ShownPage shown;
    int row = 0;

    for (auto _ : state)
    {
        shown.list().chooseEntry(row);
        row = 1 - row;
        benchmark::DoNotOptimize(shown.processor->getBrowse().getScaleAnalysis());
    }

    setTarget(state, "under 30 ms");
}

void transposeTheChordSet(benchmark::State& state)
{
    ShownPage shown;
    shown.list().chooseEntry(0);
    int semitones = 1;

    for (auto _ : state)
    {
        shown.page.setSemitones(semitones, true);
        semitones = 3 - semitones;
        benchmark::DoNotOptimize(shown.processor->getBrowse().getScaleAnalysis());
    }

    setTarget(state, "under 30 ms");
}

/** One search of the chosen category, as the field reports a typed key. */
void searchTheCategory(benchmark::State& state)
{
    ShownPage shown;
    auto& field = shown.list().getSearchField();
    const std::array texts { "a", "e" };
    size_t index = 0;

    for (auto _ : state)
    {
        field.setText(texts[index], juce::sendNotification);
        pumpPendingMessages();
        index = 1 - index;
        benchmark::DoNotOptimize(shown.list().getSearchList().getNumRows());
    }

    setTarget(state, "under 10 ms");
}

void paintThePage(benchmark::State& state)
{
    ShownPage shown;
    shown.list().chooseEntry(0);
    juce::Image frame(juce::Image::ARGB, pageWidth, pageHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g(frame);
        shown.page.paintEntireComponent(g, true);
    }

    setTarget(state, "under 16 ms");
}

/** A detection of a few dozen chords, as a session leaves it. */
juce::String detectionText()
{
    juce::String chords;

    for (int chord = 0; chord < 40; ++chord)
        chords << "<CHORD><NOTE MIDI=\"" << 60 + chord % 5 << "\"/><NOTE MIDI=\"" << 64 + chord % 3
               << "\"/><NOTE MIDI=\"67\"/></CHORD>";

    return "<CHORDSET version=\"2\" uuid=\"" + juce::Uuid().toDashedString() + "\">" + chords + "</CHORDSET>";
}

/** The folder that "Detect" lists, with that many detections, as months of sessions leave it, and none else. */
void fillDetectionFolder(int detections)
{
    const auto folder = Plugin::getDetectionFolder();
    std::ignore = folder.deleteRecursively();
    std::ignore = folder.createDirectory();

    for (int detection = 0; detection < detections; ++detection)
        std::ignore = folder.getChildFile("Detection_2026-01-01_00-00(" + juce::String(detection) + ").xml")
                          .replaceWithText(detectionText());
}

/** What the "Detect" list costs as the folder of detections grows, on a page in a window of its own: the folder
    watcher's report of a change that leaves the list as it was (the program's own save, which the list shows
    already), of one new detection (another instance's save), and a scroll of the list with its paint, each the median
    of its runs. The watcher goes on
    polling the folder on its own thread meanwhile, as it does in the program. */
void BigSongDetectListRefreshes(benchmark::State& state)
{
    constexpr int runs = 9;
    constexpr auto rowHeight = BrowseComponent::ChordSetList::rowHeight;
    std::vector<AtSize> nothingNew, oneNew, scrolled;

    for (auto _ : state)
    {
        for (const auto detections : { 250, 1000, 4000 })
        {
            fillDetectionFolder(detections);
            prepareBareDisplay();
            TestProcessor processor;
            BrowseComponent page { *processor, &processor->getClipSelection(), false };
            page.setBounds(0, 0, pageWidth, pageHeight);
            page.addToDesktop(juce::ComponentPeer::windowIsTemporary);
            page.setVisible(true);
            page.load();
            pumpPendingMessages();

            auto& list = *page.getChordSetList();
            const auto size = std::to_string(detections);
            nothingNew.push_back({ size, medianMilliseconds(runs, [&] { list.reloadDetectionChordSets(); }) });

            std::vector<double> times;

            for (int run = 0; run < runs; ++run)
            {
                std::ignore = Plugin::getDetectionFolder()
                                  .getChildFile("Detection_2026-02-01_00-00(" + juce::String(run) + ").xml")
                                  .replaceWithText(detectionText());
                timeRuns(
                    1, [&] { list.reloadDetectionChordSets(); }, times);
            }

            oneNew.push_back({ size, median(times) });

            // A scroll of the list between its top and its middle, and the page painted.
            auto& viewport = list.getEntriesViewport();
            juce::Image frame(juce::Image::ARGB, pageWidth, pageHeight, true);
            auto middle = false;
            scrolled.push_back({ size, medianMilliseconds(runs,
                                                          [&]
                                                          {
                                                              middle = !middle;
                                                              viewport.setViewPosition(
                                                                  0, middle ? detections / 2 * rowHeight : 0);
                                                              juce::Graphics g(frame);
                                                              page.paintEntireComponent(g, true);
                                                          }) });
        }
    }

    reportFigureAtSizes(state, "report_ms", nothingNew);
    reportFigureAtSizes(state, "new_detection_ms", oneNew);
    reportFigureAtSizes(state, "scroll_and_paint_ms", scrolled);
    setTarget(state, "reports under 20 ms at 1000 detections and at most 4.4 times that at 4000, following the "
                     "folder's listing, not what its files hold; the scroll the same at any size");
    std::ignore = Plugin::getDetectionFolder().deleteRecursively();
}

BENCHMARK(chooseAChordSet)->Unit(benchmark::kMillisecond);
BENCHMARK(transposeTheChordSet)->Unit(benchmark::kMillisecond);
BENCHMARK(searchTheCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(paintThePage)->Unit(benchmark::kMillisecond);
BENCHMARK(BigSongDetectListRefreshes)->Unit(benchmark::kMillisecond)->Iterations(1);
} // namespace
} // namespace Orvanta::UI::Layout
