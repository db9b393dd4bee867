/*
 * Paints buttons, radio choices, menus, combo boxes, window borders, file rows, call-outs and
 * lassos in the program's dark colours. JUCE calls the overrides as components are laid out and
 * painted; some of them look at a component's name or properties to choose between their own
 * drawing and the stock one of LookAndFeel_V4. The constructor prepares what they share: the
 * colour table, the default typeface and two vector drawings, which the menu code copies before
 * recolouring. A button's outline and its text are painted by separate calls, which agree because
 * both place the pill from the same constants.
 */
#include "ui/style/OrvantaLnf.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Style
{
namespace
{
namespace Artwork = Resources::Artwork;

// A text button draws its text inside a pill at its bottom edge.
constexpr int pillHeight = 16;
// Measured from the button's bottom to the pill's top, one more than the pill's height, so that a
// pixel stays free for the outline: in a button 40 high the pill runs from 23 to 39.
constexpr int pillBottomOffset = 17;
constexpr float pillCorner = 8.0f;

// An option takes its cell, the gap, its label and the option gap: with a label 30 wide that is 24
// + 4 + 30 + 8 = 66, where the next option starts.
constexpr int radioCell = 24;
constexpr int radioGap = 4;
constexpr int radioOptionGap = 8;

constexpr int menuTextLeft = 20;
// Wide enough to keep the text clear of the tick and the arrow, which start 25 and 23 pixels from
// the right edge.
constexpr int menuTextRightMargin = 38;
constexpr float menuCorner = 8.0f;

// Gives null if JUCE cannot read the data, which is why the menu code tests both drawings before
// use.
std::unique_ptr<juce::Drawable> drawable(const char* data, int size)
{
    return juce::Drawable::createFromImageData(data, static_cast<size_t>(size));
}

// The image cache keeps the decoded picture for a while, so that calling this in every paint does
// not decode it every time.
juce::Image picture(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

bool isSidebarButton(const juce::Component& button)
{
    return button.getName() == OrvantaLnf::sidebarTextButtonName;
}

// A box without the property yields a void value, which converts to false, so ordinary combo boxes
// need not set it.
bool isSettingsCombo(const juce::Component& box)
{
    return static_cast<bool>(box.getProperties()[OrvantaLnf::settingsComboBoxProperty]);
}

/** A button that cannot be pressed is drawn fainter than one at rest, which it would otherwise look like. */
juce::Colour pillColour(const juce::Button& button, bool isMouseOver)
{
    if (!button.isEnabled())
        return Palette::whiteAt10;

    return isMouseOver ? Palette::whiteAt45 : Palette::whiteAt25;
}

juce::Rectangle<float> bottomPill(const juce::Component& button)
{
    return { 0.25f, static_cast<float>(button.getHeight() - pillBottomOffset),
             static_cast<float>(button.getWidth()) - 0.5f, static_cast<float>(pillHeight) };
}
} // namespace

OrvantaLnf::OrvantaLnf(juce::Component* ownerComponent)
    : owner(ownerComponent),
      tick(drawable(Artwork::check_icon_svg, Artwork::check_icon_svgSize)),
      subMenuArrow(drawable(Artwork::arrow_right_select_svg, Artwork::arrow_right_select_svgSize))
{
    using namespace Palette;

    // JUCE makes a menu's window opaque if this colour is opaque, so it must stay see-through for
    // the rounded corners to show what lies behind them.
    setColour(juce::PopupMenu::backgroundColourId, blackAt0);
    setColour(juce::ResizableWindow::backgroundColourId, grey1C);
    setColour(juce::ComboBox::backgroundColourId, grey38);
    setColour(juce::TextButton::buttonColourId, grey1F);
    setColour(juce::ListBox::backgroundColourId, grey38);
    setColour(juce::AlertWindow::backgroundColourId, grey26);
    setColour(juce::AlertWindow::textColourId, whiteAt45);
    setColour(juce::AlertWindow::outlineColourId, grey1F);
    setColour(juce::TextButton::textColourOffId, whiteAt90);
    // This changes only the stored scheme, not the colours above. Calling setColourScheme later
    // would run JUCE's own colour set-up again and overwrite them.
    getCurrentColourScheme().setUIColour(ColourScheme::widgetBackground, grey1C);

    setDefaultSansSerifTypeface(getMediumTypeface().getTypefacePtr());
}

OrvantaLnf::~OrvantaLnf() = default;

// JUCE calls this just before drawButtonText. A sidebar button gets nothing here, because its
// picture is painted together with its text. The background colour passed in and the pressed state
// have no effect.
void OrvantaLnf::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&, bool isMouseOver,
                                      bool)
{
    if (isSidebarButton(button))
        return;

    g.setColour(pillColour(button, isMouseOver));
    g.drawRoundedRectangle(bottomPill(button), pillCorner, 1.0f);
}

void OrvantaLnf::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool isButtonDown)
{
    const auto width = button.getWidth();
    const auto height = button.getHeight();

    if (isSidebarButton(button))
    {
        // Pictures are drawn with the opacity of the current colour, so it is set to full first.
        g.setOpacity(1.0f);
        g.drawImage(picture(Artwork::selector_widget_png, Artwork::selector_widget_pngSize),
                    button.getLocalBounds().toFloat(), juce::RectanglePlacement::fillDestination);
        if (isButtonDown)
        {
            // The half-pixel inset keeps the one-pixel outline inside the button. With a corner of
            // half the height, the ends are round: 15 for a button 30 high.
            const juce::Rectangle<float> pill(0.5f, 0.5f, static_cast<float>(width - 1),
                                              static_cast<float>(height - 1));
            const auto corner = static_cast<float>(height) / 2.0f;
            g.setColour(Palette::whiteAt50);
            g.drawRoundedRectangle(pill, corner, 1.0f);
            g.setColour(Palette::whiteAt10);
            g.fillRoundedRectangle(pill, corner);
        }
        g.setColour(Palette::whiteAt90);
        g.setFont(getMediumTypeface().withPointHeight(12.0f));
        // Ten pixels stay free on each side; a button narrower than 20 gets a width of zero
        // instead of a negative one.
        g.drawText(button.getButtonText(), juce::Rectangle<int>(10, 0, std::max(0, width - 20), height),
                   juce::Justification::centred, true);
        return;
    }

    // The text takes the same colour as the outline, so both fade when the button is disabled and
    // brighten under the mouse.
    g.setColour(pillColour(button, isMouseOver));
    g.setFont(getRegularTypeface().withPointHeight(11.0f));
    g.drawText(button.getButtonText(), juce::Rectangle<int>(0, height - pillBottomOffset, width, pillHeight),
               juce::Justification::centred, true);
}

void OrvantaLnf::drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver, bool isButtonDown)
{
    if (static_cast<bool>(button.getProperties()[radioToggleProperty]))
        drawRadioOptions(g, button);
    else
        LookAndFeel_V4::drawToggleButton(g, button, isMouseOver, isButtonDown);
}

// Shows one toggle as a choice between two labels. The text is split at its first slash: the left
// part stands for off, the right for on, so "A/B" with the toggle on selects "B", and "A/B/C"
// gives "A" and "B/C". Text without a slash is a single option, selected while the toggle is on.
void OrvantaLnf::drawRadioOptions(juce::Graphics& g, juce::ToggleButton& button)
{
    const auto text = button.getButtonText();
    const auto slash = text.indexOfChar('/');

    struct Option
    {
        juce::String label;
        bool value;
    };
    std::vector<Option> options;
    if (slash >= 0)
        options = { { text.substring(0, slash), false }, { text.substring(slash + 1), true } };
    else
        options = { { text, true } };

    const auto font = getMediumTypeface().withPointHeight(12.0f);
    const auto selectedPicture = picture(Artwork::radio_on_icon_png, Artwork::radio_on_icon_pngSize);
    const auto otherPicture = picture(Artwork::radio_off_icon_png, Artwork::radio_off_icon_pngSize);
    g.setFont(font);

    // Each piece is cut from the left of what remains. removeFromLeft never takes more than is
    // there, so a button that is too narrow ends in empty rectangles instead of drawing past its
    // edge.
    auto area = button.getLocalBounds();
    for (const auto& option : options)
    {
        const auto selected = option.value == button.getToggleState();
        const auto cell = area.removeFromLeft(radioCell);
        // Needed in every round: the colour of the previous label would otherwise leave its
        // opacity on this picture.
        g.setOpacity(1.0f);
        g.drawImage(selected ? selectedPicture : otherPicture,
                    cell.withSizeKeepingCentre(radioCell, radioCell).toFloat(), juce::RectanglePlacement::centred);
        area.removeFromLeft(radioGap);

        // Rounded up, since a box even a fraction too narrow would shorten the label with an
        // ellipsis: 30.2 becomes 31.
        const auto labelWidth =
            std::min(area.getWidth(), juce::roundToInt(std::ceil(font.getStringWidthFloat(option.label))));
        g.setColour(selected ? Palette::whiteAt90 : Palette::whiteAt40);
        g.drawText(option.label, area.removeFromLeft(labelWidth), juce::Justification::centredLeft, true);
        area.removeFromLeft(radioOptionGap);
    }
}

void OrvantaLnf::drawPopupMenuBackground(juce::Graphics& g, int width, int height)
{
    const auto w = static_cast<float>(width);
    const auto h = static_cast<float>(height);
    // Where windows cannot be see-through (an X display without a compositor) JUCE makes the menu opaque, and its
    // corners would keep whatever the window's memory held: white squares. There they take the editor's dark instead.
    g.fillAll(juce::Desktop::canUseSemiTransparentWindows() ? Palette::blackAt0 : Palette::grey1A);
    g.setColour(Palette::grey38);
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, menuCorner);
    // The two outlines are inset by one and two pixels, so that the dark one and the light one lie
    // side by side instead of covering each other.
    g.setColour(Palette::blackAt80);
    g.drawRoundedRectangle(1.0f, 1.0f, w - 2.0f, h - 2.0f, menuCorner, 1.0f);
    g.setColour(Palette::whiteAt25);
    g.drawRoundedRectangle(2.0f, 2.0f, w - 4.0f, h - 4.0f, menuCorner, 1.0f);
}

void OrvantaLnf::drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                                   bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                                   const juce::String&, const juce::Drawable*, const juce::Colour*)
{
    // A separator leaves its space blank; the other items draw their own dividing line below.
    if (isSeparator)
        return;

    const auto x = area.getX();
    const auto y = area.getY();
    const auto w = area.getWidth();
    const auto h = area.getHeight();

    if (isHighlighted)
    {
        g.setColour(Palette::whiteAt5);
        // Stops one pixel short of the bottom, where the dividing line goes.
        g.fillRect(x, y, w, std::max(0, h - 1));
    }

    if (isTicked && tick != nullptr)
    {
        // Recolouring alters the drawing itself, so it is done on a copy; the member must keep its
        // pure white for the next replacement to find.
        const auto mark = tick->createCopy();
        mark->replaceColour(Palette::white, Palette::whiteAt75);
        // The offsets centre the mark vertically: in an item 27 high it starts at (27 - 23) / 2 +
        // 8 = 10 and ends at 17, leaving ten pixels above and below.
        mark->drawWithin(g,
                         juce::Rectangle<float>(static_cast<float>(x + w - 25),
                                                static_cast<float>(y + (h - 23) / 2 + 8), 10.0f, 7.0f),
                         juce::RectanglePlacement::fillDestination, 1.0f);
    }

    if (hasSubMenu && subMenuArrow != nullptr)
    {
        // Copied for the same reason as the tick, and here the colour also changes with the
        // highlight. In an item 27 high the arrow runs from 8 to 19.
        const auto arrow = subMenuArrow->createCopy();
        arrow->replaceColour(Palette::white, isHighlighted ? Palette::whiteAt90 : Palette::whiteAt45);
        arrow->drawWithin(g,
                          juce::Rectangle<float>(static_cast<float>(x + w - 23),
                                                 static_cast<float>(y + (h - 27) / 2 + 8), 6.0f, 11.0f),
                          juce::RectanglePlacement::fillDestination, 1.0f);
    }

    g.setColour(isActive ? Palette::whiteAt90 : Palette::whiteAt50);
    g.setFont(getMediumTypeface().withPointHeight(12.0f));
    // An item 200 wide gives its text the span from 20 to 162; one narrower than 58 gives it none.
    g.drawText(text, juce::Rectangle<int>(x + menuTextLeft, y, std::max(0, w - menuTextLeft - menuTextRightMargin), h),
               juce::Justification::centredLeft, true);

    g.setColour(Palette::blackAt15);
    g.fillRect(x + 3, y + h - 1, w - 6, 1);
}

void OrvantaLnf::drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                              int buttonWidth, int buttonHeight, juce::ComboBox& box)
{
    if (!isSettingsCombo(box))
    {
        LookAndFeel_V4::drawComboBox(g, width, height, isButtonDown, buttonX, buttonY, buttonWidth, buttonHeight, box);
        return;
    }

    // A settings box is only an outline with round ends: no fill and no arrow, so the button's
    // position is not used. The limits at zero guard against a box that has no size yet.
    const auto h = static_cast<float>(std::max(0, height - 1));
    g.setColour(Palette::whiteAt20);
    g.drawRoundedRectangle(0.5f, 0.5f, static_cast<float>(std::max(0, width - 1)), h, static_cast<float>(height) / 2.0f,
                           1.0f);
}

juce::Font OrvantaLnf::getComboBoxFont(juce::ComboBox& box)
{
    return isSettingsCombo(box) ? getMediumTypeface().withPointHeight(12.0f) : LookAndFeel_V4::getComboBoxFont(box);
}

void OrvantaLnf::positionComboBoxText(juce::ComboBox& box, juce::Label& label)
{
    if (!isSettingsCombo(box))
    {
        LookAndFeel_V4::positionComboBoxText(box, label);
        return;
    }
    // No arrow is drawn in this look, so the label may take the whole box except two pixels on
    // each side.
    label.setBounds(2, 2, std::max(0, box.getWidth() - 4), std::max(0, box.getHeight() - 4));
    label.setFont(getComboBoxFont(box));
}

void OrvantaLnf::drawResizableWindowBorder(juce::Graphics& g, int width, int height,
                                           const juce::BorderSize<int>& border, juce::ResizableWindow&)
{
    if (border.getTop() == 0 && border.getLeft() == 0 && border.getBottom() == 0 && border.getRight() == 0)
        return;

    // What the border encloses: a window of 400 by 300 with 4 on every side leaves 392 by 292,
    // starting at (4, 4).
    const juce::Rectangle<int> inner(border.getLeft(), border.getTop(), width - border.getLeftAndRight(),
                                     height - border.getTopAndBottom());
    juce::Graphics::ScopedSaveState state(g);
    // Keeps the fill below off the content area. The saved state puts the clip back when the
    // method returns.
    g.excludeClipRegion(inner);
    g.setColour(Palette::grey1C);
    g.fillRect(0, 0, width, height);
    g.setColour(Palette::grey38);
    g.drawRect(0, 0, width, height, 1);
    // One pixel larger than the content on each side, so that this line falls in the border and
    // not in the excluded area.
    g.drawRect(inner.expanded(1), 1);
}

void OrvantaLnf::drawFileBrowserRow(juce::Graphics& g, int width, int height, const juce::File& file,
                                    const juce::String& filename, juce::Image* icon, const juce::String& fileSize,
                                    const juce::String& fileTime, bool isDirectory, bool isItemSelected, int itemIndex,
                                    juce::DirectoryContentsDisplayComponent& list)
{
    // JUCE writes a file's size and date in a fixed dark grey that the dark list all but hides. Here they are written
    // in the row's own colour, fainter than the name, in the places JUCE keeps for them in a wide row.
    constexpr int narrowestWithDetails = 451;
    constexpr float sizeStart = 0.7f;
    constexpr float dateStart = 0.8f;
    constexpr int gap = 8;
    constexpr float detailAlpha = 0.6f;

    // The size and date go in as empty strings, so that JUCE draws the icon and name but leaves
    // the details to the code below.
    LookAndFeel_V4::drawFileBrowserRow(g, width, height, file, filename, icon, {}, {}, isDirectory, isItemSelected,
                                       itemIndex, list);

    if (width < narrowestWithDetails || isDirectory)
        return;

    // The list's interface is not itself a component, hence the cast. Asking the component first
    // respects colours set on that list; otherwise this look's own colour serves.
    const auto* listComponent = dynamic_cast<juce::Component*>(&list);
    const auto colourId = isItemSelected ? juce::DirectoryContentsDisplayComponent::highlightedTextColourId
                                         : juce::DirectoryContentsDisplayComponent::textColourId;
    const auto colour = listComponent != nullptr ? listComponent->findColour(colourId) : findColour(colourId);
    const auto sizeX = juce::roundToInt(static_cast<float>(width) * sizeStart);
    const auto dateX = juce::roundToInt(static_cast<float>(width) * dateStart);

    g.setColour(colour.withMultipliedAlpha(detailAlpha));
    g.setFont(static_cast<float>(height) * 0.5f);
    // In a row 500 wide the size fills 350 to 392 and the date 400 to 492, both set to the right
    // with a gap of 8 after them.
    g.drawFittedText(fileSize, sizeX, 0, dateX - sizeX - gap, height, juce::Justification::centredRight, 1);
    g.drawFittedText(fileTime, dateX, 0, width - gap - dateX, height, juce::Justification::centredRight, 1);
}

// The path from JUCE already includes the arrow. It is filled, then stroked dark, then stroked
// lighter and thinner along the same line. The image offered for caching is left alone, so the
// path is painted afresh each time.
void OrvantaLnf::drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics& g, const juce::Path& path, juce::Image&)
{
    g.setColour(Palette::grey26);
    g.fillPath(path);
    g.setColour(Palette::blackAt80);
    g.strokePath(path, juce::PathStrokeType(1.0f));
    g.setColour(Palette::whiteAt25);
    g.strokePath(path, juce::PathStrokeType(0.75f));
}

int OrvantaLnf::getCallOutBoxBorderSize(const juce::CallOutBox&)
{
    return 12;
}

float OrvantaLnf::getCallOutBoxCornerSize(const juce::CallOutBox&)
{
    return 12.0f;
}

// Draws a dashed outline without a fill, so what lies under the lasso stays fully visible. The
// dashes start anew at each corner: an edge 12 long is drawn at 0 to 3, 5 to 8 and 10 to 12.
void OrvantaLnf::drawLasso(juce::Graphics& g, juce::Component& lasso)
{
    const auto bounds = lasso.getLocalBounds().toFloat();
    const float dashes[] { 3.0f, 2.0f };
    const juce::Line<float> edges[] {
        { bounds.getTopLeft(), bounds.getTopRight() },
        { bounds.getTopRight(), bounds.getBottomRight() },
        { bounds.getBottomRight(), bounds.getBottomLeft() },
        { bounds.getBottomLeft(), bounds.getTopLeft() },
    };

    // The colour's number is the same for every item type of the lasso template, so the int
    // version serves them all.
    g.setColour(lasso.findColour(juce::LassoComponent<int>::lassoOutlineColourId));
    for (const auto& edge : edges)
        g.drawDashedLine(edge, dashes, 2, 2.0f);
}
} // namespace Orvanta::UI::Style
