#pragma once

#include <juce_core/juce_core.h>

#include <vector>

/** The orders in which an arpeggio visits the notes of a chord. Any thread. */
namespace Orvanta::Core::Sequencer::Arpeggio
{
/** Stored by number. */
enum class PatternType
{
    up,
    down,
    upDown,
    upDownRepeat,
    downUp,
    downUpRepeat,
    doubledUp,
    doubledDown,
    converge,
    diverge,
    convergeDiverge,
    thumbUp,
    thumbUpDown,
    pinkyUp,
    pinkyUpDown,
    spanishTremolo
};

/** In the order of PatternType. */
const juce::StringArray& getPatternNames();

/** One cycle over that many notes, as indexes with 0 for the lowest. An unknown pattern goes up. The patterns that
    turn round or alternate are empty for a single note. */
std::vector<int> makeStepOrder(int count, PatternType pattern);

/** The same into `order`, with `line` as room for a run; both are emptied first. Allocates nothing when `order` has
    room for six steps a note and `line` for two. */
void makeStepOrder(int count, PatternType pattern, std::vector<int>& order, std::vector<int>& line);
} // namespace Orvanta::Core::Sequencer::Arpeggio
