#include "core/data/expressions/ExpressionSets.h"
#include "support/BareDisplay.h"
#include "support/MessageLoop.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/popups/motions/MotionPopUpComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;
using Section = MotionPopUpComponent::BaseMenu;

/** The browser on the desktop at the editor's size, so that the rows in view make their previews as a user sees
    them. */
struct ShownBrowser
{
    explicit ShownBrowser(Plugin::PluginAudioProcessor& processor) : browser(processor)
    {
        prepareBareDisplay();
        browser.setOptions({});
        browser.setBounds(0, 0, 1292, 855);
        browser.addToDesktop(juce::ComponentPeer::windowIsTemporary);
        browser.setVisible(true);
        pumpPendingMessages();
    }

    ~ShownBrowser() { browser.removeFromDesktop(); }

    int rowsWithPreviews()
    {
        auto& list = browser.getPreviewList();
        int count = 0;

        for (int row = 0; row < list.getNumRows(); ++row)
            if (const auto* component = list.getComponentForRow(row); component && component->getPreview())
                ++count;

        return count;
    }

    MotionPopUpComponent browser;
};

void reportCatalogue(benchmark::State& state, ShownBrowser& shown)
{
    state.counters["entries"] = static_cast<double>(shown.browser.getCatalogue().size());
    state.counters["patterns"] =
        static_cast<double>(shown.browser.getPreviewList().getProcessor().getExpressionLibrary().getMainList().size());
    state.counters["previews"] = shown.rowsWithPreviews();
}

/** "All": the whole catalogue with the previews of the rows in view. */
void listEveryMotion(benchmark::State& state)
{
    TestProcessor processor;
    ShownBrowser shown(*processor);

    for (auto _ : state)
    {
        shown.browser.selectSection(static_cast<int>(Section::favourites));
        shown.browser.selectSection(static_cast<int>(Section::all));
        benchmark::DoNotOptimize(shown.browser.getPreviewList().getNumRows());
    }

    reportCatalogue(state, shown);
    setTarget(state, "under 50 ms");
}

/** What the list does 100 ms after the last key: filter the catalogue by the text and make the new rows' previews. */
void searchEveryMotion(benchmark::State& state)
{
    TestProcessor processor;
    ShownBrowser shown(*processor);
    shown.browser.selectSection(static_cast<int>(Section::all));
    auto& list = shown.browser.getPreviewList();
    const juce::StringArray texts { "bass", "pop", "arp", "" };
    int next = 0;

    for (auto _ : state)
    {
        list.searchText = texts[next++ % texts.size()];
        list.refreshRows();
        benchmark::DoNotOptimize(list.getNumRows());
    }

    reportCatalogue(state, shown);
    setTarget(state, "under 50 ms");
}

/** The keyboard panel's arrow, with the browser closed: from a set of the library to its neighbour and back. */
void stepTheGlobalMotion(benchmark::State& state)
{
    TestProcessor processor;
    MotionPopUpComponent browser(*processor);
    browser.setBounds(0, 0, 1292, 855);
    const auto& catalogue = browser.getCatalogue();
    const auto start = std::any_cast<MotionPopUpComponent::PreviewEntry>(catalogue[catalogue.size() / 2].payload);
    browser.performSelectionAction(false, false, start.path, start);
    int step = 0;

    for (auto _ : state)
    {
        if (step++ % 2 == 0)
            browser.selectNext(true, false, false);
        else
            browser.selectPrevious(true, false, false);
    }

    state.counters["entries"] = static_cast<double>(catalogue.size());
    setTarget(state, "under 20 ms");
}

/** Showing the browser finds the target's motion and opens its columns and list. */
void openOnTheGlobalMotion(benchmark::State& state)
{
    TestProcessor processor;
    ShownBrowser shown(*processor);
    auto& browser = shown.browser;

    for (auto _ : state)
    {
        browser.setVisible(false);
        browser.setVisible(true);
        benchmark::DoNotOptimize(browser.getPreviewList().getSelectedRow());
    }

    reportCatalogue(state, shown);
    setTarget(state, "under 50 ms");
}

BENCHMARK(listEveryMotion)->Unit(benchmark::kMillisecond);
BENCHMARK(searchEveryMotion)->Unit(benchmark::kMillisecond);
BENCHMARK(stepTheGlobalMotion)->Unit(benchmark::kMillisecond);
BENCHMARK(openOnTheGlobalMotion)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Layout
