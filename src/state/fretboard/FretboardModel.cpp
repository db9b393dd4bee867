/*
 * Holds the tuning, view mode and handedness of the fretboard and stores them as one child of the
 * state tree. Loading runs through the public setters, so saved values pass the same checks as
 * others and observers hear of just those that differ.
 */
#include "state/fretboard/FretboardModel.h"

#include "core/AppConstants.h"
#include "core/data/guitar/InstrumentData.h"
#include "core/parameters/StateIds.h"

namespace Orvanta::State
{
using Core::Data::InstrumentData;

namespace Keys = StateIds::Fretboard;

FretboardModel::FretboardModel() : tuningUuid(AppConstants::defaultTuningUuid) {}

int FretboardModel::getTuningIndex() const
{
    return InstrumentData::getTuningId(tuningUuid);
}

void FretboardModel::setFretboardTuningUuid(const juce::Uuid& uuid)
{
    // Id 0 counts as unknown here and brings in the default uuid.
    const auto known = InstrumentData::getTuningId(uuid) != 0 ? uuid : AppConstants::defaultTuningUuid;

    // The exchange stores before it compares, so an observer that calls a getter already sees the
    // new value.
    if (std::exchange(tuningUuid, known) != known)
        notifyObservers(&Observer::tuningChanged, known);
}

void FretboardModel::setFretboardViewId(FretboardDisplayMode mode)
{
    // Relies on the modes being numbered without gaps. A missing saved property reads as 0, falls
    // below notes and leaves the current mode alone.
    if (mode < FretboardDisplayMode::notes || mode > FretboardDisplayMode::intervals)
        return;

    if (std::exchange(viewId, mode) != mode)
        notifyObservers(&Observer::viewModeChanged, mode);
}

void FretboardModel::setLeftHanded(bool shouldBeLeftHanded)
{
    if (std::exchange(leftHanded, shouldBeLeftHanded) != shouldBeLeftHanded)
        notifyObservers(&Observer::leftHandedChanged, shouldBeLeftHanded);
}

void FretboardModel::serialize(juce::ValueTree& state) const
{
    state.getOrCreateChildWithName(Keys::root, nullptr)
        .setProperty(Keys::tuningUuid, tuningUuid.toString(), nullptr)
        .setProperty(Keys::viewId, static_cast<int>(viewId), nullptr)
        .setProperty(Keys::isLeftHanded, leftHanded, nullptr);
}

void FretboardModel::deserialize(const juce::ValueTree& state)
{
    const auto saved = state.getChildWithName(Keys::root);

    // Without the child, the current values stay; nothing is reset.
    if (!saved.isValid())
        return;

    setFretboardTuningUuid(juce::Uuid(saved[Keys::tuningUuid].toString()));
    setFretboardViewId(static_cast<FretboardDisplayMode>(static_cast<int>(saved[Keys::viewId])));
    setLeftHanded(saved[Keys::isLeftHanded]);
}
} // namespace Orvanta::State
