#pragma once

#include "core/parameters/IAttachment.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"

namespace Orvanta::Core::Parameters
{

/** One parameter of the registry as an attachment, which several controls may share. Message thread only: changes made
    on other threads are brought there, and only the latest of them is reported.
*/
class ParameterManagerAttachment final : public IAttachment,
                                         private ParameterManager::Listener,
                                         private Orvanta::Core::PolledAsyncUpdater
{
public:
    /** The registry must outlive the attachment. */
    ParameterManagerAttachment(ParameterManager& registry, const juce::String& parameterId);
    ~ParameterManagerAttachment() override;

    /** Observers always hear the new value; `notify` decides about the will-change and did-change calls. */
    void setValue(const ParamValue& value, Notify notify = Notify::observersAndHost) override;

    const ParamData& getParamData() const override { return manager.getParamData(id); }
    void setValueAsCompleteGesture(float value) override;
    void sendInitialUpdate() override;
    void beginGesture() override;
    void endGesture() override;

private:
    void parameterChanged(const juce::String&, float value) override;
    void handleAsyncUpdate() override;

    ParameterManager& manager;
    const juce::String id;
    std::atomic<float> lastValue { 0.0f };
};

} // namespace Orvanta::Core::Parameters
