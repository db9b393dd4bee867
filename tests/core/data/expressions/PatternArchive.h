#pragma once

#include "core/data/expressions/ExpressionImport.h"

namespace Orvanta::Testing
{

/** A pattern file that plays its notes one beat apart. */
struct PatternFile
{
    juce::String folder;
    juce::String subfolder;
    juce::String name;
    std::vector<int> notes { 60, 64, 67 };
    juce::Uuid uuid {};

    juce::String toJson() const;
};

juce::MemoryBlock zip(const std::vector<std::pair<juce::String, juce::String>>& namesAndTexts);
juce::MemoryBlock makeArchive(const std::vector<PatternFile>& patterns);
juce::MemoryBlock toBlock(const juce::String& text);

Core::Data::ExpressionContents importArchive(const juce::MemoryBlock& archive, const juce::String& catalogue = {});

/** The names, with commas between them. */
juce::String namesOf(const Core::Data::ExpressionSetList& sets);

} // namespace Orvanta::Testing
