/*
 * Copies instruments and moves inserts between the slots of one or two engines. Both methods look
 * the engines up by uid and do nothing when one is missing. Room for an insert is made by swapping
 * neighbouring slots.
 */
#include "playback/engines/PlaybackEngineManager.h"

namespace Orvanta::Playback
{
namespace
{
/** Takes what a slot holds to another, and shifts the inserts between them by one place to make room. */
void shiftInsert(PlaybackEngine& engine, int from, int to)
{
    // From 1 to 3 it swaps 1 with 2, then 2 with 3: the insert ends in 3 and those from 2 and 3
    // move down to 1 and 2.
    const auto step = from < to ? 1 : -1;

    for (auto slot = from; slot != to; slot += step)
        engine.swapInsertIndices(slot, slot + step);
}

/** Does nothing when every slot is taken. */
void makeRoomAt(PlaybackEngine& engine, int target)
{
    // The first empty slot is what gets shifted, so the gap ends at the target.
    for (int slot = 0; slot < PlaybackEngine::numInserts; ++slot)
        if (engine.getInsertId(slot).isEmpty())
            return shiftInsert(engine, slot, target);
}
} // namespace

void PlaybackEngineManager::copyInstrument(Uid fromEngineUid, Uid toEngineUid)
{
    const auto* source = getEngine(fromEngineUid);
    auto* target = getEngine(toEngineUid);

    if (source != nullptr && target != nullptr && source != target)
        target->copyInstrumentFrom(*source);
}

void PlaybackEngineManager::moveInsert(int fromSlot, Uid fromEngineUid, int toSlot, Uid toEngineUid,
                                       OccupiedSlot occupiedSlot)
{
    const auto* source = getEngine(fromEngineUid);
    auto* target = getEngine(toEngineUid);

    if (source == nullptr || target == nullptr || (source == target && fromSlot == toSlot))
        return;

    // Checked before the transaction opens.
    if (source->getInsertId(fromSlot).isEmpty() || !PlaybackEngine::isInsertSlot(toSlot))
        return;

    const Core::Sequencer::UndoManager::ScopedTransaction transaction(services.undoManager, "Move Insert");
    const auto needsRoom = occupiedSlot == OccupiedSlot::makeRoom && target->getInsertId(toSlot).isNotEmpty();

    if (source != target)
    {
        if (needsRoom)
            makeRoomAt(*target, toSlot);

        target->copyInsertFrom(*source, fromSlot, toSlot);
    }
    else if (needsRoom)
    {
        shiftInsert(*target, fromSlot, toSlot);
    }
    else
    {
        // Emptied first, so that the swap leaves nothing in fromSlot.
        target->setInsertId({}, toSlot);
        target->swapInsertIndices(fromSlot, toSlot);
    }
}
} // namespace Orvanta::Playback
