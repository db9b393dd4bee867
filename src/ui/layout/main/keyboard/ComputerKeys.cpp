/*
 * Turns held letters into notes on the keyboard state. Each update compares the letters that are
 * down with the notes remembered in started, and starts or ends only what differs. A letter's
 * index in letters is its distance in semitones from the C of the base octave.
 */
#include "ui/layout/main/keyboard/ComputerKeys.h"

#include <utility>

namespace Orvanta::UI::Layout
{
namespace
{
/** JUCE's keyboard plays its letters at full velocity. */
constexpr float velocity = 1.0f;
constexpr int notesPerOctave = 12;
} // namespace

juce::KeyPress ComputerKeys::keyPressOf(std::size_t index)
{
    return juce::KeyPress(letters[index], juce::ModifierKeys(), 0);
}

bool ComputerKeys::isMapped(const juce::KeyPress& key)
{
    for (std::size_t index = 0; index < letters.size(); ++index)
        if (keyPressOf(index) == key)
            return true;

    return false;
}

bool ComputerKeys::update(const std::function<bool(const juce::KeyPress&)>& isDown)
{
    bool changed = false;

    for (std::size_t index = 0; index < letters.size(); ++index)
    {
        const auto down = isDown(keyPressOf(index));

        if (!down && started[index] != none)
        {
            end(index);
            changed = true;
        }
        else if (down && started[index] == none)
        {
            // With the default octave "a" gives 12 * 6 + 0 = 72. In octave 10 "y", at index 8,
            // would give 128, past MIDI's last note: it stays unstarted, so a later update still
            // starts it if the octave has moved down while it is held.
            const auto note = notesPerOctave * baseOctave + static_cast<int>(index);

            if (note >= 128)
                continue;

            // Two letters reach one note when the octave moved between their presses: the note starts once, and ends
            // with the last of them.
            if (!isHeldByAnother(index, note))
                keyState.noteOn(midiChannel, note, velocity);

            started[index] = note;
            changed = true;
        }
    }

    return changed;
}

void ComputerKeys::releaseAll()
{
    // Of two letters on one note, the first to end sends nothing and the second sends the
    // note-off.
    for (std::size_t index = 0; index < letters.size(); ++index)
        if (started[index] != none)
            end(index);
}

bool ComputerKeys::isHeldByAnother(std::size_t index, int note) const
{
    for (std::size_t other = 0; other < letters.size(); ++other)
        if (other != index && started[other] == note)
            return true;

    return false;
}

void ComputerKeys::end(std::size_t index)
{
    const auto note = std::exchange(started[index], none);

    if (!isHeldByAnother(index, note))
        keyState.noteOff(midiChannel, note, 0.0f);
}
} // namespace Orvanta::UI::Layout
