#include "core/sequencer/clips/Note.h"

namespace Orvanta::Core::Sequencer
{

namespace
{

constexpr auto midiKeyKey = "noteKey";
constexpr auto velocityKey = "noteVelocity";

} // namespace

Note::Note(Uid noteUid, const TimeInterval& time, std::uint8_t midiKey, std::uint8_t midiVelocity)
    : UidOwner(noteUid), TimeInterval(time), key(midiKey), velocity(midiVelocity)
{
}

SerializedData Note::serialize() const
{
    return combine({ { SerializedKeys::uid, getUid() }, { midiKeyKey, key }, { velocityKey, velocity } },
                   TimeInterval::serialize());
}

DeferredStep Note::deserialize(const SerializedData& data)
{
    if (data.contains(SerializedKeys::uid))
        setUid(data.get(SerializedKeys::uid, noUid));

    key = data.get<std::uint8_t>(midiKeyKey);
    velocity = data.get<std::uint8_t>(velocityKey);
    return TimeInterval::deserialize(data);
}

} // namespace Orvanta::Core::Sequencer
