/*
 * Builds the two-font label of a chord by matching its root against the note on each degree of the
 * scale.
 */
#include "core/music_theory/Chord.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/TheoryNames.h"

#include <juce_graphics/juce_graphics.h>

namespace Orvanta::Core::MusicTheory
{
juce::AttributedString Scale::createRomanNumeralLabel(const ChordPtr& chord, const juce::Font& numeralFont,
                                                      const juce::Font& qualityFont) const
{
    if (chord == nullptr || chord->getRoot() == nullptr || chord->getType() == nullptr)
        return {};

    const auto& type = *chord->getType();
    juce::String numeral;

    // A degree that the scale lacks gives a null note, which cannot match because a null root has
    // already been turned away. A root outside the scale leaves the numeral empty, and the label
    // is then a space and the quality.
    for (int degree = 1; degree <= numDegrees; ++degree)
        if (getNoteForDegree(degree) == chord->getRoot())
            numeral = TheoryNames::romanNumeralOfDegree(degree);

    // The numeral's case already tells major from minor.
    const auto quality = type.getSuperscript().removeCharacters("Mm").trim();

    juce::AttributedString label;
    label.append(type.isMinor() ? numeral.toLowerCase() : numeral, numeralFont);
    label.append(" ", juce::Font());
    label.append(quality, qualityFont);
    return label;
}
} // namespace Orvanta::Core::MusicTheory
