#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "core/parameters/ParameterIds.h"
#include "state/browse/Browse.h"
#include "support/MessageLoop.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/create/CreateComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;

constexpr int pageWidth = 1290;
constexpr int pageHeight = 683;

/** The page as the editor shows it, on C major with three chords on the Main Track. */
struct ShownPage
{
    ShownPage()
    {
        processor.set(ParameterIds::mainTabs, 1);
        const auto scale = Core::MusicTheory::ScalesData::getInstance()->getScale("C Major scale");
        processor->getBrowse().setSelectedScale(scale->getId());
        processor.addChords({ cMajor, gMajor, aMinor });
        page.setBounds(0, 0, pageWidth, pageHeight);
        page.setVisible(true);
        page.load();
        pumpPendingMessages();
    }

    TestProcessor processor;
    CreateComponent page { *processor, &processor->getClipSelection() };
};

/** From a pick in the tool menu to the chosen tool laid out, with the circle of fifths choosing its chord. */
void switchTool(benchmark::State& state)
{
    ShownPage shown;
    const std::array modes { 0, 1, 2, 3, 4 };
    size_t index = 0;

    for (auto _ : state)
    {
        const auto mode = modes[index];
        shown.processor->getParameterManager().setValue(ParameterIds::createMode, static_cast<float>(mode));
        index = (index + 1) % modes.size();

        if (!shown.page.getTool(CreateComponent::Tool(mode))->isVisible())
        {
            state.SkipWithError("the chosen tool does not show");
            break;
        }
    }

    setTarget(state, "under 50 ms");
}

/** The same, for a tool that has not shown since the page was loaded, which is made then. */
void switchToANewTool(benchmark::State& state)
{
    ShownPage shown;
    const auto mode = static_cast<int>(state.range(0));
    auto& parameters = shown.processor->getParameterManager();

    for (auto _ : state)
    {
        state.PauseTiming();
        parameters.setValue(ParameterIds::createMode, mode == 0 ? 4.0f : 0.0f);
        shown.page.load();
        state.ResumeTiming();

        parameters.setValue(ParameterIds::createMode, static_cast<float>(mode));

        if (!shown.page.getTool(CreateComponent::Tool(mode))->isVisible())
        {
            state.SkipWithError("the chosen tool does not show");
            break;
        }
    }

    setTarget(state, "under 50 ms");
}

/** Every pixel of the page with the tool that the mode shows, at twice the size as on a dense display; the second
    argument chooses the modulation panel's tool. */
void repaintThePage(benchmark::State& state)
{
    ShownPage shown;
    auto& parameters = shown.processor->getParameterManager();
    parameters.setValue(ParameterIds::createModulationMode, static_cast<float>(state.range(1)));
    parameters.setValue(ParameterIds::createMode, static_cast<float>(state.range(0)));
    pumpPendingMessages();
    juce::Image image(juce::Image::ARGB, pageWidth * 2, pageHeight * 2, true);

    for (auto _ : state)
    {
        juce::Graphics g(image);
        g.addTransform(juce::AffineTransform::scale(2.0f));
        shown.page.paintEntireComponent(g, true);
        benchmark::DoNotOptimize(image.getPixelAt(pageWidth, pageHeight));
    }

    setTarget(state, "under 16 ms");
}
} // namespace

BENCHMARK(switchTool)->Unit(benchmark::kMillisecond);
BENCHMARK(switchToANewTool)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(repaintThePage)
    ->ArgsProduct({ { 0, 2, 3, 4 }, { 0 } })
    ->ArgsProduct({ { 1 }, benchmark::CreateDenseRange(0, 4, 1) })
    ->Unit(benchmark::kMillisecond);
} // namespace Orvanta::UI::Layout
