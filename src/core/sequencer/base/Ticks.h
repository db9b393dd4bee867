#pragma once

namespace Orvanta::Core::Sequencer
{

/** Every position and length in the document is in ticks. */
inline constexpr double ticksPerQuarterNote = 960.0;

/** A bar of 4/4. Transforms count in these bars whatever the project's time signature is. */
inline constexpr double ticksPerWholeNote = 4.0 * ticksPerQuarterNote;

/** The length of a note that sounds until something ends it. Any negative length is read this way. */
inline constexpr double openEndedLength = -1.0;

} // namespace Orvanta::Core::Sequencer
