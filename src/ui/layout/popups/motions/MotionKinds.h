#pragma once

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/TransformFactory.h"
#include "ui/layout/popups/motions/MotionPopUpComponent.h"

#include <functional>
#include <memory>

namespace Orvanta::UI::Layout
{
/** One motion that the browser can apply: how to make it, where it already exists, and how to point an existing
    transform of its class at it. Built from a path and an entry by MotionPopUpComponent::describeMotion. */
struct MotionPopUpComponent::Motion
{
    using Project = Core::Sequencer::Project;
    using Transform = Core::Sequencer::Transform;
    using ActionContext = Core::Sequencer::ActionContext;

    Core::Sequencer::TransformType type {};

    /** The pattern, set or speed name, as new clips and tracks are named. */
    juce::String name;

    std::function<Uid(Project&, bool serialize, const ActionContext&)> create;
    std::function<Uid(Project&, const ActionContext&)> createGlobal;
    std::function<std::unique_ptr<Core::Sequencer::TransformFactory>(Project&, bool serialize)> makeFactory;

    /** Points a transform of the class at this motion; empty for the kinds that have only one. */
    std::function<void(Transform&, const ActionContext&)> writePattern;

    /** The speed that a new global transform takes from the keyboard panel's controls; empty for none. */
    std::function<void(Transform&)> writeInitialSpeed;
};

/** The one property that the browser keeps on the transforms of the expression library: where it found the set. */
inline constexpr auto selectionPathKey = "expressionSelectionPath";

/** What the preview clips and the motions share: a transform of the path's kind, or none. */
std::optional<MotionPopUpComponent::Motion> describeMotionOf(const Core::Data::ExpressionSets& library,
                                                             const MotionPopUpComponent::SelectionPath& path,
                                                             const juce::Uuid& setId, const juce::String& pathText,
                                                             std::function<int(const char* parameterId)> readTiming);
} // namespace Orvanta::UI::Layout
