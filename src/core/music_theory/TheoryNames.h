#pragma once

#include "core/music_theory/Pitch.h"

#include <juce_core/juce_core.h>

#include <array>

/** The vocabulary that the theory classes share. Any thread. */
namespace Orvanta::Core::MusicTheory::TheoryNames
{
struct Degree
{
    const char* name;
    int semitones;
};

inline constexpr std::array<const char*, numDegrees> romanNumerals { "I", "II", "III", "IV", "V", "VI", "VII" };

/** Every name that the formula of a chord type or a scale type may use. */
inline constexpr auto degrees = std::to_array<Degree>({
    { "1", 0 },    { "b2", 1 },  { "2", 2 },    { "#2", 3 },   { "bb3", 2 }, { "b3", 3 },   { "3", 4 },   { "#3", 5 },
    { "b4", 4 },   { "4", 5 },   { "#4", 6 },   { "b5", 6 },   { "5", 7 },   { "#5", 8 },   { "bb6", 7 }, { "b6", 8 },
    { "6", 9 },    { "#6", 10 }, { "bb7", 9 },  { "b7", 10 },  { "7", 11 },  { "b9", 13 },  { "9", 14 },  { "#9", 15 },
    { "b11", 16 }, { "11", 17 }, { "#11", 18 }, { "b13", 20 }, { "13", 21 }, { "#13", 22 },
});

/** The name under which a number of semitones is written into a formula. Some numbers have none. */
inline constexpr auto preferredDegrees = std::to_array<Degree>({
    { "1", 0 },
    { "2", 2 },
    { "b3", 3 },
    { "3", 4 },
    { "4", 5 },
    { "b5", 6 },
    { "5", 7 },
    { "#5", 8 },
    { "6", 9 },
    { "b7", 10 },
    { "7", 11 },
    { "b9", 13 },
    { "9", 14 },
    { "#9", 15 },
    { "11", 17 },
    { "#11", 18 },
    { "b13", 20 },
    { "13", 21 },
});

/** Indexed by semitones. */
inline constexpr std::array intervalNames { "Unison",      "Min Second",  "Maj Second", "Min Third", "Maj Third",
                                            "Fourth",      "Tritone",     "Fifth",      "Min Sixth", "Maj Sixth",
                                            "Min Seventh", "Maj Seventh", "Octave" };

/** Chord-type names are compared without these characters, so that "7(b9)" equals "7 b9". */
inline constexpr auto ignoredInChordTypeNames = " \t\r\n()";

/** The numeral of a degree counted from 1. */
constexpr const char* romanNumeralOfDegree(int degree)
{
    return romanNumerals[degreeIndex(degree)];
}

/** The number in a degree's name, without its accidentals: 9 for "b9". Zero when there is none. */
int numberOfDegree(const juce::String& degreeName);

/** The lower-case name of an interval. One wider than an octave is named as if it lay within it. */
juce::String nameOfInterval(int semitones);
} // namespace Orvanta::Core::MusicTheory::TheoryNames
