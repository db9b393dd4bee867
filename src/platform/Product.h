#pragma once

namespace Orvanta::Platform
{
/** The name under which the product appears in folders, file names and the texts of the helper programs. */
inline constexpr auto productName = "Orvanta 3";

/** The maker, which names the folder above the product's and signs the product's own plug-ins. */
inline constexpr auto makerName = "Orvanta";
} // namespace Orvanta::Platform
