/*
 * Tests a guitar chord chart through its callbacks, its getters and the pixels it paints. shape()
 * builds the position data, Chart wraps a component of fixed size around it, and pixelAt() takes a
 * fresh snapshot for each colour check. Chart also repeats the grid's layout arithmetic, so a
 * change to the component's spacing must be made there too, or the samples land beside their
 * targets. The last test sets three charts side by side and saves pictures of them.
 */
#include "ui/components/guitar/GuitarChordComponent.h"

#include "support/Screenshot.h"
#include "support/UiDriver.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Components
{
namespace
{
namespace Palette = Style::Palette;
using Core::Data::ChordPositionData;
using Core::Data::InstrumentData;

constexpr int chartWidth = 84;
constexpr int chartHeight = 150;

std::shared_ptr<const ChordPositionData> shape(std::vector<int> frets, std::vector<int> fingers,
                                               std::vector<int> barres, std::vector<int> openFingers = {})
{
    auto position = std::make_shared<ChordPositionData>();
    position->frets = std::move(frets);
    position->fingers = std::move(fingers);
    position->barres = std::move(barres);
    // The fallback copies position->fingers and not the parameter, because the parameter has
    // already been moved from at this point.
    position->openFingers = openFingers.empty() ? position->fingers : std::move(openFingers);
    return position;
}

/** E major moved up one fret: a barre over the first row. */
const auto fMajor = shape({ 1, 3, 3, 2, 1, 1 }, { 1, 3, 4, 2, 1, 1 }, { 1, 1, 1, 1, 1, 1 });
// A barre value of -1 means no barre on that string. Finger 1 presses fret 1 here, yet
// hasBarreAt(1) is false for this shape, because the barres list decides and not the fingers.
const auto cMajor = shape({ -1, 3, 2, 0, 1, 0 }, { 0, 3, 2, 0, 1, 0 }, { -1, -1, -1, -1, -1, -1 });

struct Chart
{
    // The last argument, 7, is the uid that onPositionChanged hands back, which lets the tests
    // check that a call names its chart.
    explicit Chart(GuitarChordComponent::Positions positions,
                   std::shared_ptr<const InstrumentData> instrument = std::make_shared<InstrumentData>())
        : chart(std::move(instrument), std::move(positions), "Fmaj", 7)
    {
        chart.setSize(chartWidth, chartHeight);
    }

    juce::Colour pixelAt(juce::Point<float> point)
    {
        return Testing::snapshot(chart).getPixelAt(juce::roundToInt(point.x), juce::roundToInt(point.y));
    }

    /** The grid as the chart lays it out for its width. */
    float d() const { return chartWidth / 7.0f; }
    // For the width of 84, d() is 12, so the grid starts at 29 + 12 = 41.
    float top() const { return 29.0f + d(); }
    // Four rows and five one-pixel lines share the width left between the margins: (84 - 24 - 5) /
    // 4 = 13.75.
    float rowSpacing() const { return (chartWidth - 2 * d() - 5) / 4.0f; }
    // Five gaps and six one-pixel strings share the same width: (84 - 24 - 6) / 5 = 10.8.
    float stringSpacing() const { return (chartWidth - 2 * d() - 6) / 5.0f; }
    // Rows repeat every rowSpacing() + 1 pixels, the extra one being the line: row 0 is centred at
    // 48.875 and row 1 at 63.625.
    float rowCentre(int row) const { return top() + 1 + row * (rowSpacing() + 1) + rowSpacing() / 2; }
    // The added half pixel aims at the middle of the string's one-pixel line; string 2 is at 12 +
    // 2 * 11.8 + 0.5 = 36.1.
    float stringX(int string) const { return d() + string * (stringSpacing() + 1) + 0.5f; }

    GuitarChordComponent chart;
};

TEST(GuitarChordComponent, ThePillStepsThroughThePositionsAndWrapsRound)
{
    // The first and last positions are the same shape, so the index is what tells them apart.
    Chart fixture({ fMajor, cMajor, fMajor });
    Testing::TestWindow window(fixture.chart);
    std::vector<std::pair<int, unsigned>> calls;
    fixture.chart.onPositionChanged = [&](int index, unsigned uid, GuitarChordComponent&)
    { calls.emplace_back(index, uid); };

    // Three clicks on three positions go from 0 to 1, 2 and back to 0.
    for (int i = 0; i < 3; ++i)
        Testing::Ui::click(fixture.chart.getSelector());

    EXPECT_EQ(calls, (std::vector<std::pair<int, unsigned>> { { 1, 7 }, { 2, 7 }, { 0, 7 } }));
    EXPECT_EQ(fixture.chart.getSelector().getIndex(), 0);

    fixture.chart.setPositionIndex(2);
    EXPECT_EQ(fixture.chart.getSelector().getIndex(), 2);
    EXPECT_EQ(calls.size(), 3u) << "restoring a position is no choice of the user";
}

TEST(GuitarChordComponent, WithOnePositionThePillStaysAndStillReports)
{
    Chart fixture({ cMajor });
    Testing::TestWindow window(fixture.chart);
    std::vector<int> calls;
    fixture.chart.onPositionChanged = [&](int index, unsigned, GuitarChordComponent&) { calls.push_back(index); };

    // With a single position the step wraps from 0 to 0, and the callback still runs although the
    // index is unchanged.
    Testing::Ui::click(fixture.chart.getSelector());
    EXPECT_EQ(calls, (std::vector { 0 }));
    EXPECT_EQ(fixture.chart.getPositionIndex(), 0);
}

TEST(GuitarChordComponent, DrawsABarreAcrossTheFirstRowUnderTheNut)
{
    Chart fixture({ fMajor, cMajor });
    EXPECT_TRUE(fixture.chart.hasBarreAt(1));
    EXPECT_FALSE(fixture.chart.hasBarreAt(3));

    // Between two strings of the first row lies only the barre; the second row is empty there.
    const auto between = (fixture.stringX(3) + fixture.stringX(4)) / 2;
    EXPECT_EQ(fixture.pixelAt({ between, fixture.rowCentre(0) }), Palette::grey8A);
    EXPECT_NE(fixture.pixelAt({ between, fixture.rowCentre(1) }), Palette::grey8A);
    EXPECT_EQ(fixture.pixelAt({ fixture.stringX(2), 29.0f + 0.9f * fixture.d() + 1.0f }), Palette::grey55) << "nut";

    // The same point is sampled again after the switch to C major, which shows that the colour
    // seen before came from the barre and not from the grid.
    fixture.chart.setPositionIndex(1);
    EXPECT_FALSE(fixture.chart.hasBarreAt(1));
    EXPECT_NE(fixture.pixelAt({ between, fixture.rowCentre(0) }), Palette::grey8A);
}

TEST(GuitarChordComponent, ColoursTheNamePlateByTheScaleFit)
{
    Chart fixture({ fMajor });
    const std::array colours { Palette::blue2569C3, Palette::slate607694, Palette::grey605F5F };

    for (int fit = 0; fit < 3; ++fit)
    {
        fixture.chart.setScaleFit(fit);
        // The point (6, 18) lies on the name plate, clear of the grid that starts at 41.
        EXPECT_EQ(fixture.pixelAt({ 6.0f, 18.0f }), colours[static_cast<std::size_t>(fit)]) << fit;
    }
}

TEST(GuitarChordComponent, AnInstrumentWithoutAGridDrawsOnlyThePlate)
{
    auto oneString = std::make_shared<InstrumentData>();
    oneString->numStrings = 1;
    auto noFrets = std::make_shared<InstrumentData>();
    noFrets->fretWindow = 0;

    for (const auto& instrument : { oneString, noFrets })
    {
        Chart fixture({ fMajor }, instrument);
        const auto image = Testing::snapshot(fixture.chart);
        // This is the point (36, 41), on a string at the top of the grid. Full transparency there
        // shows that nothing of the grid was painted.
        EXPECT_EQ(image.getPixelAt(juce::roundToInt(fixture.stringX(2)), juce::roundToInt(fixture.top())).getAlpha(),
                  0);
        // No scale fit was set on this chart, so the plate has the colour of fit 0.
        EXPECT_EQ(image.getPixelAt(6, 18), Palette::blue2569C3);
    }

    // A chart without positions has nothing to look up, and the query must answer false.
    Chart empty({});
    EXPECT_FALSE(empty.chart.hasBarreAt(1));
}

TEST(GuitarChordComponent, Gallery)
{
    // The backdrop is declared before the charts, so the charts are destroyed first, while their
    // parent still exists.
    struct Backdrop final : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(Palette::grey1F); }
    } backdrop;

    // shape() returns a pointer to const data, so the data is copied into an object whose
    // startFret can still be set.
    auto movedUp =
        std::make_shared<ChordPositionData>(*shape({ 5, 7, 7, 6, 5, 5 }, { 1, 3, 4, 2, 1, 1 }, { 5, 5, 5, 5, 5, 5 }));
    movedUp->startFret = 5;
    std::vector<std::unique_ptr<GuitarChordComponent>> charts;

    for (const auto& position : GuitarChordComponent::Positions { fMajor, cMajor, movedUp })
    {
        auto& chart = *charts.emplace_back(std::make_unique<GuitarChordComponent>(
            std::make_shared<InstrumentData>(), GuitarChordComponent::Positions { position }, "Chord", 1));
        // The size already counts the chart just added, so the three charts get fits 0, 1 and 2
        // and stand at x = 0, 84 and 168.
        chart.setScaleFit(static_cast<int>(charts.size()) - 1);
        chart.setBounds(static_cast<int>(charts.size() - 1) * chartWidth, 0, chartWidth, chartHeight);
        backdrop.addAndMakeVisible(chart);
    }

    backdrop.setSize(3 * chartWidth, chartHeight);

    for (const auto scale : { 1.0f, 2.0f })
        Testing::saveScreenshot(backdrop, "guitar_charts", scale);

    EXPECT_TRUE(charts[0]->hasBarreAt(1));
    // hasBarreAt takes the fret number and not the row: this barre is drawn in a chart that starts
    // at fret 5 and is found under 5.
    EXPECT_TRUE(charts[2]->hasBarreAt(5));
}
} // namespace
} // namespace Orvanta::UI::Components
