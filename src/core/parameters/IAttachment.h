#pragma once

#include "core/parameters/ParamData.h"
#include "core/sequencer/base/ISubject.h"

namespace Orvanta::Core::Parameters
{

/** One value that a control can be bound to, be it a parameter of the registry or a property of the model.
    Message thread only.
*/
class IAttachment : public Sequencer::ISubject
{
public:
    class Observer : public Sequencer::IObserver
    {
    public:
        /** startsChange is false for the second and later values of one gesture, which belong in the undo step that
            the first one began.
        */
        virtual void onAttachmentParameterChanged(IAttachment&, float /*value*/, bool /*startsChange*/) {}

        virtual void onAttachmentParameterBigValueChanged(IAttachment&, const IdValue&) {}
        virtual void onAttachmentValueWillChange(IAttachment&) {}
        virtual void onAttachmentValueDidChange(IAttachment&) {}
        virtual void onAttachmentGestureBegan(IAttachment&) {}
        virtual void onAttachmentGestureEnded(IAttachment&) {}
    };

    /** Who hears of a new value. */
    enum class Notify
    {
        nobody,
        observers,
        host,
        observersAndHost
    };

    virtual void setValue(const ParamValue& value, Notify notify = Notify::observersAndHost) = 0;
    virtual const ParamData& getParamData() const = 0;

    /** One whole edit, such as a click. */
    virtual void setValueAsCompleteGesture(float value) = 0;

    /** Tells every observer the current value. */
    virtual void sendInitialUpdate() = 0;

    virtual void beginGesture() {}
    virtual void endGesture() {}

protected:
    static bool reachesObservers(Notify notify)
    {
        return notify == Notify::observers || notify == Notify::observersAndHost;
    }

    static bool reachesHost(Notify notify) { return notify == Notify::host || notify == Notify::observersAndHost; }
};

} // namespace Orvanta::Core::Parameters
