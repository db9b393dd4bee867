#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace Orvanta::Suggest
{
/** Counted keys, stored so that those with a given beginning come out most frequent first without being sorted.
    Immutable; any thread. */
class TransitionDictionary final
{
public:
    using Counts = std::map<std::string, int>;

    /** A dictionary without keys. */
    TransitionDictionary() = default;

    explicit TransitionDictionary(const Counts& counts);

    /** What follows the prefix in each key that begins with it, by falling count. */
    juce::StringArray complete(const std::string& prefix) const;

private:
    struct Index;
    std::shared_ptr<const Index> index;
};
} // namespace Orvanta::Suggest
