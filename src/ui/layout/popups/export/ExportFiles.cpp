/*
 * Holds the steps that export panels share. A save goes from the dialog, opened in the remembered
 * folder, through `confirmReplacing` to the caller's `write`, and the folder is stored again once
 * `write` returns true. Dialog and prompt answer through callbacks, so a SafePointer to the asking
 * component is checked before the work goes on. The layout and look of the option rows come from
 * here too.
 */
#include "ui/layout/popups/export/ExportFiles.h"

#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "plugin/preferences/Preferences.h"
#include "ui/style/Fonts.h"
#include "ui/style/OrvantaLnf.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout::ExportFiles
{
namespace Palette = Style::Palette;
}

namespace Orvanta::UI::Layout::ExportFiles
{
namespace
{
constexpr int margin = 30;
constexpr int buttonAreaHeight = 60;
constexpr int buttonWidth = 256;
constexpr int buttonHeight = 32;
constexpr int rowHeight = 30;
constexpr int rowGap = 15;
constexpr int labelWidth = 120;
constexpr int comboWidth = 150;
constexpr float labelPointHeight = 15.0f;

// JUCE numbers the first button 1 and the last 0.
constexpr int replaceAnswer = 1;
} // namespace

juce::File getExportFolder(Plugin::PluginAudioProcessor& processor)
{
    // The stored folder may have been deleted or renamed since the last export, so it is checked
    // when it is read.
    const auto path = processor.getPreferences().get(lastExportFolderKey).toString();

    // Only a full path is a folder: a damaged preference must not lead the dialog to wherever the host was started.
    if (juce::File::isAbsolutePath(path))
        if (const juce::File folder(path); folder.isDirectory())
            return folder;

    return Platform::FileChooser::userFolder(juce::File::userDocumentsDirectory);
}

// Stores the parent folder as a full path, the form that `getExportFolder` accepts: exporting
// /music/song.mid stores /music.
void rememberExportFolder(Plugin::PluginAudioProcessor& processor, const juce::File& exported)
{
    processor.getPreferences().set(lastExportFolderKey, exported.getParentDirectory().getFullPathName());
}

void confirmReplacing(Plugin::PluginAudioProcessor& processor, juce::Component& asker, const juce::File& target,
                      std::function<void()> proceed)
{
    if (!target.exists())
    {
        // Here `proceed` runs before this function returns; after a prompt it runs from the
        // prompt's callback.
        proceed();
        return;
    }

    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle("File already exists")
                             .withMessage("\"" + target.getFileName() + "\" already exists. Do you want to replace it?")
                             .withButton("Replace")
                             .withButton("Cancel");

    Plugin::showPrompt(
        processor.getActiveEditor(), options,
        [safeAsker = juce::Component::SafePointer<juce::Component>(&asker), proceed = std::move(proceed)](int answer)
        {
            // Cancel answers 0, so `proceed` is dropped without a call, as it is when the asker
            // has gone.
            if (safeAsker != nullptr && answer == replaceAnswer)
                proceed();
        });
}

void chooseTargetAndWrite(Plugin::PluginAudioProcessor& processor, Platform::FileChooser& chooser,
                          juce::Component& asker, const juce::String& title, const juce::String& patterns,
                          std::function<bool(const juce::File&)> write)
{
    const Platform::FileChooser::Request request {
        .title = title,
        .initialLocation = getExportFolder(processor),
        .patterns = patterns,
        .flags = saveDialogFlags,
        .parent = &asker,
    };

    chooser.chooseFile(request,
                       [&processor, safeAsker = juce::Component::SafePointer<juce::Component>(&asker),
                        write = std::move(write)](const juce::File& file)
                       {
                           // `processor` is held by reference, so it is not touched unless the
                           // asker still exists.
                           if (safeAsker == nullptr)
                               return;

                           // `write` is copied, not moved, since the captures of the enclosing
                           // lambda are const.
                           confirmReplacing(processor, *safeAsker, file,
                                            [&processor, file, write]
                                            {
                                                if (write(file))
                                                    rememberExportFolder(processor, file);
                                            });
                       });
}

juce::Rectangle<int> layOutPanel(juce::Rectangle<int> localBounds,
                                 const std::vector<std::pair<juce::Label*, juce::ComboBox*>>& rows)
{
    auto work = localBounds.reduced(margin);
    work.setSize(std::max(work.getWidth(), 0), std::max(work.getHeight(), 0));

    // The button's strip is cut off first, and the rows are centred in what is left. In a 600 x
    // 420 panel the work area is 540 x 360 at (30, 30), the strip is its lowest 60 and the button
    // lands at (172, 344).
    const auto buttonArea = work.removeFromBottom(std::min(buttonAreaHeight, work.getHeight()));
    const auto button = juce::Rectangle<int>(buttonWidth, buttonHeight).withCentre(buttonArea.getCentre());

    const auto numRows = static_cast<int>(rows.size());
    const auto rowsHeight = numRows * rowHeight + numRows * rowGap;
    // A gap is counted after the last row too, which puts the rows slightly above the middle. In
    // that panel two rows take 90 of the remaining 300, so they start at y = 135 and y = 180.
    auto y = work.getY() + (work.getHeight() - rowsHeight) / 2;

    for (const auto& [label, combo] : rows)
    {
        auto row = juce::Rectangle<int>(work.getX(), y, work.getWidth(), rowHeight);
        // The label is served first: a row 200 wide gives it 120 and leaves the combo 80.
        label->setBounds(row.removeFromLeft(std::min(labelWidth, row.getWidth())));
        combo->setBounds(row.removeFromRight(std::min(comboWidth, row.getWidth())));
        y += rowHeight + rowGap;
    }

    return button;
}

void styleOption(juce::Label& label, juce::ComboBox& combo)
{
    label.setFont(Style::getRegularTypeface().withPointHeight(labelPointHeight));
    label.setColour(juce::Label::textColourId, Palette::whiteAt75);
    label.setJustificationType(juce::Justification::centredLeft);

    combo.setJustificationType(juce::Justification::centred);
    combo.setColour(juce::ComboBox::textColourId, Palette::white);
    combo.getProperties().set(Style::OrvantaLnf::settingsComboBoxProperty, true);
}
} // namespace Orvanta::UI::Layout::ExportFiles
