/*
 * Writes the song out as a MIDI file, a chord set file or audio. The first two are finished within
 * the call, and their result is returned at once. Audio is rendered by an export thread that calls
 * back into this processor for each block: startAudioExport() saves the transport's state,
 * beginExport() takes the processor over, and the finishing callback gives it back through
 * endExport(). The `exporting` flag spans that time and keeps a second audio export out. Failed
 * writes and refused exports are reported as warnings.
 */
#include "plugin/PluginAudioProcessor.h"

#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/Ticks.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/DataFolders.h"
#include "plugin/export/ExportThread.h"
#include "plugin/export/MidiExport.h"
#include "plugin/export/RenderWorkers.h"

namespace Orvanta::Plugin
{
using namespace Core::Sequencer;
using Core::Data::ChordSets;

namespace
{
constexpr int blockSizeWhenUnprepared = 512;
constexpr auto audioFailureTitle = "Failed to export audio";
constexpr auto midiFailureTitle = "Failed to export MIDI";
constexpr auto chordSetFailureTitle = "Failed to create Chord Set XML file";
constexpr auto busyMessage = "Another export is still running. Try again once it has finished.";
constexpr auto notStartedMessage = "The system could not start the export. Try again later.";

/** Lends an export's workers to the engines for one block, and takes them back however the block ends: the host's next
    block must find no thread that is gone. `withEngines` calls its argument with the engine manager, if there is one.
 */
template <typename WithEngines>
class LentWorkers final
{
public:
    LentWorkers(WithEngines withEnginesToUse, Playback::EngineWorkers* workers) : withEngines(withEnginesToUse)
    {
        withEngines([workers](auto& manager) { manager.setWorkers(workers); });
    }

    ~LentWorkers()
    {
        withEngines([](auto& manager) { manager.setWorkers(nullptr); });
    }

private:
    // Kept by value, because the destructor calls it a second time, when the constructor's
    // argument is gone.
    WithEngines withEngines;

    JUCE_DECLARE_NON_COPYABLE(LentWorkers)
};

/** In quarter notes. */
using SongRange = juce::Range<double>;

// From zero to the end of the longest track: tracks that end at 4 and 16 quarter notes give 0 to
// 16. Without tracks the range is empty, which exportMidiFile() refuses.
SongRange rangeOf(const Arrangement& arrangement)
{
    double end = 0.0;

    for (const auto& track : arrangement.getTracks())
        end = std::max(end, track->getEndTime());

    return { 0.0, end / ticksPerQuarterNote };
}

SongRange loopOf(const Playback::Transport& transport)
{
    const auto [start, end] = transport.getLoopPointsInQuarterNotes();
    return { start, end };
}

// Gives one sequence for each track, in track order, so a track without notes in the range still
// has its place.
MidiExport::Sequences renderTracks(const Arrangement& arrangement, SongRange range)
{
    MidiExport::Sequences sequences;

    for (const auto& track : arrangement.getTracks())
    {
        auto& sequence = sequences.emplace_back();
        // Takes a start and a length in ticks, not an end: a loop from 4 to 12 quarter notes is
        // passed as 4 and 8, each times the ticks in a quarter note.
        track->renderToMidiSequence(sequence, Track::ownVelocities, range.getStart() * ticksPerQuarterNote,
                                    range.getLength() * ticksPerQuarterNote);
        MidiExport::endNotesOneTickEarly(sequence);
    }

    return sequences;
}

// An empty list of clips stands for the whole master track, in order of start. Clips without a
// sequence or a chord are skipped, so the result can be shorter than the list, or empty.
Core::MusicTheory::ChordList chordsOf(const Arrangement& arrangement, std::vector<Uid> clipUids)
{
    if (const auto master = arrangement.getMasterTrack(); master != nullptr && clipUids.empty())
        clipUids = master->getClipUidsSortedByStart();

    constexpr auto allowWithoutScale = true;
    Core::MusicTheory::ChordList chords;

    for (const auto uid : clipUids)
        if (const auto* sequence = arrangement.getNoteSequence(uid); sequence != nullptr && sequence->getChord())
            if (auto chord = sequence->getChord()->getChord(allowWithoutScale))
                chords.push_back(std::move(chord));

    return chords;
}
} // namespace

bool PluginAudioProcessor::exportMidiFile(const MidiExportOptions& options)
{
    const auto loop = loopOf(*transport);
    // An empty loop falls back to the whole arrangement here, whereas the audio export refuses it.
    const auto range = options.useLoopRange && !loop.isEmpty() ? loop : rangeOf(*arrangements.main);

    if (range.isEmpty())
    {
        showWarning(midiFailureTitle, "The arrangement is empty.");
        return false;
    }

    auto sequences = renderTracks(*arrangements.main, range);

    // A loop export keeps the pause before its first note, so that the notes hold their place
    // within the loop.
    if (!options.useLoopRange)
        MidiExport::removeLeadingSilence(sequences);

    if (options.singleTrack)
        sequences = { MidiExport::merge(sequences) };

    const auto result = MidiExport::write(sequences, options.file);

    if (result.failed())
        showWarning(midiFailureTitle, result.getErrorMessage());

    return result.wasOk();
}

bool PluginAudioProcessor::saveChordSetFile(const juce::File& file, Uid arrangementUid,
                                            const std::vector<Uid>& clipUids)
{
    // An arrangement that is not found does not end the call: the set is then made from no chords.
    const auto arrangement = project->getArrangement(arrangementUid);
    const auto chords = arrangement != nullptr ? chordsOf(*arrangement, clipUids) : Core::MusicTheory::ChordList {};
    const auto set = chordSets->createUserChordSet(file, chords, {}, juce::Uuid());
    const auto result = Core::Data::ChordSetXml::write(*Core::Data::ChordSet::createXml(set), file);

    // The user's folder is loaded again only after a successful write, so a failure leaves the
    // loaded sets as they were.
    if (result.failed())
        showWarning(chordSetFailureTitle, result.getErrorMessage());
    else
        chordSets->loadFolder(ChordSets::FolderKind::User, getChordSetsFolder());

    return result.wasOk();
}

bool PluginAudioProcessor::exportChordSet(const juce::File& file, ChordSetExportSource source)
{
    const auto arrangement = source == ChordSetExportSource::detection         ? arrangements.analyse
                             : source == ChordSetExportSource::mainTrack       ? arrangements.main
                             : source == ChordSetExportSource::browsedChordSet ? arrangements.chordSet
                                                                               : nullptr;

    // The empty clip list asks for all chords of the master track. A source without an arrangement
    // gives false, with no warning.
    return arrangement != nullptr && saveChordSetFile(file, arrangement->getUid(), {});
}

bool PluginAudioProcessor::startAudioExport(const AudioExportOptions& options, std::function<void(float)> onProgress,
                                            std::function<void()> onFailure)
{
    // Comes before anything is touched: a second run would save the export's own transport state
    // as the user's.
    if (exporting)
    {
        showWarning(audioFailureTitle, busyMessage);
        return false;
    }

    const auto range = options.range == ExportRange::loop ? loopOf(*transport) : rangeOf(*arrangements.main);

    if (options.range == ExportRange::loop && range.isEmpty())
    {
        showWarning(audioFailureTitle, "The loop is empty.");
        return false;
    }

    // The export runs the transport through the range; the user's place and loop come back when it is over.
    const auto wasLooping = transport->isLooping();
    const auto position = transport->getPositionInQuarterNotes();
    // Has to follow the two reads above, since it switches looping off and moves the position, and
    // to precede the source below, which takes the block size that is prepared by then.
    beginExport(options.sampleRate, range.getStart());

    // One buffer serves inputs and outputs, so the larger count is used: 2 in and 4 out need 4
    // channels. A positive thread count in the options is taken as it is; otherwise the number of
    // main tracks decides.
    ExportThread::Source source {
        .quarterNotes = range.getLength(),
        .numChannels = std::max(getTotalNumInputChannels(), getTotalNumOutputChannels()),
        .blockSize = preparedBlockSize,
        .renderBlock =
            [this, onBlockRendered = exportHooks.onBlockRendered](auto& audio, auto& midi, auto* workers)
        {
            // Must have a name: a temporary would be destroyed at the end of this line, and the
            // workers would be gone before the render.
            const LentWorkers lent([this](auto&& operation) { this->withEngines(operation); }, workers);
            renderUnlessRestoring(audio, midi);
            juce::NullCheckedInvocation::invoke(onBlockRendered);
        },
        .startPlaying = [this] { transport->start(); },
        .getBpm = [this] { return transport->getBpm(); },
        .numThreads = options.renderThreads > 0
                          ? options.renderThreads
                          : RenderWorkers::threadsFor(static_cast<int>(arrangements.main->getTracks().size())),
    };

    // Used by both endings, a finished thread and one that never started. The stored progress is
    // cleared before the observers are told, and their 1.0 means that the export is over, not that
    // it succeeded.
    const auto handBack = [this, wasLooping, position]
    {
        endExport();
        transport->setIsLooping(wasLooping);
        transport->setTransportPosition(position);
        audioExportProgress.reset();
        notifyObservers(&Observer::onAudioExportProgress, 1.0f);
    };

    const auto reportProgress = [this, onProgress](float fraction)
    {
        audioExportProgress = fraction;
        notifyObservers(&Observer::onAudioExportProgress, fraction);
        juce::NullCheckedInvocation::invoke(onProgress, fraction);
    };

    // The processor is handed back first, so that the warning and the caller's callbacks find the
    // user's transport again. Only a success gives onProgress its 1.0.
    const auto onFinished = [this, handBack, onProgress, onFailure](const juce::Result& result)
    {
        handBack();

        if (result.wasOk())
        {
            juce::NullCheckedInvocation::invoke(onProgress, 1.0f);
            return;
        }

        showWarning(audioFailureTitle, result.getErrorMessage());
        juce::NullCheckedInvocation::invoke(onFailure);
    };

    // Set before the thread is created, or this 0 could overwrite a fraction that it has already
    // reported.
    audioExportProgress = 0.0f;
    exportThread = std::make_unique<ExportThread>(options, std::move(source),
                                                  ExportThread::Callbacks { reportProgress, onFinished }, exportHooks);

    if (exportThread->hasStarted())
    {
        // The first report comes only once the song plays, after what sounded before has died away.
        notifyObservers(&Observer::onAudioExportProgress, 0.0f);
        return true;
    }

    // The caller learns of this failure from the returned false; onFailure is not called on this
    // path.
    exportThread.reset();
    handBack();
    showWarning(audioFailureTitle, notStartedMessage);
    return false;
}

void PluginAudioProcessor::beginExport(double sampleRate, double startInQuarterNotes)
{
    // An armed track would take the export's run for a recording.
    stopRecording();

    // Held to the end of the method, so that other holders of this lock see the whole change or
    // none of it. endExport() takes the same lock.
    const juce::ScopedLock hostIsOutside(renderLock);
    exporting = true;
    livePlayback->holdRequests(true);
    setNonRealtime(true);
    // The sample rate is the export's, the block size stays the one already prepared. If that is
    // still 0, 512 is used.
    prepare(sampleRate, preparedBlockSize > 0 ? preparedBlockSize.load() : blockSizeWhenUnprepared);

    // A transport without a tempo could not turn quarter notes into time, so it takes the
    // parameter's.
    if (transport->getBpm() <= 0.0)
        transport->setBpm(parameters->getValue(ParameterIds::bpm));

    // With a loop from 4 to 8 left on, an export of 0 to 16 would circle there and not reach its
    // end.
    transport->setIsLooping(false);
    transport->stop();
    transport->setTransportPosition(startInQuarterNotes);

    // A key that is held now would never be released: the host's MIDI goes unheard until the export is over.
    requestAllNotesOff();
}

void PluginAudioProcessor::endExport()
{
    const juce::ScopedLock hostIsOutside(renderLock);
    transport->stop();
    setNonRealtime(false);

    // Returns to the host's own rate and block size. Without host settings the processor stays
    // prepared as the export left it.
    if (hostSettings)
        prepare(hostSettings->sampleRate, hostSettings->blockSize);

    livePlayback->holdRequests(false);
    exporting = false;
}
} // namespace Orvanta::Plugin
