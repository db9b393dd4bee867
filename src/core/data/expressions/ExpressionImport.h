#pragma once

#include "core/data/expressions/ExpressionContents.h"

namespace Orvanta::Core::Data::ExpressionImport
{

/** Builds the library from a ZIP archive of JSON patterns and the tag catalogue. What it cannot use it leaves out
    without a word: the build tool has checked the patterns that we ship. Any thread but the audio thread. */
ExpressionContents parseArchive(juce::InputStream& archive, juce::InputStream& catalogue);

} // namespace Orvanta::Core::Data::ExpressionImport
