#pragma once

#include "core/parameters/IAttachment.h"
#include "core/sequencer/base/UndoManager.h"

#include <optional>

namespace Orvanta::Core::Parameters
{

/** An attachment that holds its value itself and leaves the real work to its observers. Transforms and playback
    engines observe one for each of their settings, which lets the same controls serve them and the registry.
    The host never hears of it. Message thread only.
*/
class DynamicAttachment : public IAttachment
{
public:
    /** Starts at the record's default. */
    DynamicAttachment(Sequencer::UndoManager& undoManagerToUse, ParamData description);

    /** A number is ignored if the parameter is of kind Id. */
    void setValue(const ParamValue& value, Notify notify = Notify::observersAndHost) override;

    const ParamData& getParamData() const override { return record; }
    void setValueAsCompleteGesture(float value) override;

    /** Whatever the observers do in response stays out of the undo history. */
    void sendInitialUpdate() override;

    void beginGesture() override;
    void endGesture() override;

protected:
    /** Stores and reports the value, without the will-change and did-change calls around it. */
    void setValueInternal(const ParamValue& value, Notify notify);

    /** False while a gesture that has already changed the value goes on. */
    bool nextValueStartsChange() const { return !(inGesture && changedInGesture); }

    Sequencer::UndoManager& undoManager;
    ParamData record;

private:
    void storeNumber(float number, Notify notify);
    void storeId(const IdValue& id, Notify notify);
    bool holdsId() const;

    bool inGesture = false;
    bool changedInGesture = false;

    /** Keeps what others record meanwhile from splitting the gesture's step. */
    std::optional<Sequencer::UndoManager::ScopedGesture> gesture;
};

} // namespace Orvanta::Core::Parameters
