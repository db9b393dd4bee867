#pragma once

#include <bitset>
#include <cstddef>
#include <vector>

/** Arithmetic on MIDI pitches and pitch classes. */
namespace Orvanta::Core::MusicTheory
{
inline constexpr int semitonesPerOctave = 12;
inline constexpr int numDegrees = 7;
inline constexpr int highestMidiPitch = 127;

/** The octave that begins on middle C. */
inline constexpr int defaultOctave = 3;

namespace Interval
{
inline constexpr int minorThird = 3;
inline constexpr int majorThird = 4;
inline constexpr int tritone = 6;
inline constexpr int fifth = 7;
inline constexpr int augmentedFifth = 8;
} // namespace Interval

/** One bit for each pitch class, C first. */
using PitchClassSet = std::bitset<semitonesPerOctave>;

/** The remainder in 0 to divisor - 1, also of a negative value. */
constexpr int floorModulo(int value, int divisor)
{
    const auto remainder = value % divisor;
    return remainder < 0 ? remainder + divisor : remainder;
}

/** The quotient rounded towards minus infinity. The divisor is positive. */
constexpr int floorDivide(int value, int divisor)
{
    return value / divisor - (value % divisor < 0 ? 1 : 0);
}

/** 0 to 11 with C as 0, also for a negative pitch or interval. */
constexpr int pitchClassOf(int pitch)
{
    return floorModulo(pitch, semitonesPerOctave);
}

/** The pitch class as an index into a table of twelve or a PitchClassSet. */
constexpr std::size_t pitchClassIndex(int pitch)
{
    return static_cast<std::size_t>(pitchClassOf(pitch));
}

/** A degree counted from 1 as an index into a table of seven. A ninth is a second again. */
constexpr std::size_t degreeIndex(int degree)
{
    return static_cast<std::size_t>(floorModulo(degree - 1, numDegrees));
}

constexpr bool isPitchClass(int value)
{
    return value >= 0 && value < semitonesPerOctave;
}

/** The MIDI pitch on which an octave of chords and scales begins: 60 for octave 3. */
constexpr int midiPitchOfC(int octave)
{
    return (octave + 2) * semitonesPerOctave;
}

/** The inverse of midiPitchOfC(): 3 for the pitches 60 to 71. */
constexpr int octaveOfMidiPitch(int pitch)
{
    return floorDivide(pitch, semitonesPerOctave) - 2;
}

inline constexpr int middleC = midiPitchOfC(defaultOctave);

inline std::vector<int> transposed(std::vector<int> pitches, int semitones)
{
    for (auto& pitch : pitches)
        pitch += semitones;

    return pitches;
}
} // namespace Orvanta::Core::MusicTheory
