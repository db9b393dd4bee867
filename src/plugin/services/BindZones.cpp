/*
 * Finds the arrangement behind a bind zone. The four zones of fixed lanes are answered by the
 * processor directly; all others go to the Create page's manager, first by ranges of numbered rows
 * and then by single zones. The result shares ownership, so the arrangement lives at least as long
 * as the caller holds it.
 */
#include "plugin/services/BindZones.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/CreateArrangementManager.h"

namespace Orvanta::Plugin
{
using Bind::Zone;
using Core::Sequencer::Arrangement;
using Rows = State::CreateArrangementManager;

namespace
{
/** A panel of the Create page whose rows are numbered. */
struct Panel
{
    // Both ends belong to the panel, and the zones between them must have consecutive values in
    // the order of the rows.
    Zone first;
    Zone last;
    Rows::Row (Rows::*getRow)(int) const;
};

constexpr std::array panels {
    Panel { Zone::createModalIntTrack1, Zone::createModalIntTrack7, &Rows::getModalInterchangeTrack },
    Panel { Zone::createMediantsTrack1, Zone::createMediantsTrack4, &Rows::getMediantTrack },
    Panel { Zone::createNeoRiemTrack1, Zone::createNeoRiemTrack4, &Rows::getNeoRiemannianTrack },
    Panel { Zone::createColoursTrack1, Zone::createColoursTrack5, &Rows::getColoursTrack },
    Panel { Zone::createSketchTrack1, Zone::createSketchTrack7, &Rows::getSketchTrack },
};

// Rows count from 0: createMediantsTrack1 asks for getMediantTrack(0) and createMediantsTrack4 for
// getMediantTrack(3). The ranges are tried before the switch, so a single zone whose value fell
// inside one would never reach its case.
Rows::Row findCreateRow(const Rows& rows, Zone zone)
{
    for (const auto& [first, last, getRow] : panels)
        if (zone >= first && zone <= last)
            return (rows.*getRow)(static_cast<int>(zone) - static_cast<int>(first));

    switch (zone)
    {
        case Zone::createProgMain:
            return rows.getProgressionTrack(Rows::ProgressionRow::sectionC);
        case Zone::createProgModulationPath:
            return rows.getProgressionTrack(Rows::ProgressionRow::modulationPathway);
        case Zone::createProgDestinationScale:
            return rows.getProgressionTrack(Rows::ProgressionRow::scaleChords);
        case Zone::createSecScaleModulationPath:
            return rows.getSecondaryScaleTrack(Rows::SecondaryScaleRow::modulationPathway);
        case Zone::createSecScaleDestinationScale:
            return rows.getSecondaryScaleTrack(Rows::SecondaryScaleRow::destination);
        case Zone::createExplore:
            return rows.getExploreTrack();
        default:
            // An empty row, whose lock() gives null.
            return {};
    }
}

// shared_from_this needs an arrangement that a shared_ptr already owns; a null pointer is passed
// on as null.
std::shared_ptr<Arrangement> share(Arrangement* arrangement)
{
    return arrangement != nullptr ? arrangement->shared_from_this() : nullptr;
}

std::shared_ptr<Arrangement> findChordSetLane(const PluginAudioProcessor& processor)
{
    // The lane shows either detection or the chord set. With the switch on but no detection
    // arrangement, the chord set still answers.
    const auto showsDetection = processor.getParameterManager().isOn(ParameterIds::sectionATrackType);
    const auto detection = showsDetection ? processor.getAnalyseArrangement() : nullptr;
    return detection != nullptr ? detection : share(processor.getChordSetArrangement());
}
} // namespace

std::shared_ptr<Arrangement> findArrangementOfZone(const PluginAudioProcessor& processor, Zone zone)
{
    switch (zone)
    {
        case Zone::chordSet:
            return findChordSetLane(processor);
        case Zone::scaleSet:
            return share(processor.getScaleChordSetArrangement());
        case Zone::mainTrack:
            return share(processor.getMainArrangement());
        case Zone::suggestDiscover:
            return processor.getSuggestArrangement();
        default:
            break;
    }

    const auto rows = processor.getCreateArrangementManager();
    return rows != nullptr ? findCreateRow(*rows, zone).lock() : nullptr;
}
} // namespace Orvanta::Plugin
