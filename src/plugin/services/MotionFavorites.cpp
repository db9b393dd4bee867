#include "plugin/services/MotionFavorites.h"

#include "core/AppConstants.h"
#include "core/sequencer/transforms/motions/ArpeggioPatterns.h"
#include "core/sequencer/transforms/motions/Strum.h"

namespace Orvanta::Plugin::MotionFavorites
{
using namespace Core::Data;
using namespace Core::Sequencer;

namespace
{
TransformType motionThatPlays(ExpressionType type)
{
    if (type == ExpressionType::performances)
        return TransformType::performances;

    if (type == ExpressionType::rhythms)
        return TransformType::rhythms;

    return type == ExpressionType::strummedSequences ? TransformType::strummedSequences : TransformType::melodic;
}
} // namespace

juce::String idOf(TransformType type)
{
    return "motion_" + std::string(getTransformTypeName(type));
}

juce::String idOf(TransformType type, int index)
{
    return idOf(type) + "_" + juce::String(index);
}

juce::String idOfPassage(const ExpressionSet& passage)
{
    return idOf(TransformType::passages) + "_" + passage.uuid.toString();
}

juce::String idOfExpression(const ExpressionSet& expression)
{
    return idOf(motionThatPlays(expression.getType())) + "_" + expression.uuid.toString();
}

std::vector<FavoritesManager::Alias> getLegacyMotionFavoriteAliases(const ExpressionSets& library)
{
    constexpr auto articulations = "Articulations";

    std::vector<FavoritesManager::Alias> aliases;

    const auto add = [&](juce::StringArray path, const juce::String& id)
    {
        path.removeEmptyStrings();

        if (const auto key = path.joinIntoString(AppConstants::nameSeparator); key != id)
            aliases.push_back({ key, id });
    };

    const auto addNumbered = [&](const char* folder, const juce::StringArray& names, TransformType type)
    {
        for (int index = 0; index < names.size(); ++index)
            add({ articulations, folder, names[index] }, idOf(type, index));
    };

    const auto addTree = [&](const char* category, const juce::ValueTree& tree)
    {
        library.walkExpressionsTree(tree,
                                    [&](auto, const juce::String& folders, const ExpressionSetPtr& set) {
                                        add({ category, folders, set->name }, idOfExpression(*set));
                                    });
    };

    addNumbered("Arpeggio", Arpeggio::getPatternNames(), TransformType::arpeggio);

    for (const auto& passage : library.getPassageSets())
        add({ articulations, "Passages", passage->name }, idOfPassage(*passage));

    addNumbered("Strumming", Strumming::getProfileNames(), TransformType::strumming);
    add({ articulations, "Bass Follow" }, idOf(TransformType::bassFollow));
    add({ articulations, "Divisi" }, idOf(TransformType::divisi));
    addTree("Expressions", library.getMainTree());
    addTree("Moods", library.getMoodTree());
    addTree("Genres", library.getGenreTree());
    return aliases;
}
} // namespace Orvanta::Plugin::MotionFavorites
