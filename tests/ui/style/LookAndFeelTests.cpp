/*
 * Calls the look-and-feel's drawing methods directly and checks the pixels they leave. Most tests
 * paint one control into an image of their own, transparent or filled with a known ground, and
 * then measure alpha, brightness or colour in small areas whose coordinates follow the expected
 * layout. The last test paints the drawings together through LookSheet, at two scales, and
 * compares its cells with each other and with an empty one. A change to a margin, font size or
 * opacity in the look therefore has to be matched by the numbers here.
 */
#include "support/Screenshot.h"
#include "ui/style/Fonts.h"
#include "ui/style/OrvantaLnf.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Style::OrvantaLnf;
namespace Palette = UI::Style::Palette;

/** The smallest rectangle holding every pixel that is not fully transparent. */
juce::Rectangle<int> inkBounds(const juce::Image& image, juce::Rectangle<int> within)
{
    // Stays empty when no pixel has ink, so a width of 0 means that nothing was drawn.
    juce::Rectangle<int> bounds;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            if (image.getPixelAt(x, y).getAlpha() > 0)
                bounds = bounds.isEmpty() ? juce::Rectangle<int>(x, y, 1, 1)
                                          : bounds.getUnion(juce::Rectangle<int>(x, y, 1, 1));
    return bounds;
}

// Measures the highest alpha, not the colour. On a transparent image that is the opacity the text
// was drawn with, and 0 means no ink.
juce::uint8 brightest(const juce::Image& image, juce::Rectangle<int> within)
{
    juce::uint8 best = 0;
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            best = std::max(best, image.getPixelAt(x, y).getAlpha());
    return best;
}

// Looks for a solid pixel whose green exceeds its red by more than 40. Greys and whites have equal
// channels and cannot match, and the alpha limit leaves out the faint pixels of antialiased edges.
bool hasAccent(const juce::Image& image, juce::Rectangle<int> within)
{
    for (int y = within.getY(); y < within.getBottom(); ++y)
        for (int x = within.getX(); x < within.getRight(); ++x)
            if (const auto pixel = image.getPixelAt(x, y);
                pixel.getAlpha() > 128 && pixel.getGreen() > pixel.getRed() + 40)
                return true;
    return false;
}

class LookAndFeel : public testing::Test
{
protected:
    OrvantaLnf lnf { nullptr };
};

TEST_F(LookAndFeel, TextButtonWritesInsideAPillAtItsBottomThatBrightensOnHover)
{
    juce::TextButton button("Apply");
    button.setBounds(0, 0, 120, 40);
    const auto paint = [&](bool isMouseOver)
    {
        juce::Image image(juce::Image::ARGB, 120, 40, true);
        juce::Graphics g(image);
        lnf.drawButtonBackground(g, button, Palette::grey1F, isMouseOver, false);
        lnf.drawButtonText(g, button, isMouseOver, false);
        return image;
    };

    const auto resting = paint(false);
    const auto hovered = paint(true);
    const auto ink = inkBounds(resting, resting.getBounds());
    // In a button 40 high the ink may start no higher than row 22, so a pill that filled the whole
    // bounds would fail.
    EXPECT_GE(ink.getY(), 40 - 17 - 1);
    EXPECT_LE(ink.getBottom(), 40);

    // Covers x from 30 to 90 and y from 25 to 37, the part of the pill where the label is written.
    // The peak alpha found here is about 64 at rest and 115 on hover.
    const juce::Rectangle<int> text(30, 40 - 15, 60, 12);
    EXPECT_NEAR(brightest(resting, text), 0.25 * 255, 3);
    EXPECT_NEAR(brightest(hovered, text), 0.45 * 255, 3);

    button.setEnabled(false);
    // Painted as hovered on purpose: the pointer must not brighten a disabled button, whose text
    // stays at an alpha of about 26.
    EXPECT_NEAR(brightest(paint(true), text), 0.10 * 255, 3) << "a button that cannot be pressed says so";
}

TEST_F(LookAndFeel, FileDialogRowsWriteSizeAndDateInTheRowsColourFainterThanTheName)
{
    // The thread is never started and no folder is set. The list exists only because the row
    // drawing takes a component to read its colours from.
    juce::TimeSliceThread thread("file list");
    juce::DirectoryContentsList contents(nullptr, thread);
    juce::FileListComponent list(contents);
    list.setColour(juce::DirectoryContentsDisplayComponent::textColourId, juce::Colours::white);

    constexpr int width = 600;
    constexpr int height = 20;
    juce::Image image(juce::Image::ARGB, width, height, true);
    {
        juce::Graphics g(image);
        lnf.drawFileBrowserRow(g, width, height, {}, "Song.o3p", nullptr, "81.8 KB", "30 Dec 2025 14:49", false, false,
                               0, list);
    }

    // How bright the ink is over a black list: what the eye reads against the dialog's dark grey.
    const auto inkOnBlack = [&](juce::Rectangle<int> within)
    {
        int best = 0;
        for (int y = within.getY(); y < within.getBottom(); ++y)
            for (int x = within.getX(); x < within.getRight(); ++x)
                if (const auto pixel = image.getPixelAt(x, y); pixel.getAlpha() > 0)
                    best = std::max(best, pixel.getRed() * pixel.getAlpha() / 255);
        return best;
    };

    const auto name = inkOnBlack({ 32, 0, 120, height });
    // The details are sought in the last three tenths of the row, from x = 420 to 600, and the
    // name between 32 and 152.
    const auto details = inkOnBlack({ width * 7 / 10, 0, width * 3 / 10, height });
    EXPECT_GT(name, 0.9 * 255);
    EXPECT_GT(details, 0.5 * 255);
    EXPECT_LT(details, name);
}

TEST_F(LookAndFeel, RadioToggleSelectsTheOptionOfItsState)
{
    // Has to be the font the look writes the label with, since the position of the second cell is
    // worked out from the label's width.
    const auto font = UI::Style::getMediumTypeface().withPointHeight(12.0f);
    const auto secondCell = [&](const juce::String& first)
    {
        // Steps over the first icon of 24, a gap of 4, the label's width rounded up and another
        // gap of 8. A label 20.3 wide puts the second cell at x = 57.
        const auto x = 24 + 4 + juce::roundToInt(std::ceil(font.getStringWidthFloat(first))) + 8;
        return juce::Rectangle<int>(x, 0, 24, 24);
    };
    const juce::Rectangle<int> firstCell(0, 0, 24, 24);

    // A slash in the text makes two options, and the state picks which one is lit. Text without a
    // slash is a single option, lit when on and unlit when off.
    const struct
    {
        const char* text;
        bool on;
        bool firstSelected;
        bool secondSelected;
    } cases[] {
        { "Off/On", false, true, false },
        { "Off/On", true, false, true },
        { "Enabled", true, true, false },
        { "Enabled", false, false, false },
    };

    for (const auto& [text, on, firstSelected, secondSelected] : cases)
    {
        juce::ToggleButton toggle(text);
        toggle.getProperties().set(OrvantaLnf::radioToggleProperty, true);
        toggle.setToggleState(on, juce::dontSendNotification);
        toggle.setBounds(0, 0, 200, 24);

        juce::Image image(juce::Image::ARGB, 200, 24, true);
        juce::Graphics g(image);
        lnf.drawToggleButton(g, toggle, false, false);

        // Without a slash this returns the whole text, so for "Enabled" the second cell lies just
        // past the label, where no accent may appear.
        const auto label = juce::String(text).upToFirstOccurrenceOf("/", false, false);
        EXPECT_EQ(hasAccent(image, firstCell), firstSelected) << text << " " << on;
        EXPECT_EQ(hasAccent(image, secondCell(label)), secondSelected) << text << " " << on;
    }
}

TEST_F(LookAndFeel, MenuCornersNeverKeepWhatTheWindowHeldBefore)
{
    constexpr int w = 200;
    constexpr int h = 120;
    // A window's memory before its first paint: white, as an opaque menu on a display without a compositor shows it.
    juce::Image image(juce::Image::ARGB, w, h, true);
    juce::Graphics g(image);
    g.fillAll(juce::Colours::white);
    lnf.drawPopupMenuBackground(g, w, h);

    // Holds with or without a compositor, so it is checked before the test may be skipped.
    EXPECT_EQ(image.getPixelAt(w / 2, h / 2), Palette::grey38);

    if (juce::Desktop::canUseSemiTransparentWindows())
        GTEST_SKIP() << "menus are see-through here: JUCE clears their windows before they paint";

    // With opaque windows the area outside the rounded corners must be painted over too, or the
    // white filled in above would show through.
    EXPECT_EQ(image.getPixelAt(0, 0), Palette::grey1A);
    EXPECT_EQ(image.getPixelAt(w - 1, h - 1), Palette::grey1A);
}

TEST_F(LookAndFeel, MenuItemPlacesTickArrowHighlightAndDivider)
{
    constexpr int w = 254;
    constexpr int h = 44;
    // The item is active and has a submenu in every call. The ground is filled first because the
    // look draws the item over a menu background that is already there.
    const auto paint = [&](bool highlighted, bool ticked)
    {
        juce::Image image(juce::Image::ARGB, w, h, true);
        juce::Graphics g(image);
        g.fillAll(Palette::grey38);
        lnf.drawPopupMenuItem(g, { 0, 0, w, h }, false, true, highlighted, ticked, true, "Item", {}, nullptr, nullptr);
        return image;
    };
    const auto highlighted = paint(true, true);
    const auto plain = paint(false, true);

    // Looks for anything brighter than 0.4, a limit the bare ground has to stay below for the
    // negative check to hold.
    const auto differsFromGround = [](const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
                if (image.getPixelAt(x, y).getBrightness() > 0.4f)
                    return true;
        return false;
    };
    // The mark must show between x = 229 and 239, while the last 14 columns of the row stay clear.
    EXPECT_TRUE(differsFromGround(plain, { w - 25, 18, 10, 7 }));
    EXPECT_FALSE(differsFromGround(plain, { w - 14, 0, 14, h }));

    // For an item 254 by 44 this is a box of 6 by 11 at (231, 16).
    const juce::Rectangle<int> arrow(w - 23, (h - 27) / 2 + 8, 6, 11);
    EXPECT_GT(inkBounds(highlighted, arrow).getWidth(), 0);
    const auto arrowBrightness = [&](const juce::Image& image)
    {
        float best = 0.0f;
        for (int y = arrow.getY(); y < arrow.getBottom(); ++y)
            for (int x = arrow.getX(); x < arrow.getRight(); ++x)
                best = std::max(best, image.getPixelAt(x, y).getBrightness());
        return best;
    };
    // The arrow's box overlaps the area checked for the tick, so the two states are compared on
    // unticked items. Otherwise the tick's own brightness could hide the change.
    EXPECT_GT(arrowBrightness(paint(true, false)), arrowBrightness(paint(false, false)) + 0.2f);

    // The expected colours are blended over the same ground, as the look's translucent overlays
    // would be.
    const auto highlight = Palette::grey38.overlaidWith(Palette::whiteAt5);
    const auto divider = Palette::grey38.overlaidWith(Palette::blackAt15);
    // Allows one step per channel for rounding in the blend.
    const auto near = [](juce::Colour a, juce::Colour b)
    { return std::abs(a.getRed() - b.getRed()) <= 1 && std::abs(a.getGreen() - b.getGreen()) <= 1; };
    EXPECT_TRUE(near(highlighted.getPixelAt(120, 5), highlight));
    EXPECT_TRUE(near(plain.getPixelAt(120, 5), Palette::grey38));
    EXPECT_TRUE(near(highlighted.getPixelAt(120, h - 1), divider));
    // Neither the highlight nor the divider may reach the left edge in the bottom row.
    EXPECT_TRUE(near(highlighted.getPixelAt(1, h - 1), Palette::grey38));
}

TEST_F(LookAndFeel, SettingsComboIsABarePillWithInsetText)
{
    juce::ComboBox box;
    box.getProperties().set(OrvantaLnf::settingsComboBoxProperty, true);
    box.setBounds(0, 0, 160, 28);
    juce::Label label;
    lnf.positionComboBoxText(box, label);
    // The label is inset by 2 on each side, so a box of 160 by 28 leaves 156 by 24.
    EXPECT_EQ(label.getBounds(), juce::Rectangle<int>(2, 2, 156, 24));
    EXPECT_EQ(label.getFont().getTypefaceStyle(), "Medium");
    EXPECT_FLOAT_EQ(label.getFont().getHeightInPoints(), 12.0f);

    juce::Image image(juce::Image::ARGB, 160, 28, true);
    juce::Graphics g(image);
    lnf.drawComboBox(g, 160, 28, false, 0, 0, 160, 28, box);
    // The centre stays transparent while the top edge has ink, which means that the box is
    // outlined and not filled.
    EXPECT_EQ(image.getPixelAt(80, 14).getAlpha(), 0);
    EXPECT_GT(image.getPixelAt(80, 0).getAlpha(), 0);

    juce::ComboBox ordinary;
    ordinary.setBounds(0, 0, 160, 28);
    // The label still has the bounds set for the settings box, so this fails as well if the look
    // leaves an ordinary combo's label untouched.
    lnf.positionComboBoxText(ordinary, label);
    EXPECT_NE(label.getBounds(), juce::Rectangle<int>(2, 2, 156, 24));
}
/** The look's own drawings, each in its states, as one sheet: what the pages get from the look without a widget of
    their own. */
class LookSheet final : public juce::Component
{
public:
    static constexpr int rowHeight = 48;
    static constexpr int labelWidth = 150;
    static constexpr int cellWidth = 190;

    explicit LookSheet(OrvantaLnf& look) : lnf(look)
    {
        // The look recognises the sidebar button by its component name, while the radio toggle and
        // settings combo are marked with properties.
        sidebar.setName(OrvantaLnf::sidebarTextButtonName);
        radio.getProperties().set(OrvantaLnf::radioToggleProperty, true);
        settings.getProperties().set(OrvantaLnf::settingsComboBoxProperty, true);
        settings.addItem("48000 Hz", 1);
        settings.setSelectedId(1, juce::dontSendNotification);
        for (auto* c : std::initializer_list<juce::Component*> { &pill, &sidebar, &radio, &settings })
            c->setLookAndFeel(&lnf);
        setSize(labelWidth + 3 * cellWidth, rows * rowHeight);
    }

    // JUCE expects that no component still uses a look when the look is destroyed. The sheet only
    // borrows it, so the controls let go of it here.
    ~LookSheet() override
    {
        for (auto* c : std::initializer_list<juce::Component*> { &pill, &sidebar, &radio, &settings })
            c->setLookAndFeel(nullptr);
    }

    // Insets each cell by 10 at the sides and 8 above and below, which keeps neighbours apart.
    // Cell (1, 2) is 170 by 32 at (540, 56). The test uses the same function to find what was
    // painted.
    static juce::Rectangle<int> cell(int row, int column)
    {
        return { labelWidth + column * cellWidth + 10, row * rowHeight + 8, cellWidth - 20, rowHeight - 16 };
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(Palette::grey1F);
        const char* names[] {
            "Text button", "Sidebar button", "Radio toggle", "Settings combo", "Call-out box", "Lasso"
        };
        g.setFont(UI::Style::getMediumTypeface().withPointHeight(12.0f));
        for (int row = 0; row < rows; ++row)
        {
            g.setColour(Palette::whiteAt45);
            g.drawText(names[row], 12, row * rowHeight, labelWidth - 12, rowHeight, juce::Justification::centredLeft);
        }

        // The look draws in a control's own coordinates, so the control is put at (0, 0) and the
        // origin is moved to the cell instead. Clipping stops a drawing from spilling into a
        // neighbour and upsetting the comparisons, and the saved state restores both afterwards.
        // The controls are never added as children, so nothing else paints them.
        const auto inCell = [&](int row, int column, juce::Component& c, auto draw)
        {
            const auto area = cell(row, column);
            c.setBounds(area.withPosition(0, 0));
            juce::Graphics::ScopedSaveState saved(g);
            g.setOrigin(area.getPosition());
            g.reduceClipRegion(area.withPosition(0, 0));
            draw();
        };

        pill.setButtonText("Apply");
        for (int state = 0; state < 2; ++state)
            inCell(0, state, pill,
                   [&]
                   {
                       lnf.drawButtonBackground(g, pill, Palette::grey1F, state == 1, false);
                       lnf.drawButtonText(g, pill, state == 1, false);
                   });

        sidebar.setButtonText("Add to Main Track");
        // Here state 1 means pressed, not hovered as for the text button above.
        for (int state = 0; state < 2; ++state)
            inCell(1, state, sidebar, [&] { lnf.drawButtonText(g, sidebar, false, state == 1); });

        radio.setButtonText("Off/On");
        for (int state = 0; state < 2; ++state)
            inCell(2, state, radio,
                   [&]
                   {
                       radio.setToggleState(state == 1, juce::dontSendNotification);
                       lnf.drawToggleButton(g, radio, false, false);
                   });

        inCell(3, 0, settings,
               [&]
               {
                   lnf.drawComboBox(g, settings.getWidth(), settings.getHeight(), false, 0, 0, settings.getWidth(),
                                    settings.getHeight(), settings);
                   // Serves only to receive the bounds and font the look chooses, and the text is
                   // then drawn by hand from them.
                   juce::Label label;
                   lnf.positionComboBoxText(settings, label);
                   g.setColour(Palette::whiteAt90);
                   g.setFont(label.getFont());
                   g.drawText(settings.getText(), label.getBorderSize().subtractedFrom(label.getBounds()),
                              juce::Justification::centredLeft);
               });

        {
            // Drawn in sheet coordinates without inCell, as the balloon is a path and not a
            // control. The cell is 170 by 32 at (160, 200), so the body is 158 by 14 at (166, 212)
            // and the tip touches the cell's top edge at x = 245.
            const auto area = cell(4, 0).toFloat();
            juce::Path balloon;
            balloon.addBubble(area.reduced(6.0f).withTrimmedTop(6.0f), area, area.getCentre().withY(area.getY()),
                              lnf.getCallOutBoxCornerSize(callOut), 8.0f);
            juce::Image cache;
            lnf.drawCallOutBoxBackground(callOut, g, balloon, cache);
        }

        inCell(5, 0, lasso, [&] { lnf.drawLasso(g, lasso); });
    }

private:
    // Has to match the number of names in paint and the row loop of the test.
    static constexpr int rows = 6;

    OrvantaLnf& lnf;
    juce::TextButton pill, sidebar;
    juce::ToggleButton radio;
    juce::ComboBox settings;
    juce::Component lasso;
    // Given a parent, the box stays off the desktop.
    juce::Component callOutParent, callOutContent;
    // Declared last because it refers to the content and the parent, and so it is destroyed before
    // them.
    juce::CallOutBox callOut { callOutContent, { 0, 0, 10, 10 }, &callOutParent };
};

TEST_F(LookAndFeel, DrawsEachOfItsOwnLooksInEveryStateAtBothScales)
{
    LookSheet sheet(lnf);
    for (const auto scale : { 1.0f, 2.0f })
    {
        const auto image = Testing::snapshot(sheet, scale);
        Testing::saveScreenshot(sheet, "look", scale);

        // Turns sheet coordinates into image pixels: at scale 2 the first cell, 170 by 32 at (160,
        // 8), becomes 340 by 64 at (320, 16). The intersection keeps rounding from reaching past
        // the image.
        const auto at = [&](juce::Rectangle<int> area)
        { return (area.toFloat() * scale).toNearestInt().getIntersection(image.getBounds()); };
        // Compares pixels at the same offset within both areas, so identical drawings in different
        // cells count as equal.
        const auto differs = [&](juce::Rectangle<int> a, juce::Rectangle<int> b)
        {
            const auto first = image.getClippedImage(at(a));
            const auto second = image.getClippedImage(at(b));
            for (int y = 0; y < std::min(first.getHeight(), second.getHeight()); ++y)
                for (int x = 0; x < std::min(first.getWidth(), second.getWidth()); ++x)
                    if (first.getPixelAt(x, y) != second.getPixelAt(x, y))
                        return true;
            return false;
        };
        // This is the third cell of the first row, which stays blank because the text button has
        // only two states. It has the size of the other cells, so any drawing in them shows up as
        // a difference.
        const auto background = juce::Rectangle<int>(LookSheet::labelWidth + 2 * LookSheet::cellWidth + 10, 8,
                                                     LookSheet::cellWidth - 20, LookSheet::rowHeight - 16);

        for (int row = 0; row < 2; ++row)
            EXPECT_TRUE(differs(LookSheet::cell(row, 0), LookSheet::cell(row, 1))) << "row " << row << " at " << scale;
        EXPECT_TRUE(differs(LookSheet::cell(2, 0), LookSheet::cell(2, 1))) << "radio at " << scale;
        // Rows 3 to 5 have a single state, so the check against the blank cell is the only one
        // they get.
        for (int row = 0; row < 6; ++row)
            EXPECT_TRUE(differs(LookSheet::cell(row, 0), background)) << "row " << row << " draws at " << scale;
    }
}
} // namespace
