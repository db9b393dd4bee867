/*
 * Describes a voicing independently of its root, as the octaves in which each interval above the
 * root sounds. The constructor takes this from a chord, transposeTo applies it to another root,
 * and serialize and deserialize store and restore it along with the note range.
 */
#include "core/sequencer/transforms/voicing/VoicingData.h"

#include "core/music_theory/Chord.h"

namespace Orvanta::Core::Sequencer::Voicing
{

using MusicTheory::highestMidiPitch;
using MusicTheory::pitchClassOf;
using MusicTheory::semitonesPerOctave;

namespace
{

// These strings tie serialize to deserialize: with a changed one, values already saved are no
// longer found.
constexpr auto lowestNoteKey = "lowestNote";
constexpr auto highestNoteKey = "highestNote";
constexpr auto pitchToOctavesKey = "pitchToOctaves";
constexpr auto pitchKey = "pitch";
constexpr auto octavesKey = "octaves";

struct PitchRange
{
    // The limits start the wrong way round so that the first pitch replaces both.
    int lowest = highestMidiPitch;
    int highest = 0;
};

PitchRange widenedRangeOf(const std::vector<int>& pitches)
{
    PitchRange range;

    for (const auto pitch : pitches)
        range = { std::min(range.lowest, pitch), std::max(range.highest, pitch) };

    // Narrower ranges are widened to one octave, so 60 to 67 becomes 60 to 72. Near the top they
    // grow downwards instead: 120 to 124 becomes 112 to 124.
    if (range.highest - range.lowest >= semitonesPerOctave)
        return range;

    if (range.highest >= highestMidiPitch - semitonesPerOctave)
        return { range.highest - semitonesPerOctave, range.highest };

    return { range.lowest, range.lowest + semitonesPerOctave };
}

} // namespace

Data::Data(const MusicTheory::ChordPtr& chord)
{
    if (chord == nullptr || chord->getRoot() == nullptr)
        return;

    for (const auto pitch : chord->getMidiPitches())
    {
        const auto interval = pitchClassOf(pitch - chord->getRoot()->getPitch());
        // Stores the octave of the root beneath the note, not that of the note itself. For root
        // class 7 and pitch 62, the interval is 7 and the octave is that of pitch 55.
        pitchToOctaves[static_cast<std::uint8_t>(interval)].push_back(MusicTheory::octaveOfMidiPitch(pitch - interval));
    }

    const auto range = widenedRangeOf(chord->getMidiPitches());
    lowestNote = static_cast<std::uint8_t>(range.lowest);
    highestNote = static_cast<std::uint8_t>(range.highest);
}

std::map<std::uint8_t, std::vector<std::uint8_t>> Data::transposeTo(int rootPitchClass) const
{
    std::map<std::uint8_t, std::vector<std::uint8_t>> octavesByPitchClass;

    for (const auto& [interval, octaves] : pitchToOctaves)
    {
        const auto aboveC = rootPitchClass + interval;

        for (const auto octave : octaves)
        {
            // Adds the octave gained by passing a C: root 7 plus interval 7 is 14, so class 2 one
            // octave higher. Octave -1 becomes 255 here, and a carry of 1 wraps it to 0 as
            // intended.
            const auto carried = static_cast<std::uint8_t>(octave) + aboveC / semitonesPerOctave;
            octavesByPitchClass[static_cast<std::uint8_t>(pitchClassOf(aboveC))].push_back(
                static_cast<std::uint8_t>(carried));
        }
    }

    return octavesByPitchClass;
}

SerializedData Data::serialize() const
{
    std::vector<SerializedData> entries;
    entries.reserve(pitchToOctaves.size());

    for (const auto& [interval, octaves] : pitchToOctaves)
        entries.push_back({ { pitchKey, interval }, { octavesKey, octaves } });

    SerializedData data;
    data.reserve(3);
    data.append(highestNoteKey, highestNote);
    data.append(lowestNoteKey, lowestNote);
    data.append(pitchToOctavesKey, std::move(entries));
    return data;
}

DeferredStep Data::deserialize(const SerializedData& data)
{
    // A missing value leaves the current one in place, and so does a missing list of intervals.
    lowestNote = data.get(lowestNoteKey, lowestNote);
    highestNote = data.get(highestNoteKey, highestNote);

    if (const auto* entries = data.tryGet<std::vector<SerializedData>>(pitchToOctavesKey))
    {
        pitchToOctaves.clear();

        for (const auto& entry : *entries)
        {
            const auto* interval = entry.tryGet<std::uint8_t>(pitchKey);
            const auto* octaves = entry.tryGet<std::vector<std::int32_t>>(octavesKey);

            // Entries that lack either part are skipped, and a repeated interval replaces the
            // earlier one.
            if (interval != nullptr && octaves != nullptr)
                pitchToOctaves[*interval] = *octaves;
        }
    }

    return {};
}

} // namespace Orvanta::Core::Sequencer::Voicing
