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

// Made anew for each component, which keeps it no longer than itself: a cursor kept in a static would outlive JUCE's
// window system, and bring it back as the program or plug-in ends. The pictures come from JUCE's image cache.
juce::MouseCursor getScissorsCursor()
{
    return makeCursor(Resources::Artwork::scissors_on_icon_png, Resources::Artwork::scissors_on_icon_pngSize, {});
}

juce::MouseCursor getMuteCursor()
{
    return makeCursor(Resources::Artwork::mute_cursor_icon_png, Resources::Artwork::mute_cursor_icon_pngSize, {});
}

juce::MouseCursor getPencilCursor()
{
    return makeCursor(Resources::Artwork::draw_on_icon_png, Resources::Artwork::draw_on_icon_pngSize,
                      juce::Point<int>(16, 34));
}

juce::MouseCursor getEraserCursor()
{
    return makeCursor(Resources::Artwork::erase_on_icon_png, Resources::Artwork::erase_on_icon_pngSize,
                      juce::Point<int>(26, 38));
}

juce::MouseCursor getGlueCursor()
{
    return makeCursor(Resources::Artwork::glue_on_icon_png, Resources::Artwork::glue_on_icon_pngSize,
                      juce::Point<int>(16, 35));
}
} // namespace Orvanta::UI::Style
