#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <vector>

namespace Orvanta::Testing
{

/** Makes damaged copies of files that the program wrote, the same copies for the same seed: bytes flipped, cut,
    inserted or spliced from another file, and for the formats with a structure, changes to that structure (a value of
    the wrong type, a child missing or repeated, huge numbers and counts, deep nesting). */
class Mutator final
{
public:
    explicit Mutator(juce::int64 seed) : random(seed) {}

    /** One to four changes to the bytes; `others` are the seeds that a splice takes from. */
    juce::MemoryBlock mutateBytes(const juce::MemoryBlock& input, const std::vector<juce::MemoryBlock>& others);

    /** A change to a copy of the tree; the tree passed in is left alone. */
    juce::ValueTree mutateTree(const juce::ValueTree& input);

    /** A change to a copy of the document. */
    std::unique_ptr<juce::XmlElement> mutateXml(const juce::XmlElement& input);

    /** A change to a copy of a parsed JSON text. */
    juce::var mutateJson(const juce::var& input);

    /** A value that a loader is unlikely to expect where it is. */
    juce::var oddValue();
    juce::var oddJsonValue();

    /** The text form of oddValue(), for attributes. */
    juce::String oddText();

    /** A 32-bit number at the edge of some range. */
    juce::uint32 oddNumber();

    int nextInt(int maxValue) { return random.nextInt(juce::jmax(1, maxValue)); }
    bool chance(int percent) { return random.nextInt(100) < percent; }

private:
    juce::Random random;
};

} // namespace Orvanta::Testing
