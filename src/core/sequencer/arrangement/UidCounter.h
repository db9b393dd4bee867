#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <algorithm>
#include <limits>

namespace Orvanta::Core::Sequencer
{

/** Hands out the uids of one kind of object. Undo gives none back, so a uid never comes to mean another object. */
class UidCounter final
{
public:
    Uid take() { return ++highest; }

    /** Makes the counter continue above a uid that was restored. */
    void skipPast(Uid restored)
    {
        if (restored <= highestPlausible)
            highest = std::max(highest, restored);
    }

private:
    /** Only damaged data holds more. Following it there would wrap the counter round to uids that are in use. */
    static constexpr Uid highestPlausible = std::numeric_limits<Uid>::max() / 2;

    Uid highest = noUid;
};

} // namespace Orvanta::Core::Sequencer
