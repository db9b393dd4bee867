/*
 * Holds the choices made on the Create page and tells observers about them. A setter checks its
 * argument, stores the value and then notifies, so an observer that reads back from here already
 * sees the new state. Scales are kept as ids and looked up in ScalesData when asked for, and scale
 * callbacks also carry the scale selected in Browse. The colour rows start from
 * ColourTables::rowDefaults.
 */
#include "state/create/Create.h"

#include "core/music_theory/tables/ScalesData.h"
#include "state/browse/Browse.h"
#include "state/colours/ColourTables.h"
#include "state/generators/ChordRows.h"

namespace Orvanta::State
{
using namespace Core::MusicTheory;

// The constructor indexes rowDefaults by row, so both sizes have to change together.
static_assert(ColourTables::rowDefaults.size() == Create::numColoursRows);

// Fills the colour rows and sketch labels directly, without notifying.
Create::Create(const Browse& browseToUse) : browse(browseToUse), selectedModalVoicing(Utils::notesInTriad)
{
    for (std::size_t row = 0; row < coloursRows.size(); ++row)
        coloursRows[row] = { ColourTables::rowDefaults[row], Utils::defaultRowOctave, {} };

    for (int index = 0; index < numSketches; ++index)
        sketchLabels.add(getDefaultSketchLabel(index));
}

// Counts from 1 for the user, so index 0 gives "Sketch 1".
juce::String Create::getDefaultSketchLabel(int index)
{
    return "Sketch " + juce::String(index + 1);
}

ScalePtr Create::getSelectedScale() const
{
    return ScalesData::getInstance()->getScale(selectedScale);
}

void Create::setSelectedScale(const ScaleId& id)
{
    if (id.isNull())
        return;

    selectedScale = id;
    notifyObservers(&Observer::selectedCO5ScaleChanged, getSelectedScale(), browse.getSelectedScale());
}

// Finds the scale by its name: a root called "C" with Mode::minor looks up "C Minor scale". A null
// root or an unknown name leaves the selection alone and notifies nobody.
void Create::setSelectedCO5Scale(const NotePtr& root, Mode mode)
{
    const auto& scales = *ScalesData::getInstance();
    const auto* typeName = mode == Mode::minor ? " Minor scale" : " Major scale";
    const auto scale = root != nullptr ? scales.getScale(root->getName() + typeName) : nullptr;

    if (scale == nullptr)
        return;

    selectedScale = scale->getId();

    // The circle works before anything has been chosen on the Browse page.
    const auto browseScale = browse.getSelectedScale();
    notifyObservers(&Observer::selectedCO5ScaleChanged, scale,
                    browseScale != nullptr ? browseScale : scales.getScale("C Major scale"));
}

ScalePtr Create::getSelectedDestinationScale() const
{
    return ScalesData::getInstance()->getScale(selectedDestinationScale);
}

void Create::setSelectedDestinationScale(const ScaleId& id)
{
    if (id.isNull())
        return;

    selectedDestinationScale = id;
    notifyObservers(&Observer::selectedDestinationScaleChanged, getSelectedDestinationScale(),
                    browse.getSelectedScale());
}

void Create::setNumModPathwayPages(int count)
{
    // Zero is accepted and means that there are no pages.
    if (count < 0)
        return;

    numModPathwayPages = count;
    notifyObservers(&Observer::numModPathwayPagesChanged, count);
}

void Create::setSelectedModPathwayPage(int page)
{
    if (page < 0)
        return;

    // Only a negative page is refused. The page is not compared with numModPathwayPages, so the
    // two setters do not depend on their order.
    selectedModPathwayPage = page;
    notifyObservers(&Observer::selectedModPathwayPageChanged, page);
}

void Create::setSelectedSecScaleIndex(int index)
{
    if (!juce::isPositiveAndBelow(index, numDegrees))
        return;

    selectedSecScaleIndex = index;
    notifyObservers(&Observer::selectedSecScaleIndexChanged, getSelectedDestinationScale(), browse.getSelectedScale(),
                    index);
}

void Create::setSelectedModalVoicing(int noteCount)
{
    // std::exchange stores the new count and returns the old one. Going from 3 to 4 is announced,
    // while setting 4 again is silent.
    if (std::exchange(selectedModalVoicing, noteCount) != noteCount)
        notifyObservers(&Observer::selectedModalVoicingChanged, noteCount);
}

int Create::getMediantsSelectedRow(int mediantRow) const
{
    if (!juce::isPositiveAndBelow(mediantRow, numMarkedMediantRows))
        return noMark;

    return mediantsSelectedRow[static_cast<std::size_t>(mediantRow)];
}

void Create::setMediantsSelectedRow(int mediantRow, int position)
{
    // Only the row is checked, so noMark can be passed as the position to clear a mark.
    if (juce::isPositiveAndBelow(mediantRow, numMarkedMediantRows))
        mediantsSelectedRow[static_cast<std::size_t>(mediantRow)] = position;

    notifyObservers(&Observer::mediantsSelectedRowChanged, mediantRow, position);
}

ColourSettings Create::getColourSettings(int row) const
{
    return isColoursRow(row) ? coloursRow(row).settings : ColourSettings {};
}

std::string Create::getColoursRowLabel(int row) const
{
    // The label comes from the option alone. An existing row without an option shows "Colour",
    // whereas a row that does not exist gives an empty string.
    return isColoursRow(row) ? ColourSettings::getLabel(coloursRow(row).settings.subcategory) : std::string {};
}

int Create::getColoursRowOctave(int row) const
{
    return isColoursRow(row) ? coloursRow(row).octave : Utils::defaultRowOctave;
}

void Create::setColourSettings(int row, const ColourSettings& settings)
{
    if (!isColoursRow(row))
        return;

    // Has to come before the notification, because getColoursRowLabel reads the stored settings to
    // make the text.
    coloursRow(row).settings = settings;
    notifyObservers(&Observer::colorsRowLabelChanged, row, getColoursRowLabel(row));
}

void Create::setColorsVoicingString(int row, const std::string& text)
{
    if (!isColoursRow(row))
        return;

    // Kept beside the settings and not in place of them. Observers get this text through the same
    // callback as an option's label, but getColoursRowLabel goes on returning the label of the
    // option.
    coloursRow(row).voicing = text;
    notifyObservers(&Observer::colorsRowLabelChanged, row, text);
}

void Create::setColoursRowOctave(int row, int octave)
{
    if (!isColoursRow(row))
        return;

    coloursRow(row).octave = octave;
    notifyObservers(&Observer::coloursRowOctaveChanged, row, octave);
}

void Create::setExploreScaleLock(bool isLocked)
{
    exploreScaleLock = isLocked;
    notifyObservers(&Observer::exploreScaleLockChanged, isLocked);
}

void Create::setExploreChordSetUuid(const juce::Uuid& uuid)
{
    // A null uuid never replaces the current set, so the default from AppConstants holds until a
    // real one arrives.
    if (uuid.isNull())
        return;

    exploreChordSetUuid = uuid;
    notifyObservers(&Observer::exploreChordSetChanged, uuid);
}

void Create::setSketchLabel(int index, const juce::String& label)
{
    // An unchanged label stops here, so an observer that writes the received label back does not
    // start another round of notifications.
    if (!juce::isPositiveAndBelow(index, numSketches) || sketchLabels[index] == label)
        return;

    sketchLabels.set(index, label);
    notifyObservers(&Observer::sketchLabelChanged, index, label);
}
} // namespace Orvanta::State
