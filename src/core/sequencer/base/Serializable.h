#pragma once

#include "core/sequencer/base/SerializedData.h"

#include <functional>

namespace Orvanta::Core::Sequencer
{

/** What is left to do for an object once the whole document is restored: resolving uids and telling observers.
    It may be empty, so run it with runStep().
*/
using DeferredStep = std::function<void()>;

inline void runStep(const DeferredStep& step)
{
    if (step)
        step();
}

/** An object that saves itself as a property map. */
class Serializable
{
public:
    virtual ~Serializable() = default;

    virtual SerializedData serialize() const = 0;

    /** Restores the object's own state and its children at once. Missing or mistyped keys fall back to defaults and
        unknown keys are ignored. The returned step must run while the object is still alive, or not at all.
    */
    virtual DeferredStep deserialize(const SerializedData& data) = 0;
};

/** Keys that mean the same in the maps of several classes. */
namespace SerializedKeys
{
inline constexpr auto type = "type";
inline constexpr auto uid = "uid";
inline constexpr auto properties = "properties";
} // namespace SerializedKeys

} // namespace Orvanta::Core::Sequencer
