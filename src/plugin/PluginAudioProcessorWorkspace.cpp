/*
 * Sets up the managers behind the Browse and Create rows, and spreads the chord duration and the
 * selected scale to the parts that use them. A change of time signature goes through
 * applyChordDurationInPpq too, which records the value it applied last. That method allows for
 * managers that do not exist yet, but live playback and both analysers have to be there before it
 * is called.
 */
#include "plugin/PluginAudioProcessor.h"

#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/music_theory/Scale.h"
#include "core/sequencer/arrangement/Project.h"
#include "platform/FloatComparison.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/services/KeyboardLinks.h"
#include "state/browse/BrowseTrackManager.h"
#include "state/create/CreateArrangementManager.h"

namespace Orvanta::Plugin
{
using State::BrowseTrackManager;

void PluginAudioProcessor::createBrowseTrackManagers()
{
    using Content = BrowseTrackManager::Content;

    const auto manage = [this](const Arrangement& row, Content content)
    {
        // The duration is read once here, and later changes arrive through
        // applyChordDurationInPpq. createRows is read without a null check when colours are asked
        // for, so it has to be installed by then.
        const BrowseTrackManager::Config config {
            .content = content,
            .chordDuration = getChordDurationInPpq(),
            .colouredChords = [this](Uid rowUid, const auto& colour)
            { return createRows->getColouredChords(rowUid, colour); },
        };

        return std::make_unique<BrowseTrackManager>(row.getMasterTrack(), *browse, *parameters, config);
    };

    chordSetTrackManager = manage(*arrangements.chordSet, Content::chordSet);
    scaleTrackManager = manage(*arrangements.scaleChordSet, Content::scale);
}

void PluginAudioProcessor::installCreateRows()
{
    createRows = std::make_shared<State::CreateArrangementManager>(State::CreateArrangementManager::Services {
        .project = *project,
        .browse = *browse,
        .create = *create,
        .parameters = *parameters,
        .chordSets = *chordSets,
        .scaleChordSetArrangement = arrangements.scaleChordSet,
        .getSectionCArrangement = [this] { return getSectionCArrangement(); },
        .getChordDurationInPpq = [this] { return getChordDurationInPpq(); },
    });

    createRows->findOrCreatePageTracks();
}

void PluginAudioProcessor::applyChordDurationInPpq(double quarterNotes)
{
    // Recorded so that timeSignatureChanged can tell whether a new signature alters the duration
    // at all.
    appliedChordDuration = quarterNotes;
    livePlayback->setChordDuration(quarterNotes);

    for (auto* manager : { chordSetTrackManager.get(), scaleTrackManager.get() })
        if (manager != nullptr)
            manager->setChordDuration(quarterNotes);

    midiAnalyser->setChordDurationInPpq(static_cast<float>(quarterNotes));
    audioAnalyser->setChordLength(static_cast<float>(quarterNotes));

    if (detectionChordSets != nullptr)
        detectionChordSets->setChordDurationInPpq(quarterNotes);

    if (createRows != nullptr)
        createRows->chordDurationChanged();
}

// With a duration of one bar, going from 4/4 to 3/4 gives 3.0 against the applied 4.0 and is
// passed on, while 4/4 to 8/8 gives 4.0 again and is not.
void PluginAudioProcessor::timeSignatureChanged(Playback::Transport::TimeSignature)
{
    // Only a duration that is counted in bars changes with the signature.
    if (const auto duration = getChordDurationInPpq(); !Platform::approximatelyEqual(duration, appliedChordDuration))
        applyChordDurationInPpq(duration);
}

void PluginAudioProcessor::selectedScaleChanged(const State::Browse::ScalePtr& scale)
{
    // A null scale leaves the project's scale id as it was, though the keyboard links are still
    // told.
    if (scale != nullptr)
        project->setScaleId(scale->getId());

    keyboardLinks->selectedScaleChanged(scale);
}
} // namespace Orvanta::Plugin
