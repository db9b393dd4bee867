/*
 * Refills the Create page's rows of chords when the browsed scale, the destination scale or a
 * setting that shapes them changes. Rows that lead to the destination are rebuilt at once, while
 * those that depend on the browsed scale alone wait in pendingBrowseScale until the page is shown.
 * While a project is being restored, isRestoring holds back the handlers for scale changes, and
 * restoreSelections then does their work in one pass. Rows are refilled as a whole, so an empty
 * list of chords is how a row gets cleared.
 */
#include "state/create/CreateArrangementManager.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/parameters/ParameterIds.h"
#include "state/generators/ChordTransfer.h"
#include "state/generators/ModalInterchange.h"
#include "state/generators/Modulation.h"
#include "state/generators/SecondaryChords.h"

namespace Orvanta::State
{
using namespace Core::MusicTheory;

namespace
{
/** The value of "main_tabs" while the Create page is shown. */
constexpr int createPage = 1;

constexpr int mostNotesInChord = numDegrees;

// The modulation tools write their chords from middle C up, and play them lower through the clips' octave modifiers.
constexpr int modulationOctave = defaultOctave;
constexpr int modulationOctaveModifier = -1;
constexpr int secondaryOctaveModifier = -2;

template <typename Item>
Item itemOrEmpty(const std::vector<Item>& items, int index)
{
    // The size is compared as a signed number, so an index of -1 fails the test instead of turning
    // into a huge one. Out of range, the caller gets a null chord or an empty list, which blanks
    // the row it fills.
    return index >= 0 && index < std::ssize(items) ? items[static_cast<std::size_t>(index)] : Item {};
}
} // namespace

void CreateArrangementManager::selectedScaleChanged(const ScalePtr& scale)
{
    if (isRestoring || scale == nullptr)
        return;

    // Every row that leads from this scale to the destination follows it, not only the pathway: the rows carried over
    // were converted from the scale that was chosen before.
    if (const auto destination = services.create.getSelectedDestinationScale())
        selectedDestinationScaleChanged(destination, scale);

    // Only the latest choice is kept: picking scale A and then B on another page builds the rows
    // once, for B.
    pendingBrowseScale = scale;

    if (services.parameters.getInt(ParameterIds::mainTabs) == createPage)
        applyPendingBrowseScale();
}

void CreateArrangementManager::applyPendingBrowseScale()
{
    // The slot is emptied before the rebuild, so a further call does nothing until another scale
    // has been chosen.
    if (const auto scale = std::exchange(pendingBrowseScale, nullptr))
        rebuildForBrowseScale(scale);
}

void CreateArrangementManager::rebuildForBrowseScale(const ScalePtr& scale)
{
    rebuildModalInterchange(scale);
    buildExploreTrack(services.create.getExploreScaleLock());
    resetMediants(scale);

    for (int index = 0; index < Create::numColoursRows; ++index)
        rebuildColoursRow(index, scale);
}

void CreateArrangementManager::restoreSelections(const std::function<void()>& restore)
{
    {
        // The inner block has to end before the handlers are called below, as they return at once
        // while isRestoring is set. The setter puts the old value back even if the restore throws.
        const juce::ScopedValueSetter restoring(isRestoring, true);
        restore();
    }

    // A choice that was still waiting belongs to the state before the restore, and would otherwise
    // be applied over the restored rows later.
    pendingBrowseScale = nullptr;
    const auto scale = services.browse.getSelectedScale();

    if (scale == nullptr)
        return;

    selectedCO5ScaleChanged(services.create.getSelectedScale(), scale);
    selectedDestinationScaleChanged(services.create.getSelectedDestinationScale(), scale);
    rebuildModalInterchange(scale);
    resetMediants(scale);

    // A colours row that came back with clips is kept as it was saved. Only the empty ones are
    // generated, unlike in rebuildForBrowseScale, which replaces them all.
    for (int index = 0; index < Create::numColoursRows; ++index)
        if (!holdsClips(getColoursTrack(index)))
            rebuildColoursRow(index, scale);
}

void CreateArrangementManager::selectedCO5ScaleChanged(const ScalePtr& createScale, const ScalePtr& browseScale)
{
    if (isRestoring || createScale == nullptr || browseScale == nullptr)
        return;

    auto chords = ChordsData::getInstance()->getChordsWithRoot(createScale->getRoot());
    // Keeps the chords whose quality matches the scale: for a minor scale the minor types stay,
    // for any other the types that are not minor.
    std::erase_if(chords, [&](const ChordPtr& chord) { return chord->getType()->isMinor() != createScale->isMinor(); });

    for (const auto& chord : chords)
        chord->setOctave(Utils::defaultRowOctave);

    refillPanelRow(CircleOfFifthsRow::circleOfFifths, chords, Announce::lastClip);
}

void CreateArrangementManager::selectedDestinationScaleChanged(const ScalePtr& destination, const ScalePtr& browseScale)
{
    if (isRestoring || destination == nullptr || browseScale == nullptr)
        return;

    rebuildModulationPathway(destination, browseScale, PathwayPage::reset);
    rebuildProgressionScaleChords(destination, browseScale);
    rebuildSecondaryDestinationChords(destination, browseScale);
    // The chosen index has not changed, but the chords it picks depend on the destination, so its
    // two rows are filled again.
    selectedSecScaleIndexChanged(destination, browseScale, services.create.getSelectedSecScaleIndex());
}

void CreateArrangementManager::selectedSecScaleIndexChanged(const ScalePtr& destination, const ScalePtr& browseScale,
                                                            int index)
{
    if (destination == nullptr || browseScale == nullptr)
        return;

    // Each of the two rows shows a single chord, the one at the chosen index. The list passed on
    // has one entry even when the index is out of range; that entry is then null.
    const auto show = [&](SecondaryScaleRow type, const ChordList& chordsByDegree) {
        refillRowInOctave(getSecondaryScaleTrack(type), { itemOrEmpty(chordsByDegree, index) },
                          secondaryOctaveModifier);
    };

    show(SecondaryScaleRow::preDominant,
         Utils::getSecondaryPreDominantChords(destination, getSecondaryNoteCount(), modulationOctave));
    show(SecondaryScaleRow::dominant, Utils::getSecondaryDominantChords(destination, modulationOctave));
}

void CreateArrangementManager::selectedModalVoicingChanged(int)
{
    rebuildModalInterchange(services.browse.getSelectedScale());
}

void CreateArrangementManager::selectedModPathwayPageChanged(int)
{
    rebuildModulationPathway(services.create.getSelectedDestinationScale(), services.browse.getSelectedScale(),
                             PathwayPage::keep);
}

void CreateArrangementManager::parameterChanged(const juce::String&, float)
{
    // A parameter can change on any thread, but the rows are rebuilt on the message thread.
    // Already there, the update runs at once, so the rows are up to date when this returns; from
    // elsewhere it is queued, and several changes may end in one update.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void CreateArrangementManager::handleAsyncUpdate()
{
    const auto destination = services.create.getSelectedDestinationScale();
    const auto browseScale = services.browse.getSelectedScale();

    if (destination != nullptr && browseScale != nullptr)
        rebuildProgressionScaleChords(destination, browseScale);
}

void CreateArrangementManager::rebuildModulationPathway(const ScalePtr& destination, const ScalePtr& browseScale,
                                                        PathwayPage page)
{
    const auto pathways = Utils::getModulationPathway(browseScale, destination, modulationOctave);
    services.create.setNumModPathwayPages(static_cast<int>(pathways.size()));

    // Turning to the first page comes back here to fill the rows.
    if (page == PathwayPage::reset && !pathways.empty())
    {
        services.create.setSelectedModPathwayPage(0);
        return;
    }

    // Reached with PathwayPage::reset only when there are no pathways. The list is then empty,
    // which clears both rows instead of leaving those of the former destination.
    const auto chords = itemOrEmpty(pathways, services.create.getSelectedModPathwayPage());

    refillRowInOctave(getProgressionTrack(ProgressionRow::modulationPathway), chords, modulationOctaveModifier);
    refillRowInOctave(getSecondaryScaleTrack(SecondaryScaleRow::modulationPathway), chords, modulationOctaveModifier);
}

void CreateArrangementManager::rebuildProgressionScaleChords(const ScalePtr& destination, const ScalePtr& browseScale)
{
    // Without a source arrangement the row is left as it is, whereas a source without chords
    // passes an empty list to the conversion.
    if (const auto source = services.getSectionCArrangement(); !source.expired())
        refillRow(getProgressionTrack(ProgressionRow::scaleChords),
                  Utils::convertChordsToScale(getChords(source), browseScale, destination), Announce::lastClip);
}

void CreateArrangementManager::rebuildSecondaryDestinationChords(const ScalePtr& destination,
                                                                 const ScalePtr& browseScale)
{
    const auto source = services.getSectionCArrangement();

    if (source.expired())
        return;

    // The source's chords are not used here, only whether it has some: an empty arrangement gives
    // an empty row, although the destination chords could be worked out from the scales alone.
    const auto chords = holdsClips(source) ? Utils::getDestinationScaleChords(browseScale, destination,
                                                                              getSecondaryNoteCount(), modulationOctave)
                                           : ChordList {};

    refillRowInOctave(getSecondaryScaleTrack(SecondaryScaleRow::destination), chords, modulationOctaveModifier);
}

void CreateArrangementManager::rebuildModalInterchange(const ScalePtr& scale)
{
    const auto modes =
        Utils::getModalInterchangeChords(scale, services.create.getSelectedModalVoicing(), Utils::defaultRowOctave);

    // No modes at all leaves the rows untouched. With fewer modes than rows, the rows left over
    // are blanked: three modes fill rows 0 to 2 and empty the others.
    if (modes.empty())
        return;

    for (int index = 0; index < numModalInterchangeRows; ++index)
        refillRow(getModalInterchangeTrack(index), itemOrEmpty(modes, index), Announce::lastClip);
}

void CreateArrangementManager::resetMediants(const ScalePtr& scale)
{
    // The marks go first, since they point at chords that the refill replaces. Row 0 then gets the
    // new scale's triads, and the rows that grew from the old ones are emptied.
    for (int index = 0; index < Create::numMarkedMediantRows; ++index)
        services.create.setMediantsSelectedRow(index, Create::noMark);

    refillRow(getMediantTrack(0), Utils::getOwnModeChords(scale, Utils::notesInTriad, Utils::defaultRowOctave),
              Announce::lastClip);
    clearMediants();
}

int CreateArrangementManager::getSecondaryNoteCount() const
{
    const auto extensions = services.parameters.getInt(ParameterIds::secondaryScaleVoicing);
    // The setting counts the notes on top of a triad: 0 gives three notes and 2 gives five.
    // Negative values count as 0, and the sum never passes mostNotesInChord.
    return Utils::notesInTriad + std::clamp(extensions, 0, mostNotesInChord - Utils::notesInTriad);
}
} // namespace Orvanta::State
