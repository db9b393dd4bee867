#pragma once

#include "analysis/audio/DeliveryPace.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/PacedSteps.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"

#include <juce_events/juce_events.h>

namespace Orvanta::State
{
class Browse;
}

namespace Orvanta::Suggest
{
/** Finds the key of the chords on the detection track and has Browse select it. It runs when asked, once however often
    it was asked meanwhile; while automatic, also after every change of the track's clips. The chords are gathered, the
    key of a long track is found in steps of about `stepBudget`, the ranked scales are shown and the best one is chosen,
    each in a step of its own with the program's other work between them; a request meanwhile starts over with the
    chords as they are then. Message thread only. */
class AutoDetectMode final : public Core::Sequencer::Track::Observer, private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Arrangement = Core::Sequencer::Arrangement;

    /** Follows the master track that the arrangement has now. */
    AutoDetectMode(std::weak_ptr<Arrangement> analyseArrangement, State::Browse& browse,
                   Core::Sequencer::UndoManager& undoManager);
    ~AutoDetectMode() override;

    void requestUpdate();
    void setMode(bool automatic, bool triggerNow);

private:
    using Uid = Core::Sequencer::Uid;
    using Track = Core::Sequencer::Track;

    /** As a delivery's steps, so that a busy machine that stretches one still answers the user soon. */
    static constexpr std::chrono::milliseconds stepBudget = Core::DeliveryPace::budget;

    /** What the next step does. */
    enum class Stage
    {
        gather,
        rank,
        show,
        choose
    };

    void handleAsyncUpdate() override;
    void update();
    void continueUpdate();
    void gatherChords();

    void onClipAttached(Track&, Uid) override { updateIfAutomatic(); }
    void onClipDetached(Track&, Uid) override { updateIfAutomatic(); }
    void onClipMoved(Track&, Uid) override { updateIfAutomatic(); }
    void onClipResized(Track&, Uid) override { updateIfAutomatic(); }
    void onClipChanged(Track&, Uid) override { updateIfAutomatic(); }
    void updateIfAutomatic();

    Core::Sequencer::UndoManager& undoManager;
    State::Browse& browse;
    std::weak_ptr<Arrangement> analyseArrangement;
    std::unique_ptr<Core::Sequencer::ScopedObserver<AutoDetectMode, Track>> masterTrackObserver;
    Core::MusicTheory::ScaleAnalyser analyser;
    bool automatic = false;
    Stage stage = Stage::gather;
    std::atomic<bool> pending { false };
    Core::PacedSteps steps { stepBudget, [this] { continueUpdate(); } };
};
} // namespace Orvanta::Suggest
