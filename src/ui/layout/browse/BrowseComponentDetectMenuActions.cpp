#include "ui/layout/browse/BrowseComponentDetectMenuActions.h"

#include "core/data/chord_sets/ChordSets.h"
#include "plugin/DataFolders.h"
#include "plugin/PluginAudioProcessor.h"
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
constexpr auto nameField = "detectionName";

enum class DialogResult
{
    cancel = 0,
    ok = 1
};

void rename(Plugin::PluginAudioProcessor& processor, juce::Component& entry, const Core::Data::ChordSetPtr& chordSet,
            const RefreshCallbacks& callbacks)
{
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

        if (name.isEmpty() || name == oldName)
            return;

        if (processor.getChordSetLibrary().renameChordSet(detectionKind, chordSet->uuid, name) && callbacks.refresh)
            callbacks.refresh();
    };

    dialog->enterModalState(true, juce::ModalCallbackFunction::create(std::move(onClosed)), false);
}

void saveAsUserChordSet(Plugin::PluginAudioProcessor& processor, Platform::FileChooser& chooser,
                        const Core::Data::ChordSetPtr& chordSet, const RefreshCallbacks& callbacks)
{
    if (!processor.getChordSetLibrary().getChordSetFile(detectionKind, chordSet->uuid).existsAsFile())
        return;

    Utility::ChordSetFileChooser::launchSaveDialog(
        processor, chooser,
        [&processor, chordSet, callbacks](const juce::File& chosen)
        {
            const auto copied = processor.getChordSetLibrary().copyChordSetFile(detectionKind, chordSet->uuid, chosen,
                                                                                { .name = {}, .freshUuid = true });

            if (copied.has_value() && callbacks.chordSetSaved)
                callbacks.chordSetSaved(*copied);
        });
}
} // namespace

juce::PopupMenu createMenu()
{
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

void handleMenuChoice(int itemId, Plugin::PluginAudioProcessor& processor, juce::Component& entry,
                      Platform::FileChooser& chooser, const Core::Data::ChordSetPtr& chordSet,
                      const RefreshCallbacks& callbacks)
{
    if (itemId == 0 || chordSet == nullptr)
        return;

    auto& library = processor.getChordSetLibrary();
    const auto refresh = [&callbacks](bool succeeded)
    {
        if (succeeded && callbacks.refresh)
            callbacks.refresh();
    };

    switch (static_cast<DetectMenuItem>(itemId))
    {
        case DetectMenuItem::remove:
            refresh(library.deleteChordSetFile(detectionKind, chordSet->uuid));
            break;

        case DetectMenuItem::rename:
            rename(processor, entry, chordSet, callbacks);
            break;

        case DetectMenuItem::saveAsUserChordSet:
            saveAsUserChordSet(processor, chooser, chordSet, callbacks);
            break;

        case DetectMenuItem::removeAll:
            refresh(ChordSets::deleteAllChordSetFiles(Plugin::getDetectionFolder()));
            break;

        case DetectMenuItem::reveal:
            if (const auto file = library.getChordSetFile(detectionKind, chordSet->uuid); file.existsAsFile())
                file.revealToUser();
            break;
    }
}
} // namespace Orvanta::UI::Layout::BrowseComponentDetectMenuActions
