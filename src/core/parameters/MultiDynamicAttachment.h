#pragma once

#include "core/parameters/DynamicAttachment.h"

namespace Orvanta::Core::Parameters
{

/** Drives one parameter of several objects at once, such as the same transform setting of every selected clip, and
    makes one undo step of each edit. While their values differ, its record's showValueText is false.
    Message thread only.
*/
class MultiDynamicAttachment final : public DynamicAttachment
{
public:
    explicit MultiDynamicAttachment(Sequencer::UndoManager& undoManagerToUse);

    /** The first target decides which parameter this is; a target of another id, kind or list of choices is ignored.
        Targets are held weakly, and skipped once they are gone.
    */
    void addAttachment(const std::shared_ptr<IAttachment>& target);

    void setValue(const ParamValue& value, Notify notify = Notify::observersAndHost) override;
    void setValueAsCompleteGesture(float value) override;
    void sendInitialUpdate() override;
    void beginGesture() override;
    void endGesture() override;

private:
    void forEachLiveTarget(const std::function<void(IAttachment&)>& operation) const;

    std::vector<std::weak_ptr<IAttachment>> targets;
};

} // namespace Orvanta::Core::Parameters
