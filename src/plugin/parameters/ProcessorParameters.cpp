/*
 * Builds the processor's own set of parameters and joins it with the other sets into the one list
 * that gets registered. The constructor adds the records group by group, and makeRegistrationList
 * later cuts that same sequence at two ids, so the order of the define calls shapes the order of
 * the final list. Before the records are copied into that list, values stored in the preferences
 * replace some of the defaults, here and in the playback set. Separately, a restored state can
 * have its Arrange split moved to the present default.
 */
#include "plugin/parameters/ProcessorParameters.h"

#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/PropertyParameters.h"
#include "platform/FloatComparison.h"
#include "plugin/preferences/Preferences.h"

namespace Orvanta::Plugin
{
namespace
{
using namespace Core::Parameters;
namespace Ids = ParameterIds;

/** Beyond this, a float no longer holds every whole number. */
constexpr int highestTrackUid = 1 << 24;

// Sets how many choices follow the main track in the Section C selection, and so the range of that
// parameter.
constexpr int numSketches = 7;

/** The Arrange page's own default split, which shows two motion tracks whole, and the one states were saved with
    before it. */
constexpr float defaultArrangeSplit = 286.0f;
constexpr float formerDefaultArrangeSplit = 272.0f;

template <std::size_t size>
juce::StringArray toStrings(const std::array<const char*, size>& texts)
{
    // The count is passed along because the array has no closing null pointer, which the
    // constructor without a count would look for.
    return { texts.data(), static_cast<int>(size) };
}

juce::StringArray sectionCTrackNames()
{
    juce::StringArray names { "Main Track" };

    // Counts from 1 behind the main track at index 0, so a sketch's number equals its choice
    // index: index 3 is "Sketch 3", and the last of the eight entries is "Sketch 7".
    for (auto number = 1; number <= numSketches; ++number)
        names.add("Sketch " + juce::String(number));

    return names;
}

juce::String tempoText(float bpm, int, const ParamData&)
{
    // Two decimals match the tempo range's step of 0.01, so 120 reads as 120.00.
    return juce::String(bpm, 2);
}

juce::String gridText(float exponent, int, const ParamData&)
{
    // The value is a power of two that counts bars. 0 gives one bar and reads "1 Bar"; -2 gives
    // 0.25 bars, whose reciprocal 4 makes the text "1/4"; the lowest value, -4, reads "1/16".
    const auto bars = std::exp2(exponent);
    return bars >= 1.0f ? juce::String(truncateToInt(bars)) + " Bar" : "1/" + juce::String(truncateToInt(1.0f / bars));
}

/** Names the unit itself, so that the text reads whole wherever it is shown. */
juce::String decibelText(float decibels, int, const ParamData&)
{
    // The step of the range that stands for zero misses it by a rounding error.
    const auto shown = std::abs(decibels) < 0.001f ? 0.0f : decibels;
    // A number's own text has a sign just when it is negative, so the plus is put in front by
    // hand: 3 reads "+3.0dB", -6 reads "-6.0dB" and zero reads "0.0dB".
    return (shown > 0.0f ? "+" : "") + juce::String(shown, 1) + "dB";
}

juce::String semitoneText(float value, int, const ParamData&)
{
    // The range moves in steps of 1, so truncating loses no fraction: 5 reads "+5", -12 reads
    // "-12" and 0 has no sign.
    const auto semitones = truncateToInt(value);
    return (semitones > 0 ? "+" : "") + juce::String(semitones);
}

/** The default used to be four beats, which is one bar only in 4/4. */
void migrateChordDuration(Preferences& preferences)
{
    using Duration = Playback::ParamSet::ChordDuration;
    const auto& marker = AppConstants::PreferenceKeys::chordDurationMigrated;

    // A marker that is set means the migration has been done. Without this test, a user who later
    // chose four beats on purpose would find it turned into one bar at the next start.
    if (!preferences.get(marker).isVoid())
        return;

    if (truncateToInt(preferences.get(Ids::chordDuration)) == static_cast<int>(Duration::fourBeats))
        preferences.set(Ids::chordDuration, static_cast<int>(Duration::oneBar));

    // Set even when nothing had to be changed, so that preferences without the old default count
    // as migrated too.
    preferences.set(marker, true);
}

void readDefaults(ParameterSet& set, Preferences& preferences)
{
    for (const auto& id : ProcessorParameters::getPreferenceParameterIds())
    {
        // The list mixes ids of the playback set with ids of the processor's own set, so each call
        // passes over those that its set does not hold.
        if (set.indexOf(id) < 0)
            continue;

        auto& record = set.at(id);

        // A missing key is stored with the built-in default, which then comes back unchanged. A
        // stored value that is infinite or not a number is ignored, and the built-in default stays
        // in force.
        if (const float stored = preferences.getOrCreate(id, record.defaultValue); std::isfinite(stored))
            record.defaultValue = stored;
    }
}
} // namespace

ProcessorParameters::ProcessorParameters()
{
    // These three stand before the tempo, which puts them at the very head of the registration
    // list, ahead of the global and playback sets.
    add({ makeBoolParameter(Ids::power, "Power", true), makeBoolParameter(Ids::hostBypass, "Host Bypass", false),
          makeBoolParameter(Ids::autoSync, "Auto Syhc", true) });

    // Transport has to stay the first group and layout the last, because makeRegistrationList cuts
    // the set where each of them begins. A group defined between the two is registered between the
    // suggest parameters and the scale filters.
    defineTransportParameters();
    definePageParameters();
    defineSuggestParameters();
    defineDetectionParameters();
    defineToolParameters();
    defineSettings();
    defineLayoutParameters();
    // Called once all groups are in, so that no record is added after the hiding.
    hideFromHostAllBut(Ids::hostBypass);
}

void ProcessorParameters::defineTransportParameters()
{
    // A choice parameter's default is an index into its texts, not the number shown: index 2 of
    // the denominators is "4", which together with the numerator 4 makes the default 4/4.
    add({ makeFloatParameter(Ids::bpm, "Bpm", { 20.0f, 999.0f, 0.01f }, 120.0f),
          makeFloatParameter(Ids::timeSignatureNumerator, "Time Signature Numerator", { 1.0f, 16.0f, 1.0f }, 4.0f),
          makeChoiceParameter(Ids::timeSignatureDenominator, "Time Signature Denominator", { "1", "2", "4", "8", "16" },
                              2),
          makeFloatParameter(Ids::gridSize, "Grid Size", { -4.0f, 0.0f, 1.0f }, 0.0f),
          makeBoolParameter(Ids::metronomeEnabled, "Metronome", false),
          makeChoiceParameter(Ids::metronomeMode, "Metronome Mode", { "Always", "Recording Only", "Count-in Only" }, 0),
          makeFloatParameter(Ids::metronomeVolume, "Metronome Volume", { -60.0f, 6.0f, 0.1f }, 0.0f) });

    // The records are looked up by id here, so these lines have to follow the add.
    at(Ids::bpm).valueToText = tempoText;
    at(Ids::timeSignatureNumerator).valueToText = ParamData::wholeNumberText;
    at(Ids::gridSize).valueToText = gridText;
    at(Ids::metronomeVolume).label = "dB";
    at(Ids::metronomeVolume).valueToText = decibelText;
}

void ProcessorParameters::definePageParameters()
{
    // The page and create mode texts come from shared constants, so changing those arrays also
    // changes the range of these parameters. The defaults of 1 select "Keyboard" and "Mixer".
    add({ makeChoiceParameter(Ids::mainTabs, "Main Tabs", toStrings(AppConstants::pages), 0),
          makeChoiceParameter(Ids::keyFretMode, "Key Fret Mode", { "Collapsed", "Keyboard", "Fretboard" }, 1),
          makeChoiceParameter(Ids::createMode, "Create Mode", toStrings(AppConstants::createModes), 0),
          makeChoiceParameter(Ids::createModulationMode, "Create Modulation Mode",
                              { "Progression", "Secondary Scales", "Modal Interchange", "Mediants", "Neo-Riemannian" },
                              0),
          makeChoiceParameter(Ids::arrangeEditMode, "Arrange Edit Mode", { "Midi Editor", "Mixer" }, 1),
          makeBoolParameter(Ids::recordingComponentOpen, "Rec Component Open", false) });
}

void ProcessorParameters::defineSuggestParameters()
{
    // The parameter's value is a position in this list, so an entry inserted before others would
    // shift the meaning of values stored earlier.
    const juce::StringArray voicings { "None",   "Dynamic", "1st Inv.", "2nd Inv.", "Open 1",
                                       "Open 2", "Guitar",  "Drop 2",   "Drop 3" };

    add({ makeBoolParameter(Ids::suggestOpen, "Suggest Component Open", false),
          makeChoiceParameter(Ids::suggestPage, "Suggest Page", { "Discover", "Variations" }, 0),
          makeChoiceParameter(Ids::suggestVoicing, "Suggest Voicing", voicings, 0),
          makeIntParameter(Ids::suggestOctaves, "Suggest Octaves", -3, 3, 0),
          makeIntParameter(Ids::suggestSemitones, "Suggest Semitones", -12, 12, 0),
          makeBoolParameter(Ids::editChordMode, "Edit Chord Mode", false) });
}

void ProcessorParameters::defineDetectionParameters()
{
    add({ makeChoiceParameter(Ids::recordingModes, "Recording Modes", { "Detect MIDI", "Detect Audio" }, 0),
          makeBoolParameter(Ids::detectRecording, "Detect Rec", false),
          makeBoolParameter(Ids::captureMidi, "Capture MIDI", false),
          makeBoolParameter(Ids::sectionATrackType, "Section A Track Type (Chord set or Analyse)", false) });
}

void ProcessorParameters::defineToolParameters()
{
    // Shared by both voicing parameters, so that the same index means the same chord size in each:
    // 0 is a triad and 2 a 9th.
    const juce::StringArray chordSizes { "Triad", "7th", "9th", "11th", "13th" };

    add({ makeChoiceParameter(Ids::secondaryScaleVoicing, "Secondary Scale Voicing", chordSizes, 0),
          makeChoiceParameter(Ids::modalInterchangeVoicing, "Modal Interchange Voicing", chordSizes, 0),
          makeChoiceParameter(Ids::circleOfFifthsSound, "Circle Of Fifths Sound", { "Off", "On" }, 1),
          makeBoolParameter(Ids::exploreScaleLock, "Explore Scale Lock", false),
          makeBoolParameter(Ids::exploreDynamicScaleLock, "Explore Dynamic Scale Lock", true),
          makeFloatParameter(Ids::chordSetSemitones, "Chord Set Semitones", { -24.0f, 24.0f, 1.0f }, 0.0f),
          makeBoolParameter(Ids::neoRiemannianSelectOnClick, "Neo-Riemannian Select On Click", false),
          makeBoolParameter(Ids::neoRiemannianMinimizeMovement, "Neo-Riemannian Minimize Movement", true),
          makeBoolParameter(Ids::chordSetLock, "Chord Set Lock", false),
          makeChoiceParameter(Ids::foldKeys, "Fold Keys", { "Chromatic", "Scale Notes", "Chord Notes" }, 0),
          makeBoolParameter(Ids::midiNotePreview, "Midi Note Preview", true) });

    at(Ids::chordSetSemitones).valueToText = semitoneText;
}

void ProcessorParameters::defineSettings()
{
    // The five switches from the update check to the external MIDI output are also preference
    // parameters, so the defaults given here hold just until the preferences store others. The
    // chord notes switch is not among them and keeps its default.
    add({ makeIntParameter(Ids::selectedSettingsTab, "Selected Settings Tab", 0, 1, 0),
          makeSwitchParameter(Ids::updateCheck, "Check for Updates", true),
          makeSwitchParameter(Ids::showTooltips, "Show Tooltips", false),
          makeSwitchParameter(Ids::showBassInversion, "Show Bass Inversion", true),
          makeSwitchParameter(Ids::defaultInstrumentNoSound, "Set Default Instrument To No Sound", false),
          makeSwitchParameter(Ids::disableExternalMidiOutput, "Disable External MIDI Output", false),
          makeSwitchParameter(Ids::displayChordNotes, "Display Chord Notes", true) });
}

void ProcessorParameters::defineLayoutParameters()
{
    // No interval is given, so positions between whole pixels are kept as they are.
    const juce::NormalisableRange<float> pixels { 0.0f, 2000.0f };

    // The empty range of the zoom is JUCE's default of 0 to 1, which makes its default of 1.0 the
    // upper end. The selected track is held as a uid, which is why its range goes up to the
    // largest uid a float can carry exactly.
    add({ makeChoiceParameter(Ids::sectionCTrackSelection, "Section C Track Selection", sectionCTrackNames(), 0),
          makeFloatParameter(Ids::arrangeMainZoom, "Arrange Main Zoom", {}, 1.0f),
          makeFloatParameter(Ids::arrangeMainScrollX, "Arrange Main Scroll X", pixels, 0.0f),
          makeFloatParameter(Ids::arrangeEditorMixerY, "Arrange Editor Mixer Y", pixels, defaultArrangeSplit),
          makeIntParameter(Ids::arrangeSelectedTrack, "Arrange Selected Track", 0, highestTrackUid, 0),
          makeFloatParameter(Ids::browseScaleComponentY, "Browse Scale Component Y", pixels, 294.0f) });
}

void ProcessorParameters::replaceFormerDefaults(ParameterManager& parameters)
{
    // Compared approximately, since an exact test could miss a 272 that float conversion had
    // changed slightly. A split at another position is left where it was.
    if (Platform::approximatelyEqual(parameters.getValue(Ids::arrangeEditorMixerY), formerDefaultArrangeSplit))
        parameters.setValue(Ids::arrangeEditorMixerY, defaultArrangeSplit);
}

const juce::StringArray& ProcessorParameters::getPreferenceParameterIds()
{
    // Built once, on first use, from a temporary playback set. A parameter added to that set
    // therefore becomes a preference without a change here, unless it is excluded like the bind
    // zone.
    static const auto ids = []
    {
        const Playback::ParamSet playback;
        juce::StringArray result;

        for (const auto& record : playback.getParams())
            if (record.id != Ids::bindZone)
                result.add(record.id);

        result.addArray({ Ids::updateCheck, Ids::showTooltips, Ids::showBassInversion, Ids::defaultInstrumentNoSound,
                          Ids::disableExternalMidiOutput });
        return result;
    }();

    return ids;
}

std::vector<ParamData> ProcessorParameters::makeRegistrationList(Preferences& preferences,
                                                                 const Parameters::GlobalParamSet& global,
                                                                 Playback::ParamSet& playback,
                                                                 std::span<const ParamData> suggest,
                                                                 std::span<const ParamData> scaleFilters)
{
    // Has to run before the defaults are read; otherwise a stored four beats would still be taken
    // up as the default for this session.
    migrateChordDuration(preferences);
    // Both sets take their stored defaults before the list is filled, because the copied records
    // would not follow a later change.
    readDefaults(playback, preferences);
    readDefaults(*this, preferences);

    // The order is that of the host's list, and that in which the first block runs the handlers.
    const auto transport = params.cbegin() + indexOf(Ids::bpm);
    // Each of the two cut ids is the first that its define method adds. Moving it further down
    // there would push the records above it into the preceding part of the list.
    const auto layout = params.cbegin() + indexOf(Ids::sectionCTrackSelection);

    // The set's own fifty records end up in three pieces: 3 up to auto sync, 41 from the tempo to
    // the last setting, and 6 for the layout. An empty span adds nothing, so the suggest and scale
    // filter sets may be left out.
    const std::span<const ParamData> groups[] { { params.cbegin(), transport }, global.getParams(),
                                                playback.getParams(),           suggest,
                                                { transport, layout },          scaleFilters,
                                                { layout, params.cend() } };
    std::vector<ParamData> list;

    for (const auto group : groups)
        list.insert(list.end(), group.begin(), group.end());

    return list;
}
} // namespace Orvanta::Plugin
