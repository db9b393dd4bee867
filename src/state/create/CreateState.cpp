/*
 * Saves the Create page's choices as properties of one child of the project's state, and reads
 * them back. Without that child, deserialize changes nothing. Otherwise each value has its own
 * answer to a missing property: some keep what they hold, others take a default. Values that exist
 * once per row or sketch have the index added to their key, so both directions have to build their
 * keys through the same helper.
 */
#include "state/create/Create.h"

#include "core/music_theory/Pitch.h"
#include "core/parameters/StateIds.h"

namespace Orvanta::State
{
namespace
{
namespace Ids = StateIds::Create;

constexpr auto labelSeparator = ",";
constexpr auto fallbackVoicingText = "Voicing";

constexpr int lowestOctave = Core::MusicTheory::octaveOfMidiPitch(0);
constexpr int highestOctave = Core::MusicTheory::octaveOfMidiPitch(Core::MusicTheory::highestMidiPitch);

juce::Identifier numbered(const juce::Identifier& key, int number)
{
    // The number is appended as plain text, so key "a" with number 2 becomes "a2". Changing this
    // form would make values saved earlier impossible to find.
    return key.toString() + juce::String(number);
}
} // namespace

void Create::serialize(juce::ValueTree& state) const
{
    // An existing child is used again, and the null undo manager keeps saving out of the undo
    // history.
    auto saved = state.getOrCreateChildWithName(Ids::root, nullptr);
    const auto write = [&saved](const juce::Identifier& key, const juce::var& value)
    { saved.setProperty(key, value, nullptr); };

    // A null id is not written, and restoreScales passes over a property that is absent.
    if (!selectedScale.isNull())
        write(Ids::selectedScaleUuid, selectedScale.toString());

    if (!selectedDestinationScale.isNull())
        write(Ids::selectedDestinationScaleUuid, selectedDestinationScale.toString());

    // The joined form cannot hold a label with a comma, so each label is also stored by itself.
    write(Ids::sketchLabels, sketchLabels.joinIntoString(labelSeparator));

    for (int index = 0; index < numSketches; ++index)
        write(numbered(Ids::sketchLabel, index), sketchLabels[index]);

    write(Ids::exploreScaleLock, exploreScaleLock);

    for (int row = 0; row < numColoursRows; ++row)
    {
        write(numbered(Ids::coloursOctaves, row), coloursRow(row).octave);
        write(numbered(Ids::coloursVoicings, row), juce::String(coloursRow(row).voicing));
        coloursRow(row).settings.serialize(saved, row);
    }

    write(Ids::exploreChordSetUuid, exploreChordSetUuid.toString());
}

void Create::deserialize(const juce::ValueTree& state)
{
    const auto saved = state.getChildWithName(Ids::root);

    if (!saved.isValid())
        return;

    restoreScales(saved);
    restoreSketchLabels(saved);
    restoreExplore(saved);

    for (int row = 0; row < numColoursRows; ++row)
        restoreColoursRow(saved, row);
}

void Create::restoreScales(const juce::ValueTree& saved)
{
    // Stored first, as the setters refuse the null id that a malformed text gives.
    if (const auto* text = saved.getPropertyPointer(Ids::selectedScaleUuid))
    {
        selectedScale = ScaleId(text->toString());
        setSelectedScale(selectedScale);
    }

    if (const auto* text = saved.getPropertyPointer(Ids::selectedDestinationScaleUuid))
    {
        selectedDestinationScale = ScaleId(text->toString());
        setSelectedDestinationScale(selectedDestinationScale);
    }
}

void Create::restoreSketchLabels(const juce::ValueTree& saved)
{
    const auto* joined = saved.getPropertyPointer(Ids::sketchLabels);
    // The empty last argument means that quotation marks do not protect a comma: "Verse, slow"
    // comes apart into two labels and shifts those after it. That is why a label stored by itself
    // is preferred below.
    const auto split = juce::StringArray::fromTokens(saved[Ids::sketchLabels].toString(), labelSeparator, "");

    // With only the joined text "A,B", sketches 0 and 1 get A and B and the rest their default
    // labels. Without either form the present labels stay.
    for (int index = 0; index < numSketches; ++index)
    {
        if (const auto* label = saved.getPropertyPointer(numbered(Ids::sketchLabel, index)))
            sketchLabels.set(index, label->toString());
        else if (joined != nullptr)
            sketchLabels.set(index, index < split.size() ? split[index] : getDefaultSketchLabel(index));
    }
}

void Create::restoreExplore(const juce::ValueTree& saved)
{
    // The present value is also the fallback, so a state without the property leaves the lock as
    // it is.
    exploreScaleLock = saved.getProperty(Ids::exploreScaleLock, exploreScaleLock);

    // A saved set is not announced: the row that was made from it is restored with the project.
    if (!saved.hasProperty(Ids::exploreChordSetUuid))
        setExploreChordSetUuid(AppConstants::defaultExploreChordSetUuid);
    else if (const juce::Uuid uuid(saved[Ids::exploreChordSetUuid].toString()); !uuid.isNull())
        exploreChordSetUuid = uuid;
}

void Create::restoreColoursRow(const juce::ValueTree& saved, int row)
{
    // A saved octave beyond the range of MIDI pitches is moved to the nearest end of it. A missing
    // one leaves the row's octave alone, whereas a missing voicing below is replaced by the
    // fallback text.
    if (const auto* octave = saved.getPropertyPointer(numbered(Ids::coloursOctaves, row)))
        setColoursRowOctave(row, std::clamp(static_cast<int>(*octave), lowestOctave, highestOctave));

    const auto voicing = saved.getProperty(numbered(Ids::coloursVoicings, row), fallbackVoicingText);
    setColorsVoicingString(row, voicing.toString().toStdString());

    coloursRow(row).settings.deserialize(saved, row);
}
} // namespace Orvanta::State
