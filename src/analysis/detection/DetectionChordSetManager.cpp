#include "analysis/detection/DetectionChordSetManager.h"

#include "analysis/detection/DetectionTrack.h"
#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "core/parameters/ParameterIds.h"
#include "platform/Files.h"

namespace Orvanta::Plugin
{
namespace DetectionTrack = Core::Analysis::DetectionTrack;
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;

namespace
{
constexpr int chordSetOctave = 3;
constexpr auto reloadedClipName = "Chord";
constexpr auto noNotesMessage = "The chords have no notes.";

Core::MusicTheory::ChordList getChordsInScale(const Core::Sequencer::Arrangement& arrangement)
{
    constexpr auto allowWithoutScale = false;
    Core::MusicTheory::ChordList chords;

    for (const auto uid : DetectionTrack::getClipUids(arrangement))
        if (const auto* sequence = arrangement.getNoteSequence(uid); sequence != nullptr && sequence->getChord())
            if (auto chord = sequence->getChord()->getChord(allowWithoutScale))
                chords.push_back(std::move(chord));

    return chords;
}

/** "Detection 21/12/2026 05:25" in "Detection_2026-12-21_05-25.xml", or with " (1)" and "(1).xml" when that is
    taken, and so on. The file is created at once, empty, so that a save of another instance that names its detection
    meanwhile, even before this one's file is written, takes the next number rather than renaming its file over this
    one. A folder that cannot be written gives the first name, which its write then fails on. */
std::pair<juce::String, juce::File> nameNewDetection(const juce::File& folder)
{
    const auto now = juce::Time::getCurrentTime();
    const auto baseName = now.formatted("Detection %d/%m/%Y %H:%M");
    const auto stem = now.formatted("Detection_%Y-%m-%d_%H-%M");

    auto name = baseName;
    auto file = folder.getChildFile(stem + ".xml");
    std::ignore = folder.createDirectory();

    for (int number = 1; Platform::claimNewFile(file) == Platform::Claim::taken; ++number)
    {
        name = baseName + " (" + juce::String(number) + ")";
        file = folder.getChildFile(stem + "(" + juce::String(number) + ").xml");
    }

    return { name, file };
}

/** The name that a save took and could not fill is given back. */
void releaseUnwrittenName(const juce::File& file)
{
    if (file.existsAsFile() && file.getSize() == 0)
        file.deleteFile();
}
} // namespace

DetectionChordSetManager::DetectionChordSetManager(Services servicesToUse) : services(std::move(servicesToUse))
{
    services.parameters.addListener(ParameterIds::detectRecording, this);
}

DetectionChordSetManager::~DetectionChordSetManager()
{
    services.parameters.removeListener(ParameterIds::detectRecording, this);

    // The file is written in full; the library lists it at its next read of the folder. One that could not be written
    // gives its name back, as it does when the message thread hears of it.
    if (backgroundSave)
    {
        backgroundSave->writer.join();

        if (backgroundSave->written.get().result.failed())
            releaseUnwrittenName(backgroundSave->set->file);

        services.chordSets.giveUpExpectedDetectionSet(backgroundSave->set->file);
    }

    cancelPendingUpdate();
    listing.cancel();
    announcing.cancel();
    workAfterSave.cancel();
    forgetDetection();
    masterReference.clear();
}

template <typename Operation>
bool DetectionChordSetManager::postUnlessOnMessageThread(Operation&& operation)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        return false;

    juce::MessageManager::callAsync(
        [self = juce::WeakReference<DetectionChordSetManager>(this), operation = std::forward<Operation>(operation)]
        {
            if (self != nullptr)
                operation(*self);
        });

    return true;
}

void DetectionChordSetManager::forgetDetection()
{
    pending = false;
    clipObservers.clear();
    arrangementObserver.reset();
}

void DetectionChordSetManager::reattachToArrangement()
{
    // A file waiting for the last write is kept: a reset of the row, "Delete all detections" say, leaves it to begin
    // as it was asked to. A load lets go of it before it replaces the song.
    forgetDetection();

    if (const auto arrangement = services.getAnalyseArrangement())
        arrangementObserver.emplace(*this, *arrangement);
}

void DetectionChordSetManager::detachFromArrangement()
{
    forgetDetection();
}

void DetectionChordSetManager::resetDetection()
{
    if (postUnlessOnMessageThread([](auto& self) { self.resetDetection(); }))
        return;

    const auto wasSuspended = std::exchange(suspended, true);
    forgetDetection();

    if (const auto arrangement = services.getAnalyseArrangement(); arrangement && arrangement->getMasterTrack())
    {
        const UndoManager::ScopedSuspend unrecorded(services.undoManager);
        constexpr auto notifyEach = false;
        DetectionTrack::deleteAllClips(*arrangement, ActionContext::unrecorded(), notifyEach);
    }

    reattachToArrangement();
    suspended = wasSuspended;
}

void DetectionChordSetManager::reloadDetectionChordSet(const juce::Uuid& uuid)
{
    if (postUnlessOnMessageThread([uuid](auto& self) { self.reloadDetectionChordSet(uuid); }))
        return;

    const auto set = uuid.isNull() ? nullptr : services.chordSets.findChordSet(uuid);
    const auto arrangement = services.getAnalyseArrangement();

    if (set == nullptr)
        return;

    const auto wasSuspended = std::exchange(suspended, true);
    const UndoManager::ScopedSuspend unrecorded(services.undoManager);
    clipObservers.clear();

    if (const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr)
    {
        DetectionTrack::deleteAllClips(*arrangement, ActionContext::userEdit());

        const auto length = DetectionTrack::toTicks(chordDuration);
        const auto chords = set->getChords(chordSetOctave);

        for (std::size_t i = 0; i < chords.size(); ++i)
        {
            constexpr auto isChord = true;
            const auto uid = arrangement->createClip(reloadedClipName, isChord, ActionContext::userEdit());

            if (auto* sequence = arrangement->getNoteSequence(uid))
                sequence->setChordFromPitches(chords[i], ActionContext::userEdit());

            track->attachClip(uid, static_cast<double>(i) * length, length, ActionContext::userEdit());
        }
    }

    pending = false;
    services.requestAnalyseDetection();
    suspended = wasSuspended;
}

DetectionChordSetManager::SaveResult DetectionChordSetManager::saveCurrentDetectionToChordSets()
{
    if (postUnlessOnMessageThread([](auto& self) { self.saveCurrentDetectionToChordSets(); }))
        return SaveResult::nothingToSave;

    // The file of the one before may have failed, and then the track must stay as it is.
    if (!finishBackgroundSave())
        return SaveResult::failed;

    if (!pending || suspended)
        return SaveResult::nothingToSave;

    const auto [result, savedUuid] = writeDetectionChordSet();

    // What could not be written stays pending, so that nobody takes the track for saved and clears it.
    if (result != SaveResult::failed)
        pending = false;

    // Only now, so that an observer that saves again finds nothing left to save.
    if (!savedUuid.isNull())
    {
        announceListedSave();
        notifyObservers(&Observer::detectionSaved, savedUuid);
    }

    return result;
}

bool DetectionChordSetManager::saveCurrentDetectionThen(std::function<void()> then)
{
    jassert(juce::MessageManager::existsAndIsCurrentThread());

    if (isWritingInBackground())
    {
        afterBackgroundSave = std::move(then);
        return true;
    }

    if (saveCurrentDetectionToChordSets() == SaveResult::failed)
        return false;

    // What follows a save comes after its observers have heard of it.
    announceListedSave();

    if (then)
        then();

    return true;
}

void DetectionChordSetManager::saveCurrentDetectionInBackground()
{
    if (postUnlessOnMessageThread([](auto& self) { self.saveCurrentDetectionInBackground(); }))
        return;

    // One at a time, so that each finds the names that those before it took; the next waits for the write in the
    // background, not the message thread.
    if (isWritingInBackground())
    {
        savesAgainAfterWrite = true;
        return;
    }

    finishBackgroundSave();

    if (!pending || suspended)
        return;

    const auto [set, folder] = makeDetectionChordSet();

    if (set == nullptr)
        return;

    // Pending again if the file cannot be written.
    pending = false;
    services.chordSets.expectDetectionSet(set->file);

    std::promise<Written> promise;
    auto& save =
        backgroundSave.emplace(BackgroundSave { .set = set, .folder = folder, .written = promise.get_future() });
    save.writer = std::thread(
        [this, set, write = services.writeFile, promise = std::move(promise)]() mutable
        {
            Written written { .xml = Core::Data::ChordSet::createXml(set) };

            if (written.xml == nullptr)
                written.result = juce::Result::fail(noNotesMessage);
            else
                written.result =
                    write ? write(*written.xml, set->file) : Core::Data::ChordSetXml::write(*written.xml, set->file);

            // Here too, so that the message thread lists the set without reading its thousands of chords again.
            if (written.result.wasOk())
                written.chords = Core::Data::ChordSetXml::readChords(*written.xml);

            promise.set_value(std::move(written));

            // The manager waits for this thread before it goes.
            triggerAsyncUpdate();
        });
}

bool DetectionChordSetManager::finishBackgroundSave(Announce announce)
{
    if (!backgroundSave)
        return true;

    auto save = std::move(*backgroundSave);
    backgroundSave.reset();
    save.writer.join();
    auto written = save.written.get();

    if (!checkWritten(written.result, written.xml.get()))
    {
        releaseUnwrittenName(save.set->file);
        services.chordSets.giveUpExpectedDetectionSet(save.set->file);
        pending = true;
        return false;
    }

    services.chordSets.addWrittenDetectionSet(save.folder, save.set->file, std::move(written.xml),
                                              std::move(written.chords));

    if (services.chordSets.findChordSet(save.set->uuid) == nullptr)
        return true;

    // After the one before it, which may still wait for its step.
    announceListedSave();

    if (announce == Announce::inAStepOfItsOwn)
    {
        unannounced = save.set->uuid;
        announcing.schedule();
    }
    else
    {
        notifyObservers(&Observer::detectionSaved, save.set->uuid);
    }

    return true;
}

void DetectionChordSetManager::announceListedSave()
{
    announcing.cancel();

    if (const auto uuid = std::exchange(unannounced, std::nullopt))
        notifyObservers(&Observer::detectionSaved, *uuid);
}

void DetectionChordSetManager::runWorkAfterSave()
{
    if (auto then = std::exchange(afterBackgroundSave, {}))
        saveCurrentDetectionThen(std::move(then));
}

bool DetectionChordSetManager::isWritingInBackground() const
{
    return backgroundSave && backgroundSave->written.wait_for(std::chrono::seconds(0)) != std::future_status::ready;
}

std::pair<Core::Data::ChordSetPtr, juce::File> DetectionChordSetManager::makeDetectionChordSet() const
{
    const auto arrangement = services.getAnalyseArrangement();
    const auto chords = arrangement != nullptr ? getChordsInScale(*arrangement) : Core::MusicTheory::ChordList {};

    if (chords.empty())
        return {};

    const auto folder = services.getDetectionFolder();
    const auto [name, file] = nameNewDetection(folder);

    auto uuid = juce::Uuid();

    while (services.chordSets.containsChordSet(uuid))
        uuid = juce::Uuid();

    return { services.chordSets.createUserChordSet(file, chords, name, uuid), folder };
}

bool DetectionChordSetManager::checkWritten(const juce::Result& written, const juce::XmlElement* xml)
{
    if (written.wasOk() && xml != nullptr)
        return true;

    services.showWarning(saveFailureTitle, written.getErrorMessage());
    return false;
}

std::pair<DetectionChordSetManager::SaveResult, juce::Uuid> DetectionChordSetManager::writeDetectionChordSet()
{
    const auto [set, folder] = makeDetectionChordSet();

    if (set == nullptr)
        return { SaveResult::nothingToSave, juce::Uuid::null() };

    const auto xml = Core::Data::ChordSet::createXml(set);
    const auto write = services.writeFile ? services.writeFile : Core::Data::ChordSetXml::write;
    const auto written = xml != nullptr ? write(*xml, set->file) : juce::Result::fail(noNotesMessage);

    if (!checkWritten(written, xml.get()))
    {
        releaseUnwrittenName(set->file);
        return { SaveResult::failed, juce::Uuid::null() };
    }

    services.chordSets.addWrittenDetectionSet(folder, set->file, *xml);

    const auto isListed = services.chordSets.findChordSet(set->uuid) != nullptr;
    return { SaveResult::saved, isListed ? set->uuid : juce::Uuid::null() };
}

void DetectionChordSetManager::setChordDurationInPpq(double quarterNotes)
{
    chordDuration = quarterNotes;

    if (postUnlessOnMessageThread([quarterNotes](auto& self) { self.setChordDurationInPpq(quarterNotes); }))
        return;

    const auto arrangement = services.getAnalyseArrangement();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    const UndoManager::ScopedSuspend unrecorded(services.undoManager);
    const auto length = DetectionTrack::toTicks(quarterNotes);
    const auto uids = track->getClipUidsSortedByStart();

    for (std::size_t i = 0; i < uids.size(); ++i)
    {
        track->setClipStart(uids[i], static_cast<double>(i) * length, ActionContext::userEdit());
        track->setClipLength(uids[i], length, ActionContext::userEdit());
    }
}

void DetectionChordSetManager::onClipAdded(Arrangement& arrangement, Uid clipUid)
{
    if (suspended)
        return;

    if (const auto clip = arrangement.getClip(clipUid))
        clipObservers[clipUid] = std::make_unique<ClipObserver>(*this, *clip);

    pending = true;
}

void DetectionChordSetManager::onClipRemoved(Arrangement& arrangement,
                                             const std::shared_ptr<Core::Sequencer::Clip>& clip)
{
    if (suspended)
        return;

    if (clip != nullptr)
        clipObservers.erase(clip->getUid());

    pending = !arrangement.getClips().empty();
}

void DetectionChordSetManager::onClipContentChanged(Core::Sequencer::Clip&)
{
    if (!suspended && services.getAnalyseArrangement() != nullptr)
        pending = true;
}

void DetectionChordSetManager::parameterChanged(const juce::String& id, float value)
{
    constexpr auto switchedOff = 0.5f;

    if (id != ParameterIds::detectRecording || value >= switchedOff)
        return;

    // Posting a message without allocating, since this may be the audio thread.
    saveRequested = true;
    triggerAsyncUpdate();
}

void DetectionChordSetManager::handleAsyncUpdate()
{
    // Listing a long set, and the Browse page's answer to it, are a step's worth: in a step of their own, which waits
    // its turn after the program's other long work.
    if (backgroundSave && !isWritingInBackground())
        listing.schedule();

    // A take that ends while a file's chords come in is the file's, which keeps them once they are all there.
    if (saveRequested.exchange(false) && !(services.isDetectingAFile && services.isDetectingAFile()))
        saveCurrentDetectionInBackground();
}

void DetectionChordSetManager::listWrittenSave()
{
    if (backgroundSave && !isWritingInBackground())
    {
        // A save that failed leaves the track pending and kept: what waited for it goes no further.
        const auto written = finishBackgroundSave(Announce::inAStepOfItsOwn);

        if (std::exchange(savesAgainAfterWrite, false) && written)
            saveCurrentDetectionInBackground();

        if (!written)
            afterBackgroundSave = nullptr;
        else if (afterBackgroundSave != nullptr && !isWritingInBackground())
            workAfterSave.schedule();
    }
}
} // namespace Orvanta::Plugin
