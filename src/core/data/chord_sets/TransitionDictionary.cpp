/*
 * Packs counted strings into a dawgdic word graph with a guide that ranks them by count, and
 * completes a prefix by walking the graph to its end and listing the endings from there.
 */
#include "core/data/chord_sets/TransitionDictionary.h"

#include <dawgdic/dawg-builder.h>
#include <dawgdic/dictionary-builder.h>
#include <dawgdic/ranked-completer.h>
#include <dawgdic/ranked-guide-builder.h>

namespace Orvanta::Suggest
{
struct TransitionDictionary::Index
{
    dawgdic::Dictionary dictionary;
    dawgdic::RankedGuide guide;
};

TransitionDictionary::TransitionDictionary(const Counts& counts)
{
    // The builder needs its keys in byte order, which is that of the map.
    dawgdic::DawgBuilder builder;

    for (const auto& [key, count] : counts)
        builder.Insert(key.c_str(), count);

    dawgdic::Dawg graph;
    auto built = std::make_shared<Index>();

    // Kept only when all three stages succeed; otherwise index stays null and complete returns
    // nothing.
    if (builder.Finish(&graph) && dawgdic::DictionaryBuilder::Build(graph, &built->dictionary)
        && dawgdic::RankedGuideBuilder::Build(graph, built->dictionary, &built->guide))
        index = std::move(built);
}

juce::StringArray TransitionDictionary::complete(const std::string& prefix) const
{
    if (index == nullptr)
        return {};

    auto state = index->dictionary.root();

    // Fails when no key begins with the prefix.
    if (!index->dictionary.Follow(prefix.c_str(), &state))
        return {};

    dawgdic::RankedCompleter completer(index->dictionary, index->guide);
    completer.Start(state);
    juce::StringArray endings;

    // The completer's key holds only the characters after the start state, not the prefix.
    while (completer.Next())
        endings.add(juce::String::fromUTF8(completer.key()));

    return endings;
}
} // namespace Orvanta::Suggest
