/*
 * Keeps each setting in step between a property and the attachment of its parameter, and has the
 * chains run again when either side changes. An edit of a control arrives at the attachment
 * callbacks, which write the property through recordControlChange. Any other property write, undo
 * and redo included, arrives at onPropertyChanged and reaches the attachment through
 * followProperty. Two flags stop one path from setting off the other. Attachments are made on
 * first request, and until then a changed property is matched against the declared keys.
 */
#include "core/sequencer/transforms/Transform.h"

#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/NoteUtilities.h"
#include "core/sequencer/transforms/ScopedGlobalChangeFlag.h"
#include "platform/FloatComparison.h"

namespace Orvanta::Core::Sequencer
{
using Parameters::DynamicAttachment;
using Parameters::IAttachment;
using Parameters::ParamData;
using Parameters::ParamValue;

namespace
{
ParamValue getDefaultValue(const ParamData& parameter)
{
    return parameter.kind == ParamData::Kind::Id ? ParamValue(parameter.defaultId) : ParamValue(parameter.defaultValue);
}

/** Nothing when the parameter has no way to read its property. */
std::optional<ParamValue> readParameter(const ParamData& parameter, const Properties& properties)
{
    const auto isId = parameter.kind == ParamData::Kind::Id;
    if (!isId && !parameter.anyToValue)
        return std::nullopt;

    const auto stored = properties.tryGetAny(parameter.id.toStdString());
    if (!stored)
        return getDefaultValue(parameter);

    return isId ? ParamValue(parameter.anyToId(*stored)) : ParamValue(parameter.anyToValue(*stored));
}
} // namespace

Transform::Transform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Transform(uid, owner, undoManager, serialize, makeRevisions())
{
}

// Taking both revisions as an argument lets a single makeRevisions call serve the Undoable base
// and the properties.
Transform::Transform(Uid uid, Project& owner, UndoManager& undoManager, bool serialize,
                     std::array<std::shared_ptr<Revision>, 2> revisions)
    : UidOwner(uid),
      Undoable(undoManager, std::move(revisions[0])),
      project(owner),
      properties(undoManager, std::move(revisions[1]))
{
    properties.set(Keys::serialize, serialize, ActionContext::silent());
    declareParameter(Keys::bypass, [] { return Parameters::makeBoolParameter(Keys::bypass, "Bypass", false); });
}

Transform::~Transform() = default;

void Transform::initialise()
{
    // The flag is set before the call, so a nested initialise does nothing. refreshParameters is
    // virtual, so the base constructor could not reach a subclass's version of it.
    if (!std::exchange(initialised, true))
        refreshParameters();
}

bool Transform::isGlobal() const
{
    return properties.get(Keys::global, false);
}

bool Transform::shouldSerialize() const
{
    return properties.get(Keys::serialize, true);
}

bool Transform::isBypassed() const
{
    // In a detached clip, the types that do not apply there count as bypassed, whatever their
    // bypass property says.
    return properties.get(Keys::bypass, false)
           || (properties.get(Keys::detachedClip, false) && !appliesToDetachedClip(getTypeIndex()));
}

bool Transform::shouldApply() const
{
    return !isBypassed() && hasEffect();
}

bool Transform::findSourceNote(NoteData& played, Uid) const
{
    applyToNote(played);
    return true;
}

bool Transform::applyIfActive(TransformedNotes& notes, bool force)
{
    return (force || shouldApply()) && apply(notes);
}

int Transform::getApplyOrder() const
{
    // The highest possible number places global transforms after those that keep the base's order
    // of 1.
    return isGlobal() ? std::numeric_limits<int>::max() : 1;
}

std::optional<double> Transform::getQuantizedEnd(const TransformedNotes& notes) const
{
    const auto resolution = getResolution();
    if (resolution <= 0.0 || notes.empty() || std::ranges::any_of(notes, &TransformedNote::isOpenEnded))
        return std::nullopt;

    // With a resolution of 240, a last end of 500 gives ceil(2.08) * 240 = 720, while an end of
    // 480 lies on the grid and stays.
    return std::ceil(std::ranges::max_element(notes, noteEndsAfter)->getEnd() / resolution) * resolution;
}

double Transform::getProjectTempo() const
{
    return project.getTempo();
}

std::pair<int, int> Transform::getProjectTimeSignature() const
{
    const auto [numerator, denominator] = project.getTimeSignature();
    return { numerator, denominator };
}

void Transform::reset(const ActionContext& context)
{
    // The property writes that follow from setValue bring a context of their own, which knows
    // nothing of the caller's. Without a transaction it is therefore the suspension that keeps
    // them unrecorded.
    const UndoManager::ScopedTransaction transaction(getUndoManager(), "Transform::reset", context);
    std::optional<UndoManager::ScopedSuspend> suspension;
    if (!context.newTransaction)
        suspension.emplace(getUndoManager());

    for (const auto& attachment : getAttachments())
        attachment->setValue(getDefaultValue(attachment->getParamData()));
}

Uid Transform::duplicate(std::optional<bool> serialize, const ActionContext& context) const
{
    const auto copy = project.getTransform(project.createTransform(getUid(), context)).lock();
    if (copy == nullptr)
        return noUid;

    // The creation above may open an undo step; the writes to the copy join it instead of opening
    // more.
    const auto sameStep = context.withoutNewTransaction();
    copyOwnStateTo(*copy);
    properties.copyTo(copy->properties, sameStep);
    if (serialize)
        copy->properties.set(Keys::serialize, *serialize, sameStep);

    // Silent writes do not reach the attachments by themselves. Those not made yet take the values when they are.
    if (!context.notify)
        for (const auto& attachment : copy->attachments)
            copy->updateAttachment(*attachment);

    // Comes last because refreshParameters derives its state from the properties, which must hold
    // the copied values by then.
    copy->initialise();
    return copy->getUid();
}

SerializedData Transform::serialize() const
{
    // In the order of the keys, each value moved in: a big song writes tens of thousands of transforms.
    SerializedData data;
    data.reserve(4);
    data.append(SerializedKeys::properties, properties.serialize());
    data.append(typeNameKey, getTypeName());
    data.append(SerializedKeys::type, "transform");
    data.append(SerializedKeys::uid, getUid());
    return data;
}

DeferredStep Transform::deserialize(const SerializedData& data)
{
    auto step = properties.deserialize(data.getChild(SerializedKeys::properties));
    if (!data.contains(SerializedKeys::uid))
        return {};

    setUid(data.get<Uid>(SerializedKeys::uid));
    return step;
}

void Transform::declareParameter(const char* key, ParameterMaker make)
{
    if (attachmentsAreMade)
        makeAttachment(make);
    else
        declaredParameters.push_back({ key, std::move(make) });
}

const std::vector<std::shared_ptr<DynamicAttachment>>& Transform::getAttachments() const
{
    makeAttachments();
    return attachments;
}

std::shared_ptr<DynamicAttachment> Transform::getAttachment(const std::string& id) const
{
    const auto& all = getAttachments();
    const auto found =
        std::ranges::find_if(all, [&](const auto& attachment) { return attachment->getParamData().id == id.c_str(); });
    return found != all.end() ? *found : nullptr;
}

void Transform::makeAttachments() const
{
    // Set before any maker runs, so that a parameter declared meanwhile gets its attachment at
    // once instead of joining a list that has already been taken.
    if (std::exchange(attachmentsAreMade, true))
        return;

    const auto declared = std::exchange(declaredParameters, {});

    for (std::size_t index = 0; index < declared.size(); ++index)
    {
        makeAttachment(declared[index].make);
        jassert(attachments.back()->getParamData().id == declared[index].key);
    }
}

void Transform::makeAttachment(const ParameterMaker& make) const
{
    auto attachment = std::make_shared<DynamicAttachment>(getUndoManager(), make());

    // As it would be had it followed its property from the start.
    if (const auto value = readParameter(attachment->getParamData(), properties))
        attachment->setValue(*value, IAttachment::Notify::nobody);

    // Asked for on a const transform, the attachments are still the transform's own, which hears of their edits.
    auto& self = const_cast<Transform&>(*this);
    attachmentObservers.push_back(std::make_unique<AttachmentObserver>(self, *attachment));
    attachments.push_back(std::move(attachment));
}

void Transform::requestReapply()
{
    notifyObservers(&Observer::onTransformNeedsReapply, *this);
}

void Transform::markOutputStale()
{
    notifyObservers(&Observer::onTransformOutputStale, *this);
}

void Transform::onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                                  const std::optional<std::any>& previous)
{
    // The write came from recordControlChange, which asks for the new run itself. Observers hear
    // of such an edit as a request to re-apply, not as a property change.
    if (propertyUpdateInProgress)
        return;

    // Lasts through both notifications below, so that whatever they set off on this thread sees
    // the global change, and its closing jobs run after them.
    const ScopedGlobalChangeFlag globalChange(isGlobal());

    if (followProperty(key))
        requestReapply();

    notifyObservers(&Observer::onTransformPropertyChanged, *this, key, value, previous);
}

bool Transform::followProperty(const std::string& key)
{
    // Every declared parameter reads its property.
    if (!attachmentsAreMade)
    {
        // A match is enough to ask for a new run: no control exists yet, and one made later starts
        // from the property's value at that time.
        for (std::size_t index = 0; index < declaredParameters.size(); ++index)
            if (key == declaredParameters[index].key)
                return true;

        return false;
    }

    const auto made = std::ranges::find_if(attachments, [&](const auto& attachment)
                                           { return attachment->getParamData().id == key.c_str(); });
    return made != attachments.end() && updateAttachment(**made);
}

bool Transform::updateAttachment(DynamicAttachment& attachment)
{
    const auto value = readParameter(attachment.getParamData(), properties);
    if (!value)
        return false;

    // setValue reports back to this transform; the flag makes the attachment callbacks ignore
    // that, or the value would be recorded as a user's edit.
    const juce::ScopedValueSetter updating(attachmentUpdateInProgress, true);
    attachment.setValue(*value);
    return true;
}

void Transform::onAttachmentParameterChanged(IAttachment& attachment, float value, bool startsChange)
{
    const auto& parameter = attachment.getParamData();
    if (attachmentUpdateInProgress || !parameter.valueToAny)
        return;

    // Noted before the early return below, so a gesture that starts on the stored value still gets
    // its own undo step. If 0.5 is stored and the gesture sends 0.5, 0.6 and 0.7, the first writes
    // nothing, 0.6 opens the step and 0.7 joins it.
    changeNeedsUndoStep = changeNeedsUndoStep || startsChange;

    // An absent property equals nothing, so even the default value is written then.
    const auto stored = properties.tryGetAny(parameter.id.toStdString());
    if (stored && parameter.anyToValue && Platform::approximatelyEqual(parameter.anyToValue(*stored), value))
        return;

    const ScopedGlobalChangeFlag globalChange(isGlobal());
    // The callback runs before the write, while the property still holds the previous value.
    if (parameter.onChange)
        parameter.onChange(value);

    recordControlChange(parameter, parameter.valueToAny(value));
}

void Transform::onAttachmentParameterBigValueChanged(IAttachment& attachment, const Parameters::IdValue& value)
{
    if (attachmentUpdateInProgress)
        return;

    // An id comes without a gesture, so each change of one is an undo step of its own.
    changeNeedsUndoStep = true;

    const ScopedGlobalChangeFlag globalChange(isGlobal());
    const auto& parameter = attachment.getParamData();
    if (parameter.onIdChange)
        parameter.onIdChange(value);

    recordControlChange(parameter, parameter.idToAny(value));
}

void Transform::recordControlChange(const ParamData& parameter, std::any value)
{
    {
        // The action notifies, so that its undo and redo reach the control. This first time the control knows already.
        const juce::ScopedValueSetter updating(propertyUpdateInProgress, true);
        // The exchange uses up the request for a new step, which leaves the gesture's later values
        // to join this one.
        const auto context = ActionContext::userEdit().withNewTransaction(std::exchange(changeNeedsUndoStep, false));
        properties.setAny(parameter.id.toStdString(), std::move(value), context);
    }

    // Stands outside the block so that the flag is down again: a property that changes during the
    // new run is followed as usual.
    requestReapply();
}
} // namespace Orvanta::Core::Sequencer
