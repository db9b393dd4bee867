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
    // Its keys come before those of its time but for the uid, which comes after them.
    auto data = TimeInterval::serialize();
    data.reserve(5);
    data.set(midiKeyKey, key);
    data.set(velocityKey, velocity);
    data.append(SerializedKeys::uid, getUid());
    return data;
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
