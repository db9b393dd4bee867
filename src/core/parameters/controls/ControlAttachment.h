#pragma once

#include "core/parameters/IAttachment.h"
#include "core/sequencer/base/ScopedObserver.h"

class ParameterManager;

namespace Orvanta::Core::Parameters
{

/** The base of the classes that keep one control and one attachment in step. Make one after its control and destroy
    it before; a change that it passes on may do so. Message thread only.
*/
class ControlAttachment : public IAttachment::Observer
{
public:
    /** True while the control is being set from the value: what the control reports then is no edit of the user's. */
    bool isUpdating() const { return updating; }

protected:
    explicit ControlAttachment(std::shared_ptr<IAttachment> attachmentToObserve);

    static std::shared_ptr<IAttachment> attachTo(ParameterManager& manager, const juce::String& parameterId);

    /** A share of its own, so that the attachment outlives a call that destroys this object. */
    std::shared_ptr<IAttachment> getAttachment() const { return attachment; }

    /** Runs an update of one side, during which whatever comes back from the control is no edit of the user's. */
    void whileUpdating(const std::function<void()>& update);

private:
    const std::shared_ptr<IAttachment> attachment;
    Sequencer::ScopedObserver<ControlAttachment, IAttachment> registration { *this, *attachment };
    bool updating = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ControlAttachment)
};

} // namespace Orvanta::Core::Parameters
