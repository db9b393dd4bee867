/*
 * Answers questions about the current parameters, transport and arrangements, and passes a few
 * requests on to the project, the importer and the editor. Section C's choice is one number, which
 * getSectionCArrangement turns into an arrangement and getSectionCIndex works out from a uid, so
 * both have to use the same numbering. Musical lengths are worked out from the parameters at each
 * call, and the bind zones exist only while the Create page is shown.
 */
#include "plugin/PluginAudioProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/Ticks.h"
#include "plugin/RestorableEditor.h"
#include "plugin/document/MusicalLengths.h"
#include "plugin/services/ChordSetImport.h"
#include "plugin/services/CreatePageZones.h"
#include "state/create/CreateArrangementManager.h"

namespace Orvanta::Plugin
{
namespace Ids = ParameterIds;

namespace
{
// Choice 0 is the main arrangement and the sketches follow from 1, so choice 3 is the sketch with
// index 2.
constexpr int mainTrackChoice = 0;
constexpr int firstSketchChoice = 1;
constexpr int createPageChoice = 1;

std::optional<CreatePageZones> findShownZones(const ParameterManager& parameters)
{
    if (parameters.getInt(Ids::mainTabs) != createPageChoice)
        return std::nullopt;

    return CreatePageZones::find(parameters.getInt(Ids::createMode), parameters.getInt(Ids::createModulationMode));
}
} // namespace

std::shared_ptr<Core::Sequencer::Arrangement> PluginAudioProcessor::getSectionCArrangement() const
{
    const auto choice = juce::roundToInt(parameters->getValue(Ids::sectionCTrackSelection));

    if (choice == mainTrackChoice)
        return arrangements.main;

    // Null when there are no Create rows or the sketch no longer exists, so callers have to check.
    return createRows != nullptr ? createRows->getSketchTrack(choice - firstSketchChoice).lock() : nullptr;
}

std::optional<int> PluginAudioProcessor::getSectionCIndex(Uid arrangementUid) const
{
    if (arrangements.main != nullptr && arrangements.main->getUid() == arrangementUid)
        return mainTrackChoice;

    if (createRows != nullptr)
        if (const auto sketch = createRows->getSketchTrackIndex(arrangementUid); sketch >= 0)
            return firstSketchChoice + sketch;

    return std::nullopt;
}

bool PluginAudioProcessor::isSectionCArrangement(Uid arrangementUid) const
{
    const auto chosen = getSectionCArrangement();
    return chosen != nullptr && chosen->getUid() == arrangementUid;
}

void PluginAudioProcessor::setExtractedVoicing(const Core::Sequencer::Voicing::Data& voicing)
{
    project->setExtractedVoicing(voicing);
}

bool PluginAudioProcessor::importChordSetFile(const juce::File& file, const juce::String& folderName)
{
    return ChordSetImport::importFile(file, folderName);
}

bool PluginAudioProcessor::importChordSetFolder(const juce::File& folder)
{
    return ChordSetImport::importFolder(folder);
}

juce::String PluginAudioProcessor::getSyncToDawParamId()
{
    return Ids::syncToDaw;
}

bool PluginAudioProcessor::isSyncToDawEnabled() const
{
    return parameters->isOn(Ids::syncToDaw);
}

double PluginAudioProcessor::getChordDurationInPpq() const
{
    return chordDurationOf(parameters->getInt(Ids::chordDuration), barLengthOf(transport->getTimeSignature()));
}

// A bar length passed in takes the place of the one from the transport's current time signature.
double PluginAudioProcessor::getGridLengthInQuarters(std::optional<double> barLength) const
{
    return gridLengthOf(juce::roundToInt(parameters->getValue(Ids::gridSize)),
                        barLength.value_or(barLengthOf(transport->getTimeSignature())));
}

double PluginAudioProcessor::getPlayheadTicksOnGrid() const
{
    // A position before the song's start counts as 0. With a grid of 1.0, 2.7 quarters becomes
    // 2.0, and only then is it turned into ticks.
    const auto position = std::max(transport->getPositionInQuarterNotes(), 0.0);
    return floorToGrid(position, getGridLengthInQuarters()) * Core::Sequencer::ticksPerQuarterNote;
}

int PluginAudioProcessor::getBindZoneForKeyswitch(int keyIndex) const
{
    const auto zones = findShownZones(*parameters);
    // With a first zone of 12, key index 3 gives zone 15; -1 means that no zones are shown.
    return zones ? zones->first + keyIndex : -1;
}

int PluginAudioProcessor::getBindZoneIndexInCreatePage(int zone) const
{
    const auto zones = findShownZones(*parameters);
    // The end is exclusive: with a first zone of 12 and a count of 7, zone 18 gives 6 and zone 19
    // gives -1.
    return zones && zone >= zones->first && zone < zones->first + zones->count ? zone - zones->first : -1;
}

bool PluginAudioProcessor::takeOnboardingRequest()
{
    // Read before the flags below are set, so that setting them cannot change this answer.
    const auto isDue = isOnboardingPending();
    hasEditorLoaded = true;
    onboardingShown = true;
    return isDue;
}

void PluginAudioProcessor::showOnboarding(bool show)
{
    // Does nothing when no editor is open, as the cast then gives null.
    if (auto* editor = dynamic_cast<RestorableEditor*>(getActiveEditor()))
        editor->showOnboarding(show);
}
} // namespace Orvanta::Plugin
