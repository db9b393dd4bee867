#pragma once

#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/transforms/Transform.h"
#include "core/sequencer/transforms/TransformMakers.h"

#include <functional>
#include <memory>

namespace Orvanta::Core::Sequencer
{
/** Makes transforms with the type and settings of a template, and is saved with it. A track keeps one to give its new
    clips the same motion. Message thread only. */
class TransformFactory final : public Serializable, private Utilities::NonCopyable
{
public:
    using CreationCallback = std::function<void(std::shared_ptr<Transform>)>;

    /** The entry of a saved factory that holds its one template. */
    static constexpr auto templateKey = "transforms";

    /** The template has uid 0 and is registered nowhere. Both it and the callback may be empty. */
    TransformFactory(Project& project, CreationCallback onCreated, std::shared_ptr<Transform> templateTransform);

    /** An unregistered transform of the factory's project with every property of the template, "serialize" included.
        Empty without a template. */
    std::shared_ptr<Transform> create(Uid uid, bool serialize) const;

    const std::shared_ptr<Transform>& getTemplate() const { return templateTransform; }

    SerializedData serialize() const override;
    DeferredStep deserialize(const SerializedData& data) override;

private:
    Project& project;
    CreationCallback onCreated;
    std::shared_ptr<Transform> templateTransform;
};

/** A factory whose template is a T made with the given further arguments. Edits of the template are never recorded. */
template <typename T, typename... Arguments>
std::unique_ptr<TransformFactory> makeTransformFactory(Project& project, bool serialize,
                                                       TransformFactory::CreationCallback onCreated,
                                                       Arguments&&... arguments)
{
    auto templateTransform = std::make_shared<T>(noUid, project, MockUndoManager::getInstance(), serialize,
                                                 std::forward<Arguments>(arguments)...);
    return std::make_unique<TransformFactory>(project, std::move(onCreated), std::move(templateTransform));
}
} // namespace Orvanta::Core::Sequencer
