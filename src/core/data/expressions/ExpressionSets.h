#pragma once

#include "core/data/expressions/ExpressionContents.h"
#include "core/parameters/IdChoices.h"

#include <functional>
#include <map>

namespace Orvanta::Core::Data
{

class ExpressionSetsCache;

/** The library of patterns that the motions play, with three trees to browse them by.

    In a tree, a node's type is its name. A leaf stands for a set; every other node is a folder. The main tree runs
    folder, subfolder, optional folder, leaf, and the other two have those levels below each mood or genre.

    Empty until loadLibrary(), and never changed afterwards, so any thread may then read it. Do not edit the trees. */
class ExpressionSets final
{
public:
    /** Where a leaf lies: the positions among their siblings of the nodes on the way to it, or -1. */
    struct ExpressionWalkPath
    {
        int level1Index = -1;
        int level2Index = -1;
        int level3Index = -1;
        int leafIndex = -1;

        bool operator==(const ExpressionWalkPath&) const = default;
    };

    /** The text names the folders above the leaf, with a middle dot between them. */
    using WalkCallback = std::function<void(ExpressionWalkPath, const juce::String& folders, const ExpressionSetPtr&)>;

    ExpressionSets() = default;

    /** A library of ready-made contents. */
    explicit ExpressionSets(ExpressionContents contentsToUse);

    /** Reads the cache if it was made from these very blocks; otherwise imports them and writes the cache. */
    void loadLibrary(const ExpressionSetsCache& cache, const juce::MemoryBlock& archive,
                     const juce::MemoryBlock& catalogue);

    /** The folders' names, in the order of ExpressionType. */
    static const juce::StringArray& getExpressionTypeNames();

    /** An id that the list lacks gives its first set, so that a project always plays. Null only for an empty list. */
    ExpressionSetPtr getExpressionSet(const juce::Uuid& id) const;
    ExpressionSetPtr getPassageSet(const juce::Uuid& id) const;

    const ExpressionSetList& getMainList() const { return contents.mainList; }
    const ExpressionSetList& getPassageSets() const { return contents.passages; }
    ExpressionSetList getSetsOfType(ExpressionType type) const;

    /** The set of every leaf of all three trees: a set comes once more for each of its moods and genres. */
    ExpressionSetList getAllExpressions() const;

    /** The sets as the options of a parameter. */
    const Parameters::IdChoices& getExpressionChoices() const { return expressionChoices; }
    const Parameters::IdChoices& getPassageChoices() const { return passageChoices; }

    const juce::ValueTree& getMainTree() const { return contents.mainTree; }
    const juce::ValueTree& getMoodTree() const { return contents.moodTree; }
    const juce::ValueTree& getGenreTree() const { return contents.genreTree; }

    void walkExpressionsTree(const juce::ValueTree& tree, const WalkCallback& callback) const;

    /** The names of the children of the tree, of its child i, or of that one's child j. */
    static juce::StringArray getChildTypeNames(const juce::ValueTree& tree);
    static juce::StringArray getChildTypeNames(const juce::ValueTree& tree, int i);
    static juce::StringArray getChildTypeNames(const juce::ValueTree& tree, int i, int j);

    /** Whether child j of child i holds a folder. */
    static bool hasSubfolders(const juce::ValueTree& tree, int i, int j);

    /** The sets in child j of child i, or in that one's child k unless k is negative, and in its direct folders. */
    ExpressionSetList getExpressionSets(const juce::ValueTree& tree, int i, int j, int k) const;

private:
    void setContents(ExpressionContents newContents);
    ExpressionSetPtr getSetOfLeaf(const juce::ValueTree& leaf) const;
    void walk(const juce::ValueTree& node, ExpressionWalkPath path, const juce::String& folders, int depth,
              const WalkCallback& callback) const;

    ExpressionContents contents;
    std::map<juce::Uuid, ExpressionSetPtr> setsById;
    std::map<juce::Uuid, ExpressionSetPtr> passagesById;
    Parameters::IdChoices expressionChoices;
    Parameters::IdChoices passageChoices;

    JUCE_DECLARE_NON_COPYABLE(ExpressionSets)
};

} // namespace Orvanta::Core::Data
