#pragma once

#include <juce_core/juce_core.h>

#include <vector>

namespace Orvanta::Core::Data
{
/** The fretted instrument that chord charts are drawn for, and the tunings that the fretboard offers.
    The tunings are read once per process and never change; any thread. */
struct InstrumentData
{
    struct Tuning
    {
        static constexpr int missingString = -1;

        juce::String name {};
        juce::String category {};
        juce::Uuid uuid = juce::Uuid::null();
        int id = 0;

        /** The MIDI pitch of each string, lowest string first, or missingString. */
        std::vector<int> openStringPitches {};
    };

    /** The built-in tunings, in the order of their data. Names repeat; ids and uuids do not. */
    static const std::vector<Tuning>& getTunings();

    /** A tuning without strings when no built-in one has the id. */
    static const Tuning& getTuning(int id);

    /** Zero when no built-in tuning has the uuid. */
    static int getTuningId(const juce::Uuid& uuid);

    juce::String name = "guitar";
    int numStrings = 6;

    /** The number of frets that a chord chart shows. */
    int fretWindow = 4;

    /** The note and octave of each open string, lowest first. */
    juce::StringArray tuning { "E2", "A2", "D3", "G3", "B3", "E4" };
};
} // namespace Orvanta::Core::Data
