/*
 * Lets the user save the main track's chords as XML: the button opens a save dialog, whose
 * callback hands the chosen file to the processor. The file's folder is remembered only when the
 * processor's export returns true.
 */
#include "ui/layout/popups/export/ExportChordSetComponent.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/popups/export/ExportFiles.h"

namespace Orvanta::UI::Layout
{
ExportChordSetComponent::ExportChordSetComponent(Plugin::PluginAudioProcessor& owner) : processor(owner)
{
    addAndMakeVisible(exportButton);
    exportButton.onClick = [this] { chooseFileAndExport(); };
}

void ExportChordSetComponent::chooseFileAndExport()
{
    // The dialog itself warns about overwriting here, so the callback writes without going through
    // `confirmReplacing`.
    const Platform::FileChooser::Request request {
        .title = "Please select the location to save the chord set",
        .initialLocation = ExportFiles::getExportFolder(processor),
        .patterns = "*.xml",
        .flags = ExportFiles::saveDialogFlags | juce::FileBrowserComponent::warnAboutOverwriting,
        .parent = this,
    };

    // The processor's writer tells the user when the file cannot be written.
    chooser.chooseFile(request,
                       [safeThis = SafePointer(this)](const juce::File& file)
                       {
                           // The panel may be gone by the time the dialog answers, and both
                           // `processor` and `source` are reached through it.
                           if (safeThis == nullptr)
                               return;

                           if (safeThis->processor.exportChordSet(file, safeThis->source))
                               ExportFiles::rememberExportFolder(safeThis->processor, file);
                       });
}

void ExportChordSetComponent::resized()
{
    exportButton.setBounds(ExportFiles::layOutPanel(getLocalBounds(), {}));
}
} // namespace Orvanta::UI::Layout
