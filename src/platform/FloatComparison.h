#pragma once

#include <algorithm>
#include <cmath>
#include <concepts>
#include <limits>

namespace Orvanta::Platform
{
/** True when two numbers differ by no more than rounding explains. Stands in for juce::approximatelyEqual, which in
    JUCE 7.0.5 has no tolerance at zero and mishandles negative numbers. */
template <std::floating_point Float>
bool approximatelyEqual(Float a, Float b) noexcept
{
    if (!std::isfinite(a) || !std::isfinite(b))
        return a == b;

    const auto difference = std::abs(a - b);
    return difference <= std::numeric_limits<Float>::min()
           || difference <= std::numeric_limits<Float>::epsilon() * std::max(std::abs(a), std::abs(b));
}
} // namespace Orvanta::Platform
