#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer
{

/** Hands out the uids of one kind of object. Undo gives none back, so a uid never comes to mean another object. */
class UidCounter final
{
public:
    Uid take()
    {
        // Damaged data can drive the counter to the end of its range.
        if (++highest == noUid)
            ++highest;

        return highest;
    }

    /** Makes the counter continue above a uid that was restored. */
    void skipPast(Uid restored) { highest = std::max(highest, restored); }

private:
    Uid highest = noUid;
};

} // namespace Orvanta::Core::Sequencer
