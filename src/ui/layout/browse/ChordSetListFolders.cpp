/*
 * Carries out the folder menu's choices on disk and imports chosen files and folders into the
 * user's chord sets. After a successful change the library reads the user folder again before the
 * columns refresh, so that they do not show the earlier state. The rename dialog and the import
 * chooser finish in callbacks that hold weak references, as the column or list may be gone by
 * then. Names are checked against the user folder before they are used, which keeps menu actions
 * on its direct children.
 */
#include "core/data/chord_sets/ChordSets.h"
#include "platform/Files.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/AlertWindow.h"
#include "ui/layout/browse/ChordSetListColumns.h"

// The folders of the "User" category and the import of chord-set files into them.

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Data::ChordSets;

// The key under which the dialog's text field is added and later read back.
constexpr auto folderNameField = "folderName";
constexpr auto newFolderPrefix = "New Folder ";

// Cancel is 0 because JUCE also reports 0 for a modal component that goes away without a result,
// so that counts as a cancel.
enum class DialogResult
{
    cancel = 0,
    ok = 1
};

void reloadUserFolder(Plugin::PluginAudioProcessor& processor)
{
    processor.getChordSetLibrary().loadFolder(ChordSets::FolderKind::User, Plugin::getChordSetsFolder());
}

/** The child of that name, made without JUCE's reading of a leading "~" or of an absolute path. */
juce::File childNamed(const juce::File& folder, const juce::String& name)
{
    return juce::File(folder.getFullPathName() + juce::File::getSeparatorString() + name);
}
} // namespace

std::optional<juce::File> BrowseComponent::ChordSetList::MenuComponent::findUserFolder(const juce::File& userFolder,
                                                                                       const juce::String& name)
{
    if (name.isEmpty() || !userFolder.isDirectory())
        return std::nullopt;

    // Looks the name up in the folder's real listing instead of building a path from it, so text
    // such as ".." finds nothing. The comparison is exact: "jazz" does not find "Jazz".
    for (const auto& child : userFolder.findChildFiles(juce::File::findDirectories, false))
        if (child.getFileName() == name && child.getParentDirectory() == userFolder)
            return child;

    return std::nullopt;
}

bool BrowseComponent::ChordSetList::MenuComponent::isAcceptableFolderName(const juce::File& userFolder,
                                                                          const juce::String& name)
{
    // As typed, it must already be the one legal file name that it would become: no path, no leading dot or tilde.
    if (name.isEmpty() || Platform::legalFileName(name, {}) != name)
        return false;

    // Takes the finished path apart again as a second test: "a/b" would give a file name of "b",
    // which differs from what was typed. Whether the target already exists is left to the caller.
    const auto target = childNamed(userFolder, name);
    return target.getFileName() == name && target.getParentDirectory() == userFolder;
}

void BrowseComponent::ChordSetList::MenuComponent::handleFolderMenu(int itemId, const juce::File& folder,
                                                                    const juce::File& userFolder)
{
    // Act only on a folder directly inside the user chord-set folder, whatever the menu was opened for.
    if (folder.getParentDirectory() != userFolder || !folder.isDirectory())
        return;

    // A dismissed menu gives 0, which matches no case.
    switch (static_cast<FolderMenuItem>(itemId))
    {
        case FolderMenuItem::rename:
            renameFolder(folder, userFolder);
            break;

        case FolderMenuItem::remove:
            // The folder is deleted outright, not moved to the trash. The false keeps the deletion
            // from following symbolic links. An empty name then leaves nothing selected.
            if (folder.deleteRecursively(false))
                afterFolderChange({});
            break;

        case FolderMenuItem::create:
        {
            auto created = juce::File();

            // Takes the first free number: with "New Folder 1" and "New Folder 3" present, it
            // makes "New Folder 2". A plain file of that name also counts as taken. The new folder
            // goes beside the one whose menu was opened, not inside it.
            for (int n = 1; created == juce::File(); ++n)
                if (const auto candidate = childNamed(userFolder, newFolderPrefix + juce::String(n));
                    !candidate.exists())
                    created = candidate;

            if (created.createDirectory().wasOk())
                afterFolderChange(created.getFileName());
            break;
        }

        case FolderMenuItem::reveal:
            folder.revealToUser();
            break;
    }
}

void BrowseComponent::ChordSetList::MenuComponent::renameFolder(const juce::File& folder, const juce::File& userFolder)
{
    // Shared with the callback below, which keeps the dialog alive after this method returns and
    // reads the typed text from it.
    auto dialog = std::make_shared<Components::AlertWindow>(
        processor.getActiveEditor(), "Rename Folder",
        "Enter a new name for the folder:", juce::MessageBoxIconType::QuestionIcon);
    dialog->addTextEditor(folderNameField, folder.getFileName(), {});
    dialog->addButton("OK", static_cast<int>(DialogResult::ok), juce::KeyPress(juce::KeyPress::returnKey));
    dialog->addButton("Cancel", static_cast<int>(DialogResult::cancel), juce::KeyPress(juce::KeyPress::escapeKey));

    // The processor is captured by reference and so must outlive the dialog. The column is held
    // weakly: if it has gone, the folder is still renamed and the library reloaded, and just the
    // refresh is left out.
    auto onClosed =
        [dialog, weak = juce::WeakReference<MenuComponent>(this), &owner = processor, folder, userFolder](int result)
    {
        if (result != static_cast<int>(DialogResult::ok))
            return;

        const auto newName = dialog->getTextEditorContents(folderNameField);

        // The typed text names one folder beside the old one, never a path elsewhere.
        if (newName == folder.getFileName() || !isAcceptableFolderName(userFolder, newName))
            return;

        const auto target = childNamed(userFolder, newName);

        // A name already in use ends the rename here, since moveFileTo() would replace a file at
        // the target.
        if (target.exists() || !folder.moveFileTo(target))
            return;

        reloadUserFolder(owner);

        if (auto* column = weak.get())
        {
            if (column->onFoldersChanged)
                column->onFoldersChanged();

            column->refresh();
        }
    };

    // The final false tells JUCE not to delete the dialog on closing, because the shared pointer
    // owns it.
    dialog->enterModalState(true, juce::ModalCallbackFunction::create(std::move(onClosed)), false);
}

void BrowseComponent::ChordSetList::MenuComponent::afterFolderChange(const juce::String& selectName)
{
    // The order matters: the library reads the disk, the listener is told, and then the column
    // rereads its items. The refresh clears the selection, so the new folder can be selected only
    // after it.
    reloadUserFolder(processor);

    if (onFoldersChanged)
        onFoldersChanged();

    refresh();

    if (selectName.isEmpty())
        return;

    if (const auto row = items.indexOf(selectName); row >= 0)
    {
        setSelectedIndex(row);

        // setSelectedIndex() does not report, so the handler is called here as a click would do.
        if (onSelect)
            onSelect(row);
    }
}

//======================================================================================================================
void BrowseComponent::ChordSetList::importChordSets()
{
    // Kept in a member, as the chooser is still needed after this method has returned.
    importChooser = std::make_unique<Platform::FileChooser>();

    const Platform::FileChooser::Request request {
        .title = "Import file",
        .patterns = "*.xml",
        .flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles
                 | juce::FileBrowserComponent::canSelectDirectories
                 | juce::FileBrowserComponent::canSelectMultipleItems,
        .parent = processor.getActiveEditor(),
    };

    importChooser->chooseFiles(
        request,
        [weak = juce::WeakReference<ChordSetList>(this)](const juce::Array<juce::File>& chosen)
        {
            auto* list = weak.get();

            if (list == nullptr)
                return;

            // Read when the chooser closes, not when it opens, so files go to the subfolder shown
            // at that moment. Outside the "User" category the subfolder is empty.
            const auto inUser = list->currentCategoryIndex == static_cast<int>(Category::user);
            const auto subfolder = inUser ? list->currentSubfolder : juce::String();
            juce::StringArray importedFolders;
            bool imported = false;

            for (const auto& item : chosen)
            {
                if (item.existsAsFile())
                {
                    // The import stands left of the "or" on purpose: the other way round, one
                    // success would make the rest of the files be skipped.
                    imported = Plugin::PluginAudioProcessor::importChordSetFile(item, subfolder) || imported;
                }
                else if (item.isDirectory() && Plugin::PluginAudioProcessor::importChordSetFolder(item))
                {
                    importedFolders.add(item.getFileName());
                    imported = true;
                }
            }

            // Reached with false when nothing was chosen or no import succeeded, so there is
            // nothing to reread.
            if (!imported)
                return;

            reloadUserFolder(list->processor);
            // Dropped because it dates from before the import, and dropped before the search list
            // is read again below.
            list->searchEntries.reset();

            // The columns lie hidden beneath a search shown meanwhile: its results take in what came, and the columns
            // follow the folder when the search ends.
            if (list->searchList.isVisible())
            {
                list->rereadShownSearchList();
                return;
            }

            list->subfolders->refresh();

            // Reading element 0 of an empty StringArray gives an empty string, so the lookup may
            // come before the size check. That check then rules out a match on the empty name. Of
            // several imported folders, the first is selected.
            if (const auto row = list->subfolders->getItems().indexOf(importedFolders[0]);
                importedFolders.size() > 0 && row >= 0)
            {
                list->subfolders->setSelectedIndex(row);
                list->subfolders->onSelect(row);
                // Scrolls the selected row to the top of the view, as far as the list's length
                // allows.
                list->subfoldersViewport.setViewPosition(0, row * rowHeight);
            }

            list->refreshEntries();
        });
}
} // namespace Orvanta::UI::Layout
