/*
 * Builds the parameter set in three groups, each parameter with its id, shown name, default and,
 * where it has them, its range or choices. The constructor adds the groups one after another and
 * then narrows what the host sees. Two of the choice lists come from helpers, because a choice is
 * identified by its place in the list, so their order matters.
 */
#include "playback/parameters/ParamSet.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/PropertyParameters.h"

namespace Orvanta::Playback
{
namespace
{
using namespace Core::Parameters;
namespace Ids = ParameterIds;

// The order has to match ParamSet::ChordDuration, whose values are places in this list. There
// eightBeats is 8, so sixteenBeats is 9 and oneBar is 12, and entry 12 here is "1 Bar".
juce::StringArray chordDurationNames()
{
    return { "1/2 Beats", "1 Beats", "2 Beats",  "3 Beats", "4 Beats", "5 Beats", "6 Beats",
             "7 Beats",   "8 Beats", "16 Beats", "1/4 Bar", "1/2 Bar", "1 Bar",   "2 Bars" };
}

// An entry with a count above 1 yields that many names: "CreateMediantsTrack" gives
// "CreateMediantsTrack1" to "CreateMediantsTrack4". The ten single names at the start take places
// 0 to 9 and "CreateModalIntTrack" takes 10 to 16, so changing a count shifts every zone after it.
juce::StringArray bindZoneNames()
{
    struct Zones
    {
        const char* name;

        /** Several are numbered from 1. */
        int count = 1;
    };

    constexpr Zones zonesInOrder[] { { "None" },
                                     { "ChordSelection" },
                                     { "ChordSet" },
                                     { "ScaleSet" },
                                     { "MainTrack" },
                                     { "CreateProgMain" },
                                     { "CreateProgModulationPath" },
                                     { "CreateProgDestinationScale" },
                                     { "CreateSecScaleModulationPath" },
                                     { "CreateSecScaleDestinationScale" },
                                     { "CreateModalIntTrack", 7 },
                                     { "CreateMediantsTrack", 4 },
                                     { "CreateNeoRiemTrack", 4 },
                                     { "CreateExplore" },
                                     { "CreateColoursTrack", 5 },
                                     { "CreateSketchTrack", 7 },
                                     { "SuggestDiscover" } };
    juce::StringArray names;

    for (const auto& [name, count] : zonesInOrder)
        for (auto number = 1; number <= count; ++number)
            names.add(name + (count > 1 ? juce::String(number) : juce::String()));

    return names;
}
} // namespace

ParamSet::ParamSet()
{
    defineGlobalPlaybackParameters();
    defineMidiInputParameters();
    defineBindParameters();
    // Comes after the three groups, so that the bind zone it names has already been added.
    hideFromHostAllBut(Ids::bindZone);
}

void ParamSet::defineGlobalPlaybackParameters()
{
    add({ makeChoiceParameter(Ids::chordDuration, "Chord Duration", chordDurationNames(),
                              static_cast<int>(ChordDuration::oneBar)),
          makeFloatParameter(Ids::defaultVelocity, "Default Velocity", { 10.0f, 127.0f, 1.0f }, 110.0f),
          makeSwitchParameter(Ids::syncToDaw, "Sync To Daw", true) });

    // Has to follow add(), since it looks the parameter up by its id. The value is a float that
    // moves in steps of 1.
    at(Ids::defaultVelocity).valueToText = ParamData::wholeNumberText;
}

void ParamSet::defineMidiInputParameters()
{
    add({ makeSwitchParameter(Ids::playQuantize, "Play Quantize", false),
          makeSwitchParameter(Ids::playQuantizeTo, "Play Quantize To", false, { "NextBeat", "ChordDuration" }),
          makeSwitchParameter(Ids::retrigger, "Perform Mode", true, { "Follow", "Retrigger" }),
          makeSwitchParameter(Ids::latch, "Latch", false),
          makeSwitchParameter(Ids::chordsOnly, "Motion on Bound Chords Only", false) });
}

void ParamSet::defineBindParameters()
{
    // The last argument of a choice is a place in its list, so the keyswitches start as "On" and
    // the active keys as "White".
    add({ makeChoiceParameter(Ids::bindZone, "Bind Zone", bindZoneNames(), 0),
          makeChoiceParameter(Ids::bindMode, "Active Bind Keys", { "White", "Black", "All", "True Scale" }, 0),
          makeIntParameter(Ids::bindOctave, "Bind Octave", 0, 7, 2),
          makeIntParameter(Ids::bindSemiTranspose, "Bind Semi transpose", -12, 12, 0),
          makeSwitchParameter(Ids::keysLockChordMute, "Keys Lock Chord Mute", false),
          makeChoiceParameter(Ids::bindKeyswitchesOn, "Keyswitches", { "Off", "On" }, 1) });
}
} // namespace Orvanta::Playback
