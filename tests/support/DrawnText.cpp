/*
 * Finds out what a component paints by giving its `paint` a software renderer that notes glyphs
 * and filled rectangles before drawing them. Glyph numbers are turned back into characters through
 * a table for the typeface, then either joined into runs of text or returned as ink bounds. Only
 * the component's own `paint` is called, so its children leave no marks.
 */
#include "support/DrawnText.h"

#include <map>

namespace Orvanta::Testing
{
namespace
{
/** Draws as the software renderer does, and notes each glyph on the way with the character it stands for. */
class GlyphReader final : public juce::LowLevelGraphicsSoftwareRenderer
{
public:
    explicit GlyphReader(const juce::Image& image) : LowLevelGraphicsSoftwareRenderer(image) {}

    void drawGlyph(int glyphNumber, const juce::AffineTransform& transform) override
    {
        // Noted before drawing, while the renderer's current font is the one that this glyph
        // number belongs to.
        glyphs.push_back({ characterOf(glyphNumber), transform.getTranslationX(), inkOf(glyphNumber, transform) });
        LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, transform);
    }

    void fillRect(const juce::Rectangle<float>& area) override
    {
        rectangles.push_back(area);
        LowLevelGraphicsSoftwareRenderer::fillRect(area);
    }

    struct Glyph
    {
        juce::juce_wchar character;
        float x;
        juce::Rectangle<float> ink;
    };

    std::vector<Glyph> glyphs;
    std::vector<juce::Rectangle<float>> rectangles;

private:
    /** The glyph's outline at the font's size, placed as the renderer places it: a glyph that is only moved stands on
        a whole pixel row, and a hinted one starts on a whole pixel. */
    juce::Rectangle<float> inkOf(int glyphNumber, const juce::AffineTransform& transform)
    {
        const auto& font = getFont();
        const auto typeface = font.getTypefacePtr();
        juce::Path outline;

        // A glyph without an outline, such as a space, gives an empty rectangle but still has its
        // entry.
        if (typeface == nullptr || !typeface->getOutlineForGlyph(glyphNumber, outline))
            return {};

        auto placed = transform;

        // A hinted glyph moved to (10.4, 20.6) is placed at (10, 21); an unhinted one at (10.4,
        // 21). Under scaling or rotation the transform is used as it is.
        if (transform.isOnlyTranslation())
            placed = juce::AffineTransform::translation(
                typeface->isHinted() ? std::floor(transform.getTranslationX() + 0.5f) : transform.getTranslationX(),
                static_cast<float>(juce::roundToInt(transform.getTranslationY())));

        // Typeface outlines are made for a font height of 1. At height 20 and horizontal scale 0.5
        // they grow 10 times in x and 20 times in y, and only then are moved into place.
        const auto size = juce::AffineTransform::scale(font.getHeight() * font.getHorizontalScale(), font.getHeight());
        outline.applyTransform(size.followedBy(placed));
        return outline.getBounds();
    }

    juce::juce_wchar characterOf(int glyphNumber)
    {
        auto* typeface = getFont().getTypefacePtr().get();
        // Glyph numbers mean something only within one typeface, so each has its own table, filled
        // when first met.
        auto& characters = charactersByTypeface[typeface];

        if (characters.empty() && typeface != nullptr)
        {
            const juce::String known = "0123456789.,abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
            juce::Array<int> numbers;
            juce::Array<float> offsets;
            typeface->getGlyphPositions(known, numbers, offsets);

            // Should two characters share a glyph, the first in `known` is kept.
            for (int index = 0; index < numbers.size() && index < known.length(); ++index)
                characters.try_emplace(numbers[index], known[index]);
        }

        const auto found = characters.find(glyphNumber);
        return found != characters.end() ? found->second : '?';
    }

    std::map<const juce::Typeface*, std::map<int, juce::juce_wchar>> charactersByTypeface;
};
} // namespace

std::vector<DrawnText> drawnTexts(juce::Component& component, float joinWithin)
{
    // At least one pixel each way, since an image of no size is not valid to draw on.
    const juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()),
                            true);
    GlyphReader reader(image);

    {
        juce::Graphics g(reader);
        component.paint(g);
    }

    std::vector<DrawnText> texts;
    auto last = 0.0f;

    for (const auto& [character, x, ink] : reader.glyphs)
    {
        // With the default of 12, glyphs at 0, 7, 14 and 40 give two runs, 0 to 14 and 40 alone; a
        // gap of exactly 12 still joins. A step back to the left, as at a new line, starts a run
        // too. Height is not looked at.
        if (texts.empty() || x < last || x - last > joinWithin)
            texts.push_back({ {}, x, x });

        texts.back().text += juce::String::charToString(character);
        texts.back().lastX = last = x;
    }

    return texts;
}

DrawnMarks drawnMarks(juce::Component& component, juce::Rectangle<int> area)
{
    const juce::Image image(juce::Image::ARGB, std::max(1, area.getWidth()), std::max(1, area.getHeight()), true);
    GlyphReader reader(image);

    {
        juce::Graphics g(reader);
        // Brings the area's corner to the image's corner. The renderer keeps this shift to itself,
        // so the positions noted stay in the component's coordinates.
        g.setOrigin(-area.getPosition());
        component.paint(g);
    }

    DrawnMarks marks { {}, std::move(reader.rectangles) };

    for (const auto& glyph : reader.glyphs)
        marks.glyphs.push_back(glyph.ink);

    return marks;
}
} // namespace Orvanta::Testing
