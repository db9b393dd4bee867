#pragma once

#include "analysis/audio/ChromaProfile.h"
#include "core/music_theory/Handles.h"

namespace Orvanta::Core::AudioAnalysis
{
/** Names a chord for each window of chroma frames, and follows it from window to window. The windows that agree make a
    segment, whose chord is reported when it ends. One thread at a time. */
class ChordDecision final
{
public:
    /** Returns the chord of the segment that this frame ends, or null. The caller may change the chord. */
    MusicTheory::ChordPtr addFrame(const Chroma& chroma);

    /** The chord of the open segment, named from its windows; null when there is none, or when it repeats the chord
        reported last. */
    MusicTheory::ChordPtr emitCurrentChord();

    void reset() { *this = {}; }

private:
    void computeProfiles();
    MusicTheory::ChordPtr decideChord();
    void trimChromaFrames();
    void startSegment();
    void appendToHistory();

    std::vector<ChromaFrame> trebleChromaFrames, bassChromaFrames;
    ChromaProfile trebleProfile, bassProfile;
    std::vector<ChromaProfile> trebleHistory, bassHistory;
    MusicTheory::ChordPtr currentChord, lastDeliveredChord;
};
} // namespace Orvanta::Core::AudioAnalysis
