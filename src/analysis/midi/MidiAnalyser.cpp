#include "analysis/midi/MidiAnalyser.h"

#include "analysis/detection/DetectionTrack.h"
#include "core/music_theory/tables/ChordsData.h"

#include <thread>
#include <unordered_set>

namespace Orvanta::Core::Analysis
{
namespace
{
struct FileNote
{
    int tick = 0;
    bool isOn = false;
    juce::MidiMessage message;
};

int tickOf(const juce::MidiMessageSequence::MidiEventHolder& event)
{
    return static_cast<int>(event.message.getTimeStamp());
}

const juce::MidiMessageSequence* findBusiestTrack(const juce::MidiFile& midiFile)
{
    const juce::MidiMessageSequence* busiest = nullptr;

    for (int i = 0; i < midiFile.getNumTracks(); ++i)
        if (const auto* track = midiFile.getTrack(i);
            track->getNumEvents() > (busiest != nullptr ? busiest->getNumEvents() : 0))
            busiest = track;

    return busiest;
}

/** The notes in order of their ticks, the releases of a tick before its presses. A note that ends on the tick where it
    began would otherwise be pressed after its own release and stay held for ever, so such notes are left out. */
std::vector<FileNote> getNotesInPlayingOrder(const juce::MidiMessageSequence& track)
{
    std::unordered_set<const juce::MidiMessageSequence::MidiEventHolder*> skippedReleases;
    std::vector<FileNote> notes;

    for (const auto* event : track)
    {
        const auto& message = event->message;

        if (message.isNoteOn())
        {
            if (const auto* release = event->noteOffObject; release != nullptr && tickOf(*release) == tickOf(*event))
                skippedReleases.insert(release);
            else
                notes.push_back({ tickOf(*event), true, message });
        }
        else if (message.isNoteOff() && !skippedReleases.contains(event))
        {
            notes.push_back({ tickOf(*event), false, message });
        }
    }

    std::stable_sort(notes.begin(), notes.end(),
                     [](const auto& a, const auto& b) { return std::tie(a.tick, a.isOn) < std::tie(b.tick, b.isOn); });
    return notes;
}
} // namespace

MidiAnalyser::MidiAnalyser(Sequencer::UndoManager& undoManagerToUse) : undoManager(undoManagerToUse)
{
    startTimer(timerIntervalMs);
}

MidiAnalyser::~MidiAnalyser()
{
    stopTimer();
    currentTransaction.reset();
    masterReference.clear();
}

void MidiAnalyser::setArrangement(const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    analysedArrangement = arrangement;
}

void MidiAnalyser::processMidi(const juce::MidiBuffer& midi)
{
    if (int expected = 0; !fileLock.compare_exchange_strong(expected, 1, std::memory_order_acquire))
        return;

    for (const auto metadata : midi)
    {
        // Only short messages can change the keys held.
        if (metadata.numBytes > static_cast<int>(Event {}.bytes.size()))
            continue;

        const auto write = fifo.write(1);

        if (write.blockSize1 == 0)
            break;

        auto& event = events[static_cast<std::size_t>(write.startIndex1)];
        std::copy_n(metadata.data, metadata.numBytes, event.bytes.begin());
        event.size = static_cast<std::uint8_t>(metadata.numBytes);
    }

    fileLock.store(0, std::memory_order_release);
}

void MidiAnalyser::setRecordingState(bool on)
{
    recordingRequest = on ? Request::start : Request::stop;
}

void MidiAnalyser::timerCallback()
{
    applyRecordingRequest();
    processPendingMidi();
}

void MidiAnalyser::applyRecordingRequest()
{
    const auto request = recordingRequest.exchange(Request::none);

    if (request == Request::start)
    {
        currentTransaction.reset();
        currentTransaction.emplace(undoManager, recordingTransactionName);
        recording = true;
    }
    else if (request == Request::stop && recording)
    {
        stopRecording();
    }
}

void MidiAnalyser::stopRecording()
{
    clearPendingMidi();
    currentTransaction.reset();
    recording = false;
}

void MidiAnalyser::processPendingMidi()
{
    const auto read = fifo.read(fifo.getNumReady());

    for (const auto& [start, size] :
         { std::pair { read.startIndex1, read.blockSize1 }, std::pair { read.startIndex2, read.blockSize2 } })
        for (int i = start; i < start + size; ++i)
        {
            const auto& event = events[static_cast<std::size_t>(i)];
            process(juce::MidiMessage(event.bytes.data(), event.size));
        }
}

void MidiAnalyser::process(const juce::MidiMessage& message)
{
    const auto isPress = message.isNoteOn();
    const auto isRelease = message.isNoteOff();

    if (isPress)
        heldNotes.insert(message.getNoteNumber());
    else if (isRelease)
        heldNotes.erase(message.getNoteNumber());
    else if (message.isAllNotesOff())
        heldNotes.clear();

    if (heldNotes.empty())
    {
        startNewChord = true;
        notifyChordDetected(nullptr);
        return;
    }

    if (!isPress && !isRelease)
        return;

    const auto chord = MusicTheory::ChordsData::getInstance()->identifyChord({ heldNotes.begin(), heldNotes.end() });
    notifyChordDetected(chord);

    // A release is named but never written.
    if (isPress)
        recordChord(chord);
}

void MidiAnalyser::recordChord(const MusicTheory::ChordPtr& chord)
{
    const auto arrangement = analysedArrangement.lock();

    if (!recording || arrangement == nullptr || arrangement->getMasterTrack() == nullptr)
        return;

    const auto hasClips = !DetectionTrack::getClipUids(*arrangement).empty();
    const auto isNew = startsNewChord();
    const auto isGrown =
        !isNew && hasClips && !lastRecordedNotes.empty()
        && std::includes(heldNotes.begin(), heldNotes.end(), lastRecordedNotes.begin(), lastRecordedNotes.end())
        && lastRecordedNotes.size() < heldNotes.size();

    if (isNew)
    {
        startNewChord = false;
        DetectionTrack::appendChord(*arrangement, chord, DetectionTrack::toTicks(chordDurationPpq));
    }
    else if (isGrown)
    {
        DetectionTrack::replaceLastChord(*arrangement, chord);
    }

    lastRecordedNotes = heldNotes;
}

bool MidiAnalyser::startsNewChord() const
{
    if (startNewChord)
        return true;

    const auto arrangement = analysedArrangement.lock();

    if (lastRecordedNotes.empty() || arrangement == nullptr || DetectionTrack::getClipUids(*arrangement).empty())
        return false;

    // While the last chord is held whole, added keys grow it. Once some of it is released, a key in another octave of
    // what is still held goes on with it, and a new pitch class starts the next chord.
    std::set<int> stillHeldPitchClasses;
    auto isLastChordHeld = true;

    for (const auto note : lastRecordedNotes)
        if (heldNotes.contains(note))
            stillHeldPitchClasses.insert(note % MusicTheory::semitonesPerOctave);
        else
            isLastChordHeld = false;

    if (isLastChordHeld)
        return false;

    return std::any_of(heldNotes.begin(), heldNotes.end(),
                       [&](int note)
                       {
                           return !lastRecordedNotes.contains(note)
                                  && !stillHeldPitchClasses.contains(note % MusicTheory::semitonesPerOctave);
                       });
}

void MidiAnalyser::clearPendingMidi()
{
    fifo.read(fifo.getNumReady());
    heldNotes.clear();
    lastRecordedNotes.clear();
    startNewChord = true;
}

void MidiAnalyser::notifyChordDetected(const MusicTheory::ChordPtr& chord)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        notifyObservers(&Observer::chordDetected, chord);
        return;
    }

    juce::MessageManager::callAsync(
        [self = juce::WeakReference<MidiAnalyser>(this), chord]
        {
            if (self != nullptr)
                self->notifyObservers(&Observer::chordDetected, chord);
        });
}

bool MidiAnalyser::analyseMidiFile(const juce::File& file)
{
    for (int expected = 0; !fileLock.compare_exchange_weak(expected, 1, std::memory_order_acquire); expected = 0)
        std::this_thread::yield();

    const auto analysed = processMidiFile(file);
    fileLock.store(0, std::memory_order_release);

    if (analysed && onMidiFileAnalysed)
        onMidiFileAnalysed();

    return analysed;
}

bool MidiAnalyser::processMidiFile(const juce::File& file)
{
    if (recording)
        stopRecording();

    clearPendingMidi();

    juce::MidiFile midiFile;

    if (juce::FileInputStream stream(file); !file.existsAsFile() || !stream.openedOk() || !midiFile.readFrom(stream))
        return false;

    const auto* track = findBusiestTrack(midiFile);

    if (track == nullptr)
        return false;

    const auto notes = getNotesInPlayingOrder(*track);

    if (const auto arrangement = analysedArrangement.lock())
        DetectionTrack::deleteAllClips(*arrangement, Sequencer::ActionContext::userEdit());

    currentTransaction.emplace(undoManager, fileTransactionName);
    recording = true;

    for (const auto& note : notes)
        process(note.message);

    recording = false;
    currentTransaction.reset();
    clearPendingMidi();
    return true;
}
} // namespace Orvanta::Core::Analysis
