/*
 * Connects chord editing with the rest of the processor. The edit manager gets references to
 * shared services, and callbacks into the suggest model and the processor. Parameter handlers
 * decide when an edit goes on or ends: calls to the manager are deferred, while ending the mode is
 * just a parameter write whose own handler then tells the manager. The other methods ask that
 * manager whether an edit is running, or have it start one.
 */
#include "plugin/PluginAudioProcessor.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/Ticks.h"
#include "playback/keys_lock/KeysLock.h"
#include "plugin/document/GlobalTransforms.h"
#include "plugin/parameters/ProcessorParameters.h"
#include "state/edit/EditChordManager.h"
#include "suggest/Model.h"

// Chord editing: the clip under edit takes the keys that are played, and voice grouping stays off meanwhile.

namespace Orvanta::Plugin
{
namespace Ids = ParameterIds;

namespace
{
constexpr float off = 0.0f;
constexpr float halfway = 0.5f;
constexpr int variationsPage = 1;
} // namespace

std::unique_ptr<State::EditChordManager> PluginAudioProcessor::createEditChordManager()
{
    // Project, parameters, keyboard state and keys lock are dereferenced here, so they must exist
    // before this is called.
    return std::make_unique<State::EditChordManager>(State::EditChordManager::Services {
        .project = *project,
        .parameters = *parameters,
        .clipSelection = clipSelection,
        .keyboard = *keyboardStateManager,
        .keysLock = *keysLock,
        .getSectionCIndex = [this](Uid arrangementUid) { return getSectionCIndex(arrangementUid); },
        .isSectionCArrangement = [this](Uid arrangementUid) { return isSectionCArrangement(arrangementUid); },
        .showInformation = [this](const auto& title, const auto& message) { showInformation(title, message); },
        .followEditedClip =
            [this](Core::Sequencer::Clip* clip)
        {
            // The suggest model is looked up at each call, not captured, so the manager may be
            // built before it; without one the clip is passed over.
            if (suggestModel != nullptr)
                suggestModel->setEditedClip(clip);
        },
        .suggestFromClip =
            [this](const std::shared_ptr<Core::Sequencer::Clip>& clip)
        {
            if (suggestModel != nullptr)
                suggestModel->setCurrentChordFromClip(clip);
        },
        .whenSongIsCurrent = [this](std::function<void()> call) { callWhenRestored(std::move(call)); },
    });
}

void PluginAudioProcessor::createEditingJumpTable(ProcessorParameters& own)
{
    // One deferred handler shared by three parameters. It ignores the value, since the manager
    // judges the selection itself.
    const auto stopUnlessEditable =
        deferredHandlers.add([this](float) { editChordManager->stopChordEditIfSelectionNotEditable(); });
    // Writes the parameter instead of calling the manager, so that the switch and the edit cannot
    // disagree: the handler below turns 0 into false.
    const auto switchModeOff = [this] { parameters->setValue(Ids::editChordMode, off); };

    own.setHandler(
        Ids::editChordMode,
        deferredHandlers.add([this](float value) { editChordManager->onModeParamChanged(value > halfway); }));
    own.setHandler(Ids::sectionCTrackSelection, stopUnlessEditable);

    own.setHandler(Ids::suggestOpen,
                   [stopUnlessEditable, switchModeOff](float value)
                   {
                       if (value < halfway)
                           switchModeOff();
                       else
                           stopUnlessEditable(value);
                   });

    own.setHandler(Ids::suggestPage,
                   [stopUnlessEditable, switchModeOff](float page)
                   {
                       // The page comes as a float: 1.0 rounds to the variations page and keeps an
                       // editable selection going, while 0.0 or 2.0 ends the mode.
                       if (juce::roundToInt(page) == variationsPage)
                           stopUnlessEditable(page);
                       else
                           switchModeOff();
                   });
}

/** Voice grouping cannot be switched on while a chord is edited. */
void PluginAudioProcessor::applyVoiceGroupingPower(float power)
{
    // During an edit, power 1 is put back to 0 in the parameter and is not passed to the
    // transforms; power 0 goes through even then.
    if (power >= halfway && editChordManager->isEditing())
        parameters->setValue(Ids::globalVoiceGroupingPower, off);
    else
        globalTransforms->setVoiceGroupingPower(power);
}

bool PluginAudioProcessor::isEditingChord() const
{
    return editChordManager->isEditing();
}

void PluginAudioProcessor::appendRestChordAndEdit(Core::Sequencer::Track& track, std::optional<double> start)
{
    // The manager takes the length in ticks, the chord duration is in quarter notes.
    editChordManager->appendRestChordAndEdit(track, start,
                                             getChordDurationInPpq() * Core::Sequencer::ticksPerQuarterNote);
}
} // namespace Orvanta::Plugin
