/*
 * Passes the global parameters' values into the project's global voicing, motion and humanize
 * transforms, and passes a bypass change of the motion or humanize back to its power parameter.
 * The setters look up their transform by type at each call, so they hold no pointer that a
 * replaced transform would leave behind. onTransformAdded attaches the observers for the way back,
 * and isApplyingPower keeps a power setter's own change from returning as an edit of the
 * parameter.
 */
#include "plugin/document/GlobalTransforms.h"

#include "core/data/expressions/BuiltInExpressions.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/transforms/modifiers/HumanizeTransform.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "core/sequencer/transforms/motions/library/PerformancesTransform.h"
#include "core/sequencer/transforms/voicing/VoicingTransform.h"
#include "plugin/document/DefaultArrangements.h"
#include "plugin/document/ParameterEdit.h"

namespace Orvanta::Plugin
{
using namespace Core::Sequencer;
using Core::Parameters::truncateToInt;
namespace Ids = ParameterIds;

namespace
{
/** A transform has its sequences run their chains by itself. */
constexpr auto setting = ActionContext::unrecorded().withoutReapply();

// A power parameter is a switch that turns at 0.5: 0.49 bypasses, 0.5 does not.
bool meansBypass(float power)
{
    return power < 0.5f;
}

/** False when the project has no such transform. */
template <typename T, typename Value>
bool setOnGlobal(const Project& project, const char* key, Value value, const ActionContext& context = setting)
{
    // The lock keeps the transform alive until the property is set.
    const auto transform = project.getGlobalTransform<T>().lock();

    if (transform != nullptr)
        transform->getProperties().set(key, value, context);

    return transform != nullptr;
}

template <typename T>
void createIfMissing(Project& project)
{
    if (project.getGlobalTransform<T>().expired())
        project.createGlobalTransform<T>(ActionContext::unrecorded());
}
} // namespace

GlobalTransforms::GlobalTransforms(Project& projectToSteer, ParameterManager& parametersToFollow,
                                   const DefaultArrangements& defaultArrangements)
    : project(projectToSteer), parameters(parametersToFollow), arrangements(defaultArrangements)
{
}

void GlobalTransforms::createMissing()
{
    createIfMissing<Voicing::Transform>(project);

    if (project.getGlobalTransform<MotionTransform>().expired())
        project.createGlobalTransform<Expression::Performances::Transform>(
            ActionContext::unrecorded(), juce::Uuid(Core::Data::defaultPerformanceId));

    createIfMissing<Humanize::Transform>(project);

    // Goes over all global transforms, so that those which were in the project beforehand are
    // observed as well. For one already observed, emplace drops the old observer first, so no
    // change is reported twice.
    for (const auto uid : project.getGlobalTransformUids())
        onTransformAdded(project, uid);
}

void GlobalTransforms::setMotionPower(float value)
{
    // Raised for this call only, and put back when it returns. This relies on the property change
    // being reported before then: a later report would be taken for the user's edit.
    const juce::ScopedValueSetter applying(isApplyingPower, true);
    setOnGlobal<MotionTransform>(project, Transform::Keys::bypass, meansBypass(value), ActionContext::unrecorded());
}

void GlobalTransforms::setHumanizePower(float value)
{
    const juce::ScopedValueSetter applying(isApplyingPower, true);
    setOnGlobal<Humanize::Transform>(project, Transform::Keys::bypass, meansBypass(value), ActionContext::unrecorded());
}

void GlobalTransforms::setArpeggioTiming(float value)
{
    setOnGlobal<Arpeggio::Transform>(project, Arpeggio::Transform::Keys::stepSize, truncateToInt(value));
}

void GlobalTransforms::setExpressionTiming(float value)
{
    constexpr auto key = LibraryMotion::Keys::resolution;

    // Both kinds keep their timing under the same key. The passages are tried only when the global
    // motion is not an expression.
    if (!setOnGlobal<Expression::ExpressionTransform>(project, key, truncateToInt(value)))
        setOnGlobal<Passages::Transform>(project, key, truncateToInt(value));
}

void GlobalTransforms::setHumanizeType(float value)
{
    setOnGlobal<Humanize::Transform>(project, Humanize::Transform::Keys::mode, truncateToInt(value));
}

void GlobalTransforms::setHumanizeTiming(float value)
{
    setOnGlobal<Humanize::Transform>(project, Humanize::Transform::Keys::resolution, truncateToInt(value));
}

void GlobalTransforms::setHumanizeAmount(float value)
{
    // The amount keeps its fraction, unlike the type and the timing: 0.7 is stored as 0.7.
    setOnGlobal<Humanize::Transform>(project, Humanize::Transform::Keys::depth, value);
}

void GlobalTransforms::setVoiceGroupingType(float value)
{
    if (const auto voicing = project.getGlobalTransform<Voicing::Transform>().lock())
        voicing->setMode(static_cast<Voicing::Mode>(truncateToInt(value)),
                         Voicing::Transform::Extracted::copyFromProject, setting);
}

void GlobalTransforms::setVoiceGroupingPower(float value)
{
    const auto voicing = project.getGlobalTransform<Voicing::Transform>().lock();
    // Compared as a switch before anything is written: with the voicing already on, 0.6 and 1.0
    // both end here and no clip is touched.
    const auto isBypassed = meansBypass(value);

    // Every handler runs once when a project is opened, which must not undo what the user chose for single clips.
    if (voicing == nullptr || voicing->isBypassed() == isBypassed)
        return;

    voicing->getProperties().set(Transform::Keys::bypass, isBypassed, setting);

    // Clips get the opposite of the global value: at power 1.0 the global voicing has bypass
    // false, and each clip's own voicing has bypass true. Clips without a voicing of their own are
    // passed over.
    if (arrangements.main != nullptr)
        for (const auto* sequence : arrangements.main->getMasterSequences())
            if (const auto own = sequence->getTransformOfType(TransformType::voicing, TransformScope::nonGlobal).lock())
                own->getProperties().set(Transform::Keys::bypass, !isBypassed, setting);
}

void GlobalTransforms::onTransformAdded(Project&, Uid transformUid)
{
    const auto transform = project.getTransform(transformUid).lock();

    if (transform == nullptr || !transform->isGlobal())
        return;

    // Each observer slot follows one transform, so a newly added motion takes the place of the one
    // observed before. The voicing is not observed, and a change of its bypass does not move its
    // parameter.
    if (isMotionType(transform->getTypeIndex()))
        motionObserver.emplace(*this, *transform);
    else if (transform->getTypeIndex() == TransformType::humanize)
        humanizeObserver.emplace(*this, *transform);
}

void GlobalTransforms::onTransformPropertyChanged(Transform& transform, const std::string& key, const std::any&,
                                                  const std::optional<std::any>&)
{
    if (isApplyingPower || key != Transform::Keys::bypass)
        return;

    // Only motions and humanize transforms are observed, so whatever is not a motion here is the
    // humanize.
    const auto* id = isMotionType(transform.getTypeIndex()) ? Ids::globalMotionPower : Ids::globalHumanizePower;
    // A bypass that was never set reads as false, meaning switched on. Only switch positions are
    // compared below, so a parameter at 0.8 stays at 0.8 while the transform is on.
    const auto isBypassed = transform.getProperties().get(Transform::Keys::bypass, false);

    // The user's edit of the transform, or its undo: the host hears of it as of the user's.
    if (meansBypass(parameters.getValue(id)) != isBypassed)
        setInOneGesture(parameters, id, isBypassed ? 0.0f : 1.0f);
}
} // namespace Orvanta::Plugin
