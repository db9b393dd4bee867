#pragma once

#include "core/sequencer/transforms/Transform.h"
#include "support/TestDocument.h"

namespace Orvanta::Testing
{
using Settings = std::vector<std::pair<const char*, std::any>>;

/** Chords as a motion receives them. The notes' links live as long as this object. */
struct ChordNotes
{
    /** Appends a chord at velocity 100, read in the named scale if there is one. */
    ChordNotes& add(const Keys& keys, double start = 0.0, double length = bar, const juce::String& scale = {});

    /** Marks the notes as those of a chord sequence. */
    ChordNotes& asChordSequence();

    Core::Sequencer::TransformedNotes notes;
    std::vector<std::shared_ptr<Core::Sequencer::Chord>> chords;
};

PlayedNotes toPlayedNotes(const Core::Sequencer::TransformedNotes& notes);

/** The keys in the order in which they are played. */
std::vector<int> keysOf(const PlayedNotes& notes);

/** Writes properties without an undo step. */
void configure(Core::Sequencer::Transform& transform, const Settings& settings);
} // namespace Orvanta::Testing
