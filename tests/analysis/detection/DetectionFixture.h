/*
 * Fills the detection row without any MIDI input: lists of keys become chords, each appended a bar
 * long to the processor's analysis arrangement, whose clips are read back in order of start.
 */
#pragma once

#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/detection/DetectionTrack.h"
#include "core/music_theory/Chord.h"
#include "core/music_theory/tables/ChordsData.h"
#include "support/TestProcessor.h"

namespace Orvanta::Testing
{
/** A processor, with chords put on its detection track as if they had been detected. */
class DetectionFixture
{
protected:
    using Arrangement = Core::Sequencer::Arrangement;

    void detect(const std::vector<Keys>& chords)
    {
        // Equal neighbours stay separate: a hundred C majors in a row give a hundred clips.
        for (const auto& keys : chords)
            Core::Analysis::DetectionTrack::appendChord(detection, chordOf(keys), bar);
    }

    static Core::MusicTheory::ChordPtr chordOf(const Keys& keys)
    {
        return Core::MusicTheory::ChordsData::getInstance()->identifyChord({ keys.begin(), keys.end() });
    }

    std::vector<Core::Sequencer::Uid> clips() const { return detection.getMasterTrack()->getClipUidsSortedByStart(); }

    // Must stay declared before the two references below, which are initialised from it in
    // declaration order.
    TestProcessor processor;
    Plugin::DetectionChordSetManager& manager = processor->getDetectionChordSetManager();
    Arrangement& detection = *processor->getAnalyseArrangement();
};
} // namespace Orvanta::Testing
