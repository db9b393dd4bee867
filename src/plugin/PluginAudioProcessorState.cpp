#include "plugin/PluginAudioProcessor.h"

#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StateIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "platform/BoundedReading.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/DataFolders.h"
#include "plugin/RestorableEditor.h"
#include "plugin/document/GlobalTransforms.h"
#include "plugin/parameters/ProcessorParameters.h"
#include "plugin/presets/PresetManager.h"
#include "plugin/presets/StateBlock.h"
#include "plugin/services/KeyboardLinks.h"
#include "state/browse/AllScalesFilters.h"
#include "state/browse/BrowseTrackManager.h"
#include "state/create/CreateArrangementManager.h"
#include "state/edit/EditChordManager.h"
#include "state/fretboard/FretboardModel.h"
#include "sync/SyncManager.h"

#include <cmath>
#include <limits>

namespace Orvanta::Plugin
{
using namespace Core::Sequencer;
using Origin = PendingRestores::Origin;
namespace Keys = StateIds::Host;

namespace
{
void writeText(juce::ValueTree& texts, const juce::Identifier& key, const Serializable& object)
{
    texts.setProperty(key, PropertyArchive::toBase64(PropertyArchive::toBinary(object.serialize())), nullptr);
}

/** False when the text, the UTF-8 given, is damaged. What it is read into is the restore's to let go of as it goes. */
bool readText(std::string_view utf8, const std::function<void(SerializedData&)>& restore)
{
    auto data = PropertyArchive::fromText(utf8);

    if (data.getEntries().empty())
        return false;

    restore(data);
    return true;
}

/** The same for the text under the key. One that is missing is passed over. */
bool readText(const juce::ValueTree& texts, const juce::Identifier& key,
              const std::function<void(SerializedData&)>& restore)
{
    if (!texts[key].isString())
        return true;

    const auto text = texts[key].toString();
    return readText(std::string_view(text.toRawUTF8()), restore);
}

/** The track that the Arrange page had selected takes the live input again, whether or not that page is ever made:
    it makes the same choice when it loads. A track that is gone leaves the input to the main track. */
void restoreLiveInputTrack(PluginAudioProcessor& processor)
{
    // A uid is kept as a float, which holds every one up to 2 to the power 24 exactly.
    const auto stored = std::llround(processor.getParameterManager().getValue(ParameterIds::arrangeSelectedTrack));
    const auto uid = stored > 0 && stored <= std::numeric_limits<Uid>::max() ? static_cast<Uid>(stored) : noUid;
    const auto* main = processor.getMainArrangement();
    processor.setLiveInputTrack(main != nullptr && main->getTrack(uid) != nullptr ? uid : noUid);
}
} // namespace

void PluginAudioProcessor::getStateInformation(juce::MemoryBlock& destination)
{
    // A big song's state is written straight into the block, when the host gives an empty one as they do.
    if (destination.isEmpty())
    {
        serialize(destination);
        return;
    }

    juce::MemoryBlock state;
    serialize(state);
    destination.append(state.getData(), state.getSize());
}

void PluginAudioProcessor::writeStateOver(juce::MemoryBlock& block)
{
    serialize(block);
}

void PluginAudioProcessor::serialize(juce::MemoryBlock& into)
{
    // The message thread holds everything up to now. Elsewhere the message thread may be changing the document, or
    // busy for long, and the newest published state is as new as a save can be without waiting for it.
    // A save here first has the Create rows catch up with the Browse scale, which they put off while another page is
    // shown; a publication leaves them as the user sees them.
    if (juce::MessageManager::existsAndIsLockedByCurrentThread())
    {
        {
            const UndoManager::ScopedSuspend unrecorded(*undoManager);
            createRows->applyPendingBrowseScale();
        }

        publishedState.publishNow();
    }

    pendingRestores.getStateToSave(
        [this]() -> PendingRestores::Writer
        {
            auto snapshot = publishedState.getNewest();

            if (snapshot == nullptr)
                return {};

            return
                [this, snapshot = std::move(snapshot)](const std::vector<float>& hostValues, juce::MemoryBlock& block)
            {
                publishedState.write(
                    *snapshot, [&](juce::ValueTree& tree) { parameters->storeHostValuesIn(tree, hostValues); }, block);
            };
        },
        into);
}

std::shared_ptr<const PublishedState::Snapshot> PluginAudioProcessor::makeSnapshot()
{
    if (!isPublishing)
        return {};

    const UndoManager::ScopedSuspend unrecorded(*undoManager);
    auto& tree = parameters->getState();

    tree.setProperty(Keys::onboardingShown, onboardingShown, nullptr);
    writeLiveSyncRole(tree);
    browse->serialize(tree);
    fretboardModel->serialize(tree);
    create->serialize(tree);
    bindModel->serialize(tree);

    auto copy = parameters->copyState();
    auto texts = copy.getOrCreateChildWithName(Keys::sequencer, nullptr);
    texts.removeProperty(Keys::project, nullptr);
    writeText(texts, Keys::playback, *engines);
    writeText(texts, Keys::transport, *transport);

    auto document = project->serializeToPayload(*payloadCache);
    payloadCache->forgetUnused();
    return std::make_shared<const PublishedState::Snapshot>(
        PublishedState::Snapshot { .tree = std::move(copy), .project = std::move(document) });
}

/** An edit, a whole gesture's step say, is published as it ends, so that a save on another thread that begins after
    it holds it; a change outside of any edit on the next turn of the message loop, so that a run of them costs one
    publication. */
void PluginAudioProcessor::publishAfterThisChange()
{
    if (!juce::MessageManager::existsAndIsCurrentThread() || !undoManager->isEditInProgress())
    {
        publishedState.publishSoon();
        return;
    }

    if (std::exchange(isPublishedWhenEditEnds, true))
        return;

    undoManager->runWhenEditEnds(
        [this]
        {
            isPublishedWhenEditEnds = false;
            publishedState.publishNow();
        });
}

/** A view's parameter or a choice of the workspace: one a user makes now and then, published as it is made, or as the
    edit it belongs to ends, so that a save on another thread that begins after it holds it. One made elsewhere waits
    for the regular publication. */
void PluginAudioProcessor::publishAfterAChangeBesideTheSong()
{
    if (!juce::MessageManager::existsAndIsCurrentThread())
        return;

    if (undoManager->isEditInProgress())
        publishAfterThisChange();
    else
        publishedState.publishNow();
}

void PluginAudioProcessor::setStateInformation(const void* data, int size)
{
    const auto numBytes = static_cast<size_t>(std::max(size, 0));

    if (!StateBlock::hasMagic(data, numBytes))
        return;

    const auto origin = presetManager->isLoading() ? Origin::preset : Origin::host;

    // Larger than any song: not copied, and reported on the message thread as a damaged state would be.
    if (numBytes > static_cast<size_t>(Platform::ReadLimits::songState))
    {
        static constexpr std::string_view unreadable { "\xff" };
        juce::MemoryBlock damaged(StateBlock::magic.data(), StateBlock::magic.size());
        damaged.append(unreadable.data(), unreadable.size());
        pendingRestores.add({ std::move(damaged), origin });
        return;
    }

    chordSetListTab = noChordSetListTab;
    pendingRestores.add({ { data, numBytes }, origin });
}

void PluginAudioProcessor::deserialize(const PendingRestores::Restore& restore)
{
    const auto& [state, origin] = restore;

    if (!StateBlock::isReadable(state.getData(), state.getSize()))
    {
        // The magic alone is an empty state, not a damaged one.
        if (state.getSize() > StateBlock::magic.size())
            reportFailedRestore();

        return;
    }

    const juce::ScopedLock silenceAudio(stateLock);
    const UndoManager::ScopedSuspend unrecorded(*undoManager);

    // Half restored, the document is no state to save. A save meanwhile takes the one being restored.
    const juce::ScopedValueSetter notWhileRestoring(isPublishing, false);
    payloadCache->clear();

    // The parts of the last state saved go with the document they were made of, rather than after the new one has been
    // made between them: that one would be scattered over the holes they left.
    publishedState.forget();

    leaveLiveSyncBeforeRestore();
    letGoOfDocument();
    restoreParameters(state, origin);
    const auto texts = parameters->getState().getChildWithName(Keys::sequencer);

    // A big song's text is tens of megabytes: its end is found once, for its reading and for the first save.
    const auto songText = texts[Keys::project].toString();
    const std::string_view songTextUtf8(songText.toRawUTF8());
    const auto restored = restoreSequencer(texts, songTextUtf8);
    const auto isComplete = restored == SequencerRestore::complete;

    if (isComplete)
        restoreWorkspace(parameters->getState());

    // The bindings are of the tracks of one document: kept with it, and dropped when it is replaced.
    juce::ValueTree bindings;

    if (isComplete)
        bindings = parameters->getState();
    else if (restored == SequencerRestore::failedWithTheDocumentKept)
    {
        bindings = juce::ValueTree(StateIds::root);
        bindModel->serialize(bindings);
    }

    const auto announceBindings = bindModel->deserialize(bindings);
    finishRestore(origin);
    runStep(announceBindings);
    restoreLiveSyncRoleLater(parameters->getState());

    if (!isComplete)
        reportFailedRestore();

    isPublishing = true;

    // The song's text was just read: the first save writes it again, unless the song has changed since.
    if (restored != SequencerRestore::failedWithTheDocumentKept)
        publishedState.publishLoaded(songText, songTextUtf8.size());
    else
        publishedState.publishNow();
}

void PluginAudioProcessor::letGoOfDocument()
{
    // The chords of a file that are still to come belong to the song being replaced.
    audioAnalyser->stopFileAnalysis();
    midiAnalyser->stopFileAnalysis();

    if (detectionChordSets != nullptr)
        detectionChordSets->dropWorkWaitingForTheSave();
    editChordManager->stopChordEdit(State::EditChordManager::Ending::cancel,
                                    State::EditChordManager::ModeParameter::reset);
    undoManager->clearUndoHistory();
    project->getClipboard().clear();

    if (auto* editor = dynamic_cast<RestorableEditor*>(getActiveEditor()))
        editor->unloadBeforeStateChange();

    chordSetTrackManager.reset();
    scaleTrackManager.reset();
}

void PluginAudioProcessor::restoreParameters(const juce::MemoryBlock& state, Origin origin)
{
    const auto autoSync = parameters->getValue(ParameterIds::autoSync);

    allScalesFilters->removeParameterListeners();
    // They took the state's values when it was handed over; one that the host has moved since keeps its place.
    parameters->restoreState(state.begin() + StateBlock::magic.size(), state.getSize() - StateBlock::magic.size(),
                             ParameterManager::HostValues::asTheyAre);
    allScalesFilters->addParameterListeners();
    ProcessorParameters::replaceFormerDefaults(*parameters);

    // A song saved while its detection ran begins no take: the handler of the recording mode, which runs after every
    // restore, would end it a block later, and that end would put the key of the song's detection in place of the
    // scale that the song was saved with. No block runs before this, so the handler of "Detect Rec" never sees it on.
    parameters->setValue(ParameterIds::detectRecording, 0.0f);

    if (origin == Origin::preset)
        parameters->setValue(ParameterIds::autoSync, autoSync);

    if (origin != Origin::host)
        parameters->setValue(ParameterIds::suggestOpen, 0.0f);

    if (const auto shown = parameters->getState()[Keys::onboardingShown]; shown.isBool())
        onboardingShown = shown;
}

/** Stops at the first text that is damaged. */
PluginAudioProcessor::SequencerRestore PluginAudioProcessor::restoreSequencer(const juce::ValueTree& texts,
                                                                              std::string_view songText)
{
    auto isDocumentReplaced = false;

    // The whole text is read through before the document is replaced; its transforms and arrangements are made into
    // objects as they are restored.
    const auto replaceDocument = [&]
    {
        auto read = Project::readText(songText);

        if (read.isEmpty())
            return false;

        restoreProject(std::move(read));
        isDocumentReplaced = true;
        return true;
    };

    const auto isComplete =
        (!texts[Keys::project].isString() || replaceDocument())
        && readText(texts, Keys::playback, [this](const auto& data) { runStep(engines->deserialize(data)); })
        && readText(texts, Keys::transport, [this](const auto& data) { runStep(transport->deserialize(data)); });

    // The engines of a replaced document render their tracks here, once, whether the stored ones replaced them or not.
    if (engines != nullptr)
        engines->renderHeldBackSequences();

    if (isComplete)
        return SequencerRestore::complete;

    return isDocumentReplaced ? SequencerRestore::failedWithTheDocumentReplaced
                              : SequencerRestore::failedWithTheDocumentKept;
}

void PluginAudioProcessor::restoreProject(PropertyArchive::MapWithDeferredLists&& read)
{
    releaseArrangements();
    clipSelection.clearSelection(UI::Utility::SelectionGesture::finished);
    runStep(project->deserialize(std::move(read)));

    auto restored = DefaultArrangements::findIn(*project);

    if (restored.analyse != nullptr)
    {
        restored.analyse->setShouldApplyGlobalMotionTransform(true);
        restored.analyse->setShouldApplyGlobalVoiceGroupingTransform(true);
    }

    for (const auto& [uid, arrangement] : project->getArrangements())
        arrangement->refreshChords();

    createDefaultArrangements(std::move(restored), Playback::EngineSequences::heldBack);
    replaceSuggestModel();
    createAutoDetectMode();
}

void PluginAudioProcessor::restoreWorkspace(const juce::ValueTree& tree)
{
    const auto restoreSelections = [&]
    {
        create->deserialize(tree);
        fretboardModel->deserialize(tree);
        browse->deserialize(tree);
    };

    // Rows that were saved with these selections already fit them; those of another project have to follow.
    if (tree.getChildWithName(Keys::sequencer)[Keys::project].isString())
        createRows->restoreSelections(restoreSelections);
    else
        restoreSelections();

    // A state without a scale announces none.
    keyboardLinks->selectedScaleChanged(browse->getSelectedScale());
}

void PluginAudioProcessor::finishRestore(Origin origin)
{
    createBrowseTrackManagers();

    if (origin == Origin::builtInDefault)
        applyPreferencesToParameters();

    // An editor made or used while the restore waited has chosen a tab of its own (a new one opens on "Detect"); the
    // rebuilt chord-set list shows the restored chord set instead.
    chordSetListTab = noChordSetListTab;
    restoreLiveInputTrack(*this);

    if (auto* editor = dynamic_cast<RestorableEditor*>(getActiveEditor()))
        editor->reloadAfterStateChange();

    globalTransforms->createMissing();

    if (syncManager != nullptr)
        syncManager->observeMainTrack();

    // The song keeps what it was saved with, and a handler that ran before the restore changed the song it replaced:
    // each host parameter's present value decides, whatever the host has set since it handed the state over, until
    // the restore is over.
    syncGlobalTransforms();
    pendingRestores.callWhenApplied([this] { followHostParametersMovedSinceTheyWereFollowed(); });
    notifyObservers(&Observer::onStateRestored);

    updateTimeSignatureParameters();

    // Without a tempo from the host the song keeps its own.
    if (const auto bpm = getHostTempo())
        parameters->setValue(ParameterIds::bpm, static_cast<float>(*bpm));

    postUndoClear({});
    undoClearRequested = true;
}

void PluginAudioProcessor::reportFailedRestore()
{
    showWarning("Failed to load",
                "Unfortunately, some of the data appears to have been stored incorrectly and could not be loaded.\n\n"
                "Please consider reverting to an earlier version of your preset or project.");
}

void PluginAudioProcessor::resetToDefaultState()
{
    transport->rewindToStart();
    transport->stop();

    if (loadDefaultStatePreset())
        return;

    chordSetListTab = noChordSetListTab;
    pendingRestores.add({ builtInDefaultState, Origin::builtInDefault });
    presetManager->resetCurrentPreset();
}

bool PluginAudioProcessor::loadDefaultStatePreset()
{
    if (!hasDefaultStateFile()
        || !presetManager->loadPreset(presetManager->makePreset(getDefaultStateFile()), PresetManager::Load::direct))
        return false;

    presetManager->resetCurrentPreset();
    return true;
}

bool PluginAudioProcessor::saveDefaultStatePreset()
{
    return presetManager->savePreset(getDefaultStateFile(), PresetManager::MakeCurrent::no);
}

bool PluginAudioProcessor::hasDefaultStateFile()
{
    return getDefaultStateFile().existsAsFile();
}

bool PluginAudioProcessor::deleteDefaultStateFile()
{
    return getDefaultStateFile().deleteFile();
}
} // namespace Orvanta::Plugin
