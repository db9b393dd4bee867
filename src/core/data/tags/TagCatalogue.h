#pragma once

#include <juce_core/juce_core.h>

#include <map>
#include <vector>

namespace Orvanta::Core::Data
{

/** What the tag catalogue says about one chord set or one pattern. */
struct TagRow
{
    juce::String name;
    juce::String type;
    juce::String subCategory;
    juce::String moods;  ///< Comma-separated, see splitTags().
    juce::String genres; ///< Comma-separated, see splitTags().
};

/** The rows of "tagging.json", indexed by name. Read-only once built, so any thread may use it. */
class TagCatalogue final
{
public:
    /** Anything but a JSON array gives an empty catalogue. */
    explicit TagCatalogue(juce::InputStream& json);

    /** The rows, in file order, that bear one of the names and whose type is the given one, whole or cut before its
        last "s" ("Song Set" for "Song Sets"). Case is ignored. */
    std::vector<TagRow> findRows(const juce::StringArray& names, const juce::String& type) const;

private:
    std::vector<TagRow> rows;
    std::multimap<juce::String, size_t> positionsByLowerCaseName;
};

/** The words of a comma-separated list, trimmed. Pieces of two bytes or fewer are not words. */
juce::StringArray splitTags(const juce::String& list);

} // namespace Orvanta::Core::Data
