/*
 * Picks one voice of a chord by number, scales it by the motion's own length factor, and keeps the
 * count that pickVoice returns, raised to at least 1.
 */
#include "core/sequencer/transforms/motions/Divisi.h"

#include "core/parameters/PropertyParameters.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr int lowestVoice = 1;
constexpr int highestVoice = 20;
} // namespace

Divisi::Divisi(Uid uidToUse, Project& owner, UndoManager& history, bool serialize)
    : SingleVoiceMotion(uidToUse, owner, history, serialize)
{
    declareParameter(
        Keys::divisi,
        [] { return Parameters::makeIntParameter(Keys::divisi, "Divisi", lowestVoice, highestVoice, lowestVoice); });
    createLengthParameter(Keys::voiceLength);
}

int Divisi::getDivisi() const
{
    // Keeps a stored 0 or less from becoming a huge index when generatePattern casts to an
    // unsigned type; voice 3 becomes index 2.
    return std::max(lowestVoice, getProperties().get(Keys::divisi, lowestVoice));
}

bool Divisi::generatePattern(TransformedNotes& notes)
{
    const auto index = static_cast<std::size_t>(getDivisi() - lowestVoice);
    largestChordSize = std::max(1, static_cast<int>(pickVoice(notes, index, getLengthFactor(Keys::voiceLength))));
    return true;
}
} // namespace Orvanta::Core::Sequencer
