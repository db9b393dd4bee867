/*
 * Holds the views' colours as constants written 0xAARRGGBB, opacity first and not multiplied into
 * the other channels. They are inline, so every source file that includes them shares one object
 * for each. Since a name states its value, changing the digits makes the name untrue and alters
 * every place that uses it; a new shade is better served by a new entry.
 */
#pragma once

#include <juce_graphics/juce_graphics.h>

/** Every colour the views paint with. A name spells its value: a family, then two hexadecimal digits for a pure grey or
    six for any other colour, then `At` and the opacity in per cent where it is not opaque. */
namespace Orvanta::UI::Style::Palette
{
// Also the colour that the look-and-feel searches for when it tints the menu's tick and arrow. The
// search needs an exact match, so another value here would leave those drawings untinted.
inline const juce::Colour white { 0xFFFFFFFF };
// The opacity byte is the percentage of 255, rounded: 4 per cent is 10.2, hence 0x0A, and 45 per
// cent is 114.75, hence 0x73. Exact halves go both ways: 10 per cent (25.5) is 0x1A, while 30 per
// cent (76.5) is 0x4C.
inline const juce::Colour whiteAt4 { 0x0AFFFFFF };
inline const juce::Colour whiteAt5 { 0x0DFFFFFF };
inline const juce::Colour whiteAt7 { 0x12FFFFFF };
inline const juce::Colour whiteAt10 { 0x1AFFFFFF };
inline const juce::Colour whiteAt12 { 0x1FFFFFFF };
inline const juce::Colour whiteAt15 { 0x26FFFFFF };
inline const juce::Colour whiteAt20 { 0x33FFFFFF };
inline const juce::Colour whiteAt25 { 0x40FFFFFF };
inline const juce::Colour whiteAt30 { 0x4CFFFFFF };
inline const juce::Colour whiteAt40 { 0x66FFFFFF };
inline const juce::Colour whiteAt45 { 0x73FFFFFF };
inline const juce::Colour whiteAt50 { 0x80FFFFFF };
inline const juce::Colour whiteAt52 { 0x85FFFFFF };
inline const juce::Colour whiteAt60 { 0x99FFFFFF };
inline const juce::Colour whiteAt70 { 0xB2FFFFFF };
inline const juce::Colour whiteAt75 { 0xBFFFFFFF };
inline const juce::Colour whiteAt80 { 0xCCFFFFFF };
inline const juce::Colour whiteAt90 { 0xE6FFFFFF };

inline const juce::Colour black { 0xFF000000 };
// Paints nothing. The look-and-feel uses it as the menus' background, where only its zero opacity
// counts.
inline const juce::Colour blackAt0 { 0x00000000 };
inline const juce::Colour blackAt10 { 0x1A000000 };
inline const juce::Colour blackAt15 { 0x26000000 };
inline const juce::Colour blackAt20 { 0x33000000 };
inline const juce::Colour blackAt25 { 0x40000000 };
inline const juce::Colour blackAt30 { 0x4C000000 };
inline const juce::Colour blackAt40 { 0x66000000 };
inline const juce::Colour blackAt45 { 0x73000000 };
inline const juce::Colour blackAt50 { 0x80000000 };
inline const juce::Colour blackAt55 { 0x8C000000 };
inline const juce::Colour blackAt60 { 0x99000000 };
inline const juce::Colour blackAt80 { 0xCC000000 };
inline const juce::Colour blackAt90 { 0xE6000000 };

inline const juce::Colour grey12 { 0xFF121212 };
inline const juce::Colour grey19 { 0xFF191919 };
inline const juce::Colour grey1A { 0xFF1A1A1A };
// The look-and-feel uses this for the window background, the scheme's widget background and the
// window border's fill, which therefore change together.
inline const juce::Colour grey1C { 0xFF1C1C1C };
inline const juce::Colour grey1F { 0xFF1F1F1F };
inline const juce::Colour grey21 { 0xFF212121 };
inline const juce::Colour grey23 { 0xFF232323 };
inline const juce::Colour grey26 { 0xFF262626 };
inline const juce::Colour grey27 { 0xFF272727 };
inline const juce::Colour grey2A { 0xFF2A2A2A };
inline const juce::Colour grey2AAt40 { 0x662A2A2A };
// Six digits because the channels differ: red is 31, green and blue are 30. The same goes for
// grey605F5F.
inline const juce::Colour grey313030 { 0xFF313030 };
inline const juce::Colour grey35 { 0xFF353535 };
inline const juce::Colour grey38 { 0xFF383838 };
inline const juce::Colour grey40 { 0xFF404040 };
inline const juce::Colour grey45 { 0xFF454545 };
inline const juce::Colour grey4D { 0xFF4D4D4D };
inline const juce::Colour grey55 { 0xFF555555 };
inline const juce::Colour grey59 { 0xFF595959 };
inline const juce::Colour grey605F5F { 0xFF605F5F };
inline const juce::Colour grey62 { 0xFF626262 };
inline const juce::Colour grey6B { 0xFF6B6B6B };
inline const juce::Colour grey6F { 0xFF6F6F6F };
inline const juce::Colour grey88 { 0xFF888888 };
inline const juce::Colour grey8A { 0xFF8A8A8A };
inline const juce::Colour grey97 { 0xFF979797 };
inline const juce::Colour grey99 { 0xFF999999 };
inline const juce::Colour grey99At30 { 0x4C999999 };
inline const juce::Colour greyAB { 0xFFABABAB };
inline const juce::Colour greyD4 { 0xFFD4D4D4 };
inline const juce::Colour greyD9At20 { 0x33D9D9D9 };
// Invisible as it stands, but its channels keep the grey: withAlpha turns it into a visible light
// grey, where blackAt0 would become black.
inline const juce::Colour greyDEAt0 { 0x00DEDEDE };

// The accent colour.
inline const juce::Colour teal5EADB2 { 0xFF5EADB2 };
// The same three channels as the opaque accent at 38 and 191 of 255. Nothing links the entries, so
// a new accent has to be entered in each of them.
inline const juce::Colour teal5EADB2At15 { 0x265EADB2 };
inline const juce::Colour teal5EADB2At75 { 0xBF5EADB2 };
inline const juce::Colour teal75C8CD { 0xFF75C8CD };
inline const juce::Colour teal396B6E { 0xFF396B6E };

inline const juce::Colour blue377CD9 { 0xFF377CD9 };
inline const juce::Colour blue7CB4FF { 0xFF7CB4FF };
inline const juce::Colour blue2569C3 { 0xFF2569C3 };
inline const juce::Colour blue3F81DA { 0xFF3F81DA };
// Close to blue377CD9 and blue3F81DA but a separate value, so go by the digits and not by the
// family.
inline const juce::Colour blue3B79D0 { 0xFF3B79D0 };
inline const juce::Colour blue3B79D0At20 { 0x333B79D0 };
inline const juce::Colour blue5592E3 { 0xFF5592E3 };
inline const juce::Colour blue5592E3At20 { 0x335592E3 };

inline const juce::Colour navy183358 { 0xFF183358 };
inline const juce::Colour navy2D3C52 { 0xFF2D3C52 };
inline const juce::Colour navy2D3C52At40 { 0x662D3C52 };
inline const juce::Colour slate343A41 { 0xFF343A41 };
inline const juce::Colour slate607694 { 0xFF607694 };
inline const juce::Colour slate6C83A2 { 0xFF6C83A2 };

// Signals and categories.
inline const juce::Colour violet906DF5 { 0xFF906DF5 };
inline const juce::Colour magentaA14394 { 0xFFA14394 };
inline const juce::Colour green43A17F { 0xFF43A17F };
inline const juce::Colour green5FB55F { 0xFF5FB55F };
inline const juce::Colour greenA3C051 { 0xFFA3C051 };
inline const juce::Colour oliveB9AA46 { 0xFFB9AA46 };
inline const juce::Colour orangeF4B45F { 0xFFF4B45F };
inline const juce::Colour orangeEFB465 { 0xFFEFB465 };
inline const juce::Colour redD42D09 { 0xFFD42D09 };
inline const juce::Colour redEF1F1F { 0xFFEF1F1F };
} // namespace Orvanta::UI::Style::Palette
