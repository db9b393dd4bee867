/*
 * Holds the finished library and answers lookups by id, by type and by place in a tree.
 * loadLibrary gets the contents from the cache or the import and passes them to setContents, which
 * derives the id maps and the parameter choices. Tree leaves are resolved to sets by id, through
 * the main list's map, so that map must be filled before a tree is walked.
 */
#include "core/data/expressions/ExpressionSets.h"

#include "core/AppConstants.h"
#include "core/data/expressions/ExpressionImport.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/data/expressions/ExpressionTrees.h"
#include "core/parameters/ParamData.h"

#include <algorithm>

namespace Orvanta::Core::Data
{

namespace
{
using SetsById = std::map<juce::Uuid, ExpressionSetPtr>;

// If two sets share an id, the later one stays.
SetsById indexById(const ExpressionSetList& sets)
{
    SetsById index;

    for (const auto& set : sets)
        index[set->uuid] = set;

    return index;
}

ExpressionSetPtr findOrFirst(const juce::Uuid& id, const SetsById& index, const ExpressionSetList& sets)
{
    if (const auto found = index.find(id); found != index.end())
        return found->second;

    return sets.empty() ? nullptr : sets.front();
}

// A set that has several leaves comes as often in the choices. Null entries are skipped: a leaf
// gives null when the main list is empty.
Parameters::IdChoices makeChoices(const ExpressionSetList& sets)
{
    std::vector<Parameters::IdChoice> choices;

    for (const auto& set : sets)
        if (set != nullptr)
            choices.push_back({ Parameters::ParamData::uuidToId(set->uuid), set->name });

    return Parameters::IdChoices(std::move(choices));
}
} // namespace

ExpressionSets::ExpressionSets(ExpressionContents contentsToUse)
{
    setContents(std::move(contentsToUse));
}

void ExpressionSets::loadLibrary(const ExpressionSetsCache& cache, const juce::MemoryBlock& archive,
                                 const juce::MemoryBlock& catalogue)
{
    const auto source = ExpressionSetsCache::fingerprint(archive, catalogue);
    auto loaded = cache.readCache(source);

    if (!loaded.has_value())
    {
        juce::MemoryInputStream archiveStream(archive, false);
        juce::MemoryInputStream catalogueStream(catalogue, false);
        loaded = ExpressionImport::parseArchive(archiveStream, catalogueStream);
        // Has to come before the contents are moved out below.
        cache.writeCache(*loaded, source);
    }

    setContents(std::move(*loaded));
}

void ExpressionSets::setContents(ExpressionContents newContents)
{
    contents = std::move(newContents);
    // Both maps come before the choices: getAllExpressions finds the set of each leaf through
    // setsById, and with an empty map every leaf would give the first set.
    setsById = indexById(contents.mainList);
    passagesById = indexById(contents.passages);
    expressionChoices = makeChoices(getAllExpressions());
    passageChoices = makeChoices(contents.passages);
}

// A folder's position here is its ExpressionType: "Bass" stands at 3, as bass does in the enum.
const juce::StringArray& ExpressionSets::getExpressionTypeNames()
{
    static const juce::StringArray names { "Performances", "Phrases",   "Rhythms",          "Bass",
                                           "Melody",       "Sequences", "StrummedSequences" };
    return names;
}

ExpressionSetPtr ExpressionSets::getExpressionSet(const juce::Uuid& id) const
{
    return findOrFirst(id, setsById, contents.mainList);
}

ExpressionSetPtr ExpressionSets::getPassageSet(const juce::Uuid& id) const
{
    return findOrFirst(id, passagesById, contents.passages);
}

// Keeps the order of the main list, so in an imported library a set stands here at its
// indexInType.
ExpressionSetList ExpressionSets::getSetsOfType(ExpressionType type) const
{
    ExpressionSetList sets;
    std::ranges::copy_if(contents.mainList, std::back_inserter(sets),
                         [type](const auto& set) { return set->getType() == type; });
    return sets;
}

ExpressionSetList ExpressionSets::getAllExpressions() const
{
    ExpressionSetList sets;

    for (const auto& tree : { contents.mainTree, contents.moodTree, contents.genreTree })
        walkExpressionsTree(tree, [&sets](auto, const auto&, const auto& set) { sets.push_back(set); });

    return sets;
}

void ExpressionSets::walkExpressionsTree(const juce::ValueTree& tree, const WalkCallback& callback) const
{
    walk(tree, {}, {}, 0, callback);
}

// The path is passed by value, so each branch starts from its parent's positions. A leaf also
// fills the level of its own depth: the third child in subfolder 0 of folder 3 gives levels 3, 0,
// 2 and leafIndex 2. Below the third level, leafIndex is the only position recorded.
void ExpressionSets::walk(const juce::ValueTree& node, ExpressionWalkPath path, const juce::String& folders, int depth,
                          const WalkCallback& callback) const
{
    static constexpr std::array levels { &ExpressionWalkPath::level1Index, &ExpressionWalkPath::level2Index,
                                         &ExpressionWalkPath::level3Index };

    for (int position = 0; position < node.getNumChildren(); ++position)
    {
        const auto child = node.getChild(position);

        if (depth < std::ssize(levels))
            path.*levels[static_cast<size_t>(depth)] = position;

        if (ExpressionTrees::isLeaf(child))
        {
            path.leafIndex = position;
            callback(path, folders, getSetOfLeaf(child));
        }
        else
        {
            // The outermost folder gets no separator in front.
            const auto prefix = folders.isEmpty() ? folders : folders + AppConstants::nameSeparator;
            walk(child, path, prefix + child.getType().toString(), depth + 1, callback);
        }
    }
}

juce::StringArray ExpressionSets::getChildTypeNames(const juce::ValueTree& tree)
{
    juce::StringArray names;

    for (const auto& child : tree)
        names.add(child.getType().toString());

    return names;
}

// An index out of range gives an invalid tree, which has no children, so the list is then empty.
juce::StringArray ExpressionSets::getChildTypeNames(const juce::ValueTree& tree, int i)
{
    return getChildTypeNames(tree.getChild(i));
}

juce::StringArray ExpressionSets::getChildTypeNames(const juce::ValueTree& tree, int i, int j)
{
    return getChildTypeNames(tree.getChild(i).getChild(j));
}

bool ExpressionSets::hasSubfolders(const juce::ValueTree& tree, int i, int j)
{
    return ExpressionTrees::holdsFolder(tree.getChild(i).getChild(j));
}

ExpressionSetList ExpressionSets::getExpressionSets(const juce::ValueTree& tree, int i, int j, int k) const
{
    const auto folder = tree.getChild(i).getChild(j);
    ExpressionSetList sets;

    // Goes at most one folder deeper and takes the children of such a folder for leaves.
    for (const auto& child : k < 0 ? folder : folder.getChild(k))
    {
        if (ExpressionTrees::isLeaf(child))
            sets.push_back(getSetOfLeaf(child));
        else
            for (const auto& leaf : child)
                sets.push_back(getSetOfLeaf(leaf));
    }

    return sets;
}

// Searches the main list, not the passages. An id that is not there gives the first main set.
ExpressionSetPtr ExpressionSets::getSetOfLeaf(const juce::ValueTree& leaf) const
{
    return getExpressionSet(ExpressionTrees::getSetId(leaf));
}

} // namespace Orvanta::Core::Data
