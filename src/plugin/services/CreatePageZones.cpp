#include "plugin/services/CreatePageZones.h"

#include <array>
#include <cstddef>

namespace Orvanta::Plugin
{
namespace
{
constexpr int modulationPanel = 1;
constexpr int coloursPanel = 3;
constexpr int sketchPanel = 4;

constexpr CreatePageZones coloursZones { .first = 26, .count = 5 };
constexpr CreatePageZones sketchZones { .first = 31, .count = 7 };

constexpr std::array zonesByModulationMode {
    CreatePageZones { .first = 5, .count = 3 },  // progression
    CreatePageZones { .first = 8, .count = 2 },  // secondary scales
    CreatePageZones { .first = 10, .count = 7 }, // modal interchange
    CreatePageZones { .first = 17, .count = 4 }, // mediants
    CreatePageZones { .first = 21, .count = 4 }, // neo-Riemannian
};
} // namespace

std::optional<CreatePageZones> CreatePageZones::find(int createMode, int modulationMode)
{
    if (createMode == coloursPanel)
        return coloursZones;

    if (createMode == sketchPanel)
        return sketchZones;

    if (const auto index = static_cast<std::size_t>(modulationMode);
        createMode == modulationPanel && index < zonesByModulationMode.size())
        return zonesByModulationMode[index];

    return std::nullopt;
}
} // namespace Orvanta::Plugin
