#pragma once

#include "core/data/guitar/InstrumentData.h"

namespace Orvanta::Core::Data
{
/** One way to finger a chord. Each list has an entry for every string, lowest first. A plain value. */
struct ChordPositionData
{
    /** In any of the lists: a string that is not played, or has no finger or barre on it. */
    static constexpr int none = -1;

    /** Moves the frets and the barres up the neck, open strings included. */
    void transpose(int semitones);

    /** Whether the lists agree with one another and hold only frets and fingers that exist. */
    bool isValid() const;

    /** Whether the shape is valid, suits the instrument's strings and does not reach beyond its chart. */
    bool isPlayableOn(const InstrumentData& instrument) const;

    /** 0 is the open string. */
    std::vector<int> frets {};

    /** 1 for the index finger to 4 for the little one. */
    std::vector<int> fingers {};

    /** The fingers to use at the nut, where some of the strings are open. */
    std::vector<int> openFingers {};

    /** The fret of the barre that lies across the string. */
    std::vector<int> barres {};

    juce::Uuid positionUuid {};

    /** The first fret that the chart shows. */
    int startFret = 1;

    /** The string that carries the root, counted from 1. */
    int tonicString = 0;

    /** Whether the shape may be moved to other roots. */
    bool transposable = false;
};
} // namespace Orvanta::Core::Data
