#pragma once

#include "core/data/expressions/ExpressionSets.h"
#include "core/sequencer/transforms/TransformType.h"
#include "plugin/preferences/FavoritesManager.h"

/** The ids under which favourite motions are stored. Any thread. */
namespace Orvanta::Plugin::MotionFavorites
{
/** For a type that is a single motion: bass follow and divisi. */
juce::String idOf(Core::Sequencer::TransformType type);

/** For an arpeggio's pattern or a strum's profile. */
juce::String idOf(Core::Sequencer::TransformType type, int index);

juce::String idOfPassage(const Core::Data::ExpressionSet& passage);
juce::String idOfExpression(const Core::Data::ExpressionSet& expression);

/** Earlier versions stored the path under which the browser showed a motion. */
std::vector<FavoritesManager::Alias> getLegacyMotionFavoriteAliases(const Core::Data::ExpressionSets& library);
} // namespace Orvanta::Plugin::MotionFavorites
