/*
 * Draws and drives two kinds of list column: one of plain names with a folder menu on the selected
 * row, and one of chord sets with favourite stars and a detection menu. Both fetch their data
 * through a provider callback in refresh(), turn it into fixed-height row rectangles in resized(),
 * and use those same rectangles for painting, hover and clicks. A click either opens a menu or
 * selects the row and reports its index through onSelect. Setting the selection from code does not
 * report it, so a caller that wants the reaction has to invoke onSelect as well.
 */
#include "ui/layout/browse/ChordSetListColumns.h"

#include "core/data/chord_sets/ChordSets.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/layout/browse/BrowseComponentDetectMenuActions.h"
#include "ui/style/Fonts.h"

#include <ArtworkResources.h>

#include <map>

namespace Orvanta::UI::Layout
{
namespace Style = ChordSetColumnStyle;

namespace
{
constexpr int rowHeight = BrowseComponent::ChordSetList::rowHeight;
constexpr int starSize = 44;
// Measured from the column's right edge to the star's left edge: 56 minus the star's 44 leaves 12
// pixels free on its right.
constexpr int starRightInset = 56;
// The x here is a distance back from the row's right edge and the y a distance down from its top.
// In a row 200 wide the arrow covers 170 to 176.
const juce::Rectangle<float> chevronArea { 30.0f, 17.0f, 6.0f, 11.0f };

juce::Image loadMenuIcon()
{
    using namespace Resources::Artwork;
    return juce::ImageCache::getFromMemory(menu_on_icon_png, menu_on_icon_pngSize);
}

// The rows touch without gaps and depend on the count and the width alone, not on the column's
// height. A count of 0 gives an empty list.
std::vector<juce::Rectangle<float>> layOutRows(int count, int width)
{
    std::vector<juce::Rectangle<float>> rows;

    for (int i = 0; i < count; ++i)
        rows.emplace_back(0.0f, static_cast<float>(rowHeight * i), static_cast<float>(width),
                          static_cast<float>(rowHeight));

    return rows;
}

/** The three dots sit in the margin left of the row's text. */
juce::Rectangle<float> menuIconBounds(const juce::Rectangle<float>& row, const juce::Image& icon)
{
    // The scaled icon is centred in the space that it would fill unscaled, or in the row if that
    // is narrower, then moved 20 pixels left. An icon 120 wide, for example, is drawn 78 wide at
    // (120 - 78) / 2 - 20 = 1 from the row's left edge.
    const auto iw = static_cast<float>(icon.getWidth());
    const auto ih = static_cast<float>(icon.getHeight());
    const auto s = Style::menuIconScale;
    return { row.getX() + (std::min(row.getWidth(), iw) - s * iw) / 2.0f - 20.0f,
             row.getY() + (static_cast<float>(rowHeight) - s * ih) / 2.0f, s * iw, s * ih };
}

// A rectangle contains its top edge but not its bottom edge, so a point on the border of two rows
// belongs to the lower one. The -1 for no row is also what hoveredIndex holds when nothing is lit,
// so hitTest() can store the result as it is.
int rowAt(const std::vector<juce::Rectangle<float>>& rows, juce::Point<float> point)
{
    for (size_t i = 0; i < rows.size(); ++i)
        if (rows[i].contains(point))
            return static_cast<int>(i);

    return -1;
}

void paintColumnBorder(juce::Graphics& g, const juce::Component& column)
{
    g.setColour(Style::bottomLine);
    g.fillRect(column.getWidth() - 1, 0, 1, column.getHeight());
}

void paintRow(juce::Graphics& g, const juce::Rectangle<float>& row, const juce::String& text, bool selected,
              bool hovered, bool focused, bool brightenText)
{
    // The fill stops a pixel short on the right and at the bottom, which keeps the column border
    // painted beforehand from being covered. The plain background goes first because the hover
    // colour is translucent and needs something to blend with.
    const auto cell = row.withTrimmedRight(1.0f).withTrimmedBottom(1.0f);
    g.setColour(Style::background);
    g.fillRect(cell);

    // Selection wins over hover, and focus changes the look of the selected row alone.
    const auto rowColour = selected
                               ? (focused ? Style::selectedRow.brighter(Style::focusBrightening) : Style::selectedRow)
                           : hovered ? Style::hoveredRow
                                     : juce::Colours::transparentBlack;
    g.setColour(rowColour);
    g.fillRect(cell);

    g.setColour(Style::topLine);
    g.fillRect(row.getX(), row.getY(), row.getWidth(), 1.0f);
    // A light line just inside the column's dark border: in a column 200 wide the light one is at
    // x 198 and the dark one at 199.
    g.fillRect(row.getRight() - 2.0f, row.getY(), 1.0f, row.getHeight());
    g.setColour(Style::bottomLine);
    g.fillRect(row.getX(), row.getBottom() - 1.0f, row.getWidth(), 1.0f);

    auto textColour = selected ? Style::selectedText : Style::text;

    if (selected && focused && brightenText)
        textColour = textColour.brighter(Style::focusBrightening);

    g.setColour(textColour);
    g.setFont(UI::Style::getRegularTypeface().withHeight(Style::fontHeight));
    g.drawText(text, row.withTrimmedLeft(static_cast<float>(Style::textInset)), juce::Justification::centredLeft, true);
}
} // namespace

//======================================================================================================================
BrowseComponent::ChordSetList::MenuComponent::MenuComponent(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse), menuIcon(loadMenuIcon())
{
    // The ids start at 1 because JUCE reports 0 when a menu is dismissed without a choice.
    folderMenu.addItem(static_cast<int>(FolderMenuItem::rename), "Rename Folder");
    folderMenu.addItem(static_cast<int>(FolderMenuItem::remove), "Delete Folder");
    folderMenu.addItem(static_cast<int>(FolderMenuItem::create), "Create Folder");
    folderMenu.addItem(static_cast<int>(FolderMenuItem::reveal), "Reveal Location");

    // This gives null if the data cannot be read as a drawing, hence the checks here and in
    // paint().
    selectionArrow = juce::Drawable::createFromImageData(Resources::Artwork::arrow_right_select_svg,
                                                         Resources::Artwork::arrow_right_select_svgSize);

    if (selectionArrow != nullptr)
        selectionArrow->replaceColour(juce::Colours::white, Style::text);

    setRepaintsOnMouseActivity(true);
}

void BrowseComponent::ChordSetList::MenuComponent::refresh()
{
    // Both indices refer to the old items, so they are cleared before the new ones arrive. Nothing
    // is reported through onSelect.
    hoveredIndex = -1;
    selectedIndex = -1;

    if (itemsProvider)
        items = itemsProvider();

    // Called by hand, since a new number of items changes the rows without changing the
    // component's size.
    resized();
    repaint();
}

// The index is not checked: one outside the rows, such as -1, matches no row in paint() and so
// shows no selection.
void BrowseComponent::ChordSetList::MenuComponent::setSelectedIndex(int index)
{
    selectedIndex = index;
    repaint();
}

void BrowseComponent::ChordSetList::MenuComponent::setFocused(bool shouldBeFocused)
{
    if (std::exchange(focused, shouldBeFocused) != shouldBeFocused)
        repaint();
}

void BrowseComponent::ChordSetList::MenuComponent::setShowFolderMenu(bool shouldShow)
{
    showFolderMenu = shouldShow;
    resized();
    repaint();
}

// A row out of range gives an empty rectangle, which contains no point, so callers can test a
// click against it without a check of their own.
juce::Rectangle<float> BrowseComponent::ChordSetList::MenuComponent::getRowBounds(int row) const
{
    return juce::isPositiveAndBelow(row, static_cast<int>(rows.size())) ? rows[static_cast<size_t>(row)]
                                                                        : juce::Rectangle<float>();
}

juce::Rectangle<float> BrowseComponent::ChordSetList::MenuComponent::getMenuIconBounds(int row) const
{
    return juce::isPositiveAndBelow(row, static_cast<int>(menuIcons.size())) ? menuIcons[static_cast<size_t>(row)]
                                                                             : juce::Rectangle<float>();
}

void BrowseComponent::ChordSetList::MenuComponent::resized()
{
    rows = layOutRows(items.size(), getWidth());
    // Entry i of menuIcons belongs to entry i of rows, so the two are rebuilt together.
    menuIcons.clear();

    for (const auto& row : rows)
        menuIcons.push_back(menuIconBounds(row, menuIcon));
}

void BrowseComponent::ChordSetList::MenuComponent::paint(juce::Graphics& g)
{
    paintColumnBorder(g, *this);

    for (int i = 0; i < static_cast<int>(rows.size()); ++i)
    {
        const auto& row = rows[static_cast<size_t>(i)];
        const auto selected = i == selectedIndex;
        paintRow(g, row, items[i], selected, i == hoveredIndex, focused, false);

        if (!selected)
            continue;

        if (selectionArrow != nullptr)
            selectionArrow->drawWithin(
                g, chevronArea.withX(row.getRight() - chevronArea.getX()).withY(row.getY() + chevronArea.getY()),
                juce::RectanglePlacement::stretchToFit, 1.0f);

        // The same two conditions, the flag and the selected row, decide in mouseDown() whether a
        // click on the dots counts.
        if (showFolderMenu)
            g.drawImage(menuIcon, getMenuIconBounds(i), juce::RectanglePlacement::stretchToFit);
    }
}

// Also tracks the hover: JUCE asks this while it looks for the component under the pointer, so no
// mouseMove() is needed. It repaints on a change of row alone, and it accepts the whole column,
// including the space below the last row, where the hovered row becomes -1.
bool BrowseComponent::ChordSetList::MenuComponent::hitTest(int x, int y)
{
    const auto row = rowAt(rows, { static_cast<float>(x), static_cast<float>(y) });

    if (row != hoveredIndex)
    {
        hoveredIndex = row;
        repaint();
    }

    return getLocalBounds().contains(x, y);
}

// Once the pointer has left, hitTest() may not be asked again, so the last lit row is cleared
// here.
void BrowseComponent::ChordSetList::MenuComponent::mouseExit(const juce::MouseEvent&)
{
    hoveredIndex = -1;
    repaint();
}

void BrowseComponent::ChordSetList::MenuComponent::mouseDown(const juce::MouseEvent& event)
{
    const auto row = rowAt(rows, event.position);

    if (row < 0)
        return;

    // Tested before the selection below. The row must already be selected, so a first click
    // selects it and a later one on its dots opens the menu. Such a click ends here even if the
    // folder is no longer found.
    if (showFolderMenu && row == selectedIndex && getMenuIconBounds(row).contains(event.position))
    {
        const auto userFolder = Plugin::getChordSetsFolder();

        // The folder that the scan found under this name: a name such as "~" or ".." must not lead elsewhere.
        if (const auto folder = findUserFolder(userFolder, items[row]))
        {
            // The menu answers later, when the column may be gone or show other items. The
            // callback therefore holds a weak reference to the column and its own copies of both
            // paths.
            Utility::showPopupMenuInEditor(
                folderMenu, processor.getActiveEditor(), juce::PopupMenu::Options(),
                [weak = juce::WeakReference<MenuComponent>(this), folder = *folder, userFolder](int itemId)
                {
                    if (auto* column = weak.get())
                        column->handleFolderMenu(itemId, folder, userFolder);
                });
        }

        return;
    }

    // Set before the report, so that a handler reading getSelectedIndex() sees the new row. A
    // click on the row already selected is reported again.
    selectedIndex = row;
    repaint();

    if (onSelect)
        onSelect(row);
}

//======================================================================================================================
BrowseComponent::ChordSetList::EntriesComponent::EntriesComponent(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse), menuIcon(loadMenuIcon())
{
    setRepaintsOnMouseActivity(true);
}

BrowseComponent::ChordSetList::EntriesComponent::~EntriesComponent() = default;

void BrowseComponent::ChordSetList::EntriesComponent::refresh()
{
    hoveredIndex = -1;
    selectedIndex = -1;

    if (entriesProvider)
        entries = entriesProvider();

    // Every star is tied to the entry it was made for, while showStarsInView() reuses stars by row
    // number. Left in place, they would end up beside the new entries.
    stars.clear();
    firstStarredRow = 0;

    // A name with two uuids among the sets is shown with the subcategory beside it.
    std::map<juce::String, std::pair<juce::Uuid, bool>> uuidsByName;

    // The first set of a name is stored with false, and a later one with a different uuid turns
    // that to true. The same set listed twice does not count: for A/1, A/1, B/2, A/3 the flag is
    // true for A and false for B.
    for (const auto& set : entries)
        if (const auto [found, isFirst] = uuidsByName.try_emplace(set->name, set->uuid, false);
            !isFirst && found->second.first != set->uuid)
            found->second.second = true;

    // A second pass, because a later entry can still change the flag of an earlier one. The result
    // has one flag per entry, which getRowText() relies on.
    namesakes.clear();

    for (const auto& set : entries)
        namesakes.push_back(uuidsByName.at(set->name).second);

    resized();
    repaint();
}

juce::Range<int> BrowseComponent::ChordSetList::EntriesComponent::getRowsInView() const
{
    auto area = getLocalBounds();

    // The parent's bounds are converted to this column's coordinates, so what remains is the part
    // that can be seen.
    if (const auto* parent = getParentComponent())
        area = area.getIntersection(getLocalArea(parent, parent->getLocalBounds()));

    const auto count = static_cast<int>(entries.size());

    if (area.isEmpty())
        return {};

    // The start is rounded down and the end up, which takes in rows cut by an edge. Were rows 50
    // high, a view from 120 to 260 would give 120 / 50 = 2 and (260 + 49) / 50 = 6, that is rows 2
    // to 5. Limiting the end from below by the start keeps the range from turning round.
    const auto first = juce::jlimit(0, count, area.getY() / rowHeight);
    return { first, juce::jlimit(first, count, (area.getBottom() + rowHeight - 1) / rowHeight) };
}

void BrowseComponent::ChordSetList::EntriesComponent::showStarsInView()
{
    const auto inView = getRowsInView();
    std::vector<std::unique_ptr<Components::LinkedFavouritesToggle>> starsInView;

    for (auto row = inView.getStart(); row < inView.getEnd(); ++row)
    {
        // A row that stays in view keeps its star; those that went out of view go with theirs.
        const juce::Rectangle bounds { getWidth() - starRightInset, rowHeight * row, starSize, starSize };

        // With stars for rows 10 to 19 and a view of 12 to 21, rows 12 to 19 take over stars 2 to
        // 9 and rows 20 and 21 get new ones. For a row above the old first one the subtraction
        // wraps to a huge number, which the first condition keeps from being used.
        if (const auto kept = static_cast<size_t>(row - firstStarredRow); row >= firstStarredRow && kept < stars.size())
        {
            starsInView.push_back(std::move(stars[kept]));
            starsInView.back()->setBounds(bounds);
            continue;
        }

        // Placed before it shows, since JUCE asks the display about each showing component that moves.
        auto& star = *starsInView.emplace_back(std::make_unique<Components::LinkedFavouritesToggle>(
            Core::Data::ChordSets::getBrowseCategoryPath(*entries[static_cast<size_t>(row)], pathSeparator),
            processor.getFavoriteChordSets()));
        star.setBounds(bounds);
        addAndMakeVisible(star);
    }

    // The assignment destroys the stars not moved over, which also removes them from this
    // component. The first row must change with it, as it gives the positions in the vector their
    // meaning.
    stars = std::move(starsInView);
    firstStarredRow = inView.getStart();
}

void BrowseComponent::ChordSetList::EntriesComponent::setSelectedIndex(int index)
{
    selectedIndex = index;
    repaint();
}

void BrowseComponent::ChordSetList::EntriesComponent::setFocused(bool shouldBeFocused)
{
    if (std::exchange(focused, shouldBeFocused) != shouldBeFocused)
        repaint();
}

void BrowseComponent::ChordSetList::EntriesComponent::setDetectMode(bool shouldBeInDetectMode)
{
    detectMode = shouldBeInDetectMode;
    resized();
    repaint();
}

juce::String BrowseComponent::ChordSetList::EntriesComponent::getRowText(int row) const
{
    if (!juce::isPositiveAndBelow(row, static_cast<int>(entries.size())))
        return {};

    const auto& set = *entries[static_cast<size_t>(row)];
    const auto namesake = namesakes[static_cast<size_t>(row)];
    // A set named "Soft" in the subcategory "Pop" reads "Soft (Pop)" if it has a namesake. Without
    // a subcategory the name stands alone.
    return namesake && set.subcategory.isNotEmpty() ? set.name + " (" + set.subcategory + ")" : set.name;
}

juce::Rectangle<float> BrowseComponent::ChordSetList::EntriesComponent::getRowBounds(int row) const
{
    return juce::isPositiveAndBelow(row, static_cast<int>(rows.size())) ? rows[static_cast<size_t>(row)]
                                                                        : juce::Rectangle<float>();
}

juce::Rectangle<float> BrowseComponent::ChordSetList::EntriesComponent::getMenuIconBounds(int row) const
{
    return juce::isPositiveAndBelow(row, static_cast<int>(menuIcons.size())) ? menuIcons[static_cast<size_t>(row)]
                                                                             : juce::Rectangle<float>();
}

Components::LinkedFavouritesToggle* BrowseComponent::ChordSetList::EntriesComponent::getFavouriteToggle(int row) const
{
    // With the first star at row 10, row 12 is star 2, and row 9 gives -1 and so null. The pointer
    // is good until its row leaves the view or refresh() runs.
    const auto index = row - firstStarredRow;
    return juce::isPositiveAndBelow(index, static_cast<int>(stars.size())) ? stars[static_cast<size_t>(index)].get()
                                                                           : nullptr;
}

void BrowseComponent::ChordSetList::EntriesComponent::resized()
{
    rows = layOutRows(static_cast<int>(entries.size()), getWidth());
    menuIcons.clear();

    for (const auto& row : rows)
        menuIcons.push_back(menuIconBounds(row, menuIcon));

    showStarsInView();
}

// A viewport scrolls by moving its content, so this is where scrolling swaps the stars.
void BrowseComponent::ChordSetList::EntriesComponent::moved()
{
    showStarsInView();
}

// A taller parent can uncover rows without moving or resizing this column.
void BrowseComponent::ChordSetList::EntriesComponent::parentSizeChanged()
{
    showStarsInView();
}

void BrowseComponent::ChordSetList::EntriesComponent::paint(juce::Graphics& g)
{
    g.fillAll(Style::background);
    paintColumnBorder(g, *this);

    const auto clip = g.getClipBounds();
    // The division gives the row at the clip's bottom edge and the 1 makes the end exclusive. If
    // the edge falls exactly between rows, one row more is drawn outside the clip, with no visible
    // effect.
    const auto end = std::min(static_cast<int>(rows.size()), clip.getBottom() / rowHeight + 1);

    for (auto i = std::max(0, clip.getY() / rowHeight); i < end; ++i)
    {
        paintRow(g, rows[static_cast<size_t>(i)], getRowText(i), i == selectedIndex, i == hoveredIndex, focused, true);

        // Here the dots follow the pointer, unlike in the names column, where they belong to the
        // selected row.
        if (detectMode && i == hoveredIndex)
            g.drawImage(menuIcon, getMenuIconBounds(i), juce::RectanglePlacement::stretchToFit);
    }
}

bool BrowseComponent::ChordSetList::EntriesComponent::hitTest(int x, int y)
{
    const auto row = rowAt(rows, { static_cast<float>(x), static_cast<float>(y) });

    if (row != hoveredIndex)
    {
        hoveredIndex = row;
        repaint();
    }

    return getLocalBounds().contains(x, y);
}

void BrowseComponent::ChordSetList::EntriesComponent::mouseExit(const juce::MouseEvent&)
{
    hoveredIndex = -1;
    repaint();
}

void BrowseComponent::ChordSetList::EntriesComponent::mouseDown(const juce::MouseEvent& event)
{
    const auto row = rowAt(rows, event.position);

    if (row < 0)
        return;

    // A click on the dots leaves the selection as it was and does not call onSelect.
    if (detectMode && getMenuIconBounds(row).contains(event.position))
    {
        // Made when a menu is first opened and kept for later ones.
        if (!fileChooser)
            fileChooser = std::make_unique<Platform::FileChooser>();

        BrowseComponentDetectMenuActions::show(processor, *this, *fileChooser, entries[static_cast<size_t>(row)],
                                               { .refresh = onDetectionListChanged, .chordSetSaved = onUserSetSaved });
        return;
    }

    selectedIndex = row;
    repaint();

    if (onSelect)
        onSelect(row);
}
} // namespace Orvanta::UI::Layout
