#include "plugin/PluginAudioProcessor.h"

#include "core/music_theory/Scale.h"
#include "core/sequencer/arrangement/Project.h"
#include "platform/FloatComparison.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "state/browse/BrowseTrackManager.h"

namespace Orvanta::Plugin
{
using State::BrowseTrackManager;

void PluginAudioProcessor::createBrowseTrackManagers()
{
    using Content = BrowseTrackManager::Content;

    const auto manage = [this](const Arrangement& row, Content content)
    {
        const BrowseTrackManager::Config config {
            .content = content,
            .chordDuration = getChordDurationInPpq(),
        };

        return std::make_unique<BrowseTrackManager>(row.getMasterTrack(), *browse, *parameters, config);
    };

    chordSetTrackManager = manage(*arrangements.chordSet, Content::chordSet);
    scaleTrackManager = manage(*arrangements.scaleChordSet, Content::scale);
}

void PluginAudioProcessor::applyChordDurationInPpq(double quarterNotes)
{
    appliedChordDuration = quarterNotes;

    for (auto* manager : { chordSetTrackManager.get(), scaleTrackManager.get() })
        if (manager != nullptr)
            manager->setChordDuration(quarterNotes);
}

void PluginAudioProcessor::timeSignatureChanged(Playback::Transport::TimeSignature)
{
    // Only a duration that is counted in bars changes with the signature.
    if (const auto duration = getChordDurationInPpq(); !Platform::approximatelyEqual(duration, appliedChordDuration))
        applyChordDurationInPpq(duration);
}

void PluginAudioProcessor::selectedScaleChanged(const State::Browse::ScalePtr& scale)
{
    if (scale != nullptr)
        project->setScaleId(scale->getId());

    keyboardStateManager->selectedScaleChanged(scale);
}
} // namespace Orvanta::Plugin
