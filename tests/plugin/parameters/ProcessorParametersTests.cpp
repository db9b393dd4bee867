/*
 * Assembles the parameter list from its three sources, registers it with a bare processor and
 * checks what a host, a user and the stored preferences get to see. The fixture owns the
 * preferences and Instance does the assembling. Building an Instance both reads and writes those
 * preferences, so a test must set its stored values beforehand.
 */
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StateIds.h"
#include "plugin/parameters/ProcessorParameters.h"
#include "plugin/preferences/Preferences.h"
#include "support/BareProcessor.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace Orvanta;
namespace Ids = ParameterIds;

namespace
{
struct Instance
{
    // The list is built from own, global and playback, so these must stay declared above it:
    // members are initialised in the order of their declaration, not in that of the initialiser
    // list.
    explicit Instance(Preferences& preferences) : list(own.makeRegistrationList(preferences, global, playback))
    {
        registry.init(list, processor, StateIds::root);
    }

    Parameters::GlobalParamSet global;
    Playback::ParamSet playback;
    Plugin::ProcessorParameters own;
    std::vector<Core::Parameters::ParamData> list;
    Testing::BareProcessor processor;
    ParameterManager registry;
};

struct ProcessorParameters : testing::Test
{
    // The null second argument means no watcher thread, so changes to the file are not picked up
    // in the background.
    Preferences preferences { Testing::testHome().getChildFile("settings.pref"), nullptr };
};
} // namespace

TEST_F(ProcessorParameters, TheHostSeesThirteenAndCanAutomateThree)
{
    const Instance instance(preferences);
    juce::StringArray seen, automatable;

    for (auto* parameter : instance.processor.getParameters())
    {
        // The cast to a reference throws if a parameter is not a ranged one, which fails the test.
        const auto& id = dynamic_cast<juce::RangedAudioParameter&>(*parameter).paramID;
        seen.add(id);

        if (parameter->isAutomatable())
            automatable.add(id);
    }

    // An assertion, not an expectation, because the lines below index up to 12. Checking both ends
    // also pins the order in which the host receives the parameters.
    ASSERT_EQ(seen.size(), 13);
    EXPECT_EQ(seen[0], "host_bypass");
    EXPECT_EQ(seen[12], "bind_zone");
    EXPECT_EQ(automatable.joinIntoString(" "), "host_bypass global_motion_power bind_zone");
}

TEST_F(ProcessorParameters, IdsAreUniqueAndDefaultsLieInRangesThatFitAnInt)
{
    const Instance instance(preferences);
    std::set<juce::String> ids;

    for (const auto& record : instance.list)
    {
        ids.insert(record.id);
        // clipValue returns its argument unchanged only inside the range: with a range of 0 to 10,
        // a default of 12 would come back as 10 and fail.
        EXPECT_EQ(record.range.getRange().clipValue(record.defaultValue), record.defaultValue) << record.id;
        // Compared as double, which holds the largest int exactly; a float would round 2147483647
        // up to 2147483648.
        EXPECT_LT(static_cast<double>(record.range.end), std::numeric_limits<int>::max()) << record.id;
    }

    // The set drops repeats, so if two of the 75 records shared an id it would hold just 74.
    EXPECT_EQ(ids.size(), 50u + 11u + 14u);
    EXPECT_EQ(instance.playback.getParamData(12).id, "keys_lock_chord_mute");
    // An index with no record behind it must give one with an empty id.
    EXPECT_TRUE(instance.playback.getParamData(14).id.isEmpty());
}

TEST_F(ProcessorParameters, RegisteredRecordsReadAsTheUserExpects)
{
    // Values here are in the parameter's own units. A grid size is a power of two of a bar, so 0
    // gives 1 Bar and -4 gives 1/16. A zero carries no plus sign, in decibels or in semitones.
    const struct
    {
        const char* id;
        float value;
        const char* text;
    } cases[] { { Ids::metronomeVolume, 0.0f, "0.0dB" },
                { Ids::metronomeVolume, 2.5f, "+2.5dB" },
                { Ids::metronomeVolume, -60.0f, "-60.0dB" },
                { Ids::gridSize, 0.0f, "1 Bar" },
                { Ids::gridSize, -4.0f, "1/16" },
                { Ids::bpm, 120.0f, "120.00" },
                { Ids::timeSignatureNumerator, 4.0f, "4" },
                { Ids::chordSetSemitones, 3.0f, "+3" },
                { Ids::chordSetSemitones, 0.0f, "0" },
                { Ids::chordSetSemitones, -5.0f, "-5" },
                { Ids::defaultVelocity, 110.0f, "110" } };

    const Instance instance(preferences);

    for (const auto& [id, value, text] : cases)
    {
        const auto& record = instance.registry.getParamData(id);
        EXPECT_EQ(record.valueToText(value, 0, record), text) << id;
    }

    const auto& zones = instance.registry.getParamData(Ids::bindZone).choices;
    // The position of a name in the choices is the parameter's value, so inserting a zone earlier
    // in the list would change what a stored number means.
    EXPECT_EQ(zones.indexOf("CreateExplore"), 25);
    EXPECT_EQ(zones.indexOf("CreateSketchTrack7"), 37);
    // Unlike the records above, JUCE's getText takes a normalised value from 0 to 1, so 0.5 is the
    // middle of the range.
    EXPECT_EQ(instance.registry.getParameter(Ids::globalHumanizeAmount)->getText(0.5f, 0), "50%");
    EXPECT_EQ(instance.registry.getParameter(Ids::globalHumanizeTiming)->getCurrentValueAsText(), "1/4t");
}

TEST_F(ProcessorParameters, PreferencesSupplyDefaultsAndGainTheMissingOnes)
{
    // Stored before the Instance is built, because its construction is what reads them.
    preferences.set("show_tooltips", true);
    preferences.set("bind_octave", 5);
    preferences.set("bind_zone", 3);
    const Instance instance(preferences);

    EXPECT_TRUE(instance.registry.isOn(Ids::showTooltips));
    EXPECT_EQ(instance.registry.getInt(Ids::bindOctave), 5);
    // The stored 3 is not taken over: this parameter starts at 0, although the other two stored
    // values are used.
    EXPECT_EQ(instance.registry.getInt(Ids::bindZone), 0);
    // The test never set this one; building the Instance wrote its default back.
    EXPECT_TRUE(preferences.get("update_check"));

    // Two properties beyond the 13 + 5 others, which makes 20: the bind_zone set above and one
    // marker.
    constexpr auto bindZoneAndMarker = 2;
    EXPECT_EQ(preferences.withTree([](auto& tree) { return tree.getNumProperties(); }), 13 + 5 + bindZoneAndMarker);
}

TEST_F(ProcessorParameters, AStoredChordDurationOfFourBeatsBecomesOneBarOnlyOnce)
{
    // The same 4.0 is stored before both passes. The first Instance turns it into 12; the second
    // reads the same preferences and leaves it at 4, as a value the user may really have chosen.
    for (const auto expected : { 12, 4 })
    {
        preferences.set("globalPlayback_chordDuration", 4.0);
        EXPECT_EQ(Instance(preferences).registry.getInt(Ids::chordDuration), expected);
    }
}
