#pragma once

#include "core/data/expressions/ExpressionContents.h"

#include <cstdint>
#include <optional>

namespace Orvanta::Core::Data
{

/** The file that keeps the imported library, so that a start-up parses and sorts nothing.

    It holds the version key, the three trees, the main list and the passages, and ends in a checksum over all that
    and the data it was imported from. All instances on the machine share it. Any thread but the audio thread. */
class ExpressionSetsCache final
{
public:
    using Fingerprint = std::uint64_t;

    ExpressionSetsCache(juce::File cacheFile, juce::String versionKeyToUse);

    /** Stands for the data that a library is imported from. */
    static Fingerprint fingerprint(const juce::MemoryBlock& archive, const juce::MemoryBlock& catalogue);

    /** True when there is no file, or another version of the program wrote it. */
    bool isOutOfDate() const;

    /** Nothing when the file is out of date, damaged or made from other data. */
    std::optional<ExpressionContents> readCache(Fingerprint source) const;

    /** Replaces the file in one step. A failure only costs the next start-up another import. */
    void writeCache(const ExpressionContents& contents, Fingerprint source) const;

private:
    const juce::File file;
    const juce::String versionKey;
};

} // namespace Orvanta::Core::Data
