/*
 * Holds the project's scale, default velocity and arrangements, and passes changes on to those
 * that listen. The scale lives in the properties, so a change to it comes back through
 * onPropertyChanged(), which tells the scale followers piece by piece and then the project's
 * observers. Arrangements are created through an undoable action, and looked up by uid with null
 * for an unknown one.
 */
#include "core/sequencer/arrangement/Project.h"

#include "core/sequencer/arrangement/actions/ProjectActions.h"
#include "core/sequencer/transforms/voicing/VoicingData.h"

namespace Orvanta::Core::Sequencer
{

static_assert(std::atomic<Project::TimeSignature>::is_always_lock_free, "The audio thread writes it in every block");

Project::Project(UndoManager& undoManager, const Data::ExpressionSets* expressionLibrary)
    : Undoable(undoManager),
      properties(undoManager),
      expressions(expressionLibrary),
      extractedVoicing(std::make_unique<Voicing::Data>())
{
}

Project::~Project() = default;

MusicTheory::ScaleId Project::getScaleId() const
{
    // A missing value and one of another type both read as the null id.
    const auto* text = properties.tryGet<std::string>(Keys::scaleId);
    return text != nullptr ? MusicTheory::ScaleId(juce::String(*text)) : MusicTheory::ScaleId();
}

void Project::setScaleId(const MusicTheory::ScaleId& scaleId)
{
    const auto text = scaleId.toString().toStdString();

    // The typed setter would leave a value of another type, from damaged state, in place for good.
    if (const auto* stored = properties.tryGet<std::string>(Keys::scaleId); stored == nullptr || *stored != text)
        properties.setAny(Keys::scaleId, text, ActionContext::userEdit());
}

void Project::onPropertyChanged(const Properties&, const std::string& key, const std::any&,
                                const std::optional<std::any>&)
{
    if (key != Keys::scaleId)
        return;

    // Only the first piece of followers has heard of the scale when the observers are told;
    // isAnnouncing() tells whether more are waiting.
    scaleFollowers.announce();
    notifyObservers(&Observer::onScaleChanged, *this, getScaleId());
}

void Project::ScaleFollowers::announce()
{
    // Back to the start of the list, even if an earlier change had got only part of the way
    // through.
    nextFollower = RegistrationId {};
    announcePiece();
}

void Project::ScaleFollowers::announceLaterPiece()
{
    // What the first piece set off was part of the change; the rest only catches up with it.
    const UndoManager::ScopedSuspend unrecorded(project.getUndoManager());
    announcePiece();
}

void Project::ScaleFollowers::announcePiece()
{
    // A piece still scheduled from an earlier change must not run as well as the one that this
    // call schedules.
    laterPieces.cancel();

    if (!nextFollower)
        return;

    // Read anew for each piece, so that later followers get the current scale.
    const auto scaleId = project.getScaleId();
    std::size_t told = 0;

    // Stops after the 256th follower and keeps the place to go on from: 600 followers are told in
    // pieces of 256, 256 and 88.
    nextFollower = notifyObserversFrom<Observer>(
        *nextFollower, [&](Observer& follower) { follower.onScaleChanged(project, scaleId); },
        [&] { return ++told == followersPerPiece; });

    if (nextFollower)
        laterPieces.schedule();
}

void Project::setExtractedVoicing(const Voicing::Data& voicing)
{
    *extractedVoicing = voicing;
}

void Project::setDefaultVelocity(float velocity)
{
    // Values outside the range are pulled to its nearest end: 1.5 becomes 1.
    defaultVelocity = std::clamp(velocity, 0.0f, 1.0f);
}

std::shared_ptr<Arrangement> Project::getArrangement(Uid arrangementUid) const
{
    const auto found = arrangements.find(arrangementUid);
    return found != arrangements.end() ? found->second : nullptr;
}

std::shared_ptr<Arrangement> Project::createArrangement(const Arrangement::Config& config, const ActionContext& context)
{
    auto arrangement = std::make_shared<Arrangement>(*this, arrangementUidCounter.take(), getUndoManager(), config);
    perform(std::make_unique<ProjectAddArrangementAction>(*this, arrangement, context), "Project::createArrangement");
    return arrangement;
}

void Project::addArrangement(const ActionContext& context, const std::shared_ptr<Arrangement>& arrangement)
{
    // If the uid is already registered, the arrangement under it stays.
    arrangements.try_emplace(arrangement->getUid(), arrangement);

    if (context.notify)
        notifyObservers(&Observer::onArrangementAdded, *this, arrangement->getUid());
}

void Project::removeArrangement(const ActionContext& context, const std::shared_ptr<Arrangement>& arrangement)
{
    clipboard.forgetArrangement(arrangement->getUid());
    arrangements.erase(arrangement->getUid());

    // Observers get the arrangement itself, since its uid no longer finds it in the map.
    if (context.notify)
        notifyObservers(&Observer::onArrangementRemoved, *this, arrangement);
}

std::shared_ptr<Clip> Project::getClip(Uid arrangementUid, Uid clipUid) const
{
    const auto arrangement = getArrangement(arrangementUid);
    return arrangement != nullptr ? arrangement->getClip(clipUid) : nullptr;
}

bool Project::isClipInUse(Uid arrangementUid, Uid clipUid) const
{
    return clipboard.contains(arrangementUid, clipUid) || clipEditor.holdsClip(arrangementUid, clipUid);
}

} // namespace Orvanta::Core::Sequencer
