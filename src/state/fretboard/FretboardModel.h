#pragma once

#include "core/sequencer/base/ISubject.h"

#include <juce_data_structures/juce_data_structures.h>

namespace Orvanta::State
{
/** How the fretboard is shown. Only real changes are announced. Message thread only. */
class FretboardModel final : public Core::Sequencer::ISubject
{
public:
    /** What is written on the notes. The numbers are saved. */
    enum class FretboardDisplayMode
    {
        notes = 1,
        degrees = 2,
        intervals = 3
    };

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        virtual void leftHandedChanged(bool /*isLeftHanded*/) {}
        virtual void tuningChanged(const juce::Uuid& /*tuningUuid*/) {}
        virtual void viewModeChanged(FretboardDisplayMode) {}
    };

    FretboardModel();

    /** Always that of a built-in tuning. */
    const juce::Uuid& getFretboardTuningUuid() const { return tuningUuid; }

    /** The tuning's id, as InstrumentData::getTuning() takes it. */
    int getTuningIndex() const;

    /** A uuid that names no tuning stands for the standard one. */
    void setFretboardTuningUuid(const juce::Uuid& uuid);

    FretboardDisplayMode getFretboardViewId() const { return viewId; }

    /** A number that is no mode is ignored. */
    void setFretboardViewId(FretboardDisplayMode mode);

    bool isLeftHanded() const { return leftHanded; }
    void setLeftHanded(bool shouldBeLeftHanded);

    /** These two take the processor's whole state. */
    void serialize(juce::ValueTree& state) const;
    void deserialize(const juce::ValueTree& state);

private:
    juce::Uuid tuningUuid;
    FretboardDisplayMode viewId = FretboardDisplayMode::notes;
    bool leftHanded = false;
};
} // namespace Orvanta::State
