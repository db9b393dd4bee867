#pragma once

#include "core/sequencer/base/Serializable.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <string>
#include <vector>

/** The song's text in a saved state, and the same song written in other orders, as other versions of the program
    write it. Any thread. */
namespace Orvanta::Testing::StoredSongs
{
/** The text of the state's "Project". */
juce::String projectTextOf(const juce::MemoryBlock& state);

/** The state with its "Project" text replaced. */
juce::MemoryBlock withProjectText(const juce::MemoryBlock& state, const juce::String& text);

/** The song's text with its lists in the order of `listKeys`, and its transforms in the order that `ordered` leaves
    them. */
juce::String writtenWith(const Core::Sequencer::SerializedData& song, const std::vector<std::string>& listKeys,
                         const std::function<void(std::vector<Core::Sequencer::SerializedData>&)>& ordered);

/** Puts the transforms in the order of their uids, as the program wrote them while the global ones came first. */
void sortByUid(std::vector<Core::Sequencer::SerializedData>& transforms);

/** The state with its song written with the transforms in the order of their uids. */
juce::MemoryBlock withTransformsByUid(const juce::MemoryBlock& state);
} // namespace Orvanta::Testing::StoredSongs
