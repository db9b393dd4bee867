/*
 * Opens a modal window with the track's present name and returns at once; the renaming happens
 * later, in the callback that gets the number of the button pressed.
 */
#include "ui/utility/clips/RenameTrackDialog.h"

#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/AlertWindow.h"

namespace Orvanta::UI::Utility
{
namespace
{
using Core::Sequencer::ActionContext;
using Core::Sequencer::Track;
using Core::Sequencer::UndoManager;

constexpr auto nameField = "trackName";

enum class DialogResult
{
    cancel = 0,
    ok = 1
};
} // namespace

void showRenameTrackDialog(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Track>& track)
{
    if (track == nullptr || track->isMaster())
        return;

    auto dialog = std::make_shared<Components::AlertWindow>(
        processor.getActiveEditor(), "Rename Track",
        "Enter a new name for the track:", juce::MessageBoxIconType::QuestionIcon);
    dialog->addTextEditor(nameField, track->getName(), {});
    dialog->addButton("OK", static_cast<int>(DialogResult::ok), juce::KeyPress(juce::KeyPress::returnKey));
    dialog->addButton("Cancel", static_cast<int>(DialogResult::cancel), juce::KeyPress(juce::KeyPress::escapeKey));

    // The callback shares ownership of the window, which keeps it alive after this function
    // returns and lets the text be read once the user has answered.
    auto onResult = [dialog, weakTrack = std::weak_ptr<Track>(track), &processor](int result)
    {
        const auto renamed = weakTrack.lock();
        const auto name = dialog->getTextEditorContents(nameField);

        // The track may have been removed while the window was open, in which case even OK changes
        // nothing.
        if (result != static_cast<int>(DialogResult::ok) || renamed == nullptr || name.isEmpty())
            return;

        const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "Rename Track");
        renamed->getProperties().set(Track::Keys::name, name.toStdString(), ActionContext::userEdit());
    };

    // The last argument keeps JUCE from deleting the window when it is dismissed, since the shared
    // pointer already does that.
    dialog->enterModalState(true, juce::ModalCallbackFunction::create(std::move(onResult)), false);
}
} // namespace Orvanta::UI::Utility
