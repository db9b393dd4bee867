#pragma once

#include <juce_data_structures/juce_data_structures.h>

namespace Orvanta::Core::Parameters
{

/** Reads a tree in JUCE's binary form from bytes that may be damaged. The result is invalid unless they hold a whole
    tree of this type. JUCE's own reader believes any count it finds, and passes a tree that is cut short as good.
*/
juce::ValueTree readCheckedTree(const void* data, std::size_t size, const juce::Identifier& expectedType);

/** The longest text that readCheckedTreeWithoutLongTexts() keeps, in bytes: far longer than a name or a number. */
inline constexpr std::size_t longestKeptText = 4096;

/** As readCheckedTree(), but a property that holds a longer text than that is left out: for a reader of names and
    numbers, whom a song's tens of megabytes of text would cost a copy. Valid exactly when readCheckedTree() is. */
juce::ValueTree readCheckedTreeWithoutLongTexts(const void* data, std::size_t size,
                                                const juce::Identifier& expectedType);

/** True exactly when readCheckedTree() would give a valid tree, which it does not build: a song's tree holds megabytes
    of text, and a question asks for no copy of them. */
bool holdsCheckedTree(const void* data, std::size_t size, const juce::Identifier& expectedType);

/** Reads the whole tree that starts at the stream's position, and moves the stream past it. Invalid, and the stream
    left where it was, when no whole tree starts there. */
juce::ValueTree readCheckedTree(juce::MemoryInputStream& stream);

} // namespace Orvanta::Core::Parameters
