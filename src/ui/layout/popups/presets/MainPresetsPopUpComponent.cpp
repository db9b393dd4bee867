/*
 * Shows the preset browser, with categories on the left and either a preset list or an import
 * button on the right, and brings preset files from disk into the user's folder. Choosing a
 * category sets a filter on one shared preset list, and the search text narrows or widens that
 * filter. Clicking a preset loads it, after a prompt if the instance follows a Live Sync leader.
 * An import copies the chosen file to a staging folder, checks the copy, asks about a name clash
 * if needed, and then hands it to the preset manager. The prompts and the file chooser answer
 * later, so their callbacks hold weak references or copies.
 */
#include "ui/layout/popups/presets/MainPresetsPopUpComponent.h"

#include "core/AppConstants.h"
#include "platform/BoundedReading.h"
#include "platform/Files.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "sync/SyncManager.h"
#include "ui/components/AlertWindow.h"
#include "ui/components/presets/PresetCombo.h"

namespace Orvanta::UI::Layout
{
using Components::TextFavoriteListEntry;
using Components::TextListEntry;

namespace
{
constexpr auto presetExtension = AppConstants::FileNames::presetExtension;
constexpr int stagingBufferSize = 32 * 1024;
constexpr int importButtonWidth = 220;
constexpr int importButtonHeight = 32;
constexpr int searchWidth = 182;
constexpr int searchHeight = 28;

// The values are the button results of the clash prompt. Cancel has to stay 0, since JUCE also
// reports 0 when a modal window goes away without an answer.
enum ClashAnswer
{
    cancelImport = 0,
    keepBoth = 1,
    replace = 2
};

// The payload must hold exactly an int, as any_cast does not convert: an enum value stored as such
// would read as none. That is why refreshCategories casts factory to int.
int kindOf(const std::optional<TextListEntry>& entry)
{
    if (!entry.has_value())
        return MainPresetsPopUpComponent::none;

    if (const auto* kind = std::any_cast<int>(&entry->payload))
        return *kind;

    return MainPresetsPopUpComponent::none;
}

// The pointer leads into the entry's own payload, so it is valid only as long as that entry lives.
// It is null for a row with another payload.
const MainPresetsFinalEntry* finalEntryOf(const TextFavoriteListEntry& entry)
{
    return std::any_cast<MainPresetsFinalEntry>(&entry.payload);
}

juce::String categoryOf(const TextFavoriteListEntry& entry)
{
    const auto* final = finalEntryOf(entry);
    return final != nullptr ? final->preset.category : juce::String();
}

bool isSelectable(const TextFavoriteListEntry& entry)
{
    const auto* final = finalEntryOf(entry);
    return final != nullptr && final->selectable;
}

/** The modal prompts of the import stand in the editor's window. */
juce::Component* promptOwner(Plugin::PluginAudioProcessor& processor)
{
    // Null when no editor is open, so whoever takes the owner has to cope with that.
    return processor.getActiveEditor();
}
} // namespace

// Sets up the lists and their callbacks, and registers with the preset manager, the search field
// and the favourites. The destructor must undo all three registrations.
MainPresetsPopUpComponent::MainPresetsPopUpComponent(Plugin::PluginAudioProcessor& owner)
    : PopUpComponent(owner),
      processor(owner),
      presetManager(owner.getPresetManager()),
      categoryList(owner),
      presetList(owner, owner.getFavoritePresets())
{
    setPanelSize(800, 538);
    setTitle("Main Presets");

    presetManager.addListener(this);

    addAndMakeVisible(categoryList);
    categoryList.setShowScrollbarsOnHover(false);
    categoryList.onSelectionChanged = [this](const auto& entry)
    {
        // Clearing the selection also arrives here, without an entry. It reads as none and is
        // ignored, so a refresh does not change the category.
        if (const auto kind = kindOf(entry); kind != none)
            selectCategory(kind);
    };
    // A click on the row that is already selected runs the same code, which resets the search and
    // the scroll position of that category.
    categoryList.onEntryClickedAgain = categoryList.onSelectionChanged;
    refreshCategories();

    // Added without being made visible, like the import button below; selectCategory decides which
    // of the two appears.
    addChildComponent(presetList);
    presetList.onSelectionChanged = [this](const auto& entry) { presetClicked(entry); };
    hidePresetList();

    addChildComponent(importButton);
    importButton.onClick = [this] { importUserPreset(); };

    refreshPresetEntries();

    addAndMakeVisible(searchField);
    searchField.addListener(this);
    processor.getFavoritePresets().addListener(this);

    // Called by hand to bring the lists to their starting state. While the pop-up is hidden this
    // only clears the selection and the scroll position.
    visibilityChanged();
}

// The listeners are held as plain pointers elsewhere, so they have to be removed before this
// object goes.
MainPresetsPopUpComponent::~MainPresetsPopUpComponent()
{
    processor.getFavoritePresets().removeListener(this);
    searchField.removeListener(this);
    presetManager.removeListener(this);
}

//======================================================================================================================
// Layout

void MainPresetsPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto panel = getPanelArea().toNearestInt();
    const auto content = getContentArea().toNearestInt();
    searchField.setBounds(panel.getX() + 16, panel.getY() + 19, searchWidth, searchHeight);

    // The category column is cut down to the content when that is narrower. With a content width
    // of 100 and a column of 150, the categories take 100 and the preset area is left with 0, not
    // a negative width.
    categoryList.setBounds(content.withWidth(std::min(content.getWidth(), categoryColumnWidth)));
    const auto presetArea = content.withTrimmedLeft(std::min(content.getWidth(), categoryColumnWidth));
    presetList.setBounds(presetArea);
    // The button is centred in the same area as the preset list, which is why the two are not
    // shown together.
    importButton.setBounds(presetArea.withSizeKeepingCentre(importButtonWidth, importButtonHeight));
}

void MainPresetsPopUpComponent::paintOverChildren(juce::Graphics& g)
{
    PopUpComponent::paintOverChildren(g);

    if (categoryList.isVisible() && categoryList.getNumRows() > 0)
    {
        // The divider is one pixel wide and lies on the last column of the category list. It is
        // painted after the children, as the rows would otherwise cover it.
        g.setColour(juce::Colours::black.withAlpha(0.15f));
        g.fillRect(categoryList.getRight() - 1, categoryList.getY(), 1, categoryList.getHeight());
    }
}

//======================================================================================================================
// Lists

void MainPresetsPopUpComponent::visibilityChanged()
{
    // Runs on hiding as well as on showing, so no old selection or scroll position is left for the
    // next opening.
    presetList.selectRow(-1);
    presetList.setViewPosition(0, 0);

    if (!isVisible())
        return;

    // Both lists are rebuilt before a row is picked, because the search below reads the rows that
    // refreshCategories has just made.
    refreshPresetEntries();
    refreshCategories();
    hidePresetList();

    const auto& current = presetManager.getCurrentPreset();
    auto row = 0;

    // The enum value is used directly as a row number. This holds because refreshCategories puts
    // the special categories first, in enum order. A current preset whose category is not listed
    // leaves row 0.
    if (current.category == AppConstants::userCategory)
        row = user;
    else
        for (int index = 0; index < categoryList.getNumRows(); ++index)
            if (categoryList.getVisibleEntries()[static_cast<size_t>(index)].text == current.category)
                row = index;

    if (row == 0)
        categoryList.setViewPosition(0, 0);

    // Selecting the row runs selectCategory through the callback, which filters the preset list.
    // Only then can selectCurrentPreset find the preset among the visible rows.
    categoryList.selectRow(row);
    selectCurrentPreset();
}

void MainPresetsPopUpComponent::presetListChanged()
{
    const auto selected = categoryList.getSelectedRow();

    // When the pop-up is hidden, or no category is in view, there is nothing to keep, so the full
    // reset is enough.
    if (!isVisible() || currentCategory == none || !juce::isPositiveAndBelow(selected, categoryList.getNumRows()))
        return visibilityChanged();

    // A list that changes under the user, as after an import, keeps the category that the user looks at.
    const auto text = categoryList.getVisibleEntries()[static_cast<size_t>(selected)].text;
    // The category's text was copied above, because the refresh replaces the rows it came from.
    refreshPresetEntries();
    refreshCategories();
    reselectCategory(currentCategory, text);
    selectCurrentPreset();
}

// Special categories are recognised by their kind alone. All factory categories share one kind, so
// for them the text has to match too.
void MainPresetsPopUpComponent::reselectCategory(int kind, const juce::String& text)
{
    const auto& rows = categoryList.getVisibleEntries();

    for (int index = 0; index < static_cast<int>(rows.size()); ++index)
        if (kindOf(rows[static_cast<size_t>(index)]) == kind
            && (kind != factory || rows[static_cast<size_t>(index)].text == text))
            return categoryList.selectRow(index);

    // The category can have vanished with the change, for instance with its last preset; the list
    // of all presets takes its place.
    categoryList.selectRow(all);
}

void MainPresetsPopUpComponent::selectCurrentPreset()
{
    const auto& current = presetManager.getCurrentPreset();
    const auto& shown = presetList.getVisibleEntries();

    for (int index = 0; index < static_cast<int>(shown.size()); ++index)
    {
        const auto* final = finalEntryOf(shown[static_cast<size_t>(index)]);

        // Compares whole presets, not just names, so two presets of the same name in different
        // categories are told apart as far as their equality does so.
        if (final == nullptr || !(final->preset == current))
            continue;

        // Marking the current preset must not load it again. One guard makes presetClicked return
        // at once, the other holds back the list's callback, and both are restored on leaving the
        // scope.
        const juce::ScopedValueSetter<bool> selfSelected(selecting, true);
        const juce::ScopedValueSetter<bool> silent(presetList.suppressSelectionCallback, true);
        presetList.selectRow(index);
        return;
    }
}

void MainPresetsPopUpComponent::refreshCategories()
{
    std::vector<TextListEntry> rows;

    // Relies on the kinds from all to import being consecutive and on specialCategories being
    // indexed by them. A new kind in between needs a name there.
    for (int kind = all; kind <= import; ++kind)
        rows.push_back({ .text = specialCategories[kind], .payload = kind, .isLeaf = false });

    // The user category is skipped because it already has a special row; it would otherwise be
    // listed twice.
    for (const auto& category : presetManager.getCategories())
        if (category != AppConstants::userCategory)
            rows.push_back({ .text = category, .payload = static_cast<int>(factory), .isLeaf = false });

    categoryList.setEntries(std::move(rows));
    categoryList.selectRow(-1);
    categoryList.refreshRows();
}

void MainPresetsPopUpComponent::refreshPresetEntries()
{
    std::vector<TextFavoriteListEntry> rows;

    // The visible text is the favourite key, which the favourites filter looks up, while the plain
    // name goes in as the secondary text. Changing the key here would break that lookup.
    for (const auto& preset : presetManager.getPresets({}))
        rows.push_back({ .text = Components::presetFavouriteKey(preset),
                         .secondaryText = preset.name,
                         .payload = MainPresetsFinalEntry { preset, true } });

    // A copy is kept in the member first, since the next call moves the rows into the list.
    presetEntries = rows;
    presetList.setEntries(std::move(rows));
    presetList.selectRow(-1);
    presetList.refreshRows();
}

void MainPresetsPopUpComponent::hidePresetList()
{
    presetList.filter = nullptr;
    presetList.refreshRows();
    presetList.setVisible(false);
    importButton.setVisible(false);
}

// Entry point for each change of category. It first clears what the previous one left, then shows
// what the new one needs. The current category must be set before the show methods run, because
// they read it.
void MainPresetsPopUpComponent::selectCategory(int kind)
{
    currentCategory = kind;
    presetList.selectRow(-1);
    presetList.setViewPosition(0, 0);
    hidePresetList();

    // Sent without a notification, as that would reach textEditorTextChanged, which can call this
    // method again.
    searchField.setText({}, juce::dontSendNotification);
    searchField.setEnabled(kind != import);
    presetList.searchText.clear();

    switch (kind)
    {
        case favourites:
            showFavoritesList();
            break;
        // Returns early because showSearchList hides the import button and does the layout itself.
        case all:
            showSearchList();
            return;
        case import:
            presetList.refreshRows();
            importButton.setVisible(true);
            break;
        // Covers the user category as well as each factory category; showFinalSelectionList tells
        // them apart.
        default:
            showFinalSelectionList();
            break;
    }

    if (kind != import)
        importButton.setVisible(false);

    resized();
    repaint();
}

void MainPresetsPopUpComponent::showFavoritesList()
{
    // The favourites are captured by reference, so the filter sees their current state each time
    // it runs, not the state when the category was opened.
    presetList.showPrimaryText = true;
    presetList.filter = [&favourites = processor.getFavoritePresets()](const TextFavoriteListEntry& entry)
    { return isSelectable(entry) && favourites.contains(entry.text); };
    presetList.refreshRows();
    presetList.setVisible(true);
    presetList.repaint();
}

void MainPresetsPopUpComponent::showSearchList()
{
    presetList.showPrimaryText = true;
    searchField.setEnabled(true);
    // The kind is captured by value when the filter is made. For all, each selectable preset
    // passes; for user, only user presets. Any other kind lets through the presets of all factory
    // categories, so typing while one of them is open searches the whole factory set.
    presetList.filter = [kind = currentCategory](const TextFavoriteListEntry& entry)
    {
        if (!isSelectable(entry))
            return false;

        const auto isUsers = categoryOf(entry) == AppConstants::userCategory;
        return kind == all || (kind == user ? isUsers : !isUsers);
    };
    presetList.refreshRows();
    presetList.setVisible(true);
    presetList.repaint();
    importButton.setVisible(false);
    resized();
}

void MainPresetsPopUpComponent::showFinalSelectionList()
{
    // User presets are filtered by the fixed category name, and so is the case where no valid row
    // is selected. A factory category has only its row text to identify it, so the row must be
    // selected before this runs.
    const auto selected = categoryList.getSelectedRow();
    const auto category = currentCategory == user || !juce::isPositiveAndBelow(selected, categoryList.getNumRows())
                              ? juce::String(AppConstants::userCategory)
                              : categoryList.getVisibleEntries()[static_cast<size_t>(selected)].text;

    presetList.showPrimaryText = false;
    presetList.filter = [category](const TextFavoriteListEntry& entry) { return categoryOf(entry) == category; };
    presetList.refreshRows();
    presetList.setVisible(true);
    presetList.repaint();
}

void MainPresetsPopUpComponent::textEditorTextChanged(juce::TextEditor&)
{
    // Without a category, or on the import page, there is no list to search.
    if (currentCategory == none || currentCategory == import)
        return;

    const auto text = searchField.getText();
    presetList.setSearchText(text);

    // These two categories already have a filter that suits a search, so the new search text is
    // enough.
    if (currentCategory == all || currentCategory == favourites)
        return;

    // For user and factory categories a text switches to the wider search filter, and an emptied
    // field goes back to the category's own list.
    if (text.isNotEmpty())
        showSearchList();
    else
        selectCategory(currentCategory);
}

void MainPresetsPopUpComponent::presetClicked(const std::optional<TextFavoriteListEntry>& entry)
{
    if (selecting || !entry.has_value())
        return;

    const auto* final = finalEntryOf(*entry);

    if (final == nullptr)
        return;

    // Copied, because the prompt's callback runs after this call, when the clicked entry may be
    // gone.
    const auto preset = final->preset;
    auto& sync = processor.getSyncManager();

    if (sync.isFollowing())
    {
        auto options = juce::MessageBoxOptions()
                           .withIconType(juce::MessageBoxIconType::WarningIcon)
                           .withTitle("Disconnect From Live Sync")
                           .withMessage("This action will remove this instance from Live Sync - it will no longer "
                                        "follow the leader.")
                           .withButton("Ok")
                           .withButton("Cancel");
        // The callback captures the sync and preset managers and not this pop-up, which is hidden
        // below while the prompt is still open.
        Plugin::showPrompt(processor.getActiveEditor(), options,
                           [&sync, &presets = presetManager, preset](int result)
                           {
                               // The processor outlives the prompt, which goes with its editor.
                               if (result != 1)
                                   return;

                               // The connection is cut first, so that the preset is loaded when
                               // the instance no longer follows. Any answer but 1 leaves both the
                               // connection and the current preset as they are.
                               sync.disconnect();
                               presets.loadPreset(preset, PresetManager::Load::interactive);
                           });
    }
    else
        presetManager.loadPreset(preset, PresetManager::Load::interactive);

    // The pop-up closes at once, also when the prompt is still waiting or is later cancelled.
    setVisible(false);
}

//======================================================================================================================
// Import

void MainPresetsPopUpComponent::showImportMessage(const juce::String& message)
{
    processor.showWarning(importTitle, message);
}

void MainPresetsPopUpComponent::importUserPreset()
{
    Platform::FileChooser::Request request;
    request.title = importTitle;
    request.patterns = juce::String("*") + presetExtension;
    request.parent = this;
    request.flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

    // The chooser answers later, when the pop-up may no longer exist, hence the weak reference. A
    // cancelled choice gives an empty list and does nothing.
    fileChooser.chooseFiles(request,
                            [weak = juce::WeakReference<MainPresetsPopUpComponent>(this)](const auto& chosen)
                            {
                                if (weak != nullptr && !chosen.isEmpty())
                                    weak->importChosenFile(chosen.getFirst());
                            });
}

// Copies the file to the staging folder and runs its checks on that copy, so what is imported
// later is what was checked. Each failure shows a message, and once a copy exists, the failing
// checks delete it first.
void MainPresetsPopUpComponent::importChosenFile(const juce::File& chosen)
{
    const auto fileName = chosen.getFileName();

    // The chooser's pattern is only a filter for display, so the extension is tested again, in
    // either case of letters.
    if (!fileName.endsWithIgnoreCase(presetExtension))
        return showImportMessage("Choose a .o3p User Preset file.");

    // Not copied at all when it is larger than any preset.
    if (!Platform::isFileWithin(chosen, Platform::ReadLimits::songState))
        return showImportMessage("The selected preset could not be imported.");

    const auto source = chosen.createInputStream();

    if (source == nullptr)
        return showImportMessage("The selected preset could not be opened.");

    const auto stem = Platform::legalFileName(chosen.getFileNameWithoutExtension(), "Imported Preset");
    if (!stagingFolder.createDirectory())
        return showImportMessage("The selected preset could not be staged for import.");

    // Picks a free name, so a staged file that is still waiting for an answer is not overwritten:
    // if Pad is taken, the copy becomes "Pad (2)" with the same extension.
    const auto staged = stagingFolder.getNonexistentChildFile(stem, presetExtension, true);
    juce::int64 numCopied = 0;

    {
        juce::FileOutputStream stream(staged, stagingBufferSize);

        if (!stream.openedOk())
            return showImportMessage("The selected preset could not be staged for import.");

        // What a file says of its size need not be what it holds: one of the system's says nothing and has no end.
        numCopied = stream.writeFromInputStream(*source, Platform::ReadLimits::songState + 1);
        stream.flush();
    }

    // The copy stops one byte past the limit, which tells a file of exactly the limit from a
    // larger one: at a limit of 1000, a count of 1000 passes and 1001 is refused. The stream was
    // closed by its scope, so the file can be deleted here.
    if (numCopied > Platform::ReadLimits::songState)
    {
        staged.deleteFile();
        return showImportMessage("The selected preset could not be imported.");
    }

    if (!staged.existsAsFile() || staged.getSize() == 0)
    {
        staged.deleteFile();
        return showImportMessage("The selected preset was empty or could not be imported.");
    }

    // A file that only has the name of a preset must not be offered to replace one.
    if (!PresetManager::holdsState(staged))
    {
        staged.deleteFile();
        return showImportMessage("The selected preset could not be imported.");
    }

    // Looks only for an existing file under the name that the import would use. Without one,
    // keepBoth has nothing to rename, so no question is needed.
    const auto target = Plugin::getUserPresetsFolder().getChildFile(Platform::legalFileName(fileName));

    if (target.exists())
        askAboutClash(staged, fileName);
    else
        importStagedPreset(staged, fileName, PresetManager::ImportMode::keepBoth);
}

void MainPresetsPopUpComponent::askAboutClash(const juce::File& staged, const juce::String& fileName)
{
    auto* window = new Components::AlertWindow(promptOwner(processor), "Preset Already Exists",
                                               "A User Preset with this name already exists.",
                                               juce::MessageBoxIconType::WarningIcon);
    window->addButton("Keep Both", keepBoth, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Replace", replace);
    window->addButton("Cancel", cancelImport, juce::KeyPress(juce::KeyPress::escapeKey));

    // JUCE deletes the window when it is dismissed, as the last argument asks, so the plain
    // pointer must not be used after the answer.
    window->enterModalState(
        true,
        juce::ModalCallbackFunction::create(
            [weak = juce::WeakReference<MainPresetsPopUpComponent>(this), staged, fileName](int result)
            {
                // importStagedPreset deletes the staged file in the other case. Here it does not
                // run, so the file has to be removed at this point, even if the pop-up is gone.
                if (weak == nullptr || result == cancelImport)
                {
                    staged.deleteFile();
                    return;
                }

                weak->importStagedPreset(staged, fileName,
                                         result == replace ? PresetManager::ImportMode::replace
                                                           : PresetManager::ImportMode::keepBoth);
            }),
        true);
}

// Takes over the staged file: it is deleted on each way out, whether the import succeeds or not.
void MainPresetsPopUpComponent::importStagedPreset(const juce::File& staged, const juce::String& fileName,
                                                   PresetManager::ImportMode mode)
{
    if (!fileName.endsWithIgnoreCase(presetExtension))
    {
        staged.deleteFile();
        return showImportMessage("Choose a .o3p User Preset file.");
    }

    std::optional<juce::File> imported;

    {
        // The scope closes the stream before the file is deleted, since Windows refuses to delete
        // a file that is open.
        const auto stream = staged.createInputStream();

        if (stream == nullptr)
        {
            staged.deleteFile();
            return showImportMessage("The selected preset could not be imported.");
        }

        imported = presetManager.importPreset(*stream, fileName, mode);
    }

    staged.deleteFile();

    if (!imported.has_value())
        return showImportMessage("The selected preset was empty or could not be imported.");

    // The manager has to rescan before the lists are rebuilt from it. The user row is selected
    // afterwards, because refreshCategories clears the selection.
    presetManager.rescanAndUpdate();
    refreshPresetEntries();
    refreshCategories();
    categoryList.selectRow(user);
    offerToLoadImportedPreset(*imported);
}

// Asks whether to load the new preset. Declining, or closing the pop-up in the meantime, leaves it
// imported but not loaded.
void MainPresetsPopUpComponent::offerToLoadImportedPreset(const juce::File& file)
{
    auto* window = new Components::AlertWindow(promptOwner(processor), "Load Imported Preset?",
                                               "The preset was imported into User Presets.",
                                               juce::MessageBoxIconType::QuestionIcon);
    window->addButton("Load", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window->addButton("Not Now", 0, juce::KeyPress(juce::KeyPress::escapeKey));

    window->enterModalState(
        true,
        juce::ModalCallbackFunction::create(
            [weak = juce::WeakReference<MainPresetsPopUpComponent>(this), file](int result)
            {
                if (weak == nullptr || result != 1)
                    return;

                // The load itself may wait for a confirmation: what can fail is checked first.
                auto& presets = weak->presetManager;

                // The file is read again because time has passed since the import. If it no longer
                // holds a state, the load is not tried, and both failures end in the same message.
                if (!PresetManager::holdsState(file)
                    || !presets.loadPreset(presets.makePreset(file), PresetManager::Load::interactive))
                    return weak->showImportMessage("The preset was imported, but it could not be loaded.");

                // Reached only when the load was accepted; after a failure the pop-up stays open
                // with the new preset in view.
                weak->setVisible(false);
            }),
        true);
}
} // namespace Orvanta::UI::Layout
