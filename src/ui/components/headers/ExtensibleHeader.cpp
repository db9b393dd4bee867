/*
 * Paints a header of variable width from two pictures: the left part and the right end come from
 * the fixed picture, and a stretched slice of the extension picture fills the gap between them.
 * setStyle() looks up a row of the table and hands it to setImages(), which stores the pictures
 * and widths that paint() reads. Widths are given in header units and scaled to picture pixels
 * when painting.
 */
#include "ui/components/headers/ExtensibleHeader.h"

#include <ArtworkResources.h>

#include <array>

namespace Orvanta::UI::Components
{
namespace
{
/** The part of the extension picture that stretches starts and ends this far inside it. */
constexpr int extensionBorder = 50;

// Refers to the embedded bytes without owning them.
struct Picture
{
    const char* data;
    int size;
};

// setStyle() unpacks these fields by position, so their order matters there.
struct HeaderStyle
{
    Picture fixed;
    Picture extension;
    int fixedWidth;
    int extensionWidth;
};

// The extension pictures are the variants without dividers, which stay the same when stretched.
const std::array<HeaderStyle, ExtensibleHeader::styleCount>& headerStyles()
{
    using namespace Resources::Artwork;
    // The style number is the index, so reordering rows changes what existing numbers show. Built
    // once, on the first call.
    static const std::array<HeaderStyle, ExtensibleHeader::styleCount> styles {
        HeaderStyle { .fixed = { browse_header_png, browse_header_pngSize },
                      .extension = { browse_header_no_dividers_png, browse_header_no_dividers_pngSize },
                      .fixedWidth = 1000,
                      .extensionWidth = 150 },
        HeaderStyle { .fixed = { browse_sec_header_png, browse_sec_header_pngSize },
                      .extension = { browse_header_no_dividers_png, browse_header_no_dividers_pngSize },
                      .fixedWidth = 1000,
                      .extensionWidth = 150 },
        HeaderStyle { .fixed = { create_header_png, create_header_pngSize },
                      .extension = { create_header_png, create_header_pngSize },
                      .fixedWidth = 1000,
                      .extensionWidth = 250 },
        HeaderStyle { .fixed = { keyboard_header_png, keyboard_header_pngSize },
                      .extension = { keyboard_header_no_dividers_png, keyboard_header_no_dividers_pngSize },
                      .fixedWidth = 1189,
                      .extensionWidth = 30 },
        HeaderStyle { .fixed = { arrange_header_png, arrange_header_pngSize },
                      .extension = { arrange_header_no_dividers_png, arrange_header_no_dividers_pngSize },
                      .fixedWidth = 853,
                      .extensionWidth = 100 },
        HeaderStyle { .fixed = { track_header_png, track_header_pngSize },
                      .extension = { track_header_no_dividers_png, track_header_no_dividers_pngSize },
                      .fixedWidth = 853,
                      .extensionWidth = 30 },
        HeaderStyle { .fixed = { track_header2_png, track_header2_pngSize },
                      .extension = { track_header_no_dividers_png, track_header_no_dividers_pngSize },
                      .fixedWidth = 853,
                      .extensionWidth = 30 },
        HeaderStyle { .fixed = { arrange_master_track_header_png, arrange_master_track_header_pngSize },
                      .extension = { arrange_master_track_header_no_dividers_png,
                                     arrange_master_track_header_no_dividers_pngSize },
                      .fixedWidth = 853,
                      .extensionWidth = 30 },
    };
    return styles;
}

void drawPart(juce::Graphics& g, const juce::Image& image, juce::Rectangle<float> source,
              juce::Rectangle<float> destination)
{
    // Both rectangles are rounded to whole pixels first, so a part less than half a pixel wide can
    // end up empty and is skipped.
    const auto from = source.toNearestInt();
    const auto to = destination.toNearestInt();
    if (from.isEmpty() || to.isEmpty())
        return;

    g.drawImage(image, to.getX(), to.getY(), to.getWidth(), to.getHeight(), from.getX(), from.getY(), from.getWidth(),
                from.getHeight());
}
} // namespace

void ExtensibleHeader::setImages(const void* fixedData, int fixedSize, const void* extensionData, int extensionSize,
                                 int fixedPartWidth, int endWidth)
{
    // The cache lets headers with the same picture share one decoded image.
    setImages(juce::ImageCache::getFromMemory(fixedData, fixedSize),
              juce::ImageCache::getFromMemory(extensionData, extensionSize), fixedPartWidth, endWidth);
}

void ExtensibleHeader::setImages(juce::Image fixed, juce::Image extension, int fixedPartWidth, int endWidth)
{
    fixedImage = std::move(fixed);
    extensionImage = std::move(extension);
    pictureReferenceWidth = referenceWidth;
    fixedWidth = fixedPartWidth;
    extensionWidth = endWidth;
    repaint();
}

void ExtensibleHeader::setStyle(int style)
{
    // An unknown style leaves the present pictures in place.
    if (style < 0 || style >= styleCount)
        return;

    const auto& [fixed, extension, fixedPartWidth, endWidth] = headerStyles()[static_cast<size_t>(style)];
    setImages(fixed.data, fixed.size, extension.data, extension.size, fixedPartWidth, endWidth);
}

void ExtensibleHeader::paint(juce::Graphics& g)
{
    // Without the fixed picture nothing is drawn, not even the extension.
    if (!fixedImage.isValid())
        return;

    const auto W = (float)getWidth();
    const auto H = (float)getHeight();
    const auto c = (float)fixedImage.getWidth();
    const auto d = (float)fixedImage.getHeight();
    // Picture pixels per header unit. A picture 2400 wide with a reference width of 1200 gives 2,
    // so a fixed part of 1000 is read from 2000 picture pixels.
    const auto s = pictureReferenceWidth > 0 ? c / (float)pictureReferenceWidth : 1.0f;
    const auto F = (float)fixedWidth;
    const auto E = (float)extensionWidth;
    // In a header narrower than the fixed part, that whole part is squeezed into the width instead
    // of being cut off.
    const auto m = std::min(W, F);

    // The middle goes first, so that the fixed parts cover its overlaps.
    if (extensionImage.isValid() && m < W - E)
    {
        // The slice needs a picture wider than both borders together: one of 120 gives u = 70, so
        // columns 50 to 70 are stretched.
        const auto u = extensionImage.getWidth() - extensionBorder;
        if (u > extensionBorder)
        {
            // Reaches 2 pixels under each neighbour so that rounding leaves no seam. For W = 1500,
            // F = 1000 and E = 150 the middle runs from 998 to 1352.
            const auto x0 = std::max(m - 2.0f, 0.0f);
            const auto x1 = std::min(W - E + 2.0f, W);
            if (x1 > x0)
                drawPart(
                    g, extensionImage,
                    { (float)extensionBorder, 0.0f, (float)(u - extensionBorder), (float)extensionImage.getHeight() },
                    { x0, 0.0f, x1 - x0, H });
        }
    }

    if (F > 0.0f && m > 0.0f)
        drawPart(g, fixedImage, { 0.0f, 0.0f, F * s, d }, { 0.0f, 0.0f, m, H });

    // Drawn last and fixed to the right edge, so in a narrow header it covers the end of the left
    // part. With W = 1500 and E = 150 it starts at 1350.
    if (E > 0.0f)
        drawPart(g, fixedImage, { c - E * s, 0.0f, E * s, d }, { W - E, 0.0f, E, H });
}
} // namespace Orvanta::UI::Components
