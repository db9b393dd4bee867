/*
 * Gives each row in view a playable clip with its drawing and star, and takes them back when the
 * row leaves the view. The list decides by position which rows are seen and tells each one through
 * setShowsFavourite(); the row then gets or returns its clip through the list's two callbacks. A
 * row holds at most one clip at a time, and its uid is noUid while it holds none.
 */
#include "ui/components/motions/MotionPreviewList.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components::MotionPopUpMenu
{
namespace
{
namespace Palette = Style::Palette;
} // namespace

PreviewListRow::PreviewListRow(PreviewList& owner) : list(owner), stateObserver(*this, owner.getProcessor()) {}

PreviewListRow::~PreviewListRow()
{
    removePreview();
}

void PreviewListRow::createPreview()
{
    if (list.createPreviewClip)
    {
        // A clip still held is handed back before its uid is overwritten, or nothing could release
        // it later.
        if (previewClipUid != Core::Sequencer::noUid && list.releasePreviewClip)
            list.releasePreviewClip(previewClipUid);

        previewClipUid = list.createPreviewClip(entry);
    }

    preview = std::make_unique<MotionPreviewComponent>(list.getProcessor(), previewClipUid);
    preview->addMouseListener(&childHover, false);
    addAndMakeVisible(*preview);

    star = std::make_unique<LinkedFavouritesToggle>(entry.favouriteId, list.getProcessor().getFavoriteMotions());
    star->addMouseListener(&childHover, false);
    addAndMakeVisible(*star);

    resized();
}

void PreviewListRow::removePreview()
{
    // The drawing goes before its clip does: when it is destroyed under a held press, it still has
    // to stop the playback of that clip.
    star.reset();
    preview.reset();

    if (previewClipUid != Core::Sequencer::noUid && list.releasePreviewClip)
        list.releasePreviewClip(previewClipUid);

    // Makes a second call harmless. When the list has already emptied a row, the row's destructor
    // finds noUid here and does not reach for the list's callbacks, which are gone by then.
    previewClipUid = Core::Sequencer::noUid;
    resized();
}

void PreviewListRow::setShowsFavourite(bool shouldShow)
{
    // Acts only on a change, so a row that stays in view while the list scrolls keeps its clip.
    if (shouldShow && preview == nullptr)
        createPreview();
    else if (!shouldShow && preview != nullptr)
        removePreview();
}

void PreviewListRow::setEntry(const PreviewListEntry& newEntry)
{
    if (entry.isSameAs(newEntry))
        return;

    entry = newEntry;

    if (preview != nullptr)
    {
        // The clip is built from the entry and the star is bound to its favourite id, so neither
        // can be kept for another entry.
        removePreview();
        createPreview();
    }
}

void PreviewListRow::onStateRestored()
{
    // The restore replaced the preview arrangement; the owner knows that the old clip went with it.
    if (preview != nullptr)
    {
        removePreview();
        createPreview();
    }
}

void PreviewListRow::resized()
{
    const auto bounds = getLocalBounds();
    const auto shown = std::min(bounds.getWidth(), previewWidth);

    if (preview != nullptr)
    {
        preview->setBounds(bounds.getX() + previewLeft, bounds.getY(), std::max(shown - previewLeft, 0),
                           bounds.getHeight());
        // Set on each layout, which reaches every new drawing because createPreview() ends with
        // resized(). The row owns the drawing, so the captured pointer stays valid.
        preview->isHighlighted = [this] { return isMouseOver() || getState(); };
    }

    if (star != nullptr)
        star->setBounds(bounds.getX() + bounds.getWidth() - starColumn, 0, starSize, starSize);
}

void PreviewListRow::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto x = bounds.getX();
    const auto y = bounds.getY();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();
    const auto shown = std::min(w, previewWidth);
    // The width right of the drawing, less the star's size. A row 300 wide leaves 300 - 147 = 153,
    // so this is 109, and the text starts at 167 and is 89 wide. In a row narrower than the
    // drawing it is 0.
    const auto labelEnd = (w - shown) - std::min(w - shown, starSize);
    const auto selected = getState();
    const auto hovered = isMouseOver();

    g.setColour(selected ? Palette::teal5EADB2 : hovered ? Palette::teal5EADB2At75 : juce::Colours::transparentBlack);
    g.fillRect(x + 1, y + 1, std::max(w - 2, 0), std::max(h - 2, 0));

    g.setColour(Palette::blackAt15);
    g.fillRect(x, y + h - 1, w, 1);

    g.setColour(selected || hovered ? Palette::blackAt90 : Palette::whiteAt75);
    g.setFont(Style::getRegularTypeface().withPointHeight(12.0f));
    g.drawText(list.showMainText ? entry.text : entry.secondText, x + shown + previewLeft, y,
               std::max(labelEnd - previewLeft, 0), h, juce::Justification::centredLeft, true);
}

PreviewList::PreviewList(Plugin::PluginAudioProcessor& owner, CreateClip create, ReleaseClip release)
    : createPreviewClip(std::move(create)), releasePreviewClip(std::move(release)), processor(owner)
{
    setRowHeight(rowHeight);
}

PreviewList::~PreviewList()
{
    // The rows hand their clips back through this list's callbacks, which go before the base's rows do.
    for (const auto& [index, row] : getActiveRows())
        row->removePreview();
}

void PreviewList::showFavouritesWithin(juce::Rectangle<int> area)
{
    // A list inside a hidden panel is visible itself, but no one sees it: it holds no clips then.
    const auto shown = isShowing() ? area : juce::Rectangle<int>();

    for (const auto& [index, row] : getActiveRows())
    {
        // Rows are placed by index alone: at a height of 44, row 3 covers 132 to 176, so an area
        // that ends at 132 does not reach it.
        const juce::Rectangle<int> rowArea { 0, index * getRowHeight(), getViewWidth(), getRowHeight() };
        row->setShowsFavourite(!shown.isEmpty() && rowArea.intersects(shown));
    }
}

// JUCE reports a visibility change only to the component whose own flag changed, so the list has
// to be told when a panel around it shows or hides.
void PreviewList::parentVisibilityChanged()
{
    visibilityChanged();
}
} // namespace Orvanta::UI::Components::MotionPopUpMenu
