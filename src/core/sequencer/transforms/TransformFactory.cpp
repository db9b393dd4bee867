/*
 * A factory copies its template by a round trip through saved data: it serializes the template,
 * makes a fresh transform of the saved type and deserializes into that. Loading a factory goes
 * through the same helper, but there the result becomes the new template. Without a template, both
 * creating and saving give an empty result.
 */
#include "core/sequencer/transforms/TransformFactory.h"

#include "core/sequencer/arrangement/Project.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
/** Empty when the saved transform is of no known type. */
std::shared_ptr<Transform> restoreTransform(const SerializedData& saved, Project& project, UndoManager& undoManager,
                                            bool serialize)
{
    // The uid and the pattern are blanks here; create sets the real uid once the saved state has
    // been read.
    auto transform = createTransformByTypeName(project, undoManager, saved.get<std::string>(Transform::typeNameKey),
                                               noUid, juce::Uuid::null(), serialize);
    if (transform != nullptr)
        runStep(transform->deserialize(saved));

    return transform;
}
} // namespace

TransformFactory::TransformFactory(Project& owner, CreationCallback callback, std::shared_ptr<Transform> transform)
    : project(owner), onCreated(std::move(callback)), templateTransform(std::move(transform))
{
}

std::shared_ptr<Transform> TransformFactory::create(Uid uid, bool serialize) const
{
    if (templateTransform == nullptr)
        return nullptr;

    auto transform = restoreTransform(templateTransform->serialize(), project, project.getUndoManager(), serialize);
    if (transform == nullptr)
        return nullptr;

    // Set after restoring, so that the caller's uid has the last word over the template's saved
    // data. The callback follows initialise and so never sees a half-built transform.
    transform->setUid(uid);
    transform->initialise();

    if (onCreated)
        onCreated(transform);

    return transform;
}

SerializedData TransformFactory::serialize() const
{
    if (templateTransform == nullptr)
        return {};

    return { { SerializedKeys::type, "transformFactory" }, { templateKey, templateTransform->serialize() } };
}

DeferredStep TransformFactory::deserialize(const SerializedData& data)
{
    // The step captures this, so the factory must still exist when it runs. If the saved type is
    // unknown, the former template stays.
    return [this, saved = data.getChild(templateKey)]
    {
        if (auto restored = restoreTransform(saved, project, MockUndoManager::getInstance(), true))
            templateTransform = std::move(restored);
    };
}
} // namespace Orvanta::Core::Sequencer
