#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <variant>

namespace Orvanta::Core::Parameters
{

/** The value of an `Id` parameter: the bytes of a uuid, or the number of an option (see ParamData::intToId). */
using IdValue = std::array<std::uint8_t, 16>;

/** A value as it is handed to an attachment. Numbers are plain, never normalised. */
using ParamValue = std::variant<float, IdValue, int>;

/** Cuts toward zero. Unlike a cast, it is defined for whatever a damaged state may hold. */
inline int truncateToInt(float value)
{
    constexpr auto limit = 1.0e9f;
    return std::isnan(value) ? 0 : static_cast<int>(std::clamp(value, -limit, limit));
}

} // namespace Orvanta::Core::Parameters
