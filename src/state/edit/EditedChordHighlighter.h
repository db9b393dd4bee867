#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/clips/NoteSequence.h"

#include <optional>

namespace Orvanta
{
class KeyboardStateManager;

namespace Core::Sequencer
{
class Clip;
}
} // namespace Orvanta

namespace Orvanta::State
{
/** Lights the keys of the chord under edit on the keyboards, and follows the chord as it changes. Message thread only.
 */
class EditedChordHighlighter final : public Core::Sequencer::NoteSequence::Observer
{
public:
    explicit EditedChordHighlighter(KeyboardStateManager& keyboardToMark);
    ~EditedChordHighlighter() override;

    /** A clip without notes, or null, lights nothing. */
    void setClip(Core::Sequencer::Clip* clip);
    void clear();

    /** Lights the keys that a press would take out of the chord: those of its notes after any semitone shift. */
    void update(Core::Sequencer::NoteSequence& sequence);

private:
    // A change of the notes always reaches one of these; which one depends on the modifiers at work.
    void onSlaveChordChanged(Core::Sequencer::NoteSequence& sequence) override { update(sequence); }
    void onTransformedChordChanged(Core::Sequencer::NoteSequence& sequence) override { update(sequence); }

    KeyboardStateManager& keyboard;
    std::optional<Core::Sequencer::ScopedObserver<EditedChordHighlighter, Core::Sequencer::NoteSequence>>
        sequenceObservation;
};
} // namespace Orvanta::State
