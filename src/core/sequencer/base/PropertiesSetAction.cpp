/*
 * Applies and reverts one recorded property write through the private _set and _erase of
 * Properties, which also tell the observers when the context asks for it.
 */
#include "core/sequencer/base/PropertiesSetAction.h"

namespace Orvanta::Core::Sequencer
{

PropertiesAction::PropertiesAction(Properties& target, const ActionContext& actionContext)
    : SequencerAction(actionContext), properties(&target)
{
}

// The key is declared before the previous value, so the lookup reads the member already filled,
// not the moved-from parameter.
PropertiesSetAction::PropertiesSetAction(Properties& target, std::string keyToSet, std::any newValue,
                                         const ActionContext& actionContext)
    : PropertiesAction(target, actionContext),
      key(std::move(keyToSet)),
      previous(target.tryGetAny(key)),
      value(std::move(newValue))
{
}

bool PropertiesSetAction::perform()
{
    if (properties != nullptr)
        properties->_set(context, key, value);

    return true;
}

bool PropertiesSetAction::undo()
{
    if (properties == nullptr)
        return true;

    // A key that held an empty std::any still has a previous value, so it is written back, not
    // erased.
    if (previous.has_value())
        properties->_set(context, key, *previous);
    else
        properties->_erase(context, key);

    return true;
}

} // namespace Orvanta::Core::Sequencer
