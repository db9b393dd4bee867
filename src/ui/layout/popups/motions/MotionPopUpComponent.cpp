/*
 * Drives the motion browser, in which up to four columns narrow a path of section, category,
 * folder and subfolder, and a preview list shows the motions that match it. A column's selection
 * callback resets the deeper part of the path, then opens the next column, shows the matching
 * motions or applies a leaf at once. The preview list is steered by replacing its filter,
 * refreshing its rows, making it visible and only then laying it out. Showing the panel replays
 * the target's present motion through the same callbacks, so the options that name the target must
 * be set before the panel becomes visible.
 */
#include "ui/layout/popups/motions/MotionPopUpComponent.h"

#include "core/data/expressions/ExpressionSets.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Components::TextListEntry;
namespace Palette = Style::Palette;

constexpr int searchFieldLeft = 16;
constexpr int searchFieldTop = 19;
constexpr int searchFieldHeight = 28;

struct SectionRow
{
    const char* text;
    MotionPopUpComponent::BaseMenu section;
    bool isLeaf;
    bool onlyForNewTracks;
};

// The row for new tracks stands last, so leaving it out does not shift the others.
constexpr std::array sectionRows {
    SectionRow { "All", MotionPopUpComponent::BaseMenu::all, false, false },
    SectionRow { "Favourites", MotionPopUpComponent::BaseMenu::favourites, false, false },
    SectionRow { "Articulations", MotionPopUpComponent::BaseMenu::articulations, false, false },
    SectionRow { "Expressions", MotionPopUpComponent::BaseMenu::expressions, false, false },
    SectionRow { "Moods", MotionPopUpComponent::BaseMenu::moods, false, false },
    SectionRow { "Genres", MotionPopUpComponent::BaseMenu::genres, false, false },
    SectionRow { "Create User Track", MotionPopUpComponent::BaseMenu::createUserTrack, true, true },
};

/** Which articulation categories the second column offers. */
enum class Offered
{
    always,
    forNewTracksWithoutClips,
    forNewTracks,
    // Not offered in the column; the "Create User Track" section writes this category's path
    // itself.
    never
};

struct ArticulationRow
{
    MotionPopUpComponent::Articulation category;
    bool isLeaf;
    Offered offered;
};

// A leaf is applied as soon as it is picked, while the others open a list of motions. A category
// that is not offered shifts the rows after it: without Chord Follow, Bass Follow is row 3. A
// category must therefore be told by its entry's payload and not by its row.
constexpr std::array articulationRows {
    ArticulationRow { MotionPopUpComponent::Articulation::arpeggio, false, Offered::always },
    ArticulationRow { MotionPopUpComponent::Articulation::passages, false, Offered::always },
    ArticulationRow { MotionPopUpComponent::Articulation::strumming, false, Offered::always },
    ArticulationRow { MotionPopUpComponent::Articulation::chordFollow, true, Offered::forNewTracksWithoutClips },
    ArticulationRow { MotionPopUpComponent::Articulation::bassFollow, true, Offered::always },
    ArticulationRow { MotionPopUpComponent::Articulation::divisi, true, Offered::forNewTracks },
    ArticulationRow { MotionPopUpComponent::Articulation::userTrack, true, Offered::never },
};

// A section entry carries its enum value, a category or folder entry a plain index, and both come
// back as one number for the path. Another payload gives -1, which the path reads as nothing
// chosen.
int payloadOf(const TextListEntry& entry)
{
    if (const auto* section = std::any_cast<MotionPopUpComponent::BaseMenu>(&entry.payload))
        return static_cast<int>(*section);

    if (const auto* index = std::any_cast<int>(&entry.payload))
        return *index;

    return -1;
}

// The payload is the name's position, which must stay the position of the child in the library
// tree, since the path built from it is used to index that tree.
std::vector<TextListEntry> folderEntries(const juce::StringArray& names)
{
    std::vector<TextListEntry> entries;
    entries.reserve(static_cast<size_t>(names.size()));

    for (int i = 0; i < names.size(); ++i)
        entries.push_back({ names[i], {}, i, false });

    return entries;
}

// Null when the entry carries another type of payload, so callers test the result before they read
// the path.
const MotionPopUpComponent::PreviewEntry* previewEntryOf(const MotionPopUpComponent::PreviewListEntry& entry)
{
    return std::any_cast<MotionPopUpComponent::PreviewEntry>(&entry.payload);
}

void scrollToTop(juce::Viewport& list)
{
    list.setViewPosition(0, 0);
}
} // namespace

MotionPopUpComponent::MotionPopUpComponent(Plugin::PluginAudioProcessor& owner)
    : PopUpComponent(owner),
      processor(owner),
      stateObserver(*this, owner),
      library(&owner.getExpressionLibrary()),
      previewList(
          owner, [this](const PreviewListEntry& entry) { return createPreviewClip(entry); },
          [this](Uid clipUid) { return releasePreviewClip(clipUid); })
{
    processor.getFavoriteMotions().addListener(this);

    setPanelSize(panelWidth, panelHeight);
    setTitle("Motions");

    addAndMakeVisible(searchField);
    searchField.addListener(this);

    for (auto& column : columns)
        column = std::make_unique<Components::TextList>(owner);

    auto& sections = *columns[0];
    addAndMakeVisible(sections);
    // A lost selection is passed on as -1, which clears the path and closes the other columns. The
    // deeper columns ignore a lost selection instead.
    sections.onSelectionChanged = [this](auto entry) { selectSection(entry ? payloadOf(*entry) : -1); };
    sections.onEntryClickedAgain = [this](auto entry) { reselectSection(entry); };
    fillSectionList();

    columns[1]->onSelectionChanged = [this](auto entry) { selectCategory(entry); };
    columns[2]->onSelectionChanged = [this](auto entry) { selectFolder(entry); };
    columns[3]->onSelectionChanged = [this](auto entry) { selectSubfolder(entry); };

    for (size_t i = 1; i < columns.size(); ++i)
        addChildComponent(*columns[i]);

    // A click in a column takes the highlight from the preview list even when the column's
    // selection does not change. The second column's handler is replaced below, so it has to
    // repeat this step.
    for (auto& column : columns)
        column->onEntryClicked = [this](auto) { deselectPreviewList(); };

    // A leaf category that the panel showed as the target's own is applied when it is clicked; a click that has
    // just selected it has applied it and closed the panel already.
    columns[1]->onEntryClicked = [this](auto entry)
    {
        deselectPreviewList();

        if (entry && entry->isLeaf && isVisible())
            selectCategory(entry);
    };

    addChildComponent(previewList);
    previewList.onSelectionChanged = [this](auto entry) { applyPreviewSelection(entry); };

    hidePreviewList();
    rebuildFullList();
}

MotionPopUpComponent::~MotionPopUpComponent()
{
    // The favourites belong to the processor, which would otherwise keep a pointer to a destroyed
    // listener.
    processor.getFavoriteMotions().removeListener(this);
    searchField.removeListener(this);

    // An editor closed with the browser open: previews and live chords play where they did before it opened.
    if (isVisible())
        processor.getLivePlaybackEngine().setMotionTrackUid(Core::Sequencer::noUid);
}

const juce::StringArray& MotionPopUpComponent::getArticulationCategories()
{
    // The enum value of an articulation indexes these names, so their order has to follow the
    // enum.
    static const juce::StringArray names { "Arpeggio",    "Passages", "Strumming", "Chord Follow",
                                           "Bass Follow", "Divisi",   "User Track" };
    return names;
}

const juce::StringArray& MotionPopUpComponent::getStrummingSpeedNames()
{
    static const juce::StringArray names { "Slower", "Slow", "Medium", "Fast", "Faster", "Random" };
    return names;
}

void MotionPopUpComponent::setOffersNewTracks(bool shouldOffer)
{
    offersNewTracks = shouldOffer;
    // The refill drops the highlighted section without telling selectSection, so the path keeps
    // its value.
    fillSectionList();
}

//======================================================================================================================
bool MotionPopUpComponent::clipsAreTargeted() const
{
    return options.targetUid != 0 && options.trackUid != 0 && !options.clipUids.empty();
}

bool MotionPopUpComponent::createsTrackFromOptions() const
{
    // A target without a track asks for a new one: target 5 with track 0 creates a track, target 5
    // with track 7 does not.
    return options.targetUid != 0 && options.trackUid == 0;
}

bool MotionPopUpComponent::appliesToClipsFromOptions() const
{
    // Creating a track wins over the clips, so the two flags that go to performSelectionAction are
    // not both true.
    return !createsTrackFromOptions() && !options.clipUids.empty();
}

bool MotionPopUpComponent::usesGlobalFromOptions() const
{
    // Naming neither a target nor a track means the global transforms. Otherwise the options must
    // name both the main arrangement and its master track; an ordinary track of the main
    // arrangement does not count.
    if (options.targetUid == 0 && options.trackUid == 0)
        return true;

    const auto* main = processor.getMainArrangement();

    if (main == nullptr || static_cast<Uid>(options.targetUid) != main->getUid())
        return false;

    const auto master = main->getMasterTrack();
    return master != nullptr && static_cast<Uid>(options.trackUid) == master->getUid();
}

//======================================================================================================================
void MotionPopUpComponent::fillSectionList()
{
    std::vector<TextListEntry> entries;

    for (const auto& row : sectionRows)
        if (!row.onlyForNewTracks || (offersNewTracks && !clipsAreTargeted()))
            entries.push_back({ row.text, {}, row.section, row.isLeaf });

    auto& sections = *columns[0];
    sections.setEntries(std::move(entries));
    sections.refreshRows();
    // Without this, clearing the row could reach selectSection as -1 and reset the path while the
    // list is only being refilled.
    sections.suppressSelectionCallback = true;
    sections.selectRow(-1);
    sections.suppressSelectionCallback = false;
}

void MotionPopUpComponent::fillCategoryList()
{
    const auto tree = getTreeForSection(path.section);
    std::vector<TextListEntry> entries;

    if (tree.isValid())
    {
        if (path.section == static_cast<int>(BaseMenu::articulations))
        {
            const auto& names = getArticulationCategories();

            for (const auto& row : articulationRows)
            {
                const auto shown =
                    row.offered == Offered::always
                    || (row.offered == Offered::forNewTracksWithoutClips && offersNewTracks && !clipsAreTargeted())
                    || (row.offered == Offered::forNewTracks && offersNewTracks);

                if (shown)
                {
                    const auto index = static_cast<int>(row.category);
                    entries.push_back({ names[index], {}, index, row.isLeaf });
                }
            }

            // resized counts the columns before the preview list from these two flags.
            // Articulations go straight from the category to the motions, so both are off.
            categoryHasFolders = false;
            folderHasSubfolders = false;
        }
        else
        {
            entries = folderEntries(Core::Data::ExpressionSets::getChildTypeNames(tree));
            // The second flag is not known yet for these sections; selectFolder settles it once a
            // folder is chosen.
            categoryHasFolders = true;
        }
    }

    columns[1]->setEntries(std::move(entries));
    columns[1]->refreshRows();
    selectRowQuietly(*columns[1], -1);
}

void MotionPopUpComponent::fillFolderList()
{
    const auto tree = getTreeForSection(path.section);
    columns[2]->setEntries(tree.isValid()
                               ? folderEntries(Core::Data::ExpressionSets::getChildTypeNames(tree, path.category))
                               : std::vector<TextListEntry> {});
    columns[2]->refreshRows();
    selectRowQuietly(*columns[2], -1);
}

// The folder index counts within its category, so the names are asked of the category's own child
// tree. A folder without subfolders empties the column and drops the subfolder from the path, so
// that the final list does not filter by it.
void MotionPopUpComponent::fillSubfolderList()
{
    const auto tree = getTreeForSection(path.section);
    std::vector<TextListEntry> entries;

    if (tree.isValid() && Core::Data::ExpressionSets::hasSubfolders(tree, path.category, path.folder))
        entries =
            folderEntries(Core::Data::ExpressionSets::getChildTypeNames(tree.getChild(path.category), path.folder));
    else
        path.subfolder = -1;

    columns[3]->setEntries(std::move(entries));
    columns[3]->refreshRows();
    selectRowQuietly(*columns[3], -1);
}

//======================================================================================================================
void MotionPopUpComponent::deselectPreviewList()
{
    previewList.suppressSelectionCallback = true;
    previewList.selectRow(-1);
    previewList.suppressSelectionCallback = false;
    scrollToTop(previewList);
}

// For changes of the highlight that must not navigate. The flag ends as false whatever it was
// before, so a caller that had suppressed the same list itself would lose that.
void MotionPopUpComponent::selectRowQuietly(Components::TextList& list, int row)
{
    list.suppressSelectionCallback = true;
    list.selectRow(row);
    list.suppressSelectionCallback = false;
}

void MotionPopUpComponent::selectSection(int section)
{
    // The levels are section, category, folder, subfolder and item, with -1 for one that is not
    // chosen. The path is set first because the filling and filtering below read it.
    path = { section, -1, -1, -1, -1 };

    deselectPreviewList();
    hidePreviewList();
    clearSearchField();
    previewList.searchText.clear();
    columns[2]->setVisible(false);
    columns[3]->setVisible(false);

    switch (static_cast<BaseMenu>(section))
    {
        case BaseMenu::createUserTrack:
            performSelectionAction(
                createsTrackFromOptions(), appliesToClipsFromOptions(),
                { static_cast<int>(BaseMenu::articulations), static_cast<int>(Articulation::userTrack), -1, -1, -1 },
                std::nullopt);
            break;
        case BaseMenu::articulations:
        case BaseMenu::expressions:
        case BaseMenu::moods:
        case BaseMenu::genres:
            columns[1]->setVisible(true);
            fillCategoryList();
            break;
        case BaseMenu::favourites:
            showFavoritesList();
            break;
        case BaseMenu::all:
            showSearchList();
            break;
        // Reached with -1, when the section list has lost its selection.
        default:
            columns[1]->setVisible(false);
            break;
    }

    resized();
}

// A second click on the current section returns to its top level and drops the deeper choices and
// the search. Create User Track is left out, because its action would run again.
void MotionPopUpComponent::reselectSection(std::optional<TextListEntry> entry)
{
    if (!entry || payloadOf(*entry) == static_cast<int>(BaseMenu::createUserTrack))
        return;

    selectSection(payloadOf(*entry));
}

void MotionPopUpComponent::selectCategory(std::optional<TextListEntry> entry)
{
    // An empty entry reports a lost selection, which must leave the path as it is.
    if (!entry)
        return;

    path = { path.section, payloadOf(*entry), -1, -1, -1 };
    columns[3]->setVisible(false);

    if (entry->isLeaf)
    {
        // Showing the motion that a target has already must not apply it again: the list then holds its one entry.
        if (restoring)
        {
            columns[2]->setVisible(false);
            showFinalSelectionList();
            return;
        }

        performSelectionAction(createsTrackFromOptions(), appliesToClipsFromOptions(), path, std::nullopt);
        return;
    }

    // Articulations have no folder column, so their motions follow the category directly.
    if (path.section == static_cast<int>(BaseMenu::articulations))
    {
        columns[2]->setVisible(false);
        showFinalSelectionList();
    }
    else
    {
        columns[2]->setVisible(true);
        fillFolderList();
        hidePreviewList();
        resized();
    }
}

void MotionPopUpComponent::selectFolder(std::optional<TextListEntry> entry)
{
    if (!entry)
        return;

    path = { path.section, path.category, payloadOf(*entry), -1, -1 };

    if (path.section == static_cast<int>(BaseMenu::articulations))
    {
        resized();
        return;
    }

    // Kept in a member because resized needs it too, to place the preview list after three columns
    // or after four. It has to be current before the list is shown.
    folderHasSubfolders =
        Core::Data::ExpressionSets::hasSubfolders(getTreeForSection(path.section), path.category, path.folder);

    if (folderHasSubfolders)
    {
        columns[3]->setVisible(true);
        fillSubfolderList();
        hidePreviewList();
        resized();
    }
    else
    {
        columns[3]->setVisible(false);
        showFinalSelectionList();
    }
}

void MotionPopUpComponent::selectSubfolder(std::optional<TextListEntry> entry)
{
    if (!entry)
        return;

    path = { path.section, path.category, path.folder, payloadOf(*entry), -1 };
    showFinalSelectionList();
}

void MotionPopUpComponent::applyPreviewSelection(std::optional<PreviewListEntry> entry)
{
    if (!entry)
        return;

    // The entry's own path is used and not the browser's: All, Favourites and a search can show
    // motions from many folders, while the browser's path then stops at the section.
    if (const auto* picked = previewEntryOf(*entry))
        performSelectionAction(createsTrackFromOptions(), appliesToClipsFromOptions(), picked->path, *picked);
}

//======================================================================================================================
void MotionPopUpComponent::showSearchList()
{
    previewList.showMainText = true;
    searchField.setEnabled(true);
    // A search covers the whole section, so the category and folder chosen before are dropped
    // along with their columns.
    path = { path.section, -1, -1, -1, -1 };

    const auto section = path.section;

    // All needs no filter. For another section its number is copied into the filter, so a later
    // change of the path does not alter what the list accepts.
    if (section == static_cast<int>(BaseMenu::all))
        previewList.filter = nullptr;
    else
        previewList.filter = [section](const PreviewListEntry& entry)
        {
            const auto* payload = previewEntryOf(entry);
            return payload != nullptr && payload->path.section == section;
        };

    previewMode = PreviewMode::searchList;

    for (size_t i = 1; i < columns.size(); ++i)
        columns[i]->setVisible(false);

    previewList.refreshRows();
    previewList.setVisible(true);
    // resized places the preview list only while it is visible and by its mode, so this call has
    // to follow both changes.
    resized();
}

void MotionPopUpComponent::showFinalSelectionList()
{
    previewList.showMainText = false;
    searchField.setEnabled(true);
    previewList.searchText.clear();

    // Copied, since the filter lives on after this call while the path keeps changing.
    const auto where = path;
    previewList.filter = [where](const PreviewListEntry& entry)
    {
        const auto* payload = previewEntryOf(entry);

        if (payload == nullptr || payload->path.section != where.section)
            return false;

        // A wanted -1 accepts whatever stands at its level. With category 2, folder 1 and
        // subfolder -1, a motion at 2, 1, 5 passes and one at 2, 3, 5 does not.
        const auto matches = [](int wanted, int actual) { return wanted == -1 || wanted == actual; };
        return matches(where.category, payload->path.category) && matches(where.folder, payload->path.folder)
               && matches(where.subfolder, payload->path.subfolder);
    };

    previewMode = PreviewMode::finalSelectionList;
    previewList.refreshRows();
    previewList.setVisible(true);
    resized();
}

void MotionPopUpComponent::showFavoritesList()
{
    previewList.showMainText = true;
    clearSearchField();
    previewList.searchText.clear();

    // The favourites are held by reference, so refreshing the rows takes up additions and removals
    // without a new filter. Entries without a value are turned away before their id is looked up.
    previewList.filter = [&favourites = processor.getFavoriteMotions()](const PreviewListEntry& entry)
    { return entry.value && favourites.contains(entry.favouriteId); };

    previewMode = PreviewMode::favouritesList;

    for (size_t i = 1; i < columns.size(); ++i)
        columns[i]->setVisible(false);

    previewList.refreshRows();
    previewList.setVisible(true);
    resized();
}

// The filter goes as well, so that no old path lingers in it. The preview mode keeps its last
// value, which resized ignores while the list is hidden.
void MotionPopUpComponent::hidePreviewList()
{
    previewList.setVisible(false);
    previewList.filter = nullptr;
    previewList.refreshRows();
}

//======================================================================================================================
void MotionPopUpComponent::clearSearchField()
{
    // The field tells its listeners later, and that echo of our own change must not navigate again.
    appliedSearchText.clear();
    searchField.clear();
}

void MotionPopUpComponent::textEditorTextChanged(juce::TextEditor&)
{
    const auto text = searchField.getText();

    // Text that has been applied already is ignored, which also swallows the late callback from
    // clearSearchField. Before a section is chosen, typing has no effect.
    if (path.section == -1 || text == appliedSearchText)
        return;

    appliedSearchText = text;
    previewList.setSearchText(text);

    const auto section = static_cast<BaseMenu>(path.section);

    if (section == BaseMenu::articulations || section == BaseMenu::expressions || section == BaseMenu::moods
        || section == BaseMenu::genres)
    {
        // The first letter replaces the columns by one flat list of the section. Deleting the last
        // letter goes through selectSection, which brings the category column back with nothing
        // chosen in it. All and Favourites show a flat list already and need neither step.
        if (text.isNotEmpty())
        {
            showSearchList();
        }
        else
        {
            selectSection(path.section);
        }
    }
}

//======================================================================================================================
void MotionPopUpComponent::visibilityChanged()
{
    auto& engine = processor.getLivePlaybackEngine();

    if (!isVisible())
    {
        engine.setMotionTrackUid(Core::Sequencer::noUid);
        // The list's own visible flag does not change when the panel is shown or hidden, so the
        // list is told here.
        previewList.parentVisibilityChanged();
        return;
    }

    const auto usesGlobal = usesGlobalFromOptions();
    const auto createsTrack = createsTrackFromOptions();
    // Live playback is given a track only when an ordinary one is targeted; the global case and a
    // track that is still to be created both give noUid.
    const auto targetsTrack = options.targetUid != 0 && options.trackUid != 0 && !usesGlobal;
    engine.setMotionTrackUid(targetsTrack ? static_cast<Uid>(options.trackUid) : Core::Sequencer::noUid);

    if (createsTrack)
    {
        // Not suppressed, so that the callback can also reset the path and close columns left open
        // from the last time.
        columns[0]->selectRow(-1);
        scrollToTop(*columns[0]);
    }

    restoreSelection(usesGlobal, createsTrack);
    previewList.parentVisibilityChanged();
    repaint();
}

void MotionPopUpComponent::restoreSelection(bool usesGlobal, bool createsTrack)
{
    deselectPreviewList();

    if (createsTrack)
        return;

    // While this is set, selectCategory shows a leaf instead of applying it. The setter puts the
    // old value back on every way out of the method.
    const juce::ScopedValueSetter<bool> marking(restoring, true);
    columns[0]->selectRow(-1);
    scrollToTop(*columns[0]);

    for (int column = 0; column < numColumns; ++column)
    {
        auto& list = *columns[static_cast<size_t>(column)];
        // The columns must be taken from left to right: selecting a row runs the callback that
        // fills the next column and opens it, and only then can a row be found there.
        const auto row = findCurrentRow(usesGlobal, column);

        // A column that the row before it did not open stays closed.
        if (column > 0 && !list.isVisible())
            break;

        // A row of -1 is passed on for the first two columns only; the folder columns were cleared
        // when they were filled.
        if (column < 2 || row != -1)
            list.selectRow(row);

        if (row == -1)
            scrollToTop(list);

        // Divisi is not among the categories that every target is offered, but its entry is still shown.
        if (column == 1 && row == -1)
        {
            if (const auto leaf = findCurrentLeafCategory(usesGlobal))
            {
                // The path is written by hand, because there is no row whose callback could set
                // it.
                path = { static_cast<int>(BaseMenu::articulations), *leaf, -1, -1, -1 };
                showFinalSelectionList();
            }

            break;
        }
    }

    // The index one past the last column stands for the preview list. Its row is selected with the
    // callback suppressed, since applyPreviewSelection would otherwise apply the motion that the
    // target already has.
    const auto row = findCurrentRow(usesGlobal, numColumns);

    if (row != -1)
    {
        previewList.suppressSelectionCallback = true;
        previewList.selectRow(row);
        previewList.suppressSelectionCallback = false;
    }

    path.item = row;
}

//======================================================================================================================
void MotionPopUpComponent::mouseDown(const juce::MouseEvent&)
{
    // The browser stays open on a click outside it, which only takes the focus from the search field.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->giveAwayKeyboardFocus();
}

void MotionPopUpComponent::onStateRestored()
{
    rebuildFullList();
}

void MotionPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto panel = getPanelArea().toNearestInt();
    const auto content = getContentArea().toNearestInt();

    searchField.setBounds(panel.getX() + searchFieldLeft, panel.getY() + searchFieldTop, columnWidth,
                          searchFieldHeight);

    // Hidden columns are placed too, so a column is already in position when it opens.
    for (int i = 0; i < numColumns; ++i)
        columns[static_cast<size_t>(i)]->setBounds(content.getX() + i * columnWidth, content.getY(), columnWidth,
                                                   content.getHeight());

    if (!previewList.isVisible() || previewMode == PreviewMode::nothingYet)
        return;

    // All, Favourites and a search hide the columns after the first, so the list starts after one.
    // A final list starts after two columns for articulations, after three for a folder that holds
    // motions itself and after four for a folder with subfolders.
    auto columnsBefore = 1;

    if (previewMode == PreviewMode::finalSelectionList)
        columnsBefore = !categoryHasFolders ? 2 : folderHasSubfolders ? 4 : 3;

    const auto left = columnsBefore * columnWidth;
    // Content narrower than the columns would give a negative width, hence the floor of zero.
    previewList.setBounds(content.getX() + left, content.getY(), std::max(content.getWidth() - left, 0),
                          content.getHeight());
}

void MotionPopUpComponent::paintOverChildren(juce::Graphics& g)
{
    PopUpComponent::paintOverChildren(g);

    // The dividers are drawn after the children, so that the lists cannot cover them. Each takes
    // the last pixel inside its column, so the layout leaves no gap for it.
    for (const auto& column : columns)
    {
        if (!column->isVisible() || column->getEntries().empty())
            continue;

        const auto bounds = column->getBounds();
        g.setColour(Palette::blackAt15);
        g.fillRect(bounds.getRight() - 1, bounds.getY(), 1, bounds.getHeight());
    }
}
} // namespace Orvanta::UI::Layout
