#include "core/parameters/ParameterIds.h"
#include "support/MessageLoop.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/suggest/SuggestComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;

constexpr int panelWidth = 1290;
constexpr int panelHeight = 683;

/** The panel as the editor shows it, open on a page once the model has filled it. */
struct ShownPanel
{
    explicit ShownPanel(int page)
    {
        processor.set(ParameterIds::suggestOpen, 1);
        processor.set(ParameterIds::suggestPage, page);
        panel.setBounds(0, 0, panelWidth, panelHeight);
        panel.setVisible(true);
        panel.load();

        // A chord to start from, so that both pages are full.
        processor->getSuggestModel().setChordFromText("Am");
        filled = pumpUntil(
            [this]
            {
                const auto* bubbles = panel.getDiscoverPage().getBubbles();
                const auto* grid = panel.getVariationsPage().getGrid();
                return bubbles != nullptr && grid != nullptr && bubbles->getLane().getNumClipComponents() > 0
                       && grid->getLane().getNumClipComponents() > 0;
            });
    }

    TestProcessor processor;
    bool filled = false;
    SuggestComponent panel { *processor, &processor->getClipSelection() };
};

/** The argument is the page: 0 Discover, 1 Variations. */
void paintThePanel(benchmark::State& state)
{
    ShownPanel shown(static_cast<int>(state.range(0)));

    if (!shown.filled)
        state.SkipWithError("The suggestions did not arrive");

    juce::Image frame(juce::Image::ARGB, panelWidth, panelHeight, true);

    for (auto _ : state)
    {
        juce::Graphics g(frame);
        shown.panel.paintEntireComponent(g, true);
    }

    setTarget(state, "under 16 ms");
}

BENCHMARK(paintThePanel)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Layout
