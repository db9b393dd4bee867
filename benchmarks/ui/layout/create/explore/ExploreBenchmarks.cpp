#include "support/MessageLoop.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/create/explore/ExploreComponent.h"
#include "ui/layout/create/rows/ToolStyle.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;

// The tool's area on a Create page of the editor's own size.
constexpr int toolWidth = 1194;
constexpr int toolHeight = 607;

/** The tool as the Create page shows it, its first pad selected. */
struct ShownTool
{
    ShownTool()
    {
        processor.set(ParameterIds::mainTabs, 1);
        tool.setBounds(0, 0, toolWidth, toolHeight);
        tool.setContentOffset(CreateRows::collapsedKeyboardOffset);
        tool.setVisible(true);
        tool.selectFirstChord();
        pumpPendingMessages();
    }

    TestProcessor processor;
    ExploreComponent tool { *processor };
};

/** Everything the tool draws, the sixteen pads and the constellation behind them included, at the display's scale. */
void repaintTheWholeTool(benchmark::State& state)
{
    ShownTool shown;
    const auto scale = static_cast<float>(state.range(0));
    juce::Image frame(juce::Image::ARGB, juce::roundToInt(toolWidth * scale), juce::roundToInt(toolHeight * scale),
                      true);

    for (auto _ : state)
    {
        juce::Graphics g(frame);
        g.addTransform(juce::AffineTransform::scale(scale));
        shown.tool.paintEntireComponent(g, true);
    }

    setTarget(state, "under 16 ms");
}

BENCHMARK(repaintTheWholeTool)->Unit(benchmark::kMillisecond)->Arg(1)->Arg(2);
} // namespace
} // namespace Orvanta::UI::Layout
