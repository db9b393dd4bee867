#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <vector>

namespace Orvanta::Testing
{

/** How many damaged inputs a test tries, and from which seed: a few hundred from a fixed seed, unless
    ORVANTA_FUZZ_COUNT and ORVANTA_FUZZ_SEED say otherwise. ORVANTA_FUZZ_FIRST skips to one case of a run, so that
    a failure can be had again alone. */
struct FuzzRun
{
    static constexpr juce::int64 defaultSeed = 20261229;

    /** `defaultCount` is for CI; a kind whose cases take long asks for fewer. */
    static FuzzRun fromEnvironment(int defaultCount = 300);

    /** Just these cases of the default seed, whatever the environment says: cases that once went wrong, which lie
        beyond the count that CI runs. `inputCheck` is given the input of each, to tell that the case still makes the
        input that went wrong. */
    static FuzzRun ofCases(std::vector<int> indices, std::function<void(const juce::MemoryBlock&)> inputCheck);

    int count = 0;
    juce::int64 seed = 0;
    int first = 0;

    /** When there are some, just these cases run, not those from `first` on. */
    std::vector<int> cases;
    std::function<void(const juce::MemoryBlock&)> inputCheck;

    /** The seed of one case, the same in every run with the same seed. The bits are mixed: juce::Random's first
        numbers from neighbouring seeds are nearly the same, so that a run of a few hundred would pick its first
        choices, such as which file to damage, all alike. */
    juce::int64 seedOf(int index) const;

    /** Runs `runCase(index)` for every case, checks its input with `inputCheck` if there is one, and stops at the
        first case that fails. When one takes longer than the limit (five times as long with the sanitizers), it names
        that case, saves its input (the bytes `currentInput` gives) where ORVANTA_FUZZ_OUT says or in the temporary
        folder, and ends the program, since a hang cannot be undone from within. */
    void forEachCase(const char* kind, const std::function<void(int index)>& runCase,
                     const std::function<juce::MemoryBlock()>& currentInput = {}, int secondsLimit = 10) const;
};

/** An input check for cases that once made an empty input, to tell that they still do. */
void expectNoBytes(const juce::MemoryBlock& input);

/** The bytes of a file. */
juce::MemoryBlock contentsOf(const juce::File& file);

/** Makes the file hold just these bytes, in a folder made for it. No bytes make an empty file, which
    juce::File::replaceWithData would delete instead: a loader then meets no file, not an empty one. */
[[nodiscard]] bool writeWhole(const juce::File& file, const juce::MemoryBlock& data);

/** Whether the file is there and holds just these bytes, to tell that it is still what it was: an empty input is still
    an empty file. */
[[nodiscard]] bool holdsExactly(const juce::File& file, const juce::MemoryBlock& data);

/** A tree in JUCE's binary form with one child to a level, each without properties: what no reader may recurse into. */
juce::MemoryBlock nestedTree(const juce::String& rootType, int levels);

} // namespace Orvanta::Testing
