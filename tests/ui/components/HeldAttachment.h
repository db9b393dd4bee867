#pragma once

#include "core/parameters/IAttachment.h"

namespace Orvanta::Testing
{
/** A value that a model object holds, such as a clip's property or a track's sound, bound to controls as the model's
    attachments are; the registry keeps no ids. */
class HeldAttachment final : public Core::Parameters::IAttachment
{
public:
    explicit HeldAttachment(Core::Parameters::ParamData definition) : record(std::move(definition)) {}

    void setValue(const Core::Parameters::ParamValue& value, Notify) override
    {
        if (const auto* id = std::get_if<Core::Parameters::IdValue>(&value))
        {
            record.idValue = *id;
            notifyObservers(&Observer::onAttachmentParameterBigValueChanged, *this, record.idValue);
            return;
        }
        record.value =
            std::holds_alternative<int>(value) ? static_cast<float>(std::get<int>(value)) : std::get<float>(value);
        notifyObservers(&Observer::onAttachmentParameterChanged, *this, record.value, true);
    }

    const Core::Parameters::ParamData& getParamData() const override { return record; }
    void setValueAsCompleteGesture(float value) override { setValue(value, Notify::observersAndHost); }
    void sendInitialUpdate() override
    {
        notifyObservers(&Observer::onAttachmentParameterChanged, *this, record.value, true);
    }

    void beginGesture() override { ++gesturesBegun; }
    void endGesture() override { ++gesturesEnded; }

    Core::Parameters::ParamData record;
    int gesturesBegun = 0;
    int gesturesEnded = 0;
};
} // namespace Orvanta::Testing
