#include "support/MessageLoop.h"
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

BENCHMARK(chooseAChordSet)->Unit(benchmark::kMillisecond);
BENCHMARK(transposeTheChordSet)->Unit(benchmark::kMillisecond);
BENCHMARK(searchTheCategory)->Unit(benchmark::kMillisecond);
BENCHMARK(paintThePage)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Layout
