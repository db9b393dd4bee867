/*
 * Resolves the rows' handles and tells clips of different rows apart. Each helper locks the row
 * anew, so a row that is gone gives null, false or notFound, and the caller needs no check of its
 * own first.
 */
#include "ui/layout/create/rows/ChordRow.h"

#include "core/sequencer/arrangement/Arrangement.h"

namespace Orvanta::UI::Layout::CreateRows
{
TrackPtr masterTrackOf(const Row& row)
{
    const auto arrangement = row.lock();
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}

bool rowHolds(const Row& row, const Core::Sequencer::Clip& clip)
{
    const auto arrangement = row.lock();
    return arrangement != nullptr && &clip.getArrangement() == arrangement.get();
}

int indexOfRowHolding(std::span<const Row> rows, const Core::Sequencer::Clip& clip)
{
    for (std::size_t index = 0; index < rows.size(); ++index)
        if (rowHolds(rows[index], clip))
            return static_cast<int>(index);

    return State::CreateArrangementManager::notFound;
}

//======================================================================================================================
bool HandledClip::changeTo(const Core::Sequencer::Clip& clip)
{
    // Compared before the uids are overwritten: a second call with the same clip returns false,
    // until forget or another clip comes between.
    if (is(clip))
        return false;

    arrangementUid = clip.getArrangement().getUid();
    clipUid = clip.getUid();
    return true;
}

bool HandledClip::is(const Core::Sequencer::Clip& clip) const
{
    return clip.getUid() == clipUid && clip.getArrangement().getUid() == arrangementUid;
}
} // namespace Orvanta::UI::Layout::CreateRows
