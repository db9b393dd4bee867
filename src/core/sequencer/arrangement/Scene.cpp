/*
 * Converts a scene to and from its saved form: uid, name, start and length. The owning arrangement
 * is not saved; a restored scene keeps the one it was constructed with, and takes the saved uid in
 * place of its own.
 */
#include "core/sequencer/arrangement/Scene.h"

#include "core/sequencer/clips/TimeInterval.h"

namespace Orvanta::Core::Sequencer
{

namespace
{

constexpr auto nameKey = "sceneName";
constexpr auto startKey = "sceneStartTime";

// Saved projects have always had the length under this key.
constexpr auto lengthKey = "sceneEndTime";

} // namespace

Scene::Scene(Uid uid, double startTicks, double lengthTicks, juce::String sceneName, Arrangement& owner)
    : UidOwner(uid), start(startTicks), length(lengthTicks), name(std::move(sceneName)), arrangement(owner)
{
}

SerializedData Scene::serialize() const
{
    return {
        { SerializedKeys::uid, getUid() }, { nameKey, name.toStdString() }, { startKey, start }, { lengthKey, length }
    };
}

void Scene::deserialize(const SerializedData& data)
{
    const auto savedName = data.get<std::string>(nameKey);

    setUid(data.get<Uid>(SerializedKeys::uid));
    // The bytes are taken by their count, so an empty name needs no special case.
    name = juce::String::createStringFromData(savedName.data(), static_cast<int>(savedName.size()));
    start = readTicks(data, startKey);
    length = readTicks(data, lengthKey);
}

} // namespace Orvanta::Core::Sequencer
