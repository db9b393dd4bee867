/*
 * Keeps the editedChord layer of the keyboard in step with one observed sequence. setClip() swaps
 * the observation and paints once; later changes come in through the observer callbacks and take
 * the same update().
 */
#include "state/edit/EditedChordHighlighter.h"

#include "core/sequencer/clips/Clip.h"
#include "playback/keyboard/KeyboardStateManager.h"

namespace Orvanta::State
{
using Core::Sequencer::NoteSequence;

EditedChordHighlighter::EditedChordHighlighter(KeyboardStateManager& keyboardToMark) : keyboard(keyboardToMark) {}

EditedChordHighlighter::~EditedChordHighlighter() = default;

void EditedChordHighlighter::setClip(Core::Sequencer::Clip* clip)
{
    auto* sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

    if (sequence == nullptr)
    {
        clear();
        return;
    }

    // Ends the old observation first, so a change in the former sequence can't repaint the keys.
    sequenceObservation.reset();
    sequenceObservation.emplace(*this, *sequence);
    update(*sequence);
}

void EditedChordHighlighter::clear()
{
    sequenceObservation.reset();
    keyboard.setAllKeys(KeyLayer::editedChord, false);
}

void EditedChordHighlighter::update(NoteSequence& sequence)
{
    // Wiped before the chord test, so a sequence that stops being a chord leaves no key lit.
    keyboard.setAllKeys(KeyLayer::editedChord, false);

    if (!sequence.isChord())
        return;

    for (const auto& note : sequence.getSlaveChordNotes())
        keyboard.setKey(note.key, KeyLayer::editedChord, true);
}
} // namespace Orvanta::State
