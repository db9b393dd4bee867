#include "core/sequencer/transforms/modifiers/Octaves.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "support/Target.h"
#include "support/TestProcessor.h"
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Testing;
using namespace Core::Sequencer;

/** The inspector for 32 clips of one track, each with a motion and a modifier, made anew as a selection change
    makes it. */
void rebuildFor32Clips(benchmark::State& state)
{
    TestProcessor processor;
    auto& track = processor.addTrack();
    std::set<std::uint32_t> clips;

    for (int i = 0; i < 32; ++i)
    {
        const auto clip = processor.addFollower(track, i * bar, bar);
        processor.attach<Arpeggio::Transform>(clip, Arpeggio::PatternType::up);
        processor.attach<Transforms::Modifiers::Octaves>(clip);
        clips.insert(clip);
    }

    ArrangeSidebar sidebar { *processor };
    sidebar.setBounds(0, 0, 187, 800);
    sidebar.setVisible(true);

    for (auto _ : state)
        sidebar.setSelectedClips(clips);

    state.counters["rows"] = static_cast<double>(sidebar.getItems().size());

    setTarget(state, "under 20 ms");
}

BENCHMARK(rebuildFor32Clips)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::UI::Layout
