/*
 * Runs key detection as a chain of steps on the message thread. A request or a clip change leads
 * to update(), which schedules continueUpdate(); that does the work of the current stage, sets the
 * next and schedules itself again. A run ends where a step returns without scheduling another. The
 * stage and the analyser's contents carry over between steps, so a new run has to reset the stage
 * first.
 */
#include "analysis/detection/AutoDetectMode.h"

#include "analysis/detection/DetectionTrack.h"
#include "core/music_theory/Scale.h"
#include "state/browse/Browse.h"

namespace Orvanta::Suggest
{
AutoDetectMode::AutoDetectMode(std::weak_ptr<Arrangement> arrangement, State::Browse& browseToUpdate,
                               Core::Sequencer::UndoManager& undoManagerToUse)
    : undoManager(undoManagerToUse), browse(browseToUpdate), analyseArrangement(std::move(arrangement))
{
    // Without an arrangement or master track here, no clip change is heard, but requestUpdate()
    // still works, as gatherChords() locks the arrangement anew.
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
    // Makes the request count while automatic is off; several before the handler runs give one
    // update.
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
    // The exchange stands first so that the flag is also cleared while automatic; otherwise an old
    // request could still run after automatic is switched off.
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
    // After the messages waiting now, such as the work that asked for it, as gathering a long track takes a while.
    steps.cancel();
    // A cancelled run may have stopped at rank or show, and would otherwise go on with its old
    // chords.
    stage = Stage::gather;
    steps.schedule();
}

void AutoDetectMode::continueUpdate()
{
    switch (stage)
    {
        case Stage::gather:
            gatherChords();
            return;

        case Stage::rank:
            if (analyser.continueAnalysis(stepBudget))
                stage = Stage::show;

            steps.schedule();
            return;

        case Stage::show:
        {
            // The list of scales is laid out apart from the new key, which reaches every row and chord.
            const Core::Sequencer::UndoManager::ScopedSuspend unrecorded(undoManager);
            browse.setScaleAnalysis(analyser.getResults(), State::Browse::SelectFirstScale::no);
            stage = Stage::choose;
            steps.schedule();
            return;
        }

        case Stage::choose:
        {
            // Set before the checks, so that every return below leaves the next run at its
            // beginning.
            stage = Stage::gather;
            const auto& shown = browse.getScaleAnalysis();

            // Unless the list shown meanwhile is another's, as a chord set's chosen on the Browse page gives.
            if (shown != analyser.getResults() || shown == nullptr || shown->empty() || shown->front().scale == nullptr)
                return;

            const Core::Sequencer::UndoManager::ScopedSuspend unrecorded(undoManager);
            browse.setSelectedScale(shown->front().scale->getId());
            return;
        }
    }
}

void AutoDetectMode::gatherChords()
{
    const auto arrangement = analyseArrangement.lock();

    if (arrangement == nullptr)
        return;

    const Core::Sequencer::UndoManager::ScopedSuspend unrecorded(undoManager);
    constexpr auto allowWithoutScale = true;
    Core::MusicTheory::ChordList chords;

    // Repeats are kept: a row of C, G, C gives three entries.
    for (const auto uid : Core::Analysis::DetectionTrack::getClipUids(*arrangement))
        if (const auto* sequence = arrangement->getNoteSequence(uid); sequence != nullptr && sequence->isChord())
            if (const auto chord = sequence->getChord())
                if (auto theoryChord = chord->getChord(allowWithoutScale))
                    chords.push_back(std::move(theoryChord));

    // Ends the run with the scales and key shown before left as they were.
    if (chords.empty())
        return;

    analyser.clear();
    analyser.setChords(std::move(chords));
    analyser.beginAnalysis();
    stage = Stage::rank;
    steps.schedule();
}
} // namespace Orvanta::Suggest
