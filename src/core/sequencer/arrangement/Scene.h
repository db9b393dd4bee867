#pragma once

#include "core/sequencer/base/SerializedData.h"
#include "core/sequencer/base/UidOwner.h"

namespace Orvanta::Core::Sequencer
{

class Arrangement;

/** A named section of an arrangement's timeline, in ticks. It is changed through its arrangement, and its values are
    not checked: only the arrangement's operations keep scenes apart. Message thread only.
*/
class Scene final : public UidOwner<Uid>
{
public:
    Scene(Uid uid, double startTicks, double lengthTicks, juce::String sceneName, Arrangement& owner);

    double getStart() const { return start; }
    double getLength() const { return length; }
    double getEnd() const { return start + length; }
    const juce::String& getName() const { return name; }
    Arrangement& getArrangement() const { return arrangement; }

    SerializedData serialize() const;
    void deserialize(const SerializedData& data);

private:
    friend class Arrangement;

    double start;
    double length;
    juce::String name;
    Arrangement& arrangement;
};

} // namespace Orvanta::Core::Sequencer
