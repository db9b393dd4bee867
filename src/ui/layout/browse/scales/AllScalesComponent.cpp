/*
 * Draws and hit-tests the filter panel by hand: apart from the clear button and two labels, keys
 * and cells are plain rectangles, not child components. resized() computes them, and painting,
 * hovering and clicking look them up, so nothing can be hit before it has run. A rectangle's
 * position in its array is also the index given to the filters, which alone hold what is selected;
 * the component keeps just names, geometry and hover state. A click goes from mouseDown() through
 * toggle() into the filters, and the next paint reads it back through isSelected().
 */
#include "ui/layout/browse/scales/AllScalesComponent.h"

#include "core/music_theory/tables/ScalesData.h"
#include "ui/base/Labels.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;

// Indexed by semitone above C, like keyNames, keyBounds and the index of FilterType::KeySelected,
// so the order of all four has to stay the same.
constexpr std::array isNatural { true, false, true, false, true, true, false, true, false, true, false, true };
// paintKey() splits an accidental's name at the slash to write it on two lines, so each accidental
// needs exactly one.
constexpr std::array keyNames { "C", "C#/Db", "D", "D#/Eb", "E", "F", "F#/Gb", "G", "G#/Ab", "A", "A#/Bb", "B" };

const juce::Rectangle<int> clearButtonBounds { 104, 4, 119, 36 };
const juce::Rectangle<float> keyboardBounds { 8.0f, 49.0f, 313.0f, 130.0f };
// Seven naturals and the six one-pixel gaps between them take 7 * 43 + 6 = 307 of the 311 pixels
// inside the keyboard's one-pixel margin.
constexpr float naturalWidth = 43.0f;
constexpr float accidentalWidth = 33.0f;
constexpr float accidentalHeight = 79.0f;
constexpr float accidentalOverlap = 16.0f;
// The second column starts where the first ends, 323 + 323 = 646, so a change of columnWidth has
// to be carried over here.
constexpr float columnX[] { 323.0f, 646.0f };
constexpr float columnWidth = 323.0f;
constexpr float cellInset = 4.0f;
constexpr float cellGap = 4.0f;
constexpr float textIndent = 20.0f;
constexpr float cornerSize = 4.0f;
constexpr float fontHeight = 12.0f;
constexpr float labelFontHeight = 10.0f;

const juce::Colour naturalFill { 0xFFB7B7B7 };
const juce::Colour accidentalFill { 0xFF1C1C1C };
const juce::Colour keyBlue { 0xFF456A9C };
const juce::Colour cellBlue { 0xFF284772 };

/** "harmonic minor" as "Harmonic Minor". */
juce::String capitaliseWords(const juce::String& text)
{
    juce::String result;
    auto atWordStart = true;
    for (auto character : text)
    {
        result += atWordStart ? juce::CharacterFunctions::toUpperCase(character) : character;
        // Only whitespace starts a new word, so "half-whole" becomes "Half-whole". The other
        // letters keep the case they came with.
        atWordStart = juce::CharacterFunctions::isWhitespace(character);
    }
    return result;
}

int roundHalfAwayFromZero(double value)
{
    return static_cast<int>(std::round(value));
}
} // namespace

AllScalesComponent::AllScalesComponent(State::AllScalesFilters& filtersToEdit) : filters(filtersToEdit)
{
    setRepaintsOnMouseActivity(true);

    const auto* scales = Core::MusicTheory::ScalesData::getInstance();
    // The order of both name lists is the order of the cells and of the filter indices, so sorting
    // the names here would make a cell switch another entry's filter.
    for (const auto& parent : scales->getParentScales())
        modeNames.push_back(capitaliseWords(parent));
    for (const auto& style : scales->getScaleStyles())
        moodNames.push_back(style);

    // One row is added for the header. resized() builds its cells from these counts, so they have
    // to be known before the first layout.
    modeRows = static_cast<int>(modeNames.size()) + 1;
    // Moods stand two to a row and an odd one still needs a row of its own: five give 2.5, rounded
    // up to 3, plus the header makes 4.
    moodRows = roundHalfAwayFromZero(static_cast<double>(moodNames.size()) * 0.5) + 1;

    clearButton.setTooltip(Tooltips::Browse::clearScaleFilters);
    clearButton.onClick = [this] { filters.clearFilters(); };
    addAndMakeVisible(clearButton);

    Utility::addLeftLabel(*this, modeLabel, Palette::whiteAt45, "MODE", labelFontHeight);
    Utility::addLeftLabel(*this, moodLabel, Palette::whiteAt45, "MOOD", labelFontHeight);
}

void AllScalesComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    // Calling an empty std::function throws, so the text is dropped while no owner has set the
    // callback.
    if (onSearchTextChanged)
        onSearchTextChanged(editor.getText().trim());
}

void AllScalesComponent::textEditorReturnKeyPressed(juce::TextEditor& editor)
{
    // Return sends the text again even when it has not changed since the last keystroke.
    textEditorTextChanged(editor);
}

//======================================================================================================================
void AllScalesComponent::resized()
{
    clearButton.setBounds(clearButtonBounds);

    keyboardArea = keyboardBounds;
    // The margin leaves room for the outline, which paintKey() draws just outside each natural.
    const auto inner = keyboardArea.reduced(1.0f);
    auto x = inner.getX();
    auto remaining = inner.getWidth();
    // Runs from left to right because an accidental takes its place from the natural before it. In
    // this octave the key before an accidental is a natural in all five cases, so keyBounds[key -
    // 1] is already set.
    for (int key = 0; key < numKeys; ++key)
    {
        if (isNatural[static_cast<size_t>(key)])
        {
            // Each width is cut to what remains, so a narrower keyboard would shorten the last
            // keys rather than run past its edge.
            const auto width = std::min(remaining, naturalWidth);
            keyBounds[static_cast<size_t>(key)] = { x, inner.getY(), width, inner.getHeight() };
            x += width;
            remaining -= width;
            // B, the last key, has no gap after it.
            if (key < numKeys - 1)
            {
                const auto gap = std::min(remaining, 1.0f);
                x += gap;
                remaining -= gap;
            }
        }
        else
        {
            // C spans x 9 to 52, so C#/Db starts at 52 - 16 = 36 and ends at 69, across the gap
            // and over the start of D at 53.
            const auto left = keyBounds[static_cast<size_t>(key - 1)].getRight() - accidentalOverlap;
            keyBounds[static_cast<size_t>(key)] = { left, keyboardArea.getY(), accidentalWidth, accidentalHeight };
        }
    }

    // Returns the whole column, which hitTest() uses as its hover area, and what is left below the
    // header for the cells. Five rows make a column 240 pixels high with 192 left.
    const auto layColumn = [](float left, int rows, juce::Label& label)
    {
        juce::Rectangle<float> area { left, 0.0f, columnWidth, static_cast<float>(rows * rowHeight) };
        auto rest = area;
        const auto header = rest.removeFromTop(std::min(rest.getHeight(), static_cast<float>(rowHeight)));
        label.setBounds(juce::Rectangle<float>(header.getX() + textIndent, header.getY(),
                                               header.getWidth() - textIndent,
                                               std::max(header.getHeight() - cellInset, 0.0f))
                            .toNearestInt());
        return std::pair { area, rest };
    };

    auto [modeColumn, modeRest] = layColumn(columnX[0], modeRows, modeLabel);
    modeArea = modeColumn;
    modeCells.clear();
    // Starts at 1 because row 0 is the header, so modeCells[0] belongs to row 1 and to
    // modeNames[0].
    for (int row = 1; row < modeRows; ++row)
    {
        // Takes at most the height that is left, and the cell sizes below are held at zero, so no
        // rectangle gets a negative size.
        const auto strip = modeRest.removeFromTop(std::min(modeRest.getHeight(), static_cast<float>(rowHeight)));
        modeCells.push_back({ strip.getX() + cellInset, strip.getY(), std::max(strip.getWidth() - 2 * cellInset, 0.0f),
                              std::max(strip.getHeight() - cellInset, 0.0f) });
    }

    auto [moodColumn, moodRest] = layColumn(columnX[1], moodRows, moodLabel);
    moodArea = moodColumn;
    moodCells.clear();
    for (int row = 1; row < moodRows; ++row)
    {
        const auto strip = moodRest.removeFromTop(std::min(moodRest.getHeight(), static_cast<float>(rowHeight)));
        const auto innerWidth = std::max(strip.getWidth() - 2 * cellInset, 0.0f);
        // The column's 315 inner pixels halve to 157.5, and each cell gives up half of the gap:
        // the left one spans 650 to 805.5, the right one 809.5 to 965.
        const auto half = std::min(innerWidth, innerWidth * 0.5f);
        const auto left = strip.getX() + cellInset;
        const auto height = std::max(strip.getHeight() - cellInset, 0.0f);
        moodCells.push_back({ left, strip.getY(), std::max(half - cellGap * 0.5f, 0.0f), height });
        // Two cells are added per row even when the last mood is alone, so moodCells can be one
        // longer than moodNames. Code that indexes the names by cell has to check for that.
        moodCells.push_back(
            { left + half + cellGap * 0.5f, strip.getY(), std::max(innerWidth - half - cellGap * 0.5f, 0.0f), height });
    }
}

//======================================================================================================================
bool AllScalesComponent::isSelected(FilterType type, int index) const
{
    return filters.getFilterValue(type, index) > 0.5f;
}

void AllScalesComponent::toggle(FilterType type, int index)
{
    // Anything but exactly zero is switched off, so a click always leaves 0 or 1, clear of the 0.5
    // threshold in isSelected().
    filters.setFilterValue(type, index, filters.getFilterValue(type, index) == 0.0f ? 1.0f : 0.0f);
}

int AllScalesComponent::keyAt(juce::Point<float> point) const
{
    // The accidentals lie over the naturals, so they are asked first.
    for (const auto natural : { false, true })
        for (int key = 0; key < numKeys; ++key)
            if (isNatural[static_cast<size_t>(key)] == natural && keyBounds[static_cast<size_t>(key)].contains(point))
                return key;
    // -1 stands for no key, also when the point is in a gap between two naturals.
    return -1;
}

int AllScalesComponent::cellAt(const std::vector<juce::Rectangle<float>>& cells, juce::Point<float> point)
{
    // Cells do not overlap, so the first hit is the only one. The gaps between cells give -1.
    for (size_t index = 0; index < cells.size(); ++index)
        if (cells[index].contains(point))
            return static_cast<int>(index);
    return -1;
}

// JUCE calls this to find the component under the pointer, and the hover state is updated on the
// way. It can run without a mouse event reaching this component, so it must stay cheap and must
// not change the filters.
bool AllScalesComponent::hitTest(int x, int y)
{
    const juce::Point<float> point { static_cast<float>(x), static_cast<float>(y) };

    if (keyboardArea.contains(point))
    {
        // Between the keys the last hovered key stays lit, so that the highlight does not flicker in the gaps.
        if (const auto key = keyAt(point); key >= 0)
            hoveredKey = key;
    }
    else
        hoveredKey = -1;

    hoveredModeCell = modeArea.contains(point) ? cellAt(modeCells, point) : -1;
    hoveredMoodCell = moodArea.contains(point) ? cellAt(moodCells, point) : -1;
    repaint();

    // The whole rectangle counts as hit, empty areas included; the hover results above do not
    // narrow it.
    return getLocalBounds().contains(x, y);
}

void AllScalesComponent::mouseMove(const juce::MouseEvent& event)
{
    // The note tooltip covers the whole keyboard area, gaps included. Elsewhere an empty text
    // clears it.
    setTooltip(keyboardArea.contains(event.position) ? Tooltips::Browse::noteFilter : juce::String());
}

void AllScalesComponent::mouseExit(const juce::MouseEvent&)
{
    hoveredModeCell = -1;
    hoveredMoodCell = -1;
    repaint();
}

void AllScalesComponent::mouseDown(const juce::MouseEvent& event)
{
    // The keyboard and the two columns lie side by side, so at most one of these tests succeeds
    // and a click switches a single filter. The upper bound on the mood skips the blank cell after
    // an odd count: with five moods, index 5 does nothing.
    if (const auto key = keyAt(event.position); key >= 0)
        toggle(FilterType::KeySelected, key);
    else if (const auto mode = cellAt(modeCells, event.position); mode >= 0)
        toggle(FilterType::ParentScaleSelected, mode);
    else if (const auto mood = cellAt(moodCells, event.position);
             mood >= 0 && mood < static_cast<int>(moodNames.size()))
        toggle(FilterType::ScaleStyleSelected, mood);
    repaint();
}

//======================================================================================================================
void AllScalesComponent::paint(juce::Graphics& g)
{
    // Naturals first and accidentals over them, the reverse of the order in keyAt(), so the key
    // seen on top is the key that is hit.
    for (const auto natural : { true, false })
        for (int key = 0; key < numKeys; ++key)
            if (isNatural[static_cast<size_t>(key)] == natural)
                paintKey(g, key);

    for (size_t index = 0; index < modeCells.size() && index < modeNames.size(); ++index)
        paintCell(g, modeCells[index], modeNames[index], isSelected(FilterType::ParentScaleSelected, (int)index),
                  hoveredModeCell == static_cast<int>(index));

    // Stops at the shorter of the two lists, which leaves the spare cell after an odd number of
    // moods undrawn.
    for (size_t index = 0; index < moodCells.size() && index < moodNames.size(); ++index)
        paintCell(g, moodCells[index], moodNames[index], isSelected(FilterType::ScaleStyleSelected, (int)index),
                  hoveredMoodCell == static_cast<int>(index));
}

void AllScalesComponent::paintKey(juce::Graphics& g, int key) const
{
    const auto natural = isNatural[static_cast<size_t>(key)];
    const auto bounds = keyBounds[static_cast<size_t>(key)];
    const auto selected = isSelected(FilterType::KeySelected, key);
    const auto root = static_cast<int>(filters.getFilterValue(FilterType::RootKey)) == key;
    const auto hovered = hoveredKey == key;

    g.setColour(natural ? naturalFill : accidentalFill);
    g.fillRoundedRectangle(bounds, cornerSize);

    // The root wins over a selected key and that over a hovered one. The colour goes over the base
    // fill, so the translucent hover blue looks different on naturals and accidentals.
    if (root)
        g.setColour(keyBlue.darker(0.5f));
    else if (selected)
        g.setColour(keyBlue);
    else if (hovered)
        g.setColour(keyBlue.withAlpha(0.3f));
    else
        g.setColour(juce::Colours::transparentBlack);
    g.fillRoundedRectangle(bounds, cornerSize);

    g.setColour(natural ? Palette::blackAt80 : Palette::blackAt60);
    // Growing the outline by half its thickness puts the stroke wholly outside the fill.
    // Neighbouring naturals then share the one pixel between them as their border.
    g.drawRoundedRectangle(bounds.expanded(0.5f), cornerSize, 1.0f);

    const auto lit = selected || hovered || root;
    g.setFont(Style::getRegularTypeface().withHeight(fontHeight));
    const juce::String name = keyNames[static_cast<size_t>(key)];
    if (natural)
    {
        g.setColour(lit ? Palette::whiteAt90 : Palette::blackAt80);
        g.drawText(name, bounds.withY(bounds.getY() + 105.0f).withHeight(fontHeight), juce::Justification::centred);
    }
    else
    {
        // The two names sit 47 and 62 pixels below the key's top, within its height of 79: "C#"
        // above "Db".
        g.setColour(lit ? Palette::whiteAt90 : Palette::whiteAt45);
        g.drawText(name.upToFirstOccurrenceOf("/", false, false),
                   bounds.withY(bounds.getY() + 47.0f).withHeight(fontHeight), juce::Justification::centred);
        g.drawText(name.fromFirstOccurrenceOf("/", false, false),
                   bounds.withY(bounds.getY() + 62.0f).withHeight(fontHeight), juce::Justification::centred);
    }
}

void AllScalesComponent::paintCell(juce::Graphics& g, juce::Rectangle<float> cell, const juce::String& name,
                                   bool selected, bool hovered) const
{
    // Selection hides hovering: a selected cell keeps its full blue under the pointer.
    g.setColour(selected ? cellBlue : hovered ? cellBlue.withAlpha(0.4f) : Palette::grey2A);
    g.fillRoundedRectangle(cell, cornerSize);

    g.setColour(selected || hovered ? Palette::whiteAt90 : Palette::whiteAt45);
    g.setFont(Style::getRegularTypeface().withHeight(fontHeight));
    const auto left = cell.getX() + textIndent;
    // The last argument ends a name that is too long with an ellipsis.
    g.drawText(name,
               juce::Rectangle<float>(left, cell.getY(), std::max(cell.getRight() - left, 0.0f), cell.getHeight()),
               juce::Justification::centredLeft, true);
}
} // namespace Orvanta::UI::Components
