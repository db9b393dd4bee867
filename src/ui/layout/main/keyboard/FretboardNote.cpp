/*
 * Turns the state of one fret cell into its text, fill and text colour, then paints them. The note
 * and pitch are fixed at construction, while the public flags and the scale are set from outside
 * and read at paint time. The text depends on the view mode and on whether the selected scale
 * holds the note. The colours read the separate inScale flag.
 */
#include "ui/layout/main/keyboard/FretboardNote.h"

#include "core/music_theory/Scale.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace
{
namespace Palette = Style::Palette;

constexpr float corner = 4.0f;
constexpr float scaleTextHeight = 12.0f;
constexpr float otherTextHeight = 11.0f;
constexpr float octaveAlpha = 0.6f;
const juce::String noDegree { "-" };
} // namespace

// The pitch test reads the member note, which is declared before pitch and so already set; the
// parameter has been moved from by then.
FretboardNote::FretboardNote(Core::MusicTheory::NotePtr noteToShow, int midiPitch, int index)
    : note(std::move(noteToShow)), pitch(note != nullptr ? midiPitch : -1), stringIndex(index)
{
    setInterceptsMouseClicks(false, false);
}

int FretboardNote::getPitchClass() const
{
    return pitch >= 0 ? pitch % 12 : -1;
}

// Requests no repaint, so the new scale shows at the next paint.
void FretboardNote::setScale(Core::MusicTheory::ScalePtr newScale)
{
    scale = std::move(newScale);
}

void FretboardNote::setViewMode(ViewMode mode)
{
    if (mode < ViewMode::notes || mode > ViewMode::intervals)
        return;

    viewMode = mode;
    repaint();
}

void FretboardNote::setInEditedChord(bool isInEditedChord)
{
    if (inEditedChord == isInEditedChord)
        return;

    inEditedChord = isInEditedChord;
    repaint();
}

bool FretboardNote::isInSelectedScale() const
{
    return scale != nullptr && note != nullptr && scale->containsNote(note);
}

juce::String FretboardNote::getText() const
{
    if (note == nullptr)
        return "x";

    const auto inSelectedScale = isInSelectedScale();
    const auto pitchClass = getPitchClass();

    // A scale may spell a pitch class differently from the note's own name, so its spelling wins
    // for notes it holds.
    if (viewMode == ViewMode::notes)
        return inSelectedScale ? scale->getSpelledNoteName(pitchClass) : note->getName();

    if (inSelectedScale)
    {
        if (viewMode == ViewMode::intervals)
            return scale->getDegreeFormula(pitchClass);

        const auto numeral = scale->getRomanNumeral(pitchClass);
        return scale->isDiatonicChordMinor(note) ? numeral.toLowerCase() : numeral;
    }

    // Outside the scale there is no degree to write, so the cell shows a dash until it is shown or
    // sounding.
    return shown || sounding ? note->getName() : noDegree;
}

// Later states override earlier ones: pitch class, then shown or hovered, then sounding. The chord
// under edit overrides them all and varies only its alpha.
juce::Colour FretboardNote::getFill() const
{
    auto fill = juce::Colours::transparentBlack;

    if (pitchClassShown)
        fill = inScale ? Palette::blue3B79D0.withAlpha(0.2f) : Palette::whiteAt4;

    if (shown || hovered)
        fill = (inScale ? Palette::blue3B79D0 : Palette::whiteAt4).withAlpha(0.5f);

    if (inEditedChord)
        return Palette::green43A17F.withAlpha(shown || hovered ? 0.4f : sounding ? 1.0f : 0.6f);

    if (!sounding)
        return fill;

    return inScale ? Palette::blue3B79D0 : Palette::whiteAt10;
}

juce::Colour FretboardNote::getTextColour() const
{
    if (inEditedChord)
        return Palette::blue7CB4FF;

    if (sounding)
        return inScale ? Palette::white : Palette::grey6B;

    return inScale ? Palette::blue7CB4FF : Palette::grey6B;
}

void FretboardNote::paint(juce::Graphics& g)
{
    const auto area = getLocalBounds().toFloat().reduced(4.0f, 1.0f);
    auto font = Style::getSemiBoldTypeface().withHeight(otherTextHeight);

    if (note == nullptr)
    {
        g.setColour(Palette::blackAt20);
        g.fillRoundedRectangle(area, corner);
        g.setColour(Palette::grey99At30);
        g.setFont(font);
        g.drawText("x", area, juce::Justification::centred, true);
        return;
    }

    g.setColour(getFill());
    g.fillRoundedRectangle(area, corner);

    const auto text = getText();
    const auto textColour = getTextColour();

    if (isInSelectedScale())
        font = font.withHeight(scaleTextHeight);

    g.setColour(textColour);
    g.setFont(font);
    g.drawText(text, area, juce::Justification::centred, true);

    // Only a C in notes mode carries an octave number, and the string with index 0 has none.
    if (viewMode != ViewMode::notes || getPitchClass() != 0 || stringIndex <= 0 || text == noDegree)
        return;

    // The number is centred in the space right of the text; the minimum keeps the trim within the
    // cell. Pitch 60 gives 60 / 12 - 2 = 3.
    const auto textWidth = font.getStringWidthFloat(text + "  ");
    const auto octaveArea =
        area.withTrimmedLeft(std::min(textWidth, area.getWidth())).translated(0.0f, 2.0f).withTrimmedBottom(2.0f);
    g.setColour(textColour.withAlpha(octaveAlpha));
    g.drawText(juce::String(pitch / 12 - 2), octaveArea, juce::Justification::centred, true);
}
} // namespace Orvanta::UI::Layout
