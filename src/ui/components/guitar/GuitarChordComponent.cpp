/*
 * Draws a chord chart for one of several positions and lets the selector step through them. A
 * press on the selector calls advancePosition(), which moves the index, tells the owner and hands
 * the index back for the selector to show. paint() works out a Geometry from the width alone and
 * passes it to the drawing helpers, so the grid, dots and marks agree on their places. Barres are
 * drawn before the strings, and drawStrings() leaves out the frets that drawBarres() has dealt
 * with.
 */
#include "ui/components/guitar/GuitarChordComponent.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <algorithm>
#include <array>
#include <set>

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;
using Core::Data::ChordPositionData;

const juce::Rectangle<int> namePlateBounds { 4, 0, 74, 21 };
const juce::Rectangle<int> nameLabelBounds { 8, 0, 66, 21 };
constexpr int selectorWidth = 66;
constexpr int selectorHeight = 28;
constexpr int bottomMargin = 4;
constexpr float plateCorner = 4.0f;
constexpr float gridTop = 29.0f;
constexpr float markGap = 6.0f;
constexpr float fingerTextHeight = 10.0f;

// Indexed by ScaleFit, so the order must follow that enum; setScaleFit() also takes its upper
// limit from the size.
const std::array plateColours { Palette::blue2569C3, Palette::slate607694, Palette::grey605F5F };

int at(const std::vector<int>& values, int index, int fallback = ChordPositionData::none)
{
    // An index outside the list gives the fallback, so a list shorter than the number of strings
    // can be read without a check.
    return index >= 0 && index < static_cast<int>(values.size()) ? values[static_cast<std::size_t>(index)] : fallback;
}

bool holds(const std::vector<int>& values, int value)
{
    return std::ranges::find(values, value) != values.end();
}

void drawFinger(juce::Graphics& g, const juce::Rectangle<float>& dot, int finger)
{
    // Zero or less means that the dot gets no number.
    if (finger <= 0)
        return;

    // The colour stays black afterwards, so callers set their own again before the next shape.
    g.setColour(Palette::black);
    g.setFont(Style::getRegularTypeface().withHeight(fingerTextHeight));
    g.drawText(juce::String(finger), dot, juce::Justification::centred, true);
}
} // namespace

/** Where the grid lies, worked out from the chart's bounds. */
struct GuitarChordComponent::Geometry
{
    // Example for a width of 140 with 6 strings and 4 rows: d is 20 and size 100, stringSpacing is
    // (100 - 6) / 5 = 18.8 and rowSpacing (100 - 5) / 4 = 23.75. The spacings are the gaps between
    // lines one pixel thick, hence the + 1 wherever a line or dot is placed.
    float x, y, width;
    float d, left, top, size;
    int strings, rows;
    float rowSpacing, stringSpacing, dotDiameter, dotRadius;
    int baseFret;

    // The half pixel leads to the middle of the line. With the numbers above, the last string is
    // at 20 + 5 * 19.8 + 0.5 = 119.5, just inside the grid's right edge at 120.
    float stringX(int string) const { return left + static_cast<float>(string) * (stringSpacing + 1.0f) + 0.5f; }

    juce::Rectangle<float> dotAt(int string, int fret) const
    {
        // The base fret lies in the first row. With a base fret of 5, fret 7 is centred two rows
        // further down, in the third.
        return { stringX(string) - dotRadius,
                 top + 1.0f + static_cast<float>(fret - baseFret) * (rowSpacing + 1.0f) + rowSpacing / 2.0f - dotRadius,
                 dotDiameter, dotDiameter };
    }
};

GuitarChordComponent::GuitarChordComponent(std::shared_ptr<const Core::Data::InstrumentData> instrumentToDraw,
                                           Positions positionsToShow, const juce::String& name, unsigned uid)
    : instrument(std::move(instrumentToDraw)), positions(std::move(positionsToShow)), chordName(name), clipUid(uid)
{
    nameLabel.setText(chordName, juce::dontSendNotification);
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    nameLabel.setFont(Style::getMediumTypeface().withPointHeight(12.0f));
    nameLabel.setColour(juce::Label::textColourId, Palette::whiteAt90);
    // Lets the pointer through to the chart, whose mouseEnter() and mouseExit() scroll the name.
    nameLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameLabel);

    selector.setIndex(0);
    // The selector shows whatever index this returns.
    selector.onSelect = [this] { return advancePosition(); };
    addAndMakeVisible(selector);
}

int GuitarChordComponent::advancePosition()
{
    // Wraps round: three positions give 0, 1, 2, 0. With one position or none the index stays or
    // becomes 0, and the owner is still told.
    positionIndex = positionIndex + 1 < static_cast<int>(positions.size()) ? positionIndex + 1 : 0;

    if (onPositionChanged)
        onPositionChanged(positionIndex, clipUid, *this);

    // Members are used after the callback, so the chart must outlive it. The index is read again
    // here, so a change made by the callback through setPositionIndex() is what the selector gets.
    repaint();
    return positionIndex;
}

void GuitarChordComponent::setPositionIndex(int index)
{
    positionIndex = index;
    selector.setIndex(index);
    repaint();
}

void GuitarChordComponent::setScaleFit(int fit)
{
    // Clamped because the value becomes an index into plateColours: -1 gives inScale and 5 gives
    // outside.
    scaleFit = static_cast<ScaleFit>(juce::jlimit(0, static_cast<int>(plateColours.size()) - 1, fit));
}

const ChordPositionData* GuitarChordComponent::currentPosition() const
{
    // Callers must expect null, either from an index out of range, as with an empty list, or from
    // an empty entry.
    if (positionIndex < 0 || positionIndex >= static_cast<int>(positions.size()))
        return nullptr;

    return positions[static_cast<std::size_t>(positionIndex)].get();
}

bool GuitarChordComponent::hasBarreAt(int fret) const
{
    const auto* position = currentPosition();
    return position != nullptr && holds(position->barres, fret);
}

void GuitarChordComponent::resized()
{
    namePlate = namePlateBounds;
    nameLabel.setBounds(nameLabelBounds);

    const auto available = std::max(getHeight() - bottomMargin, 0);
    // Sits at the bottom while it fits: a height of 172 leaves 168, so top is 140. In a lower
    // chart it overflows the available height evenly: 24 leaves 20, so top is -4.
    const auto top = available >= selectorHeight ? available - selectorHeight : (available - selectorHeight) / 2;
    selector.setBounds((getWidth() - selectorWidth) / 2, top, selectorWidth, selectorHeight);
}

void GuitarChordComponent::mouseEnter(const juce::MouseEvent&)
{
    nameLabel.scrollLabelStart();
}

void GuitarChordComponent::mouseExit(const juce::MouseEvent&)
{
    nameLabel.scrollLabelStop();
}

void GuitarChordComponent::paint(juce::Graphics& g)
{
    // The plate comes before the checks below, so the name keeps its background even when there is
    // no chart to draw.
    g.setColour(plateColours[static_cast<std::size_t>(scaleFit)]);
    g.fillRoundedRectangle(namePlate.toFloat(), plateCorner);

    const auto* position = currentPosition();
    const auto strings = instrument != nullptr ? instrument->numStrings : 0;
    const auto rows = instrument != nullptr ? instrument->fretWindow : 0;

    // The spacings divide by rows and by strings - 1, so this must come before them.
    if (rows < 1 || strings < 2 || position == nullptr)
        return;

    const auto width = static_cast<float>(getWidth());
    const auto d = width / 7.0f;
    const auto size = std::max(width - 2.0f * d, 0.0f);
    // The lines take one pixel each out of the size, and there is one more line than there are
    // rows.
    const auto rowSpacing = (size - static_cast<float>(rows + 1)) / static_cast<float>(rows);
    const Geometry geometry { .x = 0.0f,
                              .y = 0.0f,
                              .width = width,
                              .d = d,
                              .left = d,
                              .top = gridTop + d,
                              .size = size,
                              .strings = strings,
                              .rows = rows,
                              .rowSpacing = rowSpacing,
                              .stringSpacing = (size - static_cast<float>(strings)) / static_cast<float>(strings - 1),
                              .dotDiameter = 0.7f * rowSpacing,
                              .dotRadius = 0.35f * rowSpacing,
                              .baseFret = position->startFret };

    g.setColour(Palette::grey55);

    for (int row = 0; row <= rows; ++row)
        g.fillRect(geometry.left, geometry.top + static_cast<float>(row) * (rowSpacing + 1.0f), size, 1.0f);

    for (int string = 0; string < strings; ++string)
        g.fillRect(geometry.left + static_cast<float>(string) * (geometry.stringSpacing + 1.0f), geometry.top, 1.0f,
                   size);

    drawBaseFret(g, geometry, *position);

    // An open shape has its own fingering: it starts at the first fret and leaves at least one
    // string open.
    const auto isOpenShape = geometry.baseFret == 1 && holds(position->frets, 0);
    const auto& fingers = isOpenShape ? position->openFingers : position->fingers;
    drawBarres(g, geometry, *position, fingers);
    drawStrings(g, geometry, *position, fingers);
}

void GuitarChordComponent::drawBaseFret(juce::Graphics& g, const Geometry& geometry,
                                        const ChordPositionData& position) const
{
    const auto d = geometry.d;

    if (geometry.baseFret == 1)
    {
        // The nut is 3 pixels thick until d passes about 41.7, then thins out: d = 42 gives 78 -
        // 75.6 = 2.4. It reaches 0.05 d past the grid on both sides.
        const auto height = juce::jlimit(0.0f, 3.0f, 78.0f - 1.8f * d);
        g.setColour(Palette::grey55);
        g.fillRoundedRectangle(geometry.x + 0.95f * d, geometry.y + gridTop + 0.9f * d,
                               std::max(geometry.width - 1.9f * d, 0.0f), height, height / 4.0f);
        return;
    }

    const auto inset = at(position.frets, 0) == 1 ? 1.0f : 0.0f;
    // The number stands beside the first row, aligned right. With d = 20 and no inset the area
    // ends at -3 + 19 = 16, which is 4 pixels left of the grid.
    const juce::Rectangle<float> area { geometry.x - 3.0f, geometry.top + 1.0f,
                                        std::min(geometry.width, 0.95f * d - inset),
                                        std::min(std::max(77.0f - d, 0.0f), geometry.rowSpacing) };
    g.setColour(Palette::grey55.brighter(0.25f));
    g.setFont(Style::getRegularTypeface().withHeight(d / 1.1f));
    g.drawText(juce::String(geometry.baseFret), area, juce::Justification::centredRight, true);
}

void GuitarChordComponent::drawBarres(juce::Graphics& g, const Geometry& geometry, const ChordPositionData& position,
                                      const std::vector<int>& fingers) const
{
    // The barres are listed per string, so a fret can occur several times; the set makes sure it
    // is drawn once. Frets that no string plays are left out.
    std::set<int> barreFrets;

    for (const auto fret : position.barres)
        if (fret != ChordPositionData::none && fret != 0 && holds(position.frets, fret))
            barreFrets.insert(fret);

    g.setColour(Palette::grey8A);

    for (const auto fret : barreFrets)
    {
        std::vector<std::pair<int, juce::Rectangle<float>>> barre, single;
        auto inside = false;

        for (int string = 0; string < geometry.strings; ++string)
        {
            // Once a string has a barre entry, for whichever fret, all later strings count as
            // inside. With barres on strings 2 to 4 and fret 2 played on strings 0, 2 and 4,
            // string 0 gets a dot of its own and one bar runs from 2 to 4.
            inside = inside || at(position.barres, string) != ChordPositionData::none;

            if (at(position.frets, string) == fret)
                (inside ? barre : single).emplace_back(string, geometry.dotAt(string, fret));
        }

        if (!barre.empty())
        {
            g.setColour(Palette::grey8A);
            // Strings are collected from left to right, so the first and last dots span the whole
            // bar; a lone dot gives a circle.
            g.fillRoundedRectangle(barre.front().second.getUnion(barre.back().second), geometry.dotRadius);
            drawFinger(g, barre.front().second, at(fingers, barre.front().first, 0));

            // With a single dot, front and back are the same and the number would be drawn twice.
            if (barre.size() > 1)
                drawFinger(g, barre.back().second, at(fingers, barre.back().first, 0));
        }

        // drawStrings() skips these strings because their fret has a barre, so their dots must be
        // drawn here.
        for (const auto& [string, dot] : single)
        {
            g.setColour(Palette::grey8A);
            g.fillRoundedRectangle(dot, geometry.dotRadius);
            drawFinger(g, dot, at(fingers, string, 0));
        }
    }
}

void GuitarChordComponent::drawStrings(juce::Graphics& g, const Geometry& geometry, const ChordPositionData& position,
                                       const std::vector<int>& fingers) const
{
    for (int string = 0; string < geometry.strings; ++string)
    {
        const auto fret = at(position.frets, string);
        const auto centre = geometry.stringX(string);
        const auto markBottom = geometry.top - markGap;
        // Set for each string, as drawFinger() may have left black behind.
        g.setColour(Palette::grey8A);

        if (fret < 0)
        {
            // A muted string gets a cross half a string gap wide, standing markGap above the grid.
            const auto side = geometry.stringSpacing / 2.0f;
            const auto square = juce::Rectangle<float>(side, side).withCentre({ centre, markBottom - side / 2.0f });
            g.drawLine({ square.getTopLeft(), square.getBottomRight() }, 2.0f);
            g.drawLine({ square.getBottomLeft(), square.getTopRight() }, 2.0f);
        }
        else if (fret == 0)
        {
            const auto diameter = geometry.dotRadius;
            g.drawEllipse(
                juce::Rectangle<float>(diameter, diameter).withCentre({ centre, markBottom - diameter / 2.0f }), 2.0f);
        }
        else if (fret - geometry.baseFret <= geometry.rows && !holds(position.barres, fret))
        {
            // Frets with a barre do not get here: a dot would cover the bar and its finger number.
            const auto dot = geometry.dotAt(string, fret);
            g.fillEllipse(dot);
            drawFinger(g, dot, at(fingers, string, 0));
        }
    }
}
} // namespace Orvanta::UI::Components
