#pragma once

#include "core/sequencer/base/Properties.h"

namespace Orvanta::Core::Sequencer
{

/** Base of the actions on a Properties object. The history can outlive that object, as when a track's playback
    engine is destroyed with its track, so it is held weakly.
*/
class PropertiesAction : public SequencerAction
{
protected:
    PropertiesAction(Properties& target, const ActionContext& actionContext);

    const juce::WeakReference<Properties> properties;
};

/** Writes one property. Undo puts back what the key held when the action was made, or removes a key that was new. */
class PropertiesSetAction final : public PropertiesAction
{
public:
    PropertiesSetAction(Properties& target, std::string keyToSet, std::any newValue,
                        const ActionContext& actionContext);

    bool perform() override;
    bool undo() override;

private:
    const std::string key;
    const std::optional<std::any> previous;
    const std::any value;
};

} // namespace Orvanta::Core::Sequencer
