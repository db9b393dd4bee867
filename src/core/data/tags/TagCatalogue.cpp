/*
 * Indexes the JSON rows by lower-case name and looks them up by name and type. The index holds
 * positions in the row list, so rows may only be appended, never reordered or removed. A small
 * helper splits the rows' tag lists into words.
 */
#include "core/data/tags/TagCatalogue.h"

#include <set>

namespace Orvanta::Core::Data
{

namespace
{
constexpr size_t shortestTagInBytes = 3;

TagRow readRow(const juce::var& row)
{
    return { .name = row["Name"].toString(),
             .type = row["Type"].toString(),
             .subCategory = row["Sub Category"].toString(),
             .moods = row["Feel/Mood"].toString(),
             .genres = row["Genre"].toString() };
}
} // namespace

TagCatalogue::TagCatalogue(juce::InputStream& json)
{
    const auto parsed = juce::JSON::parse(json);

    if (const auto* array = parsed.getArray())
    {
        for (const auto& row : *array)
        {
            rows.push_back(readRow(row));
            positionsByLowerCaseName.emplace(rows.back().name.toLowerCase(), rows.size() - 1);
        }
    }
}

std::vector<TagRow> TagCatalogue::findRows(const juce::StringArray& names, const juce::String& type) const
{
    // A set drops rows found through two names and brings the positions back into file order.
    std::set<size_t> positions;

    for (const auto& name : names)
        for (auto [entry, end] = positionsByLowerCaseName.equal_range(name.toLowerCase()); entry != end; ++entry)
            positions.insert(entry->second);

    // Without a lower-case "s" the text stays whole, and both comparisons are the same.
    const auto singular = type.upToLastOccurrenceOf("s", false, false);
    std::vector<TagRow> found;

    for (const auto position : positions)
        if (const auto& row = rows[position]; row.type.equalsIgnoreCase(type) || row.type.equalsIgnoreCase(singular))
            found.push_back(row);

    return found;
}

juce::StringArray splitTags(const juce::String& list)
{
    juce::StringArray words;

    // "Happy, UK,Dark" gives "Happy" and "Dark", as "UK" has only two bytes.
    for (const auto& piece : juce::StringArray::fromTokens(list, ",", {}))
        if (const auto word = piece.trim(); word.getNumBytesAsUTF8() >= shortestTagInBytes)
            words.add(word);

    return words;
}

} // namespace Orvanta::Core::Data
