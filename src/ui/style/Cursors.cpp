#include "ui/style/Cursors.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Style
{
namespace
{
// The pictures are drawn for screens of 1.25 times the logical pixel density; hot spots are in logical pixels.
constexpr float pictureScale = 1.25f;

juce::MouseCursor makeCursor(const char* data, int size, std::optional<juce::Point<int>> hotSpot)
{
    const auto picture = juce::ImageCache::getFromMemory(data, size);
    const auto centre =
        juce::Point<int>(static_cast<int>(static_cast<float>(picture.getWidth()) * 0.5f / pictureScale),
                         static_cast<int>(static_cast<float>(picture.getHeight()) * 0.5f / pictureScale));
    return { juce::ScaledImage(picture, pictureScale), hotSpot.value_or(centre) };
}
} // namespace

juce::MouseCursor getScissorsCursor()
{
    static const auto cursor =
        makeCursor(Resources::Artwork::scissors_on_icon_png, Resources::Artwork::scissors_on_icon_pngSize, {});
    return cursor;
}

juce::MouseCursor getMuteCursor()
{
    static const auto cursor =
        makeCursor(Resources::Artwork::mute_cursor_icon_png, Resources::Artwork::mute_cursor_icon_pngSize, {});
    return cursor;
}

juce::MouseCursor getPencilCursor()
{
    static const auto cursor = makeCursor(Resources::Artwork::draw_on_icon_png,
                                          Resources::Artwork::draw_on_icon_pngSize, juce::Point<int>(16, 34));
    return cursor;
}

juce::MouseCursor getEraserCursor()
{
    static const auto cursor = makeCursor(Resources::Artwork::erase_on_icon_png,
                                          Resources::Artwork::erase_on_icon_pngSize, juce::Point<int>(26, 38));
    return cursor;
}

juce::MouseCursor getGlueCursor()
{
    static const auto cursor = makeCursor(Resources::Artwork::glue_on_icon_png,
                                          Resources::Artwork::glue_on_icon_pngSize, juce::Point<int>(16, 35));
    return cursor;
}
} // namespace Orvanta::UI::Style
