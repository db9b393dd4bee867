/*
 * Checks the compiled-in pictures against a manifest of names, sizes and sources, and checks that
 * the fonts come from the binary. The picture tests start from readManifest, and decode turns an
 * entry into an image that is then compared pixel by pixel. A source of "-" marks a picture that
 * is listed but not drawn, which the tests skip or expect to be absent. The contact sheet paints
 * the same entries in a grid, and its count of shown pictures is matched against the manifest.
 */
#include "support/Screenshot.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>
#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;

// One manifest line. The size is in stored pixels for bitmaps, and for vector pictures it is the
// size they are rasterised at.
struct ListedPicture
{
    juce::String name;
    juce::String source;
    int width = 0;
    int height = 0;
};

// Reads lines of the form name, size, source. For example, "knob_png 48x32 knob.svg # note" gives
// the name "knob_png", 48 by 32 and the source "knob.svg". A file that cannot be read gives an
// empty list, not an error, so callers have to check the count.
std::vector<ListedPicture> readManifest()
{
    std::vector<ListedPicture> pictures;
    juce::StringArray lines;
    lines.addLines(juce::File(ORVANTA_PICTURE_MANIFEST).loadFileAsString());
    for (auto line : lines)
    {
        line = line.upToFirstOccurrenceOf("#", false, false).trim();
        if (line.isEmpty())
            continue;
        auto fields = juce::StringArray::fromTokens(line, " ", "");
        // Columns padded with several spaces produce empty tokens, which would shift the size and
        // source to the wrong index.
        fields.removeEmptyStrings();
        pictures.push_back({ fields[0], fields[2], fields[1].upToFirstOccurrenceOf("x", false, false).getIntValue(),
                             fields[1].fromFirstOccurrenceOf("x", false, false).getIntValue() });
    }
    return pictures;
}

// Returns a null image when the name has no resource or the SVG cannot be parsed, so callers test
// isValid first. An SVG is drawn centred into a transparent image of the listed size, while a
// bitmap keeps the size stored in its data.
juce::Image decode(const ListedPicture& picture)
{
    int size = 0;
    const auto* data = Resources::Artwork::getNamedResource(picture.name.toRawUTF8(), size);
    if (data == nullptr)
        return {};
    if (picture.name.endsWith("_svg"))
    {
        const auto drawable = juce::Drawable::createFromImageData(data, static_cast<size_t>(size));
        if (drawable == nullptr)
            return {};
        juce::Image image(juce::Image::ARGB, picture.width, picture.height, true);
        juce::Graphics g(image);
        drawable->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
        return image;
    }
    // The cache hands out a shared image for the same data, so repeated decoding of a bitmap is
    // cheap.
    return juce::ImageCache::getFromMemory(data, size);
}

// A null image has no width or height, so it counts as having no ink.
bool hasInk(const juce::Image& image)
{
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                return true;
    return false;
}

TEST(Artwork, EveryDrawnPictureIsCompiledInAtItsListedSize)
{
    const auto pictures = readManifest();
    // The exact count has to change along with the manifest. It also stops the test from passing
    // on an empty list, where the loop below would check nothing.
    ASSERT_EQ(pictures.size(), 236u);

    for (const auto& picture : pictures)
    {
        int size = 0;
        const auto* data = Resources::Artwork::getNamedResource(picture.name.toRawUTF8(), size);
        if (picture.source == "-")
        {
            EXPECT_EQ(data, nullptr) << picture.name << " is listed as not drawn";
            continue;
        }

        const auto image = decode(picture);
        ASSERT_TRUE(image.isValid()) << picture.name;
        // Only bitmaps are measured, because decode creates the image for an SVG at the listed
        // size and the comparison would hold by construction.
        if (picture.name.endsWith("_png"))
            EXPECT_EQ(image.getBounds(), juce::Rectangle<int>(picture.width, picture.height)) << picture.name;
        EXPECT_TRUE(hasInk(image)) << picture.name;
    }
}

TEST(Artwork, OffAndOnPicturesDifferButShareTheirSource)
{
    const auto pictures = readManifest();
    const auto find = [&](const juce::String& name)
    { return std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) { return p.name == name; }); };

    int pairs = 0;
    for (const auto& off : pictures)
    {
        // An off picture that is not drawn has nothing to compare, so it does not count as a pair.
        if (!off.name.contains("_off_") || off.source == "-")
            continue;
        // The partner is named in one of two ways: "loop_off_png" looks for "loop_on_png" first
        // and then for plain "loop_png".
        auto on = find(off.name.replace("_off_", "_on_"));
        if (on == pictures.end())
            on = find(off.name.replace("_off", ""));
        // This has to be an assertion that ends the test, since the lines below dereference the
        // iterator.
        ASSERT_NE(on, pictures.end()) << off.name;
        EXPECT_EQ(on->source, off.source) << off.name;
        EXPECT_EQ(on->width, off.width) << off.name;
        EXPECT_EQ(on->height, off.height) << off.name;

        const auto offImage = decode(off);
        const auto onImage = decode(*on);
        bool differ = false;
        // Both loop conditions test the flag, so the scan ends at the first differing pixel.
        for (int y = 0; y < offImage.getHeight() && !differ; ++y)
            for (int x = 0; x < offImage.getWidth() && !differ; ++x)
                differ = offImage.getPixelAt(x, y) != onImage.getPixelAt(x, y);
        EXPECT_TRUE(differ) << off.name << " looks the same in both states";
        ++pairs;
    }
    // Guards against a change in naming that would make the loop skip nearly everything and still
    // pass.
    EXPECT_GT(pairs, 60);
}

TEST(Artwork, TheVariantsOfAHeaderShareItsSourceAndDifferFromEachOther)
{
    const auto pictures = readManifest();
    const auto find = [&](const juce::String& name)
    { return *std::find_if(pictures.begin(), pictures.end(), [&](const auto& p) { return p.name == name; }); };

    // Walks the size of the first image only, which is enough because a family's listed widths and
    // heights are expected to be equal.
    const auto differ = [](const juce::Image& a, const juce::Image& b)
    {
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                if (a.getPixelAt(x, y) != b.getPixelAt(x, y))
                    return true;
        return false;
    };

    const std::vector<std::vector<const char*>> families {
        { "browse_header_png", "browse_header_no_dividers_png", "browse_sec_header_png" },
        { "browse_footer_png", "browse_footer_no_dividers_png", "create_footer_png" },
        { "keyboard_header_png", "keyboard_header_no_dividers_png" },
        { "arrange_header_png", "arrange_header_no_dividers_png" },
        { "track_header_png", "track_header2_png", "track_header_no_dividers_png", "track_header_no_separator_png" },
        { "arrange_master_track_header_png", "arrange_master_track_header_no_dividers_png",
          "arrange_master_track_header_no_separator_png" },
        { "create_mod_menu_bg_png", "create_mod_menu_bg_no_dividers_png" },
        { "export_audio_bg_png", "export_midi_bg_png" },
    };

    for (const auto& family : families)
    {
        const auto first = find(family.front());
        for (size_t i = 0; i < family.size(); ++i)
        {
            const auto picture = find(family[i]);
            // Only the part before "+" has to agree, so "header.svg+lines" and "header.svg" count
            // as the same source.
            EXPECT_EQ(picture.source.upToFirstOccurrenceOf("+", false, false),
                      first.source.upToFirstOccurrenceOf("+", false, false))
                << picture.name;
            EXPECT_EQ(picture.width, first.width) << picture.name;
            EXPECT_EQ(picture.height, first.height) << picture.name;
            // Stopping at j < i compares each pair once and never a picture with itself. The
            // family of four gives six comparisons.
            for (size_t j = 0; j < i; ++j)
                EXPECT_TRUE(differ(decode(picture), decode(find(family[j])))) << picture.name << " " << family[j];
        }
    }
}

TEST(Fonts, EachFaceIsTheCompiledInOneAndIsReadOnce)
{
    const struct
    {
        juce::Font (*getter)();
        const char* family;
        const char* style;
    } cases[] {
        { UI::Style::getMediumTypeface, "Inter", "Medium" },
        { UI::Style::getRegularTypeface, "Inter", "Regular" },
        { UI::Style::getSemiBoldTypeface, "Inter", "Semi Bold" },
        { UI::Style::getMusicTypeface, "Noto Music", "Regular" },
    };

    for (const auto& [getter, family, style] : cases)
    {
        const auto font = getter();
        EXPECT_EQ(font.getTypefacePtr()->getName(), family);
        // Spaces are dropped on both sides, so "SemiBold" and "Semi Bold" are the same style.
        EXPECT_EQ(font.getTypefacePtr()->getStyle().removeCharacters(" "), juce::String(style).removeCharacters(" "));
        EXPECT_EQ(font.getHeight(), 14.0f);
        // Comparing typeface pointers, not names, shows that a second call returns the same loaded
        // object.
        EXPECT_EQ(getter().getTypefacePtr().get(), font.getTypefacePtr().get()) << family << " " << style;
    }
    EXPECT_GT(UI::Style::getMusicTypeface().getStringWidthFloat(juce::CharPointer_UTF8("\xe2\x99\xaf")), 0.0f);
}

/** Every picture on a dark ground, named, at the size the views show it: half its stored size, or its own size for
    vector pictures. */
class ContactSheet final : public juce::Component
{
public:
    // Both ends are clamped to the list, so a last page may be short. With 236 pictures, a request
    // for 48 from 192 yields 44. The row count is rounded up, and those 44 fill 6 rows of 8
    // columns, giving a height of 600.
    ContactSheet(size_t first, size_t count)
    {
        const auto all = readManifest();
        pictures.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(first, all.size())),
                        all.begin() + static_cast<std::ptrdiff_t>(std::min(first + count, all.size())));
        const auto rows = (static_cast<int>(pictures.size()) + columns - 1) / columns;
        setSize(columns * cellWidth, rows * cellHeight);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(UI::Style::Palette::grey1C);
        g.setFont(UI::Style::getMediumTypeface().withPointHeight(8.0f));
        for (size_t i = 0; i < pictures.size(); ++i)
        {
            const auto& picture = pictures[i];
            // The index runs along the rows: picture 10 lands in column 2 of row 1, at (300, 100).
            const juce::Rectangle<int> cell(static_cast<int>(i) % columns * cellWidth,
                                            static_cast<int>(i) / columns * cellHeight, cellWidth, cellHeight);
            // Marks for the white keys are dark.
            const auto light = picture.name.startsWith("wh_");
            g.setColour(light ? UI::Style::Palette::greyD4 : UI::Style::Palette::grey26);
            g.fillRect(cell.reduced(2));
            g.setColour(light ? UI::Style::Palette::grey4D : UI::Style::Palette::whiteAt45);
            g.drawText(picture.name, cell.reduced(4).removeFromBottom(12), juce::Justification::centred, true);

            const auto image = decode(picture);
            if (!image.isValid())
                continue;
            // Only pictures that decode are counted, while the name is drawn in any case, so a
            // missing one shows as a labelled empty cell.
            ++shownPictures;
            const auto shrink = picture.name.endsWith("_svg") ? 1.0f : 2.0f;
            const auto shown = juce::Rectangle<float>(static_cast<float>(picture.width) / shrink,
                                                      static_cast<float>(picture.height) / shrink);
            // A 150 by 100 cell leaves 138 by 76 for the picture, above the strip that holds its
            // name.
            const auto area = cell.reduced(6).withTrimmedBottom(12).toFloat();
            // A picture that fits is centred at its own size. The placement is used only for
            // larger ones, because it would also enlarge small pictures to fill the area.
            const auto fitted =
                shown.getWidth() <= area.getWidth() && shown.getHeight() <= area.getHeight()
                    ? shown.withCentre(area.getCentre())
                    : juce::RectanglePlacement(juce::RectanglePlacement::centred).appliedTo(shown, area);
            g.drawImage(image, fitted, juce::RectanglePlacement::stretchToFit);
        }
    }

    // Never reset, so it adds up over repeated paints and equals the number of drawn pictures only
    // after a single one.
    int shownPictures = 0;

private:
    static constexpr int columns = 8;
    static constexpr int cellWidth = 150;
    static constexpr int cellHeight = 100;
    std::vector<ListedPicture> pictures;
};

// Also pictures for people to look at, written where ORVANTA_SCREENSHOTS names a folder.
TEST(Artwork, ContactSheetShowsEveryDrawnPicture)
{
    const auto all = readManifest();
    const auto drawn = std::count_if(all.begin(), all.end(), [](const auto& picture) { return picture.source != "-"; });

    ContactSheet whole(0, all.size());
    Testing::saveScreenshot(whole, "pictures", 1.0f);
    EXPECT_EQ(whole.shownPictures, drawn);

    // The 236 pictures make five pages, starting at 0, 48, 96, 144 and 192. File names count from
    // 1.
    for (size_t page = 0; page * 48 < all.size(); ++page)
    {
        ContactSheet sheet(page * 48, 48);
        Testing::saveScreenshot(sheet, "pictures-" + juce::String(page + 1), 2.0f);
    }
}
} // namespace
