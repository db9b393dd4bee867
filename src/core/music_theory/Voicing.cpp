/*
 * Maps the text tag of a chord set to a voicing source, and lets that source alone decide whether
 * a voicing may be transposed or must keep its pitches.
 */
#include "core/music_theory/Voicing.h"

namespace Orvanta::Core::MusicTheory
{
namespace
{
struct SourceTag
{
    const char* tag;
    Voicing::Source source;
};

constexpr auto sourceTags = std::to_array<SourceTag>({
    { "chord", Voicing::Source::chord },
    { "named", Voicing::Source::named },
    { "rest", Voicing::Source::rest },
    { "detection", Voicing::Source::detection },
    { "userChordSet", Voicing::Source::userChordSet },
    { "user", Voicing::Source::user },
    { "song", Voicing::Source::song },
    { "artist", Voicing::Source::artist },
    { "community", Voicing::Source::community },
    { "voicing", Voicing::Source::voicing },
});
} // namespace

// The whole tag must match, case included, so "user" and "userChordSet" stay apart. The degree
// pattern has no entry in the table because it is the answer for whatever is not found.
Voicing::Source Voicing::sourceFromTag(const juce::String& tag)
{
    for (const auto& entry : sourceTags)
        if (tag == entry.tag)
            return entry.source;

    return Source::degreePattern;
}

Voicing::Voicing(std::vector<int> pitchOffsets, Source origin, int rootPitch, int transposeSemitones)
    : pitches(std::move(pitchOffsets)), source(origin), root(rootPitch), transpose(transposeSemitones)
{
}

bool Voicing::followsTranspose() const
{
    return source == Source::song || source == Source::artist || source == Source::community || source == Source::user;
}

// Every source that follows the transposition is fixed too; Source::voicing is fixed but is not
// transposed.
bool Voicing::hasFixedPitches() const
{
    return followsTranspose() || source == Source::voicing;
}
} // namespace Orvanta::Core::MusicTheory
