#pragma once

#include <array>
#include <cstdint>
#include <variant>

namespace Orvanta::Core::Parameters
{

/** The value of an `Id` parameter: the bytes of a uuid, or the number of an option (see ParamData::intToId). */
using IdValue = std::array<std::uint8_t, 16>;

/** A value as it is handed to an attachment. Numbers are plain, never normalised. */
using ParamValue = std::variant<float, IdValue, int>;

} // namespace Orvanta::Core::Parameters
