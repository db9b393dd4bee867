#pragma once

#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "support/TestProcessor.h"

namespace Orvanta::Testing
{
/** A long song as a session makes it: C, G, Am and F a bar each on the main track, as many chords as asked, and
    `tracks - 1` motion tracks beside it as the motion browser makes them, each one clip that plays an arpeggio over
    the whole main track. */
inline void buildBigSong(TestProcessor& processor, int chords, int tracks)
{
    const std::vector<Keys> cycle { cMajor, gMajor, aMinor, { 65, 69, 72 } };
    std::vector<Keys> song;

    for (int index = 0; index < chords; ++index)
        song.push_back(cycle[static_cast<std::size_t>(index) % cycle.size()]);

    processor.addChords(song);

    for (int index = 1; index < tracks; ++index)
    {
        auto& track = processor.addTrack();
        const auto clip = processor.addFollower(track, 0.0, chords * bar);
        processor.attach<Core::Sequencer::Arpeggio::Transform>(clip, Core::Sequencer::Arpeggio::PatternType::up);
    }

    processor.settle();
}
} // namespace Orvanta::Testing
