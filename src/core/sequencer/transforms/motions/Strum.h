#pragma once

#include "core/sequencer/clips/TransformedNote.h"

/** One stroke across a chord, as the strum and the strummed sequences play it. Any thread. */
namespace Orvanta::Core::Sequencer::Strumming
{
/** Stored by number. */
enum class ProfileType
{
    slower,
    slow,
    medium,
    fast,
    faster,
    randomSpeed
};

/** Stored by number. As on a guitar, a down stroke begins with the lowest note. */
enum class Direction
{
    alternate,
    down,
    up,
    random
};

/** The way that one strum went. The numbers go into the seed of the next one's random choices. */
enum class Stroke
{
    up = -1,
    none = 0,
    down = 1
};

/** In the order of their enums. */
const juce::StringArray& getProfileNames();
const juce::StringArray& getDirectionNames();

/** Strums a chord that is sorted by key: its notes come to start one after another, in their new order, and end
    together. Those that would start too late to sound are removed. An unknown profile is slow.

    Random choices follow from the notes' uids and the previous stroke, so they are the same in every run.

    @param tempo     in beats per minute; a strum takes the same time at any tempo
    @param previous  the stroke to alternate with, which is replaced by this one
*/
void strumChord(TransformedNotes& notes, Direction direction, ProfileType profile, double tempo, Stroke& previous);
} // namespace Orvanta::Core::Sequencer::Strumming
