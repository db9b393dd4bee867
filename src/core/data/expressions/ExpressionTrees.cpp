/*
 * Files expression sets as leaves in three nested trees, one by folder, one by mood and one by
 * genre, then sorts them level by level. Insertion creates missing folders on the way down, and a
 * node counts as a leaf once it carries a set's uuid. Sorting relies on that mark, so it runs
 * after the last insertion.
 */
#include "core/data/expressions/ExpressionTrees.h"

#include "core/data/expressions/ExpressionSets.h"
#include "core/data/tags/TagCatalogue.h"

#include <tuple>

namespace Orvanta::Core::Data::ExpressionTrees
{

namespace
{
const juce::Identifier& uuidProperty()
{
    static const juce::Identifier property("Uuid");
    return property;
}

// A ValueTree is a handle to a shared node, so a child added through this copy shows up in the
// caller's tree.
juce::ValueTree childNamed(juce::ValueTree node, const juce::String& name)
{
    return node.getOrCreateChildWithName(name, nullptr);
}

void addToTree(const juce::ValueTree& start, const ExpressionSet& set)
{
    auto node = childNamed(childNamed(start, set.folder), set.subfolder);

    if (set.optionalFolder.isNotEmpty() && !start.hasType("Mood") && !start.hasType("Genre"))
        node = childNamed(node, set.optionalFolder);

    // Two sets with the same path share one node, and the later one's uuid replaces the earlier
    // one's.
    childNamed(node, set.name).setProperty(uuidProperty(), set.uuid.toString(), nullptr);
}

// Each order is a function that gives a name's sort key.

auto typeOrder(const juce::String& name)
{
    const auto& typeNames = ExpressionSets::getExpressionTypeNames();
    const auto position = typeNames.indexOf(name);
    // An unknown name takes the position after the last type, so such folders come last, by name.
    return std::tuple(position < 0 ? typeNames.size() : position, name);
}

auto folderOrder(const juce::String& name)
{
    // The order of the enumerators is the order of the folders.
    enum class Group
    {
        common,
        tempoMarking,
        other,
        triplet,
        otherTime
    };

    static const juce::StringArray tempoMarkings { "Avant Garde", "Adagio", "Espressivo", "Moderato", "Vivace" };
    const auto tempoPosition = tempoMarkings.indexOf(name);
    auto group = Group::other;

    // The name must be longer than eight bytes, so "Common A" itself stays in the other group.
    if (name.startsWith("Common") && name.getNumBytesAsUTF8() > std::string_view("Common A").size())
        group = Group::common;
    else if (tempoPosition >= 0)
        group = Group::tempoMarking;
    else if (name.startsWith("Triplet"))
        group = Group::triplet;
    else if (name.startsWith("Other Time"))
        group = Group::otherTime;

    return std::tuple(group, tempoPosition, name);
}

auto naturalOrder(const juce::String& name)
{
    const auto trimmed = name.trim();
    const auto lastSpace = trimmed.lastIndexOfChar(' ');
    const auto lastWord = trimmed.substring(lastSpace + 1);
    // containsOnly() also accepts an empty text, hence the first test.
    const auto hasNumber = lastWord.isNotEmpty() && lastWord.containsOnly("0123456789");

    // "Riff 10" gives ("Riff", false, 10) and "Riff" gives ("Riff", true, 0), so the numbered name
    // comes first. The full name settles ties such as "Riff 2" and "Riff 02".
    return std::tuple(hasNumber ? trimmed.substring(0, lastSpace) : trimmed, !hasNumber,
                      hasNumber ? lastWord.getDoubleValue() : 0.0, name);
}

template <typename Order>
void sortChildren(juce::ValueTree node, Order sortKey)
{
    struct Comparator
    {
        int compareElements(const juce::ValueTree& a, const juce::ValueTree& b) const
        {
            const auto keyA = keyOf(a.getType().toString());
            const auto keyB = keyOf(b.getType().toString());
            return keyA < keyB ? -1 : static_cast<int>(keyB < keyA);
        }

        Order keyOf;
    };

    constexpr auto keepOrderOfEquals = true;
    Comparator comparator { sortKey };
    node.sort(comparator, nullptr, keepOrderOfEquals);
}

void sortLevelsBelow(const juce::ValueTree& node)
{
    // One folder among the children is enough for folder order; natural order needs leaves alone.
    if (!holdsFolder(node))
    {
        sortChildren(node, naturalOrder);
        return;
    }

    sortChildren(node, folderOrder);

    for (const auto& child : node)
        sortLevelsBelow(child);
}
} // namespace

bool isLeaf(const juce::ValueTree& node)
{
    return node.hasProperty(uuidProperty());
}

bool holdsFolder(const juce::ValueTree& node)
{
    for (const auto& child : node)
        if (!isLeaf(child))
            return true;

    return false;
}

juce::Uuid getSetId(const juce::ValueTree& leaf)
{
    return juce::Uuid(leaf[uuidProperty()].toString());
}

void build(ExpressionContents& contents)
{
    contents.mainTree = juce::ValueTree("MainTree");
    contents.moodTree = juce::ValueTree("MoodTree");
    contents.genreTree = juce::ValueTree("GenreTree");

    for (const auto& set : contents.mainList)
    {
        // A node cannot go without a name.
        if (set->name.isEmpty() || set->subfolder.isEmpty())
            continue;

        addToTree(contents.mainTree, *set);

        for (const auto& mood : splitTags(set->mood))
            addToTree(childNamed(contents.moodTree, mood), *set);

        for (const auto& genre : splitTags(set->genre))
            addToTree(childNamed(contents.genreTree, genre), *set);
    }

    for (const auto& tree : { contents.mainTree, contents.moodTree, contents.genreTree })
        sortLevelsBelow(tree);

    // The pass above has put the top level in folder order too, so this must come after it.
    sortChildren(contents.mainTree, typeOrder);
}

bool comesFirstNaturally(const juce::String& a, const juce::String& b)
{
    return naturalOrder(a) < naturalOrder(b);
}

} // namespace Orvanta::Core::Data::ExpressionTrees
