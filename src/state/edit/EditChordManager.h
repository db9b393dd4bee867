#pragma once

#include "core/sequencer/base/ISubject.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/UidOwner.h"
#include "state/edit/EditedChordHighlighter.h"
#include "ui/utility/ClipSelection.h"

#include <juce_audio_basics/juce_audio_basics.h>
#include <juce_events/juce_events.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

class ParameterManager;

namespace Orvanta
{
class KeyboardStateManager;

namespace Core::Sequencer
{
class Clip;
class Project;
class Track;
} // namespace Core::Sequencer

namespace Playback
{
class KeysLock;
}
} // namespace Orvanta

namespace Orvanta::State
{
/** Lets the user change the notes of one chord clip by playing or clicking keys: each key adds its pitch to the chord,
    or takes it out when the chord holds it already.

    The clip is the single selected clip of the arrangement that the user composes in. The project's ClipEditor keeps
    the chord as it was, so that the whole edit becomes one undo step, or none when it is cancelled. The parameter
    "edit_chord_mode" switches the mode on and off.

    Message thread only, but for processMidi() and isEditing(). Work that arrives from elsewhere, or that has to wait
    for the parameters' handlers, is posted, and dropped once the manager is gone. */
class EditChordManager final : public Core::Sequencer::ISubject,
                               public UI::Utility::ClipSelection::Observer,
                               private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Clip = Core::Sequencer::Clip;
    using Uid = Core::Sequencer::Uid;

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        virtual void editStarted(Clip& /*clip*/) {}

        /** Committed is false when the edit was cancelled. */
        virtual void editStopped(bool /*committed*/) {}
    };

    /** What the manager needs of its owner. All of it outlives the manager. */
    struct Services
    {
        Core::Sequencer::Project& project;
        ParameterManager& parameters;
        UI::Utility::ClipSelection& clipSelection;
        KeyboardStateManager& keyboard;
        Playback::KeysLock& keysLock;

        /** 0 for the main arrangement, n for sketch n, nothing for any other arrangement. */
        std::function<std::optional<int>(Uid arrangementUid)> getSectionCIndex;

        /** The one of those that "section_c_track_selection" chooses. */
        std::function<bool(Uid arrangementUid)> isSectionCArrangement;

        /** Tells the user something that needs no answer. */
        std::function<void(const juce::String& title, const juce::String& message)> showInformation;

        /** Lets the suggestions follow the clip under edit; null when the edit ends. */
        std::function<void(Clip* clip)> followEditedClip = [](Clip*) {};

        /** Makes the clip's chord the one that the suggestions start from. */
        std::function<void(const std::shared_ptr<Clip>& clip)> suggestFromClip = [](const auto&) {};

        /** Runs the call once the song that a state handed over brings has replaced this one, at once when none
            waits: an edit turns voice grouping off, whose value is meant for that song by then. */
        std::function<void(std::function<void()> call)> whenSongIsCurrent = [](const auto& call) { call(); };
    };

    enum class Ending
    {
        commit,
        cancel
    };

    /** Whether stopping also switches "edit_chord_mode" off. */
    enum class ModeParameter
    {
        keep,
        reset
    };

    static constexpr int keyQueueSize = 128;

    explicit EditChordManager(Services services);
    ~EditChordManager() override;

    /** The handler of "edit_chord_mode". Starts an edit of the selected clip, or commits the running one. */
    void onModeParamChanged(bool isOn);

    /** Puts the clip that now stands on the track back into the selection, if the edited one was selected. */
    void stopChordEdit(Ending ending, ModeParameter modeParameter);

    /** Switches the mode off unless the selection is the clip under edit, or one that could be edited. */
    void stopChordEditIfSelectionNotEditable();

    /** The one clip of the selection; null when there are none or several. */
    std::shared_ptr<Clip> getSelectedClip() const;

    /** The selected clip while it is the one under edit, else null. */
    std::shared_ptr<Clip> getEditedClip() const;

    /** What a click on a key of the keyboard or the fretboard does: with the project's velocity. */
    void toggleNote(int pitch);

    /** Takes the note of that pitch out of the chord, or adds one. Nothing for a clip that is not under edit. */
    void editChordKey(Clip& clip, int pitch, int velocity);

    /** Audio thread. Queues the block's note-ons for the message thread while a chord is edited; leaves the MIDI as it
        is, so that the keys also sound. Beyond keyQueueSize - 1 waiting keys, the newest are dropped. */
    void processMidi(const juce::MidiBuffer& midi);

    /** Selects a clip of the main arrangement or a sketch, opens it on the Variations page and starts editing it. */
    void editClip(std::shared_ptr<Clip> clip);

    /** Adds an empty chord clip to a track of the main arrangement or a sketch, as one undo step, and edits it. Without
        a start it goes after the track's last clip. */
    void appendRestChordAndEdit(Core::Sequencer::Track& track, std::optional<double> start, double length);

    /** Any thread. */
    bool isEditing() const { return editing; }

private:
    void startChordEdit();
    void turnOffVoiceGrouping();
    void switchModeOff();
    int getDefaultVelocity() const;

    /** Runs the step later on the message thread, if the manager still exists. False where it cannot be posted: the
        message loop is ending. */
    bool post(std::function<void(EditChordManager&)> step);

    void onSelectedItemsChanged(const std::shared_ptr<Clip>& clip, bool selected) override;
    void handleAsyncUpdate() override;

    Services services;
    std::atomic<bool> editing { false };
    /** While a check of the edit against the selection waits: it serves every change before it runs, so that a gesture
        of thousands of clips posts one message, not one each. */
    bool selectionCheckPosted = false;
    EditedChordHighlighter highlighter;
    Core::Sequencer::ScopedObserver<EditChordManager, UI::Utility::ClipSelection> selectionObservation;

    /** Note numbers from the audio thread. */
    juce::AbstractFifo keyFifo { keyQueueSize };
    std::array<int, keyQueueSize> keys {};

    JUCE_DECLARE_WEAK_REFERENCEABLE(EditChordManager)
    JUCE_DECLARE_NON_COPYABLE(EditChordManager)
};
} // namespace Orvanta::State
