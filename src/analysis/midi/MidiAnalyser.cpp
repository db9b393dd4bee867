#include "analysis/midi/MidiAnalyser.h"

#include "core/music_theory/tables/ChordsData.h"
#include "platform/BoundedReading.h"

#include <cmath>
#include <thread>

namespace Orvanta::Core::Analysis
{
namespace
{
constexpr std::size_t numKeys = 128;

/** A damaged file may give a note a data byte of 128 or more, which names no key. Such a note is left out. */
bool isNoteOfAKey(const juce::MidiMessage& message, bool wantsPresses)
{
    return (wantsPresses ? message.isNoteOn() : message.isNoteOff())
           && static_cast<std::size_t>(message.getNoteNumber()) < numKeys;
}

int countNotes(const juce::MidiMessageSequence& track)
{
    return static_cast<int>(std::count_if(
        track.begin(), track.end(),
        [](const auto* event) { return isNoteOfAKey(event->message, true) || isNoteOfAKey(event->message, false); }));
}

/** A track of tempo changes or names is no help in finding chords. */
const juce::MidiMessageSequence* findBusiestTrack(const juce::MidiFile& midiFile)
{
    const juce::MidiMessageSequence* busiest = nullptr;
    int mostNotes = 0;

    for (int i = 0; i < midiFile.getNumTracks(); ++i)
        if (const auto numNotes = countNotes(*midiFile.getTrack(i)); numNotes > mostNotes)
        {
            busiest = midiFile.getTrack(i);
            mostNotes = numNotes;
        }

    return busiest;
}

/** The notes in order of their ticks, the releases of a tick before its presses. A note that ends on the tick where it
    begins would then be pressed after its own release and stay held for ever, so such notes are left out. On one tick a
    release ends a key held from before if there is one, and otherwise a press of the same tick. None once `shouldStop`
    returns true, which is asked at every tick: a long file takes a while. */
std::optional<std::vector<juce::MidiMessage>> getNotesInPlayingOrder(const juce::MidiMessageSequence& track,
                                                                     const std::function<bool()>& shouldStop)
{
    std::array<int, numKeys> numHeld {};
    std::vector<juce::MidiMessage> notes;

    for (int start = 0; start < track.getNumEvents();)
    {
        if (shouldStop())
            return std::nullopt;

        // Whole ticks, in a double: a damaged file may place an event past the range of an int.
        const auto tick = std::trunc(track.getEventTime(start));
        auto end = start;

        while (end < track.getNumEvents() && std::trunc(track.getEventTime(end)) == tick)
            ++end;

        std::array<int, numKeys> numPressed {}, numReleased {};

        for (int i = start; i < end; ++i)
            if (const auto& message = track.getEventPointer(i)->message; isNoteOfAKey(message, true))
                ++numPressed[static_cast<std::size_t>(message.getNoteNumber())];
            else if (isNoteOfAKey(message, false))
                ++numReleased[static_cast<std::size_t>(message.getNoteNumber())];

        std::array<int, numKeys> numWithoutLength {};

        for (std::size_t key = 0; key < numKeys; ++key)
        {
            const auto endingHeld = std::min(numReleased[key], numHeld[key]);
            numWithoutLength[key] = std::min(numReleased[key] - endingHeld, numPressed[key]);
            numHeld[key] += numPressed[key] - numWithoutLength[key] - endingHeld;
        }

        auto numReleasesToSkip = numWithoutLength, numPressesToSkip = numWithoutLength;

        for (const auto wantsPresses : { false, true })
            for (int i = start; i < end; ++i)
            {
                const auto& message = track.getEventPointer(i)->message;

                if (!isNoteOfAKey(message, wantsPresses))
                    continue;

                // The releases of one key on one tick are alike: which of them are skipped does not matter.
                auto& toSkip = (wantsPresses ? numPressesToSkip
                                             : numReleasesToSkip)[static_cast<std::size_t>(message.getNoteNumber())];

                if (toSkip > 0)
                {
                    --toSkip;
                    continue;
                }

                notes.push_back(message);
            }

        start = end;
    }

    return notes;
}

/** The notes of the file's busiest track in the order played; none when the file cannot be read or has no notes, or
    once `shouldStop` returns true, which is asked between the stages of the read and as the notes are put in order. */
std::optional<std::vector<juce::MidiMessage>> readNotesInPlayingOrder(const juce::File& file,
                                                                      const std::function<bool()>& shouldStop)
{
    if (shouldStop())
        return std::nullopt;

    const auto bytes = Platform::readFileWithin(file, Platform::ReadLimits::midiFile);

    if (!bytes.has_value() || shouldStop())
        return std::nullopt;

    juce::MidiFile midiFile;

    if (juce::MemoryInputStream stream(*bytes, false); !midiFile.readFrom(stream) || shouldStop())
        return std::nullopt;

    const auto* track = findBusiestTrack(midiFile);

    if (track == nullptr)
        return std::nullopt;

    return getNotesInPlayingOrder(*track, shouldStop);
}

constexpr int readStopTimeoutMs = 5000;
constexpr int untilNotified = -1;
} // namespace

MidiAnalyser::ReadThread::ReadThread(BeforeRead beforeReadToUse)
    : juce::Thread("MidiFileReader"), beforeRead(std::move(beforeReadToUse))
{
}

void MidiAnalyser::ReadThread::read(std::shared_ptr<FileRead> asked)
{
    {
        const std::scoped_lock copying(lock);

        if (waiting != nullptr)
            waiting->isStopped = true;

        waiting = asked;
    }

    if (isThreadRunning() || startThread())
    {
        notify();
        return;
    }

    // Without a thread to spare, the file is read here.
    perform(*std::exchange(waiting, nullptr));
}

void MidiAnalyser::ReadThread::run()
{
    while (!threadShouldExit())
    {
        std::shared_ptr<FileRead> asked;

        {
            const std::scoped_lock copying(lock);
            asked = std::exchange(waiting, nullptr);
        }

        if (asked != nullptr)
            perform(*asked);
        else
            wait(untilNotified);
    }
}

void MidiAnalyser::ReadThread::perform(FileRead& asked)
{
    const auto shouldStop = [this, &asked] { return threadShouldExit() || asked.isStopped; };

    try
    {
        if (beforeRead)
            beforeRead(shouldStop);

        asked.notes = readNotesInPlayingOrder(asked.file, shouldStop);
    }
    catch (const std::exception&)
    {
        // A damaged file can make the reader ask for more memory than there is: it is of no use.
    }

    asked.isDone.store(true, std::memory_order_release);
}

MidiAnalyser::MidiAnalyser(Sequencer::UndoManager& undoManagerToUse, BeforeRead beforeRead)
    : WakingTimer(timerIntervalMs), undoManager(undoManagerToUse), readThread(std::move(beforeRead))
{
}

MidiAnalyser::~MidiAnalyser()
{
    // A read still running lets go of the file at its next stage; the thread must have ended before this code may go.
    if (fileRead != nullptr)
        fileRead->isStopped = true;

    readThread.stopThread(readStopTimeoutMs);
    sleep();
    take.reset();
    masterReference.clear();
}

void MidiAnalyser::setArrangement(const std::shared_ptr<Sequencer::Arrangement>& arrangement)
{
    // A file's rest has no place in a song that replaced the one it began in.
    if (analysedArrangement.lock() != arrangement)
        stopFileAnalysis();

    analysedArrangement = arrangement;
}

void MidiAnalyser::stopFileAnalysis()
{
    if (isAnalysingFile())
        endFile();
}

void MidiAnalyser::processMidi(const juce::MidiBuffer& midi)
{
    if (int expected = 0; !fileLock.compare_exchange_strong(expected, 1, std::memory_order_acquire))
        return;

    auto anyWritten = false;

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
        anyWritten = true;
    }

    fileLock.store(0, std::memory_order_release);

    if (anyWritten)
        wake();
}

void MidiAnalyser::setRecordingState(bool on)
{
    recordingRequest = on ? Request::start : Request::stop;
    wake();
}

void MidiAnalyser::timerCallback()
{
    if (fileRead != nullptr)
    {
        takeReadFile();
        return;
    }

    if (deliversFile)
    {
        if (filePace.isStepDue())
            deliverFileStep(std::chrono::steady_clock::now());

        return;
    }

    applyRecordingRequest();
    processPendingMidi();

    sleepUnless([this] { return fifo.getNumReady() > 0 || recordingRequest != Request::none; });
}

void MidiAnalyser::applyRecordingRequest()
{
    const auto request = recordingRequest.exchange(Request::none);

    if (request == Request::start)
    {
        take.reset();
        take.emplace(undoManager, recordingTransactionName);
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
    take.reset();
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

    // The name shown is that of the keys the user holds: a file's notes, which come in far faster than they were
    // played, only write their chords.
    const auto namesTheKeys = !deliversFile;

    if (heldNotes.empty())
    {
        startNewChord = true;

        if (namesTheKeys)
            notifyChordDetected(nullptr);

        return;
    }

    if (!isPress && !isRelease)
        return;

    const auto chord = MusicTheory::ChordsData::getInstance()->identifyChord({ heldNotes.begin(), heldNotes.end() });

    if (namesTheKeys)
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

    // A take stays out of a row that another's file is being detected onto.
    if (!deliversFile && isRowTakenByAFile && isRowTakenByAFile())
        return;

    const auto hasClips = DetectionTrack::hasClips(*arrangement);
    const auto isNew = startsNewChord();
    const auto isGrown =
        !isNew && hasClips && !lastRecordedNotes.empty()
        && std::includes(heldNotes.begin(), heldNotes.end(), lastRecordedNotes.begin(), lastRecordedNotes.end())
        && lastRecordedNotes.size() < heldNotes.size();

    if (isNew || isGrown)
    {
        // What the user does meanwhile stays out of the take, whose writes are told apart here.
        std::optional<Sequencer::UndoManager::ResumableTransaction::Scope> takesOwnWrites;

        if (take)
            takesOwnWrites.emplace(*take);

        if (isNew)
        {
            startNewChord = false;
            fileLastClip = DetectionTrack::appendChord(*arrangement, chord, DetectionTrack::toTicks(chordDurationPpq));
            ++numChordsWritten;
        }
        else
        {
            DetectionTrack::replaceLastChord(*arrangement, chord);
        }
    }

    lastRecordedNotes = heldNotes;
}

bool MidiAnalyser::startsNewChord() const
{
    if (startNewChord)
        return true;

    const auto arrangement = analysedArrangement.lock();

    if (lastRecordedNotes.empty() || arrangement == nullptr || !DetectionTrack::hasClips(*arrangement))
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
    if (isAnalysingFile())
        return false;

    // Live MIDI stays out from here on: none of it may fall among the file's notes.
    for (int expected = 0; !fileLock.compare_exchange_weak(expected, 1, std::memory_order_acquire); expected = 0)
        std::this_thread::yield();

    if (recording)
        stopRecording();

    clearPendingMidi();

    // Nothing waits for the read: its notes are taken at a step once they are in.
    fileRead = std::make_shared<FileRead>(file);
    readThread.read(fileRead);

    // A step comes at most every budget while the file lasts, the first once its notes are in.
    setTimerInterval(static_cast<int>(DeliveryPace::budget.count()));
    wake();
    return true;
}

void MidiAnalyser::takeReadFile()
{
    if (!fileRead->isDone.load(std::memory_order_acquire))
        return;

    auto notes = std::move(std::exchange(fileRead, nullptr)->notes);

    if (!notes.has_value())
    {
        endFile();
        return;
    }

    startFile(std::move(*notes));
    deliverFileStep(std::chrono::steady_clock::now());
}

void MidiAnalyser::startFile(std::vector<juce::MidiMessage> notes)
{
    fileNotes = std::move(notes);
    nextFileNote = 0;
    deliversFile = true;
    filePace.restart();

    // The chords that the file replaces go in the same step, which an undo then brings back.
    take.reset();
    take.emplace(undoManager, fileTransactionName);

    // Deleted a step at a time, before the file's first chord: a long row takes long to delete.
    if (const auto arrangement = analysedArrangement.lock())
        fileClearing.emplace(arrangement);

    fileLastClip = Sequencer::noUid;
}

void MidiAnalyser::deliverFileStep(std::chrono::steady_clock::time_point stepBegan)
{
    // The row that the file replaces goes first, a long one in steps of its own. A short one goes at once, and the
    // file's first chords follow in the same step.
    constexpr std::size_t clipsDeletedAtOnce = 64;

    if (const auto arrangement = analysedArrangement.lock(); arrangement != nullptr && fileClearing)
    {
        // As after the chords have begun, a row changed since the last step is the user's again.
        if (!fileClearing->isAsLeft(*arrangement))
        {
            endFile();
            return;
        }

        const auto deadline = stepBegan + DeliveryPace::clearingBudget;

        // A step that the clearing took a quarter of leaves the chords to the next.
        const auto chordsAfterClearingUntil = stepBegan + DeliveryPace::clearingBudget / 4;

        while (fileClearing->size() > clipsDeletedAtOnce && !fileClearing->deleteUntil(*arrangement, deadline, *take))
            if (std::chrono::steady_clock::now() >= chordsAfterClearingUntil)
            {
                filePace.waitAfterStep();
                return;
            }

        // The rest, which the steps left or which is short enough to go at once, in this step.
        fileClearing.reset();

        {
            const Sequencer::UndoManager::ResumableTransaction::Scope takesOwnWrites(*take);
            DetectionTrack::deleteAllClips(*arrangement, Sequencer::ActionContext::userEdit());
        }

        if (std::chrono::steady_clock::now() >= chordsAfterClearingUntil)
        {
            filePace.waitAfterStep();
            return;
        }
    }

    // A row that is no longer as the last step left it, as after an undo of the file or an edit of the row, is the
    // user's again: the chord still growing would change a clip that came back, and the rest fall in after it.
    if (const auto arrangement = analysedArrangement.lock();
        arrangement == nullptr || DetectionTrack::getLastClipUid(*arrangement) != fileLastClip)
    {
        endFile();
        return;
    }

    // What follows the end, saving and the key of all the file's chords, comes in a step after the last chord's, so
    // that the two do not add up.
    if (nextFileNote == fileNotes.size())
    {
        endFile();

        if (onMidiFileAnalysed)
            onMidiFileAnalysed();

        // The save that the end began is a step's worth, which the next piece of long work waits for.
        filePace.waitAfterStep();
        return;
    }

    // Counted in chords, which cost the step its time, and played up to the note that writes the last of them. A
    // note that only names a chord costs little, so all of the notes left are an upper bound on the chords; a long
    // passage that writes none, as a tremolo over a held chord, still ends the step after so many notes a chord, and
    // counts them as the chords they stand for.
    filePace.deliver(fileNotes.size() - nextFileNote,
                     [this](std::size_t count, std::chrono::steady_clock::time_point until)
                     {
                         // One edit, whose end the rest of the program answers once.
                         const Sequencer::UndoManager::ResumableTransaction::Scope takesOwnWrites(*take);
                         const auto firstChord = numChordsWritten, firstNote = nextFileNote;
                         const auto lastChord = numChordsWritten + count;
                         const auto lastNote = std::min(fileNotes.size(), nextFileNote + count * notesPerChordAtMost);
                         recording = true;

                         while (nextFileNote < lastNote && numChordsWritten < lastChord
                                && std::chrono::steady_clock::now() < until)
                             process(fileNotes[nextFileNote++]);

                         recording = false;
                         const auto notesAsChords = (nextFileNote - firstNote) / notesPerChordAtMost;
                         return std::max(numChordsWritten - firstChord, notesAsChords);
                     });

    filePace.waitAfterStep();
}

void MidiAnalyser::endFile()
{
    // A read still running ends unheard, at its next stage.
    if (fileRead != nullptr)
        fileRead->isStopped = true;

    fileRead.reset();
    deliversFile = false;
    fileClearing.reset();
    fileNotes.clear();
    nextFileNote = 0;
    take.reset();
    clearPendingMidi();
    fileLock.store(0, std::memory_order_release);

    // Back to the pace of live MIDI, and to a take that may have been asked for meanwhile.
    setTimerInterval(timerIntervalMs);
    wake();
}
} // namespace Orvanta::Core::Analysis
