#pragma once

#include "core/sequencer/base/UndoManager.h"

#include <array>
#include <memory>

namespace Orvanta::Core::Sequencer
{

/** Base of the model classes whose changes go through the undo manager, which must outlive them. */
class Undoable
{
public:
    explicit Undoable(UndoManager& manager) : Undoable(manager, std::make_shared<Revision>()) {}

    /** For an object whose revision is made together with others, as by makeRevisions. */
    Undoable(UndoManager& manager, std::shared_ptr<Revision> ownRevision)
        : ownUndoManager(manager), revision(std::move(ownRevision))
    {
    }

    /** Two revisions in one block, for an object and the properties it holds: a song has tens of thousands of both.
        Each is stamped on its own and lasts as long as either is held. */
    static std::array<std::shared_ptr<Revision>, 2> makeRevisions()
    {
        const auto both = std::make_shared<std::array<Revision, 2>>();
        return { std::shared_ptr<Revision>(both, &(*both)[0]), std::shared_ptr<Revision>(both, &(*both)[1]) };
    }

    UndoManager& getUndoManager() const { return ownUndoManager; }

    /** Changes whenever an action changes this object, also when it is undone or done again, and differs from that of
        every other object: whoever keeps something made from the object knows when to make it again. */
    Revision::Stamp getRevision() const { return revision->get(); }

    /** For an action on this object that another performs: see UndoManager::perform. */
    const std::shared_ptr<Revision>& getRevisionToStamp() const { return revision; }

protected:
    ~Undoable() = default;

    /** See UndoManager::perform. */
    void perform(std::unique_ptr<SequencerAction> action, const juce::String& transactionName) const
    {
        ownUndoManager.perform(std::move(action), transactionName, revision);
    }

    /** For a change that would not be recorded, as while a song is restored: stamps it as perform() would and says
        so, and the caller makes the change itself, without an action that would only be performed and dropped. False
        for a change that is to be recorded, which goes through perform(). */
    bool stampUnrecordedChange(const ActionContext& context) const
    {
        if (!ownUndoManager.performsAtOnce(context))
            return false;

        revision->stamp();
        ownUndoManager.stampChange(true);
        return true;
    }

private:
    UndoManager& ownUndoManager;

    /** Shared with the actions in the history, which may outlive the object. */
    std::shared_ptr<Revision> revision;
};

} // namespace Orvanta::Core::Sequencer
