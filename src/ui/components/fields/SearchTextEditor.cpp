/*
 * Builds a single-line search field on juce's text editor, adding a magnifier, a placeholder, an
 * outline and a clear button in one of two styles. The field listens to itself, so a reported text
 * change reaches updateClearButton(), which the pill style needs to hide its button while empty.
 * The clear button empties the text, tells the listeners and then passes the focus on. The
 * magnifier is painted beneath the text, the placeholder and outline above it.
 */
#include "ui/components/fields/SearchTextEditor.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/style/TextFields.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
/** Room for the magnifier on the left and the clear button on the right. */
constexpr int iconSpace = 28;
constexpr int pillIconSpace = 24;

// Measured from the right edge to the button's left side: with a width of 24 this leaves 2 pixels
// free at the right.
constexpr int clearButtonInset = 26;
constexpr int clearButtonWidth = 24;

/** The cross is drawn larger than its button, overflowing evenly, as the pictures leave room around it. */
constexpr int clearIconSize = 28;

constexpr float pillIconSize = 24.0f;
constexpr float placeholderHeight = 12.0f;
} // namespace

SearchTextEditor::SearchTextEditor(juce::String placeholderText)
    : CaretWhileFocused(juce::String(), static_cast<juce::juce_wchar>(0)),
      placeholder(std::move(placeholderText)),
      clearButton(makeIconImages(clearIconSize, clearIconSize, Resources::Artwork::clear_on_icon_png,
                                 Resources::Artwork::clear_on_icon_pngSize, Resources::Artwork::clear_off_icon_png,
                                 Resources::Artwork::clear_off_icon_pngSize))
{
    using namespace Resources::Artwork;

    setMultiLine(false, true);
    setBorder({ 0, iconSpace, 0, iconSpace });
    setJustification(juce::Justification::centredLeft);

    searchIcon = juce::ImageCache::getFromMemory(search_icon_png, search_icon_pngSize);
    clearButton.onClick = [this] { clearAndLetGoOfFocus(); };
    addAndMakeVisible(clearButton);
    addListener(this);

    UI::Style::applyTextFieldColours(*this);
}

SearchTextEditor::~SearchTextEditor()
{
    removeListener(this);
}

void SearchTextEditor::setStyle(Style newStyle)
{
    style = newStyle;
    // Only the left side differs, as the clear button takes the same room in both styles.
    setBorder({ 0, style == Style::pill ? pillIconSpace : iconSpace, 0, iconSpace });
    updateClearButton();
    repaint();
}

void SearchTextEditor::textEditorTextChanged(juce::TextEditor&)
{
    updateClearButton();
}

void SearchTextEditor::updateClearButton()
{
    // The standard style keeps its button even when empty; only the pill depends on the text.
    clearButton.setVisible(style == Style::standard || !isEmpty());
}

void SearchTextEditor::clearAndLetGoOfFocus()
{
    // The text editor's own clear() tells no listener, and the list being searched would stay filtered.
    setText({}, true);

    // Back to the placeholder: the focus goes to whoever above takes it, or nowhere.
    for (auto* ancestor = getParentComponent(); ancestor != nullptr; ancestor = ancestor->getParentComponent())
    {
        if (ancestor->getWantsKeyboardFocus())
        {
            ancestor->grabKeyboardFocus();
            break;
        }
    }
    // Still true when no ancestor took the focus. The argument counts the children too, so a
    // focused clear button also lets go.
    if (hasKeyboardFocus(true))
        giveAwayKeyboardFocus();
    repaint();
}

void SearchTextEditor::resized()
{
    juce::TextEditor::resized();
    clearButton.setBounds(getWidth() - clearButtonInset, 2, clearButtonWidth, std::max(0, getHeight() - 4));
}

void SearchTextEditor::paint(juce::Graphics& g)
{
    juce::TextEditor::paint(g);

    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    if (style == Style::pill)
    {
        // Centred on the height: at 30 pixels the picture starts at 15 - 12 = 3.
        g.drawImageWithin(searchIcon, 3, juce::roundToInt(h / 2.0f - pillIconSize / 2.0f),
                          static_cast<int>(pillIconSize), static_cast<int>(pillIconSize),
                          juce::RectanglePlacement::centred);
        return;
    }
    // The opposite of the placeholder's condition: in this style both use the same place at the
    // left.
    if (hasKeyboardFocus(false) || !isEmpty())
        g.drawImage(
            searchIcon,
            { 2.0f, 2.0f, std::max(0.0f, std::min(w, static_cast<float>(iconSpace)) - 4.0f), std::max(0.0f, h - 4.0f) },
            juce::RectanglePlacement::centred);
}

void SearchTextEditor::paintOverChildren(juce::Graphics& g)
{
    using namespace UI::Style::Palette;
    const auto w = getWidth();
    const auto h = getHeight();

    if (!hasKeyboardFocus(false) && isEmpty())
    {
        // The pill's magnifier is always there, so its placeholder starts after the border that
        // makes room for it.
        const auto indent = style == Style::pill ? getBorder().getLeft() + getLeftIndent() : getLeftIndent();
        g.setColour(whiteAt45);
        g.setFont(UI::Style::getMediumTypeface().withPointHeight(placeholderHeight));
        g.drawText(placeholder, juce::Rectangle<int>(indent, 0, std::max(0, w - indent), h),
                   juce::Justification::centredLeft, true);
    }

    // Half a pixel in, so that the one-pixel line covers whole pixels and stays inside the bounds.
    const juce::Rectangle<float> outline(0.5f, 0.5f, static_cast<float>(std::max(0, w - 1)),
                                         static_cast<float>(std::max(0, h - 1)));
    if (style == Style::pill)
    {
        g.setColour(whiteAt20);
        g.drawRoundedRectangle(outline, static_cast<float>(h) / 2.0f, 1.0f);
    }
    else
    {
        g.setColour(whiteAt10);
        g.drawRoundedRectangle(outline, 2.0f, 1.0f);
    }
}
} // namespace Orvanta::UI::Components
