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
        glyphs.push_back({ characterOf(glyphNumber), transform.getTranslationX() });
        LowLevelGraphicsSoftwareRenderer::drawGlyph(glyphNumber, transform);
    }

    struct Glyph
    {
        juce::juce_wchar character;
        float x;
    };

    std::vector<Glyph> glyphs;

private:
    juce::juce_wchar characterOf(int glyphNumber)
    {
        auto* typeface = getFont().getTypefacePtr().get();
        auto& characters = charactersByTypeface[typeface];

        if (characters.empty() && typeface != nullptr)
        {
            const juce::String known = "0123456789.,abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
            juce::Array<int> numbers;
            juce::Array<float> offsets;
            typeface->getGlyphPositions(known, numbers, offsets);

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
    const juce::Image image(juce::Image::ARGB, std::max(1, component.getWidth()), std::max(1, component.getHeight()),
                            true);
    GlyphReader reader(image);

    {
        juce::Graphics g(reader);
        component.paint(g);
    }

    std::vector<DrawnText> texts;
    auto last = 0.0f;

    for (const auto& [character, x] : reader.glyphs)
    {
        if (texts.empty() || x < last || x - last > joinWithin)
            texts.push_back({ {}, x, x });

        texts.back().text += juce::String::charToString(character);
        texts.back().lastX = last = x;
    }

    return texts;
}
} // namespace Orvanta::Testing
