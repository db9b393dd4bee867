/*
 * Opens the menu of one stored detection and carries out the chosen action. show() checks that the
 * detection still has a file and opens the menu; handleMenuChoice() passes the choice to a helper,
 * which asks for a confirmation, a name or a target file before it changes anything. The answers
 * arrive after these functions have returned, so the callbacks hold the chord set and the refresh
 * callbacks by value. They hold the processor by reference, so it must outlive an open prompt. The
 * caller's callbacks run only after the file operation has succeeded.
 */
#include "ui/layout/browse/BrowseComponentDetectMenuActions.h"

#include "core/data/chord_sets/ChordSetXml.h"
#include "core/data/chord_sets/ChordSets.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/AlertWindow.h"
#include "ui/utility/files/ChordSetFileChooser.h"

namespace Orvanta::UI::Layout::BrowseComponentDetectMenuActions
{
namespace
{
using Core::Data::ChordSets;

// The detections are the library's own folder of sets, apart from the user's.
constexpr auto detectionKind = ChordSets::FolderKind::Detection;
// The key under which the text field is added to the rename dialog and read again; both uses must
// match.
constexpr auto nameField = "detectionName";

// The ids given to the dialog's buttons, which come back as the modal result.
enum class DialogResult
{
    cancel = 0,
    ok = 1
};

// JUCE numbers the first button 1 and the last 0.
enum class DeleteAnswer
{
    cancel = 0,
    remove = 1
};

constexpr auto cannotBeUndone = " This cannot be undone.";

void deleteOne(Plugin::PluginAudioProcessor& processor, juce::Component& entry, const Core::Data::ChordSetPtr& chordSet,
               const RefreshCallbacks& callbacks)
{
    // The name serves only the question. The deletion goes by uuid, so detections that share a
    // name are not mixed up.
    confirmDeleting(processor, entry, "Delete Detection", "Delete \"" + chordSet->name + "\"?" + cannotBeUndone,
                    [&processor, chordSet, callbacks]
                    {
                        // The deletion stands first in the condition, so it takes place even when
                        // no refresh callback is set.
                        if (processor.getChordSetLibrary().deleteChordSetFile(detectionKind, chordSet->uuid)
                            && callbacks.refresh)
                            callbacks.refresh();
                    });
}

void deleteAll(Plugin::PluginAudioProcessor& processor, juce::Component& entry, const RefreshCallbacks& callbacks)
{
    // Those that the delete takes: every chord-set file of the folder, listed or not.
    const auto count =
        Plugin::getDetectionFolder().getNumberOfChildFiles(juce::File::findFiles, Core::Data::ChordSetXml::filePattern);
    // Only a count of 1 takes the singular: "1 detection", but "0 detections" and "3 detections".
    // The number is that of the moment of asking; the deletion takes what the folder holds when
    // the user confirms.
    const auto counted = juce::String(count) + (count == 1 ? " detection" : " detections");

    confirmDeleting(processor, entry, "Delete All Detections", "Delete " + counted + "?" + cannotBeUndone,
                    [callbacks]
                    {
                        if (ChordSets::deleteAllChordSetFiles(Plugin::getDetectionFolder()) && callbacks.refresh)
                            callbacks.refresh();
                    });
}

// Asks for a name without blocking, then renames the detection by its uuid. The entry is watched
// through a SafePointer, and nothing is renamed once it is gone.
void rename(Plugin::PluginAudioProcessor& processor, juce::Component& entry, const Core::Data::ChordSetPtr& chordSet,
            const RefreshCallbacks& callbacks)
{
    // Shared because the callback below holds the dialog too: this keeps it alive after the
    // function returns and lets the callback read the text field once it has closed.
    auto dialog = std::make_shared<Components::AlertWindow>(
        processor.getActiveEditor(), "Rename Detection",
        "Enter a new name for the detection:", juce::MessageBoxIconType::QuestionIcon);
    const auto oldName = chordSet->name;
    dialog->addTextEditor(nameField, oldName, {});
    dialog->addButton("OK", static_cast<int>(DialogResult::ok), juce::KeyPress(juce::KeyPress::returnKey));
    dialog->addButton("Cancel", static_cast<int>(DialogResult::cancel), juce::KeyPress(juce::KeyPress::escapeKey));

    auto onClosed =
        [dialog, &processor, safeEntry = juce::Component::SafePointer(&entry), chordSet, callbacks, oldName](int result)
    {
        if (result != static_cast<int>(DialogResult::ok) || safeEntry == nullptr)
            return;

        const auto name = dialog->getTextEditorContents(nameField).trim();

        // Surrounding spaces are cut first, so a name of spaces only counts as empty, and "Take 1
        // " equals "Take 1"; neither renames. The comparison heeds case, so "take 1" does count as
        // a new name.
        if (name.isEmpty() || name == oldName)
            return;

        if (processor.getChordSetLibrary().renameChordSet(detectionKind, chordSet->uuid, name) && callbacks.refresh)
            callbacks.refresh();
    };

    // The final false tells JUCE not to delete the dialog when it is dismissed. The shared pointer
    // owns it, and a second deletion would follow otherwise.
    dialog->enterModalState(true, juce::ModalCallbackFunction::create(std::move(onClosed)), false);
}

void saveAsUserChordSet(Plugin::PluginAudioProcessor& processor, Platform::FileChooser& chooser,
                        const Core::Data::ChordSetPtr& chordSet, const RefreshCallbacks& callbacks)
{
    // Without a file there is nothing to copy, so the chooser does not open.
    if (!processor.getChordSetLibrary().getChordSetFile(detectionKind, chordSet->uuid).existsAsFile())
        return;

    Utility::ChordSetFileChooser::launchSaveDialog(
        processor, chooser,
        [&processor, chordSet, callbacks](const juce::File& chosen)
        {
            // The copy gets a uuid of its own, so the detection and the user's set remain two
            // separate sets. The detection's file stays where it is.
            const auto copied = processor.getChordSetLibrary().copyChordSetFile(detectionKind, chordSet->uuid, chosen,
                                                                                { .name = {}, .freshUuid = true });

            // The callback gets the copy's result only if there is one; a failed copy reports
            // nothing here.
            if (copied.has_value() && callbacks.chordSetSaved)
                callbacks.chordSetSaved(*copied);
        });
}
} // namespace

// Returns at once and runs proceed later, at most on the Delete answer. If the asking component
// has been destroyed by then, even a confirmed deletion is dropped.
void confirmDeleting(Plugin::PluginAudioProcessor& processor, juce::Component& asker, const juce::String& title,
                     const juce::String& message, std::function<void()> proceed)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle(title)
                             .withMessage(message)
                             .withButton("Delete")
                             .withButton("Cancel");

    Plugin::showPrompt(
        processor.getActiveEditor(), options,
        [safeAsker = juce::Component::SafePointer(&asker), proceed = std::move(proceed)](int answer)
        {
            if (safeAsker != nullptr && answer == static_cast<int>(DeleteAnswer::remove))
                proceed();
        },
        static_cast<int>(DeleteAnswer::cancel));
}

juce::PopupMenu createMenu()
{
    // JUCE reports 0 for a menu dismissed without a choice, and handleMenuChoice() ignores that
    // value, so no item may use it as its id.
    juce::PopupMenu menu;
    menu.addItem(static_cast<int>(DetectMenuItem::remove), "Delete");
    menu.addItem(static_cast<int>(DetectMenuItem::rename), "Rename");
    menu.addItem(static_cast<int>(DetectMenuItem::saveAsUserChordSet), "Save As User Chord Set");
    menu.addItem(static_cast<int>(DetectMenuItem::removeAll), "Delete All");
    menu.addItem(static_cast<int>(DetectMenuItem::reveal), "Reveal Location");
    return menu;
}

void show(Plugin::PluginAudioProcessor& processor, juce::Component& entry, Platform::FileChooser& chooser,
          const Core::Data::ChordSetPtr& chordSet, const RefreshCallbacks& callbacks)
{
    // A detection whose file has gone gets no menu. The null test must stay first, as the second
    // one reads the uuid.
    if (chordSet == nullptr
        || !processor.getChordSetLibrary().getChordSetFile(detectionKind, chordSet->uuid).existsAsFile())
        return;

    auto menu = createMenu();
    Utility::showPopupMenuInEditor(
        menu, processor.getActiveEditor(), juce::PopupMenu::Options(),
        [&processor, safeEntry = juce::Component::SafePointer(&entry), &chooser, chordSet, callbacks](int itemId)
        {
            // The chooser belongs to the entry column: it is gone when the column is.
            if (auto* component = safeEntry.getComponent())
                handleMenuChoice(itemId, processor, *component, chooser, chordSet, callbacks);
        });
}

// Can be called without show(), so it tests the chord set again. The entry must be alive at the
// call; after that the helpers that prompt watch it themselves.
void handleMenuChoice(int itemId, Plugin::PluginAudioProcessor& processor, juce::Component& entry,
                      Platform::FileChooser& chooser, const Core::Data::ChordSetPtr& chordSet,
                      const RefreshCallbacks& callbacks)
{
    if (itemId == 0 || chordSet == nullptr)
        return;

    auto& library = processor.getChordSetLibrary();

    switch (static_cast<DetectMenuItem>(itemId))
    {
        case DetectMenuItem::remove:
            deleteOne(processor, entry, chordSet, callbacks);
            break;

        case DetectMenuItem::rename:
            rename(processor, entry, chordSet, callbacks);
            break;

        case DetectMenuItem::saveAsUserChordSet:
            saveAsUserChordSet(processor, chooser, chordSet, callbacks);
            break;

        case DetectMenuItem::removeAll:
            deleteAll(processor, entry, callbacks);
            break;

        case DetectMenuItem::reveal:
            // Looked up again, because the file may have been removed while the menu was open.
            if (const auto file = library.getChordSetFile(detectionKind, chordSet->uuid); file.existsAsFile())
                file.revealToUser();
            break;
    }
}
} // namespace Orvanta::UI::Layout::BrowseComponentDetectMenuActions
