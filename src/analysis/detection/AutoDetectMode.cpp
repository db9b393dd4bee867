#include "analysis/detection/AutoDetectMode.h"

#include "analysis/detection/DetectionTrack.h"
#include "state/browse/Browse.h"

namespace Orvanta::Suggest
{
AutoDetectMode::AutoDetectMode(std::weak_ptr<Arrangement> arrangement, State::Browse& browseToUpdate,
                               Core::Sequencer::UndoManager& undoManagerToUse)
    : undoManager(undoManagerToUse), browse(browseToUpdate), analyseArrangement(std::move(arrangement))
{
    if (const auto locked = analyseArrangement.lock())
        if (const auto track = locked->getMasterTrack())
            masterTrackObserver =
                std::make_unique<Core::Sequencer::ScopedObserver<AutoDetectMode, Track>>(*this, *track);
}

AutoDetectMode::~AutoDetectMode()
{
    steps.cancel();
    cancelPendingUpdate();
}

void AutoDetectMode::requestUpdate()
{
    pending.exchange(true);
    triggerAsyncUpdate();
}

void AutoDetectMode::setMode(bool shouldBeAutomatic, bool triggerNow)
{
    automatic = shouldBeAutomatic;

    if (triggerNow)
        triggerAsyncUpdate();
}

void AutoDetectMode::handleAsyncUpdate()
{
    if (pending.exchange(false) || automatic)
        update();
}

void AutoDetectMode::updateIfAutomatic()
{
    if (automatic)
        update();
}

void AutoDetectMode::update()
{
    steps.cancel();
    const auto arrangement = analyseArrangement.lock();

    if (arrangement == nullptr)
        return;

    const Core::Sequencer::UndoManager::ScopedSuspend unrecorded(undoManager);
    constexpr auto allowWithoutScale = true;
    Core::MusicTheory::ChordList chords;

    for (const auto uid : Core::Analysis::DetectionTrack::getClipUids(*arrangement))
        if (const auto* sequence = arrangement->getNoteSequence(uid); sequence != nullptr && sequence->isChord())
            if (const auto chord = sequence->getChord())
                if (auto theoryChord = chord->getChord(allowWithoutScale))
                    chords.push_back(std::move(theoryChord));

    if (chords.empty())
        return;

    analyser.clear();
    analyser.setChords(std::move(chords));
    analyser.beginAnalysis();
    rankingDone = false;
    steps.schedule();
}

void AutoDetectMode::continueUpdate()
{
    // Gathering the chords, ranking the scales and choosing the best one each take steps of their own.
    if (!rankingDone)
    {
        rankingDone = analyser.continueAnalysis(stepBudget);
        steps.schedule();
        return;
    }

    rankingDone = false;
    const Core::Sequencer::UndoManager::ScopedSuspend unrecorded(undoManager);
    browse.setScaleAnalysis(analyser.getResults(), State::Browse::SelectFirstScale::yes);
}
} // namespace Orvanta::Suggest
