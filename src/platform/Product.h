#pragma once

namespace Orvanta::Platform
{
/** The name under which the product appears in folders, file names and the texts of the helper programs. */
inline constexpr auto productName = "Orvanta 3";
} // namespace Orvanta::Platform
