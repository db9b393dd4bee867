#pragma once

#include "core/sequencer/transforms/Transform.h"

#include <memory>
#include <string_view>

/** Makes transforms whose class the caller does not know. They come unregistered. Message thread only. */
namespace Orvanta::Core::Sequencer
{
/** The pattern is for the transforms that play one from the expression library; the others ignore it. */
std::shared_ptr<Transform> createTransformOfType(Project& project, UndoManager& undoManager, TransformType type,
                                                 Uid uid, const juce::Uuid& pattern, bool serialize);

/** Empty unless the name is exactly that of a type. */
std::shared_ptr<Transform> createTransformByTypeName(Project& project, UndoManager& undoManager,
                                                     std::string_view typeName, Uid uid, const juce::Uuid& pattern,
                                                     bool serialize);
} // namespace Orvanta::Core::Sequencer
