#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/actions/ReversedAction.h"

namespace Orvanta::Core::Sequencer
{

/** Base of the actions on an arrangement's clips, tracks and scenes. Those that add or remove an object hold it, so
    that undo and redo bring back the very same one and later actions find it by its uid.
*/
class ArrangementAction : public SequencerAction
{
protected:
    ArrangementAction(Arrangement& target, const ActionContext& actionContext);

    /** Puts the track directly after another, or first when there is no other. */
    void restoreTrack(const ActionContext&, Uid previousUid, const std::shared_ptr<Track>&);

    const std::shared_ptr<Arrangement> arrangement;
};

/** Adds an object to one of the arrangement's collections, given the two operations of that collection. */
template <typename Object, auto add, auto remove>
class ArrangementAddAction : public ArrangementAction
{
public:
    ArrangementAddAction(Arrangement& target, std::shared_ptr<Object> added, const ActionContext& actionContext)
        : ArrangementAction(target, actionContext), object(std::move(added))
    {
    }

    bool perform() override
    {
        std::invoke(add, *arrangement, context, object);
        return true;
    }

    bool undo() override
    {
        std::invoke(remove, *arrangement, context, object);
        return true;
    }

private:
    const std::shared_ptr<Object> object;
};

/** Changes one value of a scene, which it finds by uid. */
template <typename Value, auto change>
class ArrangementChangeSceneAction final : public ArrangementAction
{
public:
    ArrangementChangeSceneAction(Arrangement& target, Uid uid, Value from, Value to, const ActionContext& actionContext)
        : ArrangementAction(target, actionContext), sceneUid(uid), oldValue(std::move(from)), newValue(std::move(to))
    {
    }

    bool perform() override { return write(newValue); }
    bool undo() override { return write(oldValue); }

private:
    bool write(const Value& value)
    {
        std::invoke(change, *arrangement, context, sceneUid, value);
        return true;
    }

    const Uid sceneUid;
    const Value oldValue, newValue;
};

/** Pairs those two with the arrangement's private operations. */
struct ArrangementActionTypes
{
    using AddClip = ArrangementAddAction<Clip, &Arrangement::addClip, &Arrangement::removeClip>;
    using AddScene = ArrangementAddAction<Scene, &Arrangement::addScene, &Arrangement::removeScene>;
    using AddTrackAtBegin = ArrangementAddAction<Track, &Arrangement::addTrackToBegin, &Arrangement::removeTrack>;
    using MoveScene = ArrangementChangeSceneAction<double, &Arrangement::moveScene>;
    using ResizeScene = ArrangementChangeSceneAction<double, &Arrangement::resizeScene>;
    using RenameScene = ArrangementChangeSceneAction<juce::String, &Arrangement::renameScene>;
};

using ArrangementAddClipAction = ArrangementActionTypes::AddClip;
using ArrangementRemoveClipAction = ReversedAction<ArrangementAddClipAction>;
using ArrangementAddSceneAction = ArrangementActionTypes::AddScene;
using ArrangementRemoveSceneAction = ReversedAction<ArrangementAddSceneAction>;
using ArrangementMoveSceneAction = ArrangementActionTypes::MoveScene;
using ArrangementResizeSceneAction = ArrangementActionTypes::ResizeScene;
using ArrangementRenameSceneAction = ArrangementActionTypes::RenameScene;
using ArrangementAddTrackAtBeginAction = ArrangementActionTypes::AddTrackAtBegin;

class ArrangementAddTrackAction final : public ArrangementAction
{
public:
    ArrangementAddTrackAction(Arrangement&, std::shared_ptr<Track>, Uid afterUid, const ActionContext&);

    bool perform() override;
    bool undo() override;

private:
    const std::shared_ptr<Track> track;
    const Uid afterUid;
};

class ArrangementRemoveTrackAction final : public ArrangementAction
{
public:
    ArrangementRemoveTrackAction(Arrangement&, std::shared_ptr<Track>, const ActionContext&);

    bool perform() override;
    bool undo() override;

private:
    const std::shared_ptr<Track> track;
    const Uid previousUid;
};

/** Observers hear of a reorder, and not of the removal and insertion that it is made of. */
class ArrangementReorderTrackAction final : public ArrangementAction
{
public:
    ArrangementReorderTrackAction(Arrangement&, std::shared_ptr<Track>, Uid afterUid, const ActionContext&);

    bool perform() override;
    bool undo() override;

private:
    void announce();

    const std::shared_ptr<Track> track;
    const Uid previousUid, afterUid;
};

} // namespace Orvanta::Core::Sequencer
