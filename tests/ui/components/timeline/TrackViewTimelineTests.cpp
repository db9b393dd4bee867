#include "ui/components/timeline/TrackViewTimeline.h"

#include "support/DrawnText.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace Orvanta::Testing;
using UI::Components::TrackViewTimeline;
using namespace UI::Style::Palette;
namespace Ui = Testing::Ui;
} // namespace

namespace Orvanta::Playback
{
std::ostream& operator<<(std::ostream& stream, const Transport::LoopRange& loop)
{
    return stream << "[" << loop.start << ", " << loop.end << "]";
}
} // namespace Orvanta::Playback

namespace
{

/** The main track's mapping: a bar is 80 pixels at zoom 1. */
class Timeline final : public UI::Utility::ITimeline
{
public:
    explicit Timeline(Plugin::PluginAudioProcessor& processor) : ITimeline(processor, 80, 1.0f, false) {}

    double getContentLengthTicks() const override { return 0.0; }
    void timelineChanged(bool) override {}
};

/** Counts what a paint draws, wherever it falls: the bar lines are one pixel wide, the beat ticks have float bounds. */
class CountingRenderer final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    using LowLevelGraphicsSoftwareRenderer::LowLevelGraphicsSoftwareRenderer;

    void fillRect(const juce::Rectangle<int>& area, bool replace) override
    {
        if (area.getWidth() == 1)
            ++barLines;

        LowLevelGraphicsSoftwareRenderer::fillRect(area, replace);
    }

    void fillRect(const juce::Rectangle<float>& area) override
    {
        ++ticks;
        LowLevelGraphicsSoftwareRenderer::fillRect(area);
    }

    int barLines = 0;
    int ticks = 0;
};

class Ruler : public testing::Test
{
protected:
    struct Painted
    {
        juce::Image image;
        int barLines = 0;
        int ticks = 0;
    };

    /** Paints only the part of the ruler from x that is `width` wide, as a scroll or the playhead has it painted. */
    Painted paintPart(int x, int width)
    {
        Painted painted { juce::Image(juce::Image::ARGB, width, ruler.getHeight(), true) };
        CountingRenderer renderer(painted.image);
        {
            juce::Graphics g(renderer);
            g.setOrigin({ -x, 0 });
            ruler.paintEntireComponent(g, false);
        }
        painted.barLines = renderer.barLines;
        painted.ticks = renderer.ticks;
        return painted;
    }

    /** In ticks; the transport tells the ruler later, as it does a user's drag. */
    void setLoop(double start, double end, bool looping = false)
    {
        processor->getTransport().setLoopPointsInTicks(juce::roundToInt(start), juce::roundToInt(end));
        processor->getTransport().setIsLooping(looping);
        pumpPendingMessages();
    }

    Playback::Transport::LoopRange loopInTicks() const
    {
        const auto loop = processor->getTransport().getLoopPointsInQuarterNotes();
        return { loop.start * 960.0f, loop.end * 960.0f };
    }

    TestProcessor processor;
    Timeline timeline { *processor };
    TrackViewTimeline ruler { &timeline, *processor };
};

TEST_F(Ruler, PlacesAHandleAtEachEndOfTheLoop)
{
    setLoop(bar, 3 * bar);
    ruler.setSize(400, TrackViewTimeline::preferredHeight);

    const auto handles = ruler.getLoopHandleBounds();
    EXPECT_EQ(handles.start, juce::Rectangle<int>(70, 0, 20, 17));
    EXPECT_EQ(handles.end, juce::Rectangle<int>(230, 0, 20, 17));
    EXPECT_FALSE(ruler.isInLoopArea(69));
    EXPECT_TRUE(ruler.isInLoopArea(70));
    EXPECT_TRUE(ruler.isInLoopArea(250));
    EXPECT_FALSE(ruler.isInLoopArea(251));

    ruler.setFilledBackground(false);
    EXPECT_EQ(ruler.getLoopHandleBounds().start, juce::Rectangle<int>(70, 2, 20, 13));
}

TEST_F(Ruler, DraggingMovesTheLoopWithoutEverInvertingItOrPassingZero)
{
    const struct
    {
        const char* gesture;
        double gridSize;
        Playback::Transport::LoopRange loop;
        int from;
        int to;
        Playback::Transport::LoopRange result;
    } cases[] {
        { "start past the end", 0.0, { bar, 3 * bar }, 80, 300, { 2 * bar, 3 * bar } },
        { "end to the right", 0.0, { bar, 3 * bar }, 240, 400, { bar, 5 * bar } },
        { "whole loop left past 0", 0.0, { bar, 2 * bar }, 120, -80, { 0, bar } },
        { "whole loop right", -2.0, { bar, 2 * bar }, 120, 160, { 1.5 * bar, 2.5 * bar } },
        // Handles that overlap: the nearer takes the press, and the start on a tie.
        { "nearer the start", -4.0, { beat, 1.5 * beat }, 24, 0, { 0, 1.5 * beat } },
        { "nearer the end", -4.0, { beat, 1.5 * beat }, 26, 100, { beat, 5 * beat } },
        { "tie", -4.0, { beat, 1.5 * beat }, 25, 0, { 0, 1.5 * beat } },
    };

    ruler.setSize(600, TrackViewTimeline::preferredHeight);
    TestWindow window(ruler);

    for (const auto& [gesture, gridSize, loop, from, to, result] : cases)
    {
        processor.set(ParameterIds::gridSize, gridSize);
        setLoop(loop.start, loop.end);

        Ui::drag(ruler, { from, 8 }, { to, 8 });
        pumpPendingMessages();

        EXPECT_EQ(loopInTicks(), result) << gesture;
    }
}

TEST_F(Ruler, AClickSetsThePlayPositionOnTheGrid)
{
    setLoop(0, 0);
    processor.set(ParameterIds::gridSize, -2.0);
    ruler.setSize(600, TrackViewTimeline::preferredHeight);
    TestWindow window(ruler);

    // 1.3 bars in, which is 5.2 quarter notes.
    Ui::click(ruler, juce::Point<int> { 104, 8 });
    processor.settle();

    EXPECT_DOUBLE_EQ(processor->getTransport().getPositionInQuarterNotes(), 5.0);
}

TEST_F(Ruler, MarksBeatsAndTheirPartsAsTheZoomAllows)
{
    setLoop(0, 0);
    ruler.setSize(400, TrackViewTimeline::preferredHeight);
    const auto pixel = [this](int x, int y) { return snapshot(ruler).getPixelAt(x, y).getARGB(); };
    const auto background = grey1F.getARGB();
    const auto outside = [](juce::Colour colour) { return colour.darker(0.25f).getARGB(); };

    const struct
    {
        float zoom;
        int beatX;
        int partX;
        bool beatTicks;
        bool partTicks;
    } cases[] {
        { 1.0f, 20, 10, false, false },
        { 1.25f, 25, 12, true, false },
        { 1.6f, 32, 16, true, true },
        { 2.4f, 48, 12, true, true },
    };

    for (const auto& [zoom, beatX, partX, beatTicks, partTicks] : cases)
    {
        timeline.setZoom(zoom);
        EXPECT_EQ(pixel(beatX, 16), beatTicks ? outside(grey59) : background) << zoom;
        EXPECT_EQ(pixel(beatX, 5), background) << zoom;
        EXPECT_EQ(pixel(partX, 16), partTicks ? outside(grey40) : background) << zoom;
    }

    // Bars 30 pixels wide: only every second one is numbered and drawn.
    timeline.setZoom(0.375f);
    EXPECT_EQ(pixel(0, 2), grey59.getARGB());
    EXPECT_EQ(pixel(30, 2), background);
    EXPECT_EQ(pixel(60, 2), grey59.getARGB());
}

TEST_F(Ruler, NumbersEachBarWholeOrNotAtAll)
{
    setLoop(0, 0);

    const struct
    {
        float zoom;
        int bars;
        int step;
        std::size_t numbered;
    } cases[] {
        // 26 pixels a bar, where 349 and 409 read as 34 and 40. A pixel a bar, where 1021 read as "1...", and where
        // the last bar numbered, 1276, would not end before the ruler does.
        { 0.325f, 480, 2, 240 },
        { 0.0125f, 1300, 51, 25 },
    };

    for (const auto& [zoom, bars, step, numbered] : cases)
    {
        timeline.setZoom(zoom);
        ruler.setSize(static_cast<int>(timeline.ticksToPixels(bars * bar)), TrackViewTimeline::preferredHeight);
        const auto texts = drawnTexts(ruler);
        ASSERT_FALSE(texts.empty()) << zoom;

        EXPECT_EQ(texts.size(), numbered) << zoom;

        for (std::size_t index = 0; index < texts.size(); ++index)
        {
            const auto& text = texts[index];
            const auto barIndex = static_cast<int>(std::lround(
                timeline.pixelsToTicks(text.x - UI::Components::BarNumbers::offset) / timeline.getTicksPerBar()));
            EXPECT_EQ(text.text, juce::String(barIndex + 1)) << zoom;
            EXPECT_EQ(barIndex, static_cast<int>(index) * step) << zoom;

            // Its last digit starts more than a digit's width before the next number's bar line.
            if (index + 1 < texts.size())
                EXPECT_GT(texts[index + 1].x - text.lastX, 2 * UI::Components::BarNumbers::offset) << text.text;
        }
    }
}

TEST_F(Ruler, ShowsTheLoopInBothStylesAtEveryScale)
{
    setLoop(bar, 3 * bar, true);
    timeline.setZoom(1.6f);
    ruler.setSize(700, TrackViewTimeline::preferredHeight);

    for (const auto filled : { true, false })
    {
        ruler.setFilledBackground(filled);

        for (const auto scale : { 1.0f, 2.0f })
        {
            const auto image = snapshot(ruler, scale);
            const auto at = [&](int x, int y)
            { return image.getPixelAt(juce::roundToInt(x * scale), juce::roundToInt(y * scale)); };

            // Between the handles the loop is filled; outside, the ruler has its background or nothing.
            EXPECT_EQ(at(300, 8).getARGB(), grey97.getARGB()) << filled << scale;
            EXPECT_EQ(at(500, 8).getARGB(), filled ? grey1F.getARGB() : 0u) << filled << scale;
            saveScreenshot(ruler, filled ? "ruler_filled" : "ruler_inset", scale);
        }
    }
}
TEST_F(Ruler, PaintsOnlyTheBarsOfTheAreaBeingPaintedOfALongSong)
{
    setLoop(0, 0);
    constexpr int songBars = 4096;
    constexpr int barWidth = 80;
    constexpr int areaWidth = 400;
    constexpr int areaX = 3000 * barWidth;

    const struct
    {
        float zoom;
        int ticksPerBar;
    } cases[] {
        { 1.0f, 0 },
        { 2.4f, 3 + 4 * 3 },
    };

    for (const auto& [zoom, ticksPerBar] : cases)
    {
        timeline.setZoom(zoom);
        const auto width = juce::roundToInt(barWidth * zoom);
        const auto x = juce::roundToInt(areaX * zoom);
        ruler.setSize(songBars * width, TrackViewTimeline::preferredHeight);
        const auto painted = paintPart(x, areaWidth);

        // The bars in the area, and the one before whose number may reach into it.
        const auto barsInView = areaWidth / width + 2;
        EXPECT_LE(painted.barLines, barsInView) << zoom;
        EXPECT_LE(painted.ticks, barsInView * ticksPerBar) << zoom;

        // Bar 3001 begins at the area's left edge, and the next one a bar further.
        EXPECT_EQ(painted.image.getPixelAt(0, 2).getARGB(), grey59.getARGB()) << zoom;
        EXPECT_EQ(painted.image.getPixelAt(width, 2).getARGB(), grey59.getARGB()) << zoom;
        EXPECT_EQ(painted.image.getPixelAt(width / 2, 2).getARGB(), grey1F.getARGB()) << zoom;
    }
}

TEST_F(Ruler, KeepsTheTicksOutOfTheDigitsOfTheNumbersAndMarksEveryBeatAndItsParts)
{
    setLoop(0, 0);
    constexpr int songBars = 4096;
    constexpr int barsPainted = 4;

    // Bars a little wider than a number of four digits, whose second beat's tick, 22 pixels after the bar line, would
    // run through "4001"; and wider ones with a sub-beat tick every 16 and every 12 pixels, of which those under a
    // number stay below its digits in the filled style and reach into them in the inset one.
    const struct
    {
        float zoom;
        int partsPerBeat;
    } cases[] { { 1.1f, 1 }, { 1.6f, 2 }, { 2.4f, 4 } };

    for (const auto filled : { true, false })
        for (const auto& [zoom, partsPerBeat] : cases)
            for (const auto firstBar : { 0, 4000 })
            {
                const auto where = juce::String(filled ? "filled" : "inset") + " at zoom " + juce::String(zoom)
                                   + " from bar " + juce::String(firstBar + 1);
                ruler.setFilledBackground(filled);
                timeline.setZoom(zoom);
                const auto width = timeline.getBarWidth();
                ruler.setSize(juce::roundToInt(songBars * width), TrackViewTimeline::preferredHeight);
                const auto marks = drawnMarks(ruler, { juce::roundToInt(firstBar * width), 0,
                                                       juce::roundToInt(barsPainted * width), ruler.getHeight() });
                ASSERT_FALSE(marks.glyphs.empty()) << where;

                for (const auto& tick : marks.rectangles)
                    for (const auto& glyph : marks.glyphs)
                        EXPECT_FALSE(tick.expanded(1.0f, 0.0f).intersects(glyph))
                            << where << ": a tick at " << tick.toString() << " in or beside a digit at "
                            << glyph.toString();

                // Each beat and each part of one has its tick, also where a number stands over it.
                const auto ticksPerPart = beat / partsPerBeat;

                for (int part = 1; part < barsPainted * 4 * partsPerBeat; ++part)
                {
                    if (part % (4 * partsPerBeat) == 0)
                        continue;

                    const auto x = static_cast<float>(timeline.ticksToPixels(firstBar * bar + part * ticksPerPart));
                    EXPECT_TRUE(std::any_of(marks.rectangles.begin(), marks.rectangles.end(),
                                            [&](const auto& tick)
                                            { return std::abs(tick.getX() - x) < 0.5f && tick.getHeight() >= 2.0f; }))
                        << where << ": no tick at " << x;
                }
            }
}
} // namespace
