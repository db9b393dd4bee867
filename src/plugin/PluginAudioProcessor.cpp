/*
 * Builds one plug-in instance, takes it apart again, and swaps its arrangements and playback
 * engines as one set. The constructor makes the services, fills the document with undo recording
 * suspended, and starts publishing once the default document stands. A swap goes through
 * installArrangements, which releases what belongs to the old arrangements, stores the new ones,
 * then builds the engines and links that read them. The engine pointer is shared with other
 * threads, so it is read and changed under engineMutex, while engines are built and unloaded
 * outside that lock.
 */
#include "plugin/PluginAudioProcessor.h"

#include "core/sequencer/arrangement/PayloadCache.h"

#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/AutoDetectMode.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/AppConstants.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StateIds.h"
#include "core/sequencer/arrangement/Project.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/engines/midi/MidiInbox.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/keys_lock/KeysLock.h"
#include "playback/live/LivePlaybackEngine.h"
#include "playback/recording/MidiSequenceRecorder.h"
#include "playback/sampler/SoundManager.h"
#include "playback/transport/Metronome.h"
#include "plugin/DataFolders.h"
#include "plugin/Prompts.h"
#include "plugin/document/GlobalTransforms.h"
#include "plugin/export/ExportThread.h"
#include "plugin/parameters/ProcessorParameters.h"
#include "plugin/preferences/FavoritesManager.h"
#include "plugin/preferences/Preferences.h"
#include "plugin/presets/PresetManager.h"
#include "plugin/services/BindZones.h"
#include "plugin/services/KeyboardLinks.h"
#include "plugin/services/MotionFavorites.h"
#include "pluginmanager/PluginManager.h"
#include "state/bind/Model.h"
#include "state/browse/AllScalesFilters.h"
#include "state/browse/BrowseTrackManager.h"
#include "state/create/Create.h"
#include "state/edit/EditChordManager.h"
#include "state/fretboard/FretboardModel.h"
#include "suggest/Model.h"
#include "sync/SyncManager.h"

namespace Orvanta::Plugin
{
using Playback::Transport;

namespace
{
// A disabled bus fails this test like any other layout, so a caller that allows one has to ask for
// it separately.
bool isMonoOrStereo(const juce::AudioChannelSet& channels)
{
    return channels == juce::AudioChannelSet::mono() || channels == juce::AudioChannelSet::stereo();
}
} // namespace

/** The choices of the workspace that a save holds, beside the song: each is published as it is made. */
struct PluginAudioProcessor::WorkspaceChoices final : State::FretboardModel::Observer,
                                                      State::Create::Observer,
                                                      Bind::Model::Observer
{
    // Observing starts here, so the fretboard, Create and bind models must exist already. The
    // processor makes this object near the end of its constructor, after it has set those models
    // up.
    explicit WorkspaceChoices(PluginAudioProcessor& owner)
        : processor(owner),
          observingFretboard(*this, *owner.fretboardModel),
          observingCreate(*this, *owner.create),
          observingBindings(*this, *owner.bindModel)
    {
    }

    // None of these overrides uses its arguments: each only signals that a choice which a save
    // holds has changed.
    void leftHandedChanged(bool) override { changed(); }
    void tuningChanged(const juce::Uuid&) override { changed(); }
    void viewModeChanged(State::FretboardModel::FretboardDisplayMode) override { changed(); }

    void selectedCO5ScaleChanged(const State::Create::ScalePtr&, const State::Create::ScalePtr&) override { changed(); }
    void selectedDestinationScaleChanged(const State::Create::ScalePtr&, const State::Create::ScalePtr&) override
    {
        changed();
    }
    void colorsRowLabelChanged(int, const std::string&) override { changed(); }
    void exploreChordSetChanged(const juce::Uuid&) override { changed(); }
    void exploreScaleLockChanged(bool) override { changed(); }
    void coloursRowOctaveChanged(int, int) override { changed(); }
    void sketchLabelChanged(int, const juce::String&) override { changed(); }

    void bindingsChanged(const std::set<Uid>&) override { changed(); }

    void changed() { processor.publishAfterAChangeBesideTheSong(); }

    // Declared before the observers, so the reference is set before the first of them can lead to
    // changed(), and it stays until the last of them is gone.
    PluginAudioProcessor& processor;
    const Core::Sequencer::ScopedObserver<WorkspaceChoices, State::FretboardModel> observingFretboard;
    const Core::Sequencer::ScopedObserver<WorkspaceChoices, State::Create> observingCreate;
    const Core::Sequencer::ScopedObserver<WorkspaceChoices, Bind::Model> observingBindings;
};

// Members are initialised in the order of their declaration in the class, whatever the order here,
// so one that uses another while it is built has to be declared below it. The lambdas that capture
// `this` may name later members, as showWarning does with prompts, because they look them up only
// when called.
PluginAudioProcessor::PluginAudioProcessor(Variant variantToBe)
    : AudioProcessor(BusesProperties()
                         .withOutput("Output", juce::AudioChannelSet::stereo())
                         .withInput("Sidechain", juce::AudioChannelSet::stereo())),
      showWarning([this](const auto& title, const auto& text)
                  { prompts->showNotice(juce::MessageBoxIconType::WarningIcon, title, text); }),
      showInformation([this](const auto& title, const auto& text)
                      { prompts->showNotice(juce::MessageBoxIconType::InfoIcon, title, text); }),
      variant(variantToBe),
      prompts(std::make_unique<Prompts>(*this)),
      undoManager(std::make_unique<Core::Sequencer::UndoManager>()),
      chordSets(std::make_unique<Core::Data::ChordSets>(getChordSetsFolder(), getDetectionFolder())),
      expressions(Core::Data::shareBuiltInExpressions({ getCacheFile(), AppConstants::versionText })),
      project(std::make_unique<Core::Sequencer::Project>(*undoManager, expressions.get())),
      globalParamSet(std::make_unique<Parameters::GlobalParamSet>()),
      playbackParamSet(std::make_unique<Playback::ParamSet>()),
      suggestParamSet(std::make_unique<Core::Parameters::ParameterSet>(Suggest::Model::defineParameters())),
      parameters(std::make_unique<ParameterManager>()),
      globalTransforms(std::make_unique<GlobalTransforms>(*project, *parameters, arrangements)),
      preferences(std::make_unique<Preferences>(getPreferencesFile(), &fileWatcherThread)),
      allScalesFilters(std::make_unique<State::AllScalesFilters>(*parameters)),
      browse(std::make_unique<State::Browse>(*chordSets, *parameters, *undoManager)),
      create(std::make_unique<State::Create>(*browse)),
      fretboardModel(std::make_unique<State::FretboardModel>()),
      keyboardStateManager(std::make_unique<KeyboardStateManager>()),
      bindModel(std::make_unique<Bind::Model>(*parameters, std::bind_front(findArrangementOfZone, std::cref(*this)))),
      keysLock(std::make_shared<Playback::KeysLock>(*keyboardStateManager)),
      editChordManager(createEditChordManager()),
      keyboardLinks(std::make_unique<KeyboardLinks>(*bindModel, *keysLock, *keyboardStateManager, *editChordManager)),
      soundLibrary(std::make_unique<Core::Sampler::SoundLibrary>(getSoundsFolder())),
      soundManager(std::make_unique<Core::Sampler::SoundManager>(*soundLibrary)),
      pluginManager(std::make_unique<pluginmanager::PluginManager>(*this)),
      transport(std::make_unique<Transport>(isStandalone() ? Transport::Clock::own : Transport::Clock::host)),
      transportObserver(*this, *transport),
      livePlayback(createLivePlaybackEngine()),
      hostNoteOffs(std::make_unique<Playback::MidiInbox>()),
      midiAnalyser(std::make_unique<Core::Analysis::MidiAnalyser>(*undoManager)),
      audioAnalyser(std::make_unique<Core::Analyser::Impl::AudioAnalyser>(*undoManager)),
      midiCapture(std::make_unique<MidiCaptureBuffer>()),
      recorder(std::make_unique<MidiSequenceRecorder>()),
      metronome(std::make_unique<Playback::Metronome>()),
      payloadCache(std::make_unique<Core::Sequencer::PayloadCache>()),
      publishedState([this] { return makeSnapshot(); }),
      pendingRestores([this](const auto& restore) { deserialize(restore); },
                      { .take = [this](const juce::ValueTree& tree) -> std::function<void()>
                        {
                            auto untold = parameters->takeHostValues(tree);

                            // A VST3 host reads every value back once it has handed a state over, and JUCE's wrapper
                            // drops what it is told meanwhile. Told from the message loop, after the handover has
                            // returned, the wrapper would report the values to the host as the user's edits, which a
                            // host that records automation records, and which may be older than a value the host set
                            // since.
                            const auto* messageManager = juce::MessageManager::getInstanceWithoutCreating();

                            // For example, a VST3 host that hands a state over on a worker thread
                            // gets an empty function back. On the message thread, or in another
                            // plug-in format, the function below is returned.
                            if (wrapperType == wrapperType_VST3 && messageManager != nullptr
                                && !messageManager->isThisTheMessageThread())
                                return {};

                            // The list is moved into the closure, since it has to outlast this
                            // call: tellTheHostOf runs only when the returned function does.
                            return [this, untold = std::move(untold)] { parameters->tellTheHostOf(untold); };
                        },
                        .read = [this] { return parameters->getHostValues(); },
                        .store = [this](juce::ValueTree& tree, const std::vector<float>& values)
                        { parameters->storeHostValuesIn(tree, values); },
                        .ids = [this] { return parameters->getHostIds(); } })
{
    // A hosted plug-in's editor, or the plug-in itself, may change what it saves on any thread.
    pluginManager->reportStateChangesTo([this] { publishedState.markStale(); });

    // The handler leaves the warning to the message loop, which shows it later, when the processor
    // may already be gone; hence the weak reference, tested just before its use.
    preferences->setKeptAsideHandler(
        [weak = juce::WeakReference<PluginAudioProcessor>(this)](const auto& title, const auto& message)
        {
            juce::MessageManager::callAsync(
                [weak, title, message]
                {
                    if (weak != nullptr)
                        weak->showWarning(title, message);
                });
        });

    {
        // Lasts to the end of this block, so that building the default document leaves no steps in
        // the undo history.
        const Core::Sequencer::UndoManager::ScopedSuspend unrecorded(*undoManager);

        postUndoClear = deferredHandlers.add([this](float) { undoManager->clearUndoHistory(); });
        connectAnalysers();
        browse->addListener(this);
        registerParameters();
        pluginManager->showWarning = [this](const auto& title, const auto& message) { showWarning(title, message); };
        pluginManager->buildPluginList();
        globalTransforms->createMissing();
        // The set passed in is empty, so all the default arrangements are made new. The steps
        // below rely on them.
        createDefaultArrangements({}, Playback::EngineSequences::renderedAtOnce);
        createBrowseTrackManagers();

        // After the default arrangements, which keep the lowest uids.
        suggestModel = createSuggestModel();
        // The suggest arrangement comes with the model made just above, so this cannot move up.
        bindModel->observeTrack(getSuggestArrangement());
        bindModel->initialise();
        syncGlobalTransforms();
        keyboardLinks->selectedScaleChanged(browse->getSelectedScale());
        isPublishing = true;
        // Taken before the user's default state is loaded at the end of this block, so that it
        // holds the built-in document that resetToDefaultState falls back to.
        serialize(builtInDefaultState);
        createAutoDetectMode();
        createSyncManager();
        createDetectionChordSets();

        createPresetsAndFavorites();
        // Started once the preferences and the preset manager, which were both handed this thread,
        // have been built.
        fileWatcherThread.startThread();
        allScalesFilters->startTimer(State::AllScalesFilters::refreshIntervalMs);
        // Connected only now, so that the edits which built the document have not each asked for a
        // publication.
        undoManager->onChange = [this] { publishAfterThisChange(); };
        parameters->onHiddenValueSet = [this] { publishAfterAChangeBesideTheSong(); };
        workspaceChoices = std::make_unique<WorkspaceChoices>(*this);
        publishedState.startPublishingRegularly();
        // Comes last, because restoring a state replaces the arrangements and engines and relies
        // on the models and managers made above.
        loadDefaultStatePreset();
    }

    // Held since before the services were built, the pause ends only after the block above has
    // closed and with it the suspension of undo recording.
    messageThreadPause.reset();
}

PluginAudioProcessor::~PluginAudioProcessor()
{
    // The plug-in manager is declared above publishedState and so is destroyed after it. A change
    // reported in between would mark an object stale that no longer exists.
    pluginManager->stopReportingStateChanges();
    // Taken again and not released in this body: the optional is declared above the members it
    // covers, so it is destroyed after them.
    messageThreadPause.emplace();

    // An export renders blocks until it is stopped, and a block applies the values queued for the audio thread, which
    // reads the callbacks below.
    exportThread.reset();
    // The undo manager and the parameters also outlive publishedState and payloadCache, so their
    // callbacks are cut before the members are destroyed.
    undoManager->onChange = nullptr;
    parameters->onHiddenValueSet = nullptr;
    workspaceChoices.reset();
    isPublishing = false;
    // Empties the weak references now, so that a preferences warning still waiting in the message
    // loop finds null and is dropped.
    masterReference.clear();
    // Undoes the constructor's addListener while browse still exists.
    browse->removeListener(this);
}

void PluginAudioProcessor::createPresetsAndFavorites()
{
    presetManager = std::make_unique<PresetManager>(*this, parameters->getState(), getPresetsFolder(),
                                                    AppConstants::FileNames::presetExtension, &fileWatcherThread);
    // Goes through the showWarning member at the time of the failure, so a function put in its
    // place later is used here too.
    presetManager->onSaveFailed = [this](const juce::File& file)
    { showWarning("Failed to save", "The preset could not be written to " + file.getFullPathName() + "."); };

    // The four managers share one preferences object and are told apart by the key that each is
    // given.
    favoritePresets = std::make_unique<FavoritesManager>(*preferences, StateIds::Favourites::presets);
    favoriteMotions = std::make_unique<FavoritesManager>(*preferences, StateIds::Favourites::motions);
    favoritePlugins = std::make_unique<FavoritesManager>(*preferences, StateIds::Favourites::plugins);
    favoriteChordSets = std::make_unique<FavoritesManager>(*preferences, StateIds::Favourites::chordSets);

    // The aliases are worked out from the expression library, which is skipped when there is no
    // favourite whose id could need one.
    if (!favoriteMotions->getFavorites().empty())
        favoriteMotions->migrateIds(MotionFavorites::getLegacyMotionFavoriteAliases(*expressions));
}

// Fills in what `existing` lacks before anything is installed, because installArrangements needs
// the complete set. The constructor passes {}, so there everything is lacking. The set is taken by
// value and moved on.
void PluginAudioProcessor::createDefaultArrangements(DefaultArrangements existing, Playback::EngineSequences sequences)
{
    existing.createMissing(*project);
    installArrangements(std::move(existing), sequences);
}

// Replaces the whole set in a fixed order. The release comes first, while the member still holds
// the old arrangements, so that the engines and rows made for them go before they do. The steps
// after the assignment use the new set, so none of them may move above it. `complete.main` must
// not be null, since it is dereferenced for live playback.
void PluginAudioProcessor::installArrangements(DefaultArrangements complete, Playback::EngineSequences sequences)
{
    releaseArrangements();
    arrangements = std::move(complete);
    livePlayback->setArrangement(*arrangements.main);
    createEngines(sequences);
    installCreateRows();
    connectKeysToArrangements();
    connectAnalysersToArrangements();
}

// Also runs at the first installation, when detectionChordSets, the engines and the rows are still
// null, which the test and the resets allow for. Afterwards getPlaybackEngineManager returns null
// until createEngines has run.
void PluginAudioProcessor::releaseArrangements()
{
    if (detectionChordSets != nullptr)
        detectionChordSets->detachFromArrangement();

    // Their track uids would name other tracks in the next project.
    recorder->stop();
    recorder->reset();
    // The recorder and this choice are both cleared before the routing is worked out again, since
    // either could name a track of the old arrangements.
    liveInputTrack = Core::Sequencer::noUid;
    updateLiveInputRouting();

    // The engines go once the mutex is free: unloading their plug-ins takes long.
    auto released = getPlaybackEngineManager();
    {
        // `released` was fetched before this lock because the getter takes the same mutex, and a
        // std::mutex must not be locked twice by one thread.
        const std::scoped_lock lock(engineMutex);
        engines.reset();
    }
    // Destroys the manager here, unless another thread still holds a handle to it; then it goes
    // with the last handle.
    released.reset();

    createRows.reset();
    // Gives up only the processor's own share: whoever holds a shared_ptr from one of the getters
    // keeps that arrangement alive.
    arrangements = {};
}

void PluginAudioProcessor::createEngines(Playback::EngineSequences sequences)
{
    // The services are references to members, which the processor keeps for its whole life. The
    // two functions read their parameter at each call, so they give the present setting and not
    // the one of this moment.
    const Playback::EngineServices services {
        .undoManager = *undoManager,
        .soundLibrary = *soundLibrary,
        .pluginManager = *pluginManager,
        .keyboard = *keyboardStateManager,
        .hostNoteOffs = *hostNoteOffs,
        .startsWithoutSound = [this] { return parameters->isOn(ParameterIds::defaultInstrumentNoSound); },
        .isExternalMidiOutputDisabled = [this] { return parameters->isOn(ParameterIds::disableExternalMidiOutput); },
    };

    // Built before the lock is taken, so that threads asking for the manager do not wait for it;
    // meanwhile they get what the pointer holds.
    auto manager = std::make_shared<Playback::PlaybackEngineManager>(services, arrangements.main, sequences);
    const std::scoped_lock lock(engineMutex);

    // Both values start at 0, and until audio has been prepared the manager is installed as it is.
    // With 48000.0 and 512, say, it is prepared first, so no thread can fetch it from the pointer
    // before that.
    if (preparedSampleRate > 0.0 && preparedBlockSize > 0)
        manager->prepareToPlay(preparedSampleRate, preparedBlockSize, getNumMainChannels());

    // During an installation releaseArrangements has already emptied the pointer, so this
    // assignment unloads no old manager under the lock.
    engines = std::move(manager);
}

// The copy is made under the lock, because the pointer may be replaced at the same time, and it
// keeps the manager alive for the caller even if `engines` is emptied right after.
std::shared_ptr<Playback::PlaybackEngineManager> PluginAudioProcessor::getPlaybackEngineManager() const
{
    const std::scoped_lock lock(engineMutex);
    return engines;
}

const juce::String PluginAudioProcessor::getName() const
{
    return variant == Variant::instrument ? "Orvanta 3" : "Orvanta 3 Audio";
}

// Input and output are judged separately, so mono in with stereo out is accepted. The main input
// here is the bus named "Sidechain", the first input bus. With it disabled and a stereo output,
// the instrument variant accepts the layout and the other one refuses it; a disabled output is
// refused for both.
bool PluginAudioProcessor::isBusesLayoutSupported(const BusesLayout& layout) const
{
    const auto input = layout.getMainInputChannelSet();
    const auto isInputAccepted = isMonoOrStereo(input) || (variant == Variant::instrument && input.isDisabled());
    return isInputAccepted && isMonoOrStereo(layout.getMainOutputChannelSet());
}

// Because a parameter is returned, JUCE leaves bypassing to the plug-in: the host's bypass switch
// sets this value, and processBlock goes on being called.
juce::AudioProcessorParameter* PluginAudioProcessor::getBypassParameter() const
{
    return parameters->getParameter(ParameterIds::hostBypass);
}
} // namespace Orvanta::Plugin
