#pragma once

#include "core/data/expressions/ExpressionContents.h"

/** The shape and the order of the library's browse trees; see ExpressionSets. Any thread. */
namespace Orvanta::Core::Data::ExpressionTrees
{

bool isLeaf(const juce::ValueTree& node);
bool holdsFolder(const juce::ValueTree& node);

/** Null for a folder. */
juce::Uuid getSetId(const juce::ValueTree& leaf);

/** Files the main list in three new, sorted trees. */
void build(ExpressionContents& contents);

/** Orders names by their text, then by a number at their end: "Riff 2", "Riff 10", "Riff". */
bool comesFirstNaturally(const juce::String& a, const juce::String& b);

} // namespace Orvanta::Core::Data::ExpressionTrees
