/*
 * Lays a tutorial page over a picture of the editor: it darkens the picture except for a hole at
 * the highlight, then draws a box with the step count, title and caption. Measures are in the
 * editor's logical pixels, and the drawing context is scaled once to match the picture. The text
 * is laid out before the box is placed, since its height decides where the box fits.
 */
#include "PagePainter.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::Tutorial
{
namespace
{
namespace Palette = UI::Style::Palette;

constexpr float dimAlpha = 0.66f;
// Wider than the half of the outline that falls inside the hole, so the line does not touch the
// highlighted part.
constexpr float holeMargin = 4.0f;
constexpr float holeCorner = 8.0f;
constexpr float outlineThickness = 2.0f;
constexpr float boxWidth = 400.0f;
constexpr float boxPadding = 18.0f;
constexpr float boxCorner = 10.0f;
constexpr float boxGap = 14.0f;
constexpr float counterHeight = 12.0f;
constexpr float titleHeight = 19.0f;
constexpr float bodyHeight = 15.0f;
constexpr float lineSpacing = 4.0f;
constexpr float edgeMargin = 16.0f;

/** Where the overlay's buttons lie, in a window of this size: "Exit Tutorial" at the top right, "<< Previous" and
    "Next >>" at the bottom corners, with some room around each. */
std::array<juce::Rectangle<float>, 3> buttonZones(juce::Rectangle<float> window)
{
    // Only the size is used, so the window has to start at 0, 0, as the one from paint does.
    const auto w = window.getWidth();
    const auto h = window.getHeight();
    return { juce::Rectangle<float>(w - 180.0f, 10.0f, 170.0f, 62.0f),
             juce::Rectangle<float>(10.0f, h - 82.0f, 170.0f, 72.0f),
             juce::Rectangle<float>(w - 180.0f, h - 82.0f, 170.0f, 72.0f) };
}

juce::AttributedString captionText(const Page& page, int numPages)
{
    juce::AttributedString text;
    text.setLineSpacing(lineSpacing);
    text.setWordWrap(juce::AttributedString::byWord);
    text.append("Step " + juce::String(page.number) + " of " + juce::String(numPages) + "\n",
                UI::Style::getMediumTypeface().withPointHeight(counterHeight), Palette::teal5EADB2);

    if (page.title.isNotEmpty())
        text.append(page.title + "\n", UI::Style::getSemiBoldTypeface().withPointHeight(titleHeight), Palette::white);

    text.append(page.caption, UI::Style::getRegularTypeface().withPointHeight(bodyHeight), Palette::whiteAt90);
    return text;
}
} // namespace

// In a 1200 by 800 window, a highlight at 20, 60 of 300 by 500 puts a 400 by 120 box below it, at
// 20, 578. A box 160 high would reach 738 there and meet the bottom left button zone, which starts
// at 718; above there is no room, so it goes to the right, at 338, 60.
juce::Rectangle<float> PagePainter::placeCaption(juce::Rectangle<float> window,
                                                 std::optional<juce::Rectangle<float>> highlight,
                                                 juce::Point<float> boxSize)
{
    const auto usable = window.reduced(edgeMargin);
    const auto box = juce::Rectangle<float>(boxSize.x, boxSize.y);

    if (!highlight)
        return box.withCentre(window.getCentre());

    const auto around = highlight->expanded(holeMargin + boxGap);
    // The box has to fit the usable area, or the upper limit would fall below the lower one.
    const auto clampX = [&usable, &box](float x)
    { return juce::jlimit(usable.getX(), usable.getRight() - box.getWidth(), x); };
    const auto clampY = [&usable, &box](float y)
    { return juce::jlimit(usable.getY(), usable.getBottom() - box.getHeight(), y); };

    // Below, above, to the right, to the left, then inside the highlight's bottom right: the first that stays clear.
    // Below and above, it starts at the highlight's left edge, then at its middle, then at its right edge.
    const auto left = clampX(highlight->getX());
    const auto middle = clampX(highlight->getCentreX() - box.getWidth() / 2.0f);
    const auto right = clampX(highlight->getRight() - box.getWidth());
    const auto below = around.getBottom();
    const auto above = around.getY() - box.getHeight();
    // The first eight are clamped only along the highlight's side, so one without room fails the
    // test below instead of sliding over the highlight. The last is clamped both ways.
    const std::array candidates {
        box.withPosition(left, below),
        box.withPosition(middle, below),
        box.withPosition(right, below),
        box.withPosition(left, above),
        box.withPosition(middle, above),
        box.withPosition(right, above),
        box.withPosition(around.getRight(), clampY(highlight->getY())),
        box.withPosition(around.getX() - box.getWidth(), clampY(highlight->getY())),
        box.withPosition(clampX(highlight->getRight() - box.getWidth() - boxGap),
                         clampY(highlight->getBottom() - box.getHeight() - boxGap)),
    };

    const auto zones = buttonZones(window);

    for (const auto& candidate : candidates)
    {
        const auto clear = usable.contains(candidate) && !candidate.intersects(highlight->expanded(holeMargin))
                           && std::none_of(zones.begin(), zones.end(),
                                           [&candidate](const auto& zone) { return zone.intersects(candidate); });

        if (clear)
            return candidate;
    }

    // The first eight never touch the hole, so dropping that test only lets in the last one, which
    // may cover part of the highlight.
    for (const auto& candidate : candidates)
        if (usable.contains(candidate)
            && std::none_of(zones.begin(), zones.end(),
                            [&candidate](const auto& zone) { return zone.intersects(candidate); }))
            return candidate;

    return candidates.back();
}

juce::Image PagePainter::paint(const juce::Image& editorPicture, const Page& page, int numPages) const
{
    // Images share their pixels when assigned, so a real copy keeps the caller's picture
    // unchanged.
    auto image = editorPicture.createCopy();
    juce::Graphics g(image);
    g.addTransform(juce::AffineTransform::scale(scale));

    const auto window = juce::Rectangle<float>(static_cast<float>(image.getWidth()) / scale,
                                               static_cast<float>(image.getHeight()) / scale);
    std::optional<juce::Rectangle<float>> highlight;

    if (page.highlight)
    {
        highlight = page.highlight->toFloat();
        const auto hole = highlight->expanded(holeMargin);

        juce::Path dim;
        dim.addRectangle(window);
        dim.addRoundedRectangle(hole, holeCorner);
        // With even-odd filling, the hole lies inside two shapes and stays unpainted, while the
        // rest lies inside one and is dimmed.
        dim.setUsingNonZeroWinding(false);
        g.setColour(juce::Colours::black.withAlpha(dimAlpha));
        g.fillPath(dim);

        g.setColour(Palette::teal5EADB2);
        g.drawRoundedRectangle(hole, holeCorner, outlineThickness);
    }
    else
    {
        g.setColour(juce::Colours::black.withAlpha(dimAlpha));
        g.fillRect(window);
    }

    const auto text = captionText(page, numPages);
    juce::TextLayout layout;
    layout.createLayout(text, boxWidth - 2.0f * boxPadding);
    // The padding counts on both sides, so the reduced box that the text is drawn into is again
    // 364 wide, as it was laid out.
    const auto boxSize = juce::Point { boxWidth, std::ceil(layout.getHeight()) + 2.0f * boxPadding };
    const auto box = placeCaption(window, highlight, boxSize);

    // The shadow goes first, so that the box covers all but its rim.
    g.setColour(juce::Colours::black.withAlpha(0.35f));
    g.fillRoundedRectangle(box.translated(0.0f, 3.0f).expanded(2.0f), boxCorner + 2.0f);
    g.setColour(Palette::grey1C);
    g.fillRoundedRectangle(box, boxCorner);
    g.setColour(Palette::teal5EADB2);
    g.drawRoundedRectangle(box.reduced(0.5f), boxCorner, 1.5f);
    layout.draw(g, box.reduced(boxPadding));

    return image;
}
} // namespace Orvanta::Tutorial
