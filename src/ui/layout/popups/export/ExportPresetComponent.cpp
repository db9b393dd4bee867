/*
 * Exports the current user preset in two stages. The button copies the preset into a temporary
 * folder and opens the dialog; the chosen name then gets the preset extension, and the copy
 * replaces the target once the user agrees. The `StagedCopy` is shared by the callbacks in between
 * and deletes its file when the last of them lets go, unless that file became the export itself.
 */
#include "ui/layout/popups/export/ExportPresetComponent.h"

#include "core/AppConstants.h"
#include "platform/Files.h"
#include "platform/Folders.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/presets/PresetManager.h"
#include "ui/layout/popups/export/ExportFiles.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr auto fallbackName = "UserPreset";
constexpr auto extension = AppConstants::FileNames::presetExtension;
} // namespace

/** The copy of the preset that waits for the dialog. It goes when the last callback that may need it has gone. */
struct ExportPresetComponent::StagedCopy
{
    explicit StagedCopy(juce::File stagedFile) : file(std::move(stagedFile)) {}
    ~StagedCopy()
    {
        if (!isExported)
            file.deleteFile();
    }

    const juce::File file;

    /** Set when the user chose the copy itself as the export. */
    bool isExported = false;

    JUCE_DECLARE_NON_COPYABLE(StagedCopy)
};

ExportPresetComponent::ExportPresetComponent(Plugin::PluginAudioProcessor& owner) : processor(owner)
{
    addAndMakeVisible(exportButton);
    exportButton.onClick = [this] { exportUserPreset(); };
}

// Drops an extension that is already part of the name, since the callers append it, and trims
// again for a blank left before it. A name with nothing left becomes "UserPreset".
juce::String ExportPresetComponent::baseNameFor(const juce::String& presetName)
{
    auto name = Platform::legalFileName(presetName).trim();

    if (name.endsWithIgnoreCase(extension))
        name = name.dropLastCharacters(juce::String(extension).length()).trim();

    return name.isEmpty() ? juce::String(fallbackName) : name;
}

void ExportPresetComponent::exportUserPreset()
{
    const auto preset = processor.getPresetManager().getCurrentPreset();

    // A preset qualifies only if it is in the user category and its file still exists on disk.
    if (!preset.file.existsAsFile() || preset.category != AppConstants::userCategory)
    {
        processor.showWarning(title, "Load or save a User preset first, then try exporting again.");
        return;
    }

    const auto baseName = baseNameFor(preset.name);
    const auto stagingFolder = Platform::temporaryFolder();
    // An unused name is taken, so a copy that still waits for an earlier dialog is not
    // overwritten.
    const auto stagingFile = stagingFolder.getNonexistentChildFile(baseName, extension, true);

    // The folder has to exist before the copy, and the short circuit skips the copy when it cannot
    // be made.
    if (!stagingFolder.createDirectory() || !preset.file.copyFileTo(stagingFile))
    {
        // A failed copy may leave part of a file, and no `StagedCopy` exists yet to delete it.
        stagingFile.deleteFile();
        processor.showWarning(title, "Could not prepare preset export. Please try again.");
        return;
    }

    auto staged = std::make_shared<StagedCopy>(stagingFile);

    // The proposal lies where the user exports to: the staging folder is ours and is emptied behind them.
    const Platform::FileChooser::Request request {
        .title = "Save User Preset",
        .initialLocation = ExportFiles::getExportFolder(processor).getChildFile(baseName + extension),
        .patterns = juce::String("*") + extension,
        .flags = ExportFiles::saveDialogFlags,
        .parent = this,
    };

    chooser.chooseFiles(request,
                        [safeThis = SafePointer(this), staged](const juce::Array<juce::File>& chosen)
                        {
                            // An empty result makes `getFirst` return a default File, which counts
                            // as nothing chosen. The staged copy then goes with this callback.
                            if (safeThis != nullptr && chosen.getFirst() != juce::File())
                                safeThis->saveStagedCopy(staged, chosen.getFirst());
                        });
}

void ExportPresetComponent::saveStagedCopy(std::shared_ptr<StagedCopy> staged, const juce::File& chosen)
{
    // The extension is replaced, not appended: a typed "Lead.old" becomes "Lead" with the preset
    // extension. The target can thus differ from the file the dialog showed, so the question about
    // replacing is asked for `target`.
    const auto target = chosen.withFileExtension(extension);

    // The copy already is the export; it must then stay.
    if (target == staged->file)
    {
        // Without this flag the destructor would delete the file the user has just chosen.
        staged->isExported = true;
        return;
    }

    // Holding `staged` by value keeps the copy on disk until the prompt is answered and the file
    // is written.
    ExportFiles::confirmReplacing(processor, *this, target,
                                  [safeThis = SafePointer(this), staged, target]
                                  {
                                      const auto result = Platform::replaceFile(
                                          target,
                                          [&staged](const juce::File& newFile)
                                          {
                                              return staged->file.copyFileTo(newFile)
                                                         ? juce::Result::ok()
                                                         : juce::Result::fail("The preset could not be copied.");
                                          });

                                      // The panel is checked after the copy, so its absence skips
                                      // only the remembered folder and the warning, which need its
                                      // processor.
                                      if (safeThis == nullptr)
                                          return;

                                      if (result.wasOk())
                                          ExportFiles::rememberExportFolder(safeThis->processor, target);
                                      else
                                          safeThis->processor.showWarning(title, "The preset could not be exported to "
                                                                                     + target.getFullPathName() + ".");
                                  });
}

void ExportPresetComponent::paint(juce::Graphics& g)
{
    // A transparent fill leaves what lies behind the panel visible.
    g.fillAll(juce::Colours::transparentBlack);
}

void ExportPresetComponent::resized()
{
    exportButton.setBounds(ExportFiles::layOutPanel(getLocalBounds(), {}));
}
} // namespace Orvanta::UI::Layout
