#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/UidOwner.h"
#include "playback/live/LiveInputRouting.h"
#include "playback/transport/Transport.h"
#include "plugin/Variant.h"
#include "plugin/document/DefaultArrangements.h"
#include "plugin/export/ExportOptions.h"
#include "plugin/host/OutgoingNotes.h"
#include "plugin/host/PendingRestores.h"
#include "plugin/host/PublishedState.h"
#include "plugin/threading/DeferredHandlers.h"
#include "plugin/threading/MessageThreadPause.h"
#include "state/browse/Browse.h"
#include "ui/utility/ClipSelection.h"

#include <juce_audio_processors/juce_audio_processors.h>

class FavoritesManager;
class ParameterManager;
class PresetManager;

namespace pluginmanager
{
class PluginManager;
}

namespace Orvanta
{
class KeyboardStateManager;
class MidiCaptureBuffer;
class MidiSequenceRecorder;
class Preferences;
struct RecordingSegment;

namespace Bind
{
class Model;
}

namespace Core::Analysis
{
class MidiAnalyser;
}

namespace Core::Analyser::Impl
{
class AudioAnalyser;
}

namespace Core::Sequencer
{
class PayloadCache;
}

namespace Core::Data
{
class ChordSets;
class ExpressionSets;
} // namespace Core::Data

namespace Core::Parameters
{
class ParameterSet;
}

namespace Core::Sampler
{
class SoundLibrary;
class SoundManager;
} // namespace Core::Sampler

namespace Core::Sequencer
{
class Track;
class UndoManager;

namespace Voicing
{
class Data;
}
} // namespace Core::Sequencer

namespace Parameters
{
class GlobalParamSet;
}

namespace Playback
{
class KeysLock;
class LivePlaybackEngine;
class Metronome;
class MidiInbox;
class ParamSet;
class PlaybackEngineManager;
enum class EngineSequences;
} // namespace Playback

namespace Suggest
{
class AutoDetectMode;
class Model;
} // namespace Suggest

namespace State
{
class AllScalesFilters;
class BrowseTrackManager;
class Create;
class CreateArrangementManager;
class EditChordManager;
class FretboardModel;
} // namespace State

namespace Sync
{
class SyncManager;
}
} // namespace Orvanta

namespace Orvanta::Plugin
{
class DetectionChordSetManager;
class ExportThread;
class GlobalTransforms;
class KeyboardLinks;
class ProcessorParameters;
class Prompts;

/** The root object of one instance, which hosts and the standalone program talk to. It owns the document, the
    parameters and all that plays, and views reach everything through its getters.

    A getter that returns a reference may be called from any thread, and its object lives as long as the processor. The
    rest belongs to the message thread unless it says otherwise. The implementation is split by topic, into the files
    PluginAudioProcessor*.cpp.
*/
class PluginAudioProcessor final : public juce::AudioProcessor,
                                   public State::Browse::Listener,
                                   public Playback::Transport::Observer,
                                   public Core::Sequencer::ISubject
{
public:
    using Arrangement = Core::Sequencer::Arrangement;
    using Uid = Core::Sequencer::Uid;

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        /** The arrangements and the engines may be new objects. */
        virtual void onStateRestored() = 0;

        /** The fraction done of the audio export that runs: 0 as it starts, 1 once it has ended, however that was. */
        virtual void onAudioExportProgress(float /*fraction*/) {}
    };

    explicit PluginAudioProcessor(Variant variantToBe = Variant::instrument);
    ~PluginAudioProcessor() override;

    //==================================================================================================================
    // For the host.

    const juce::String getName() const override;
    bool isBusesLayoutSupported(const BusesLayout& layout) const override;
    bool acceptsMidi() const override { return true; }
    bool producesMidi() const override { return variant == Variant::instrument; }
    double getTailLengthSeconds() const override { return 0.0; }
    juce::AudioProcessorParameter* getBypassParameter() const override;

    /** During an export it takes effect when that ends. */
    void prepareToPlay(double sampleRate, int maximumBlockSize) override;
    void releaseResources() override {}

    /** Silent during a restore or an export. The MIDI that comes back is what the tracks send to the host. */
    void processBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;

    bool hasEditor() const override { return true; }
    juce::AudioProcessorEditor* createEditor() override;

    // Presets are our own affair, but some hosts misbehave with fewer than one program.
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram(int) override {}
    const juce::String getProgramName(int) override { return {}; }
    void changeProgramName(int, const juce::String&) override {}

    /** Appends the whole state; while a restore is pending, the state that it brings. Any thread but the audio thread,
        also while the message thread is busy for long: off the message thread it writes what the message thread last
        published, with the values that the host parameters hold, and waits for no other thread. */
    void getStateInformation(juce::MemoryBlock& destination) override;

    /** The same state, written over what `block` held, in its own memory: a caller that saves again and again, as the
        standalone program's session keeper does, hands back the block of a save before, and a big song's megabytes
        are not asked of the system afresh each time. The same threads. */
    void writeStateOver(juce::MemoryBlock& block);

    /** Ignores a block without our magic. Host parameters take its values at once, the rest waits. Any thread. */
    void setStateInformation(const void* data, int size) override;

    //==================================================================================================================
    // The document and the content libraries. A restore replaces the arrangements.

    Core::Sequencer::Project& getProject() const { return *project; }
    Core::Sequencer::UndoManager& getUndoManager() const { return *undoManager; }
    Core::Data::ChordSets& getChordSetLibrary() const { return *chordSets; }
    const Core::Data::ExpressionSets& getExpressionLibrary() const { return *expressions; }

    Arrangement* getMainArrangement() const { return arrangements.main.get(); }
    Arrangement* getChordSetArrangement() const { return arrangements.chordSet.get(); }
    Arrangement* getScaleChordSetArrangement() const { return arrangements.scaleChordSet.get(); }
    std::shared_ptr<Arrangement> getPreviewArrangement() const { return arrangements.preview; }
    std::shared_ptr<Arrangement> getCircleOfFifthsPreviewArrangement() const
    {
        return arrangements.circleOfFifthsPreview;
    }
    std::shared_ptr<Arrangement> getAnalyseArrangement() const { return arrangements.analyse; }

    /** The arrangement that "section_c_track_selection" chooses; null when there is no such one. */
    std::shared_ptr<Arrangement> getSectionCArrangement() const;
    std::optional<int> getSectionCIndex(Uid arrangementUid) const;
    bool isSectionCArrangement(Uid arrangementUid) const;

    void setExtractedVoicing(const Core::Sequencer::Voicing::Data& voicing);

    /** See ChordSetImport.h. */
    static bool importChordSetFile(const juce::File& file, const juce::String& folderName);
    static bool importChordSetFolder(const juce::File& folder);

    //==================================================================================================================
    // What the pages show.

    State::Browse& getBrowse() const { return *browse; }
    State::Create& getCreate() const { return *create; }

    /** A restore replaces the manager along with the project, and there is none meanwhile. */
    std::shared_ptr<State::CreateArrangementManager> getCreateArrangementManager() const { return createRows; }
    State::AllScalesFilters& getAllScalesFilters() const { return *allScalesFilters; }
    State::FretboardModel& getFretboardModel() const { return *fretboardModel; }
    UI::Utility::ClipSelection& getClipSelection() { return clipSelection; }
    State::EditChordManager& getEditChordManager() const { return *editChordManager; }

    /** Any thread. */
    bool isEditingChord() const;

    /** Adds an empty chord of the chord duration to a track of the main arrangement or a sketch, and edits it. Without
        a start it goes after the track's last clip. */
    void appendRestChordAndEdit(Core::Sequencer::Track& track, std::optional<double> start = {});

    /** Unlike the other references, a restore replaces the model and its two arrangements: keep neither. */
    Suggest::Model& getSuggestModel() const { return *suggestModel; }
    std::shared_ptr<Arrangement> getSuggestArrangement() const;
    std::shared_ptr<Arrangement> getVariationsArrangement() const;

    /** The Variations page is open and no chord is being edited. Any thread. */
    bool isSuggestVariationsActive() const;

    /** Live sync with the other running instances. */
    Sync::SyncManager& getSyncManager() const { return *syncManager; }

    //==================================================================================================================
    // Parameters, preferences and presets.

    ParameterManager& getParameterManager() const { return *parameters; }
    const Parameters::GlobalParamSet& getGlobalParamSet() const { return *globalParamSet; }
    const Playback::ParamSet& getPlaybackParamSet() const { return *playbackParamSet; }
    const Core::Parameters::ParameterSet& getSuggestParamSet() const { return *suggestParamSet; }
    Preferences& getPreferences() const { return *preferences; }
    PresetManager& getPresetManager() const { return *presetManager; }
    juce::TimeSliceThread& getFileWatcherThread() { return fileWatcherThread; }

    FavoritesManager& getFavoritePresets() const { return *favoritePresets; }
    FavoritesManager& getFavoriteMotions() const { return *favoriteMotions; }
    FavoritesManager& getFavoritePlugins() const { return *favoritePlugins; }
    FavoritesManager& getFavoriteChordSets() const { return *favoriteChordSets; }

    /** "New Session": restores the user's default state, or else the built-in one. */
    void resetToDefaultState();
    bool loadDefaultStatePreset();
    bool saveDefaultStatePreset();
    static bool hasDefaultStateFile();
    static bool deleteDefaultStateFile();

    static juce::String getSyncToDawParamId();

    // These five read only the parameters and the transport: any thread. Lengths are in quarter notes.

    bool isSyncToDawEnabled() const;
    double getChordDurationInPpq() const;

    /** The bar is the transport's unless one is given. */
    double getGridLengthInQuarters(std::optional<double> barLength = {}) const;
    double getPlayheadTicksOnGrid() const;

    /** The value of "bind_zone" for the nth keyswitch on the Create page's open panel, or -1. */
    int getBindZoneForKeyswitch(int keyIndex) const;

    /** The other way round: which keyswitch of that panel stands for the zone, or -1. Any thread. */
    int getBindZoneIndexInCreatePage(int zone) const;

    //==================================================================================================================
    // Playing and recording.

    using LiveInputSource = Playback::LiveInputSource;
    using LiveInputRouting = Playback::LiveInputRouting;

    Playback::Transport& getTransport() const { return *transport; }
    Core::Sampler::SoundLibrary& getSoundLibrary() const { return *soundLibrary; }
    Core::Sampler::SoundManager& getSoundManager() const { return *soundManager; }
    pluginmanager::PluginManager& getPluginManager() const { return *pluginManager; }
    juce::MidiKeyboardState& getKeyboardState() { return keyboardState; }
    KeyboardStateManager& getKeyboardStateManager() const { return *keyboardStateManager; }
    Bind::Model& getBindModel() const { return *bindModel; }
    const std::shared_ptr<Playback::KeysLock>& getKeysLock() const { return keysLock; }
    Playback::LivePlaybackEngine& getLivePlaybackEngine() const { return *livePlayback; }
    MidiSequenceRecorder& getRecorder() const { return *recorder; }
    MidiCaptureBuffer& getMidiCapture() const { return *midiCapture; }

    /** In the standalone program the transport has its own tempo and no host to follow. */
    bool isStandalone() const { return wrapperType == wrapperType_Standalone; }

    /** With the recorder armed, it starts from the grid and after a count-in. */
    void startPlayback();

    /** Once recording stops, the take becomes a clip on that track of the main arrangement. */
    void armRecorder(Uid trackUid);
    void stopRecording();

    //==================================================================================================================
    // Chord detection. Its chords land on the master track of the analyse arrangement.

    Core::Analysis::MidiAnalyser& getMidiAnalyser() const { return *midiAnalyser; }
    Core::Analyser::Impl::AudioAnalyser& getAudioAnalyser() const { return *audioAnalyser; }
    DetectionChordSetManager& getDetectionChordSetManager() const { return *detectionChordSets; }

    /** Whether the chords of an audio or a MIDI file are still coming in. A file asked for meanwhile is not detected,
        since it would replace the row that they are going into. */
    bool isDetectingAFile() const;

    /** Detects the chords of an audio or a MIDI file onto the detection track, which they replace in one undo step:
        what is on the track is kept first, and the track stays as it is when that fails, which the manager tells the
        user. While the last detection's file is still being written, the new file begins once it is. False, with
        nothing done, when a save fails at once, and while a file's chords are still going onto the track. */
    bool detectFile(const juce::File& file, bool isMidi);

    /** Has the key of the detected chords found again, later on the message thread. */
    void requestAnalyseDetection();

    /** The last capture of the MIDI sent to the host; null when there is none. */
    std::shared_ptr<juce::MidiMessageSequence> getRecording() const;

    /** An armed track takes precedence over this choice. */
    void setLiveInputTrack(Uid trackUid);
    void updateLiveInputRouting();

    /** Shows the host's time signature in our own parameters. */
    void updateTimeSignatureParameters();

    // These six are for any thread.

    /** A restore replaces the manager, and there is none meanwhile: do not keep the handle. */
    std::shared_ptr<Playback::PlaybackEngineManager> getPlaybackEngineManager() const;

    LiveInputRouting getLiveInputRouting() const { return liveInputRouting; }
    void updateLiveInputOverride();

    /** True when a request was waiting already. */
    bool requestAllNotesOff() { return allNotesOffRequested.exchange(true); }

    /** The peaks of the last block. */
    void getOutputLevels(float& left, float& right) const;

    /** As of the last block, since a play head may only be asked from within one. Nothing when standalone. */
    juce::Optional<juce::AudioPlayHead::PositionInfo> getHostPosition() const;

    /** The tempo that the host sets, as of the last block: only while "Sync To Daw" is on and the host gives one.
        Otherwise the transport plays by the "bpm" parameter. */
    std::optional<double> getHostTempo() const;

    //==================================================================================================================
    // Exports. Each tells the user when it fails, and then leaves an existing file as it was.

    /** Writes the main arrangement; true when the file was written. */
    bool exportMidiFile(const MidiExportOptions& options);

    /** Renders the main arrangement in the background, while the host hears silence. False when nothing was started,
        as during another export or when the system could not start it; the user has been told why. Otherwise the
        progress reaches 1 once the file is written, or `onFailure` is called. Either may be empty; the observers hear
        of the progress too.
     */
    bool startAudioExport(const AudioExportOptions& options, std::function<void(float)> onProgress,
                          std::function<void()> onFailure = {});

    /** The fraction done of the audio export that runs, or none. Message thread. */
    std::optional<float> getAudioExportProgress() const { return audioExportProgress; }

    /** For tests: taken by each export as it starts. */
    ExportHooks exportHooks;

    /** Writes the chords of those clips, or with none given those of the master track, and reloads the user's sets;
        true when the file was written. */
    bool saveChordSetFile(const juce::File& file, Uid arrangementUid, const std::vector<Uid>& clipUids);
    bool exportChordSet(const juce::File& file, ChordSetExportSource source);

    //==================================================================================================================
    // What the editor keeps here, because it comes and goes.

    static constexpr int noChordSetListTab = -1;

    int getChordSetListTab() const { return chordSetListTab; }
    void setChordSetListTab(int tab) { chordSetListTab = tab; }

    /** Every start of the standalone program restores its last session, so there the user's setting alone says whether
        the tutorial shows; in a host, a song whose instance has shown it does not show it again. */
    bool isOnboardingPending() const { return !hasEditorLoaded && (isStandalone() || !onboardingShown); }

    /** Calls `whenRestored` once the saved states handed over have been applied: at once when none waits. */
    void callWhenRestored(std::function<void()> whenRestored)
    {
        pendingRestores.callWhenApplied(std::move(whenRestored));
    }

    /** Every load of the editor asks; at most the first is told to show the onboarding. */
    bool takeOnboardingRequest();

    /** Shows the tutorial in the open editor, or hides it; nothing without one. */
    void showOnboarding(bool show);

    /** The notices of this instance, kept while no editor is open. */
    Prompts& getPrompts() const { return *prompts; }

    /** Tells the user of a failure; unless replaced, in an alert window, now or when an editor next opens. */
    std::function<void(const juce::String& title, const juce::String& message)> showWarning;

    /** Tells the user something that needs no answer; unless replaced, as showWarning does. */
    std::function<void(const juce::String& title, const juce::String& message)> showInformation;

private:
    using BlockRecord = Playback::Transport::BlockRecord;
    using PositionInfo = juce::AudioPlayHead::PositionInfo;

    /** Calls `operation(PlaybackEngineManager&)` under the engine mutex, if there is a manager. */
    template <typename Operation>
    void withEngines(Operation&& operation) const
    {
        const std::scoped_lock lock(engineMutex);

        if (engines != nullptr)
            operation(*engines);
    }

    // PluginAudioProcessor.cpp
    void createPresetsAndFavorites();
    void createDefaultArrangements(DefaultArrangements existing, Playback::EngineSequences sequences);
    void installArrangements(DefaultArrangements complete, Playback::EngineSequences sequences);
    void releaseArrangements();
    void createEngines(Playback::EngineSequences sequences);

    // PluginAudioProcessorParameters.cpp
    void registerParameters();
    void createGlobalJumpTable();
    void followHostParameterOnceRestored(std::size_t effect);
    void followHostParameter(std::size_t effect);
    void followHostParametersMovedSinceTheyWereFollowed();
    void recordParameterEdit(const juce::String& id, float before, float after);
    /** Gives the global transforms, and all else that a host parameter steers, each parameter's present value: at
        start-up and at the end of every restore, once the transforms are in place. */
    void syncGlobalTransforms();
    void createPlaybackJumpTable();
    void createTransportJumpTable(ProcessorParameters& own);
    void createWorkspaceJumpTable(ProcessorParameters& own);
    void applyTimeSignatureParameters();
    void updateMetronomeMode();
    void applyPreferencesToParameters();
    void applyDefaultInstrumentPreference();

    // PluginAudioProcessorAudio.cpp
    void prepare(double sampleRate, int maximumBlockSize);
    int getNumMainChannels() const;
    void renderUnlessRestoring(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);
    void renderBlock(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);
    void renderSilence(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi);
    void sendAllNotesOff(juce::MidiBuffer& midi);
    void dropMalformedMidi(juce::MidiBuffer& midi);
    PositionInfo readPosition();
    BlockRecord advanceTransport(int numSamples);
    void runMidiChain(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi, const BlockRecord& block);
    bool isSwitchedOff() const { return bypassed || !powered; }
    void renderEngines(juce::AudioBuffer<float>& audio, juce::MidiBuffer& midi, const BlockRecord& block);
    void sendToHost(const juce::MidiBuffer& events, juce::MidiBuffer& midi);
    void measureLevels(const juce::AudioBuffer<float>& audio);

    // PluginAudioProcessorExport.cpp
    void beginExport(double sampleRate, double startInQuarterNotes);
    void endExport();

    // PluginAudioProcessorState.cpp
    void serialize(juce::MemoryBlock& into);
    std::shared_ptr<const PublishedState::Snapshot> makeSnapshot();
    void publishAfterThisChange();
    void publishAfterAChangeBesideTheSong();
    void deserialize(const PendingRestores::Restore& restore);
    void letGoOfDocument();
    void restoreParameters(const juce::MemoryBlock& state, PendingRestores::Origin origin);
    enum class SequencerRestore
    {
        complete,
        failedWithTheDocumentKept,
        failedWithTheDocumentReplaced
    };
    /** `songText` is the UTF-8 of the song's text among them, which the load measures once. */
    SequencerRestore restoreSequencer(const juce::ValueTree& texts, std::string_view songText);
    /** Takes the map apart as it goes. */
    void restoreProject(Core::Sequencer::PropertyArchive::MapWithDeferredLists&& read);
    void restoreWorkspace(const juce::ValueTree& tree);
    void finishRestore(PendingRestores::Origin origin);
    void reportFailedRestore();

    // PluginAudioProcessorWorkspace.cpp
    void createBrowseTrackManagers();
    void installCreateRows();
    void applyChordDurationInPpq(double quarterNotes);
    void selectedScaleChanged(const State::Browse::ScalePtr& scale) override;
    void selectedChordSetChanged(const State::Browse::ChordSetPtr&) override { publishAfterAChangeBesideTheSong(); }
    void colourSettingsChanged(State::ColourSettings) override { publishAfterAChangeBesideTheSong(); }
    void scaleRowOctaveChanged(int) override { publishAfterAChangeBesideTheSong(); }
    void timeSignatureChanged(Playback::Transport::TimeSignature) override;
    void loopPointsChanged(Playback::Transport::LoopRange) override { publishAfterAChangeBesideTheSong(); }
    void loopingChanged(bool) override { publishAfterAChangeBesideTheSong(); }

    // PluginAudioProcessorSync.cpp
    void createSyncManager();
    void writeLiveSyncRole(juce::ValueTree& tree) const;
    void leaveLiveSyncBeforeRestore();
    void restoreLiveSyncRoleLater(const juce::ValueTree& tree);

    // PluginAudioProcessorKeys.cpp
    void createKeysJumpTable();
    void applyKeysLockParameters();
    void connectKeysToArrangements();

    // PluginAudioProcessorLive.cpp
    std::unique_ptr<Playback::LivePlaybackEngine> createLivePlaybackEngine();
    void createLiveJumpTable();
    void pressKeyswitch(int keyIndex);

    // PluginAudioProcessorSuggest.cpp
    std::unique_ptr<Suggest::Model> createSuggestModel();
    void replaceSuggestModel();
    void createSuggestJumpTable(ProcessorParameters& own);
    bool chooseVoicingByKeyswitch(int keyIndex);

    // PluginAudioProcessorEditing.cpp
    std::unique_ptr<State::EditChordManager> createEditChordManager();
    void createEditingJumpTable(ProcessorParameters& own);
    void applyVoiceGroupingPower(float power);

    // PluginAudioProcessorDetection.cpp
    void connectAnalysers();
    void createDetectionJumpTable(ProcessorParameters& own);
    void createAutoDetectMode();
    void createDetectionChordSets();
    void connectAnalysersToArrangements();
    void feedAudioAnalyser(const juce::AudioBuffer<float>& audio);

    // PluginAudioProcessorRecording.cpp
    void applyRecording(std::vector<RecordingSegment> segments);
    void playingStateChanged(bool isPlaying) override;

    //==================================================================================================================
    // A member may refer to those above it: they are built from the top and destroyed from the bottom.

    /** Held while the others are built and while they are destroyed. */
    std::optional<MessageThreadPause> messageThreadPause { std::in_place };

    const Variant variant;
    const std::unique_ptr<Prompts> prompts;

    const std::unique_ptr<Core::Sequencer::UndoManager> undoManager;
    const std::unique_ptr<Core::Data::ChordSets> chordSets;
    const std::shared_ptr<const Core::Data::ExpressionSets> expressions;
    const std::unique_ptr<Core::Sequencer::Project> project;
    DefaultArrangements arrangements;

    const std::unique_ptr<Parameters::GlobalParamSet> globalParamSet;
    const std::unique_ptr<Playback::ParamSet> playbackParamSet;
    const std::unique_ptr<Core::Parameters::ParameterSet> suggestParamSet;
    const std::unique_ptr<ParameterManager> parameters;
    const std::unique_ptr<GlobalTransforms> globalTransforms;

    /** What a host parameter that acts on the song does to it, with the value that the parameter holds when it runs.
        Its handler runs it, and the end of every restore runs them all. */
    struct HostParameterEffect
    {
        const char* id;
        std::function<void(float)> follow;

        /** Whether its handler defers it to the message thread, where it waits for the states handed over to be
            applied. */
        bool isDeferred = false;

        // The message thread's alone. Whether a deferred one waits for a restore, and the value it last gave the song
        // there, which only a deferred one's follow-up reads.
        bool isAwaitingRestore = false;
        float valueFollowed = 0.0f;
    };

    std::vector<HostParameterEffect> hostParameterEffects;

    juce::TimeSliceThread fileWatcherThread { "File Watcher Thread" };
    const std::unique_ptr<Preferences> preferences;
    std::unique_ptr<PresetManager> presetManager;
    std::unique_ptr<FavoritesManager> favoritePresets, favoriteMotions, favoritePlugins, favoriteChordSets;

    const std::unique_ptr<State::AllScalesFilters> allScalesFilters;
    const std::unique_ptr<State::Browse> browse;
    const std::unique_ptr<State::Create> create;
    std::shared_ptr<State::CreateArrangementManager> createRows;
    std::unique_ptr<State::BrowseTrackManager> chordSetTrackManager, scaleTrackManager;
    const std::unique_ptr<State::FretboardModel> fretboardModel;
    UI::Utility::ClipSelection clipSelection;

    const std::unique_ptr<KeyboardStateManager> keyboardStateManager;
    juce::MidiKeyboardState keyboardState;
    const std::unique_ptr<Bind::Model> bindModel;
    const std::shared_ptr<Playback::KeysLock> keysLock;
    const std::unique_ptr<State::EditChordManager> editChordManager;
    const std::unique_ptr<KeyboardLinks> keyboardLinks;

    const std::unique_ptr<Core::Sampler::SoundLibrary> soundLibrary;
    const std::unique_ptr<Core::Sampler::SoundManager> soundManager;
    const std::unique_ptr<pluginmanager::PluginManager> pluginManager;
    const std::unique_ptr<Playback::Transport> transport;
    Core::Sequencer::ScopedObserver<PluginAudioProcessor, Playback::Transport> transportObserver;

    const std::unique_ptr<Playback::LivePlaybackEngine> livePlayback;
    std::unique_ptr<Suggest::Model> suggestModel;
    const std::unique_ptr<Playback::MidiInbox> hostNoteOffs;

    const std::unique_ptr<Core::Analysis::MidiAnalyser> midiAnalyser;
    const std::unique_ptr<Core::Analyser::Impl::AudioAnalyser> audioAnalyser;

    /** Both follow the analyse arrangement; the first is made again with it. */
    std::unique_ptr<Suggest::AutoDetectMode> autoDetect;
    std::unique_ptr<DetectionChordSetManager> detectionChordSets;

    /** Guards the next pointer, which only the message thread changes. */
    mutable std::mutex engineMutex;
    std::shared_ptr<Playback::PlaybackEngineManager> engines;

    const std::unique_ptr<MidiCaptureBuffer> midiCapture;
    const std::unique_ptr<MidiSequenceRecorder> recorder;
    const std::unique_ptr<Playback::Metronome> metronome;

    /** One is held by a restore, the other while an export takes over from the host or hands back to it. The audio
        thread only tries them. */
    juce::CriticalSection stateLock, renderLock;

    struct AudioSettings
    {
        double sampleRate = 0.0;
        int blockSize = 0;
    };

    /** What the host last asked for. Guarded by the render lock. */
    std::optional<AudioSettings> hostSettings;

    // Shared with the audio thread.
    std::atomic<double> preparedSampleRate { 0.0 };
    std::atomic<int> preparedBlockSize { 0 };
    std::atomic<bool> powered { true };
    std::atomic<bool> bypassed { false };
    std::atomic<bool> exporting { false };
    std::atomic<bool> allNotesOffRequested { false };
    std::atomic<bool> undoClearRequested { false };

    /** "Detect Rec" as its handler last had it, and whether a take has ended since the key was last asked for. */
    std::atomic<bool> detectionTakeRunning { false };
    std::atomic<bool> detectionTakeEnded { false };
    std::atomic<float> leftLevel { 0.0f }, rightLevel { 0.0f };
    std::atomic<LiveInputRouting> liveInputRouting { LiveInputRouting {} };
    juce::Optional<PositionInfo> hostPosition;
    mutable juce::SpinLock hostPositionLock;
    OutgoingNotes outgoingNotes;
    juce::MidiBuffer recordedMidi;
    juce::MidiBuffer wellFormedMidi;
    juce::AudioBuffer<float> analysisBuffer;

    double appliedChordDuration = 0.0;
    Uid liveInputTrack = Core::Sequencer::noUid;
    std::atomic<int> chordSetListTab { 0 };
    bool onboardingShown = false;
    bool hasEditorLoaded = false;
    juce::MemoryBlock builtInDefaultState;

    /** Made once the default arrangements exist, and the first member to go. */
    std::unique_ptr<Sync::SyncManager> syncManager;

    /** Of the export that runs; message thread. */
    std::optional<float> audioExportProgress;

    // These call back into the processor, and so go first.
    std::unique_ptr<ExportThread> exportThread;
    DeferredHandlers deferredHandlers;
    DeferredHandlers::Handler postUndoClear;
    /** The binary forms of the document's parts, kept from one publication to the next. Message thread. */
    std::unique_ptr<Core::Sequencer::PayloadCache> payloadCache;

    /** Nothing is published until the processor is built, nor while a restore runs. */
    bool isPublishing = false;

    /** A publication waits for the end of the edit under way. Message thread. */
    bool isPublishedWhenEditEnds = false;

    PublishedState publishedState;
    PendingRestores pendingRestores;

    /** Publishes the fretboard's choices as they change. */
    struct WorkspaceChoices;
    std::unique_ptr<WorkspaceChoices> workspaceChoices;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PluginAudioProcessor)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PluginAudioProcessor)
};
} // namespace Orvanta::Plugin
