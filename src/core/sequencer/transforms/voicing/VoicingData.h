#pragma once

#include "core/music_theory/Handles.h"
#include "core/sequencer/base/Serializable.h"

namespace Orvanta::Core::Sequencer::Voicing
{

/** A voicing taken from one chord, to be laid over others: the octaves in which each interval above the root sounds.
    A plain value.
*/
class Data final : public Serializable
{
public:
    /** The key under which the project and the voicing transforms save theirs. */
    static constexpr auto serializedKey = "extractedVoicing";

    static constexpr std::uint8_t noNote = 255;

    Data() = default;

    /** Empty when the chord is null or has no root. */
    explicit Data(const MusicTheory::ChordPtr& chord);

    /** The same voicing on another root, as the octaves in which each pitch class sounds. Octaves wrap at 8 bits. */
    std::map<std::uint8_t, std::vector<std::uint8_t>> transposeTo(int rootPitchClass) const;

    SerializedData serialize() const override;

    /** A field whose key is missing or mistyped keeps its value. */
    DeferredStep deserialize(const SerializedData& data) override;

    /** By semitones above the root. An interval counts in the octave of the root below it. */
    std::map<std::uint8_t, std::vector<std::int32_t>> pitchToOctaves;

    /** The chord's range, widened to an octave at least. */
    std::uint8_t lowestNote = noNote;
    std::uint8_t highestNote = noNote;
};

} // namespace Orvanta::Core::Sequencer::Voicing
