/*
 * Maps the Create page's two mode values to the range of bind zones for the rows shown. Colours
 * and sketch have one range each, whatever the modulation mode; only the modulation panel looks
 * into the table.
 */
#include "plugin/services/CreatePageZones.h"

#include "state/bind/Zone.h"

#include <array>
#include <cstddef>

namespace Orvanta::Plugin
{
namespace
{
constexpr int modulationPanel = 1;
constexpr int coloursPanel = 3;
constexpr int sketchPanel = 4;

using Bind::Zone;

constexpr CreatePageZones zones(Zone first, Zone last)
{
    // Both ends count, hence the 1: a range whose first and last zone are the same has one row.
    return { .first = static_cast<int>(first), .count = static_cast<int>(last) - static_cast<int>(first) + 1 };
}

constexpr auto coloursZones = zones(Zone::createColoursTrack1, Zone::createColoursTrack5);
constexpr auto sketchZones = zones(Zone::createSketchTrack1, Zone::createSketchTrack7);

// The position is the modulation mode, from 0 to 4, so the order must not change.
constexpr std::array zonesByModulationMode {
    zones(Zone::createProgMain, Zone::createProgDestinationScale),
    zones(Zone::createSecScaleModulationPath, Zone::createSecScaleDestinationScale),
    zones(Zone::createModalIntTrack1, Zone::createModalIntTrack7),
    zones(Zone::createMediantsTrack1, Zone::createMediantsTrack4),
    zones(Zone::createNeoRiemTrack1, Zone::createNeoRiemTrack4),
};
} // namespace

std::optional<CreatePageZones> CreatePageZones::find(int createMode, int modulationMode)
{
    if (createMode == coloursPanel)
        return coloursZones;

    if (createMode == sketchPanel)
        return sketchZones;

    // A negative mode turns into a huge index and fails the size test, as one past the end does.
    if (const auto index = static_cast<std::size_t>(modulationMode);
        createMode == modulationPanel && index < zonesByModulationMode.size())
        return zonesByModulationMode[index];

    return std::nullopt;
}
} // namespace Orvanta::Plugin
