/*
 * Turns the font files built into the program into JUCE fonts. Each getter loads its typeface into
 * a function-local static, which C++ initialises once even when several threads arrive together,
 * and wraps it in a new font, so a caller that changes the size touches only its own copy.
 */
#include "ui/style/Fonts.h"

#include <FontsResources.h>

namespace Orvanta::UI::Style
{
namespace
{
juce::Typeface::Ptr load(const char* data, int size)
{
    return juce::Typeface::createSystemTypefaceFor(data, static_cast<size_t>(size));
}
} // namespace

juce::Font getMediumTypeface()
{
    static const auto typeface = load(Resources::Fonts::InterMedium_otf, Resources::Fonts::InterMedium_otfSize);
    return juce::Font(typeface);
}

juce::Font getRegularTypeface()
{
    static const auto typeface = load(Resources::Fonts::InterRegular_otf, Resources::Fonts::InterRegular_otfSize);
    return juce::Font(typeface);
}

juce::Font getSemiBoldTypeface()
{
    static const auto typeface = load(Resources::Fonts::InterSemiBold_otf, Resources::Fonts::InterSemiBold_otfSize);
    return juce::Font(typeface);
}

juce::Font getMusicTypeface()
{
    static const auto typeface =
        load(Resources::Fonts::NotoMusicRegular_ttf, Resources::Fonts::NotoMusicRegular_ttfSize);
    return juce::Font(typeface);
}
} // namespace Orvanta::UI::Style
