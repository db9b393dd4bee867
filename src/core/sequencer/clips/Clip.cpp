/*
 * Wraps an optional note sequence and a set of properties, and passes changes in either on to the
 * clip's observers. Rendering takes the length and content offset from the track that holds the
 * clip, found through the arrangement. Without content, rendering and shifting do nothing. Loading
 * has two phases: deserialize() fills the clip and returns a step, which must be run before
 * changes in the restored content are reported.
 */
#include "core/sequencer/clips/Clip.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr auto contentTypeKey = "clipContentType";
constexpr auto contentKey = "clipContent";
} // namespace

Clip::Clip(Uid uid, Arrangement& owner, UndoManager& undoManager, const Config& config)
    : UidOwner(uid), arrangement(owner), contentType(config.contentType), properties(undoManager)
{
    properties.set(Keys::name, config.name, ActionContext::silent());
}

void Clip::setNoteSequence(UndoManager& undoManager, const NoteSequence::Config& config)
{
    if (contentType != ContentType::noteSequence)
        return;

    // The observer is built from the new content, so the content has to be in place first.
    content.emplace(arrangement, undoManager, config);
    contentObserver.emplace(*this, *content);
}

std::string Clip::getName() const
{
    return properties.get<std::string>(Keys::name);
}

bool Clip::isMuted() const
{
    return properties.get(Keys::mute, false);
}

bool Clip::isDetached() const
{
    return content && content->isDetached();
}

std::optional<MidiRenderOptions> Clip::getRenderOptions(float velocity, double skip, double lengthLimit) const
{
    const auto track = arrangement.getTrack(arrangement.getTrackUidOfClip(getUid()));
    if (!content || track == nullptr || content->getTransformedNotes().empty())
        return std::nullopt;

    // With a clip length of 16 and a skip of 4, 12 remain: a limit of 8 gives 8, while a limit of
    // 20 or noLengthLimit gives 12.
    const auto remaining = track->getClipLength(getUid()) - skip;
    const auto length = lengthLimit == noLengthLimit ? remaining : std::min(remaining, lengthLimit);

    return MidiRenderOptions {
        .endLimit = length, .startOffset = track->getClipContentOffset(getUid()), .skip = skip, .velocity = velocity
    };
}

void Clip::renderToMidiSequence(juce::MidiMessageSequence& target, float velocity, double skip,
                                double lengthLimit) const
{
    // Options are returned only when content is set, so it is dereferenced here without another
    // check.
    if (const auto options = getRenderOptions(velocity, skip, lengthLimit))
        content->appendNotesToMidiSequence(target, *options);
}

void Clip::renderNoteEvents(NoteEvents& target, float velocity, double skip, double lengthLimit) const
{
    if (const auto options = getRenderOptions(velocity, skip, lengthLimit))
        content->appendNoteEvents(target, *options);
}

void Clip::shiftNotes(double amount, const ActionContext& context)
{
    // Notes are only moved later, and only in a detached sequence; isDetached() is also false
    // without content, which makes the access below valid.
    if (amount <= 0.0 || !isDetached())
        return;

    if (const auto notes = content->getNotes(); !notes.empty())
        content->changeDelta(notes, { .start = amount }, context);
}

void Clip::notifyContentChanged()
{
    notifyObservers(&Observer::onClipContentChanged, *this);
}

SerializedData Clip::serialize() const
{
    // In the order of the keys, each value moved in: a big song writes thousands of clips.
    SerializedData data;
    data.reserve(5);

    if (content)
        data.append(contentKey, content->serialize());

    data.append(contentTypeKey, NoteSequence::typeName);
    data.append(SerializedKeys::properties, properties.serialize());
    data.append(SerializedKeys::type, "clip");
    data.append(SerializedKeys::uid, getUid());
    return data;
}

DeferredStep Clip::deserialize(const SerializedData& data)
{
    if (!data.contains(SerializedKeys::uid))
        return {};

    setUid(data.get<Uid>(SerializedKeys::uid));

    DeferredStep contentStep;
    if (data.get<std::string>(contentTypeKey) == NoteSequence::typeName)
    {
        contentType = ContentType::noteSequence;
        content.emplace(arrangement, arrangement.getUndoManager(), NoteSequence::Config {});
        contentStep = content->deserialize(data.getChild(contentKey));
    }

    // A restored clip reports only its content.
    properties.restore(data.getChild(SerializedKeys::properties));

    // The step captures this, so the clip must still exist at the same address when it runs. The
    // observer is attached before the content's own step, so that changes reported by that step
    // reach the clip.
    return [this, step = std::move(contentStep)]
    {
        if (content)
            contentObserver.emplace(*this, *content);

        runStep(step);
    };
}

void Clip::onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                             const std::optional<std::any>& previous)
{
    notifyObservers(&Observer::onClipPropertyChanged, *this, key, value, previous);

    // A mute change counts as a content change too, so observers that follow only the content also
    // hear of it.
    if (key == Keys::mute)
        notifyContentChanged();
}

void Clip::onNoteSequenceChanged(NoteSequence&)
{
    notifyContentChanged();
}
} // namespace Orvanta::Core::Sequencer
