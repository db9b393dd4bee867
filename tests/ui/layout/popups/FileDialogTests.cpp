#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "ui/layout/popups/PopUpTestSupport.h"
#include "ui/layout/popups/export/ExportPopUpComponent.h"
#include "ui/layout/popups/presets/MainPresetsPopUpComponent.h"

namespace
{
using namespace Orvanta;
using Export = UI::Layout::ExportPopUpComponent;
using Browser = UI::Layout::MainPresetsPopUpComponent;
using Testing::pumpPendingMessages;

/** JUCE's own file dialog, while one waits for the user. */
juce::FileChooserDialogBox* openDialog()
{
    return dynamic_cast<juce::FileChooserDialogBox*>(juce::Component::getCurrentlyModalComponent());
}

/** How many of the pixels that the dialog paints solid its window shows otherwise: something painted over the dialog,
    lay above it, or cut it off. */
int hiddenPixels(juce::Component& dialog)
{
    auto& window = *dialog.getTopLevelComponent();
    const auto own = dialog.createComponentSnapshot(dialog.getLocalBounds(), false);
    const auto shown = window.createComponentSnapshot(window.getLocalArea(&dialog, dialog.getLocalBounds()), false);
    const juce::Image::BitmapData ownPixels(own, juce::Image::BitmapData::readOnly);
    const juce::Image::BitmapData shownPixels(shown, juce::Image::BitmapData::readOnly);
    int hidden = 0;

    for (int y = 0; y < own.getHeight(); ++y)
        for (int x = 0; x < own.getWidth(); ++x)
            if (const auto colour = ownPixels.getPixelColour(x, y); colour.isOpaque())
                hidden += x >= shown.getWidth() || y >= shown.getHeight() || shownPixels.getPixelColour(x, y) != colour;

    return hidden;
}

class FileDialogs : public Testing::EditorWithPopUps
{
protected:
    FileDialogs()
    {
        openEditor();

        // At the layout's own size, so that a dialog drawn inside the layout would differ by what covers it alone.
        editor->setSize(Plugin::PluginEditor::minimumLogicalWidth, Plugin::PluginEditor::logicalHeight);
        const auto preset = Plugin::getUserPresetsFolder().getChildFile("Song.o3p");
        EXPECT_TRUE(processor->getPresetManager().savePreset(preset, PresetManager::MakeCurrent::yes));
        pumpPendingMessages();
    }

    juce::Button& exportButton(Export::Tab tab)
    {
        constexpr int tabHeight = 44;
        auto& popUp = show<Export>(PopUpManager::Export);
        Testing::Ui::click(popUp.getTabColumn(), juce::Point<int>(40, tab * tabHeight + tabHeight / 2));
        const std::array<juce::Button*, 4> buttons { &popUp.getAudioPanel().getExportButton(),
                                                     &popUp.getMidiPanel().getExportButton(),
                                                     &popUp.getChordSetPanel().getExportButton(),
                                                     &popUp.getPresetPanel().getExportButton() };
        return *buttons[static_cast<size_t>(tab)];
    }

    juce::Button& importButton()
    {
        auto& browser = show<Browser>(PopUpManager::MainPresets);
        EXPECT_TRUE(clickRow(browser.getCategoryList(), "Import"));
        return browser.getImportButton();
    }
};

TEST_F(FileDialogs, ShowWholeAboveThePopUpThatOpensThem)
{
    if (juce::FileChooser::isPlatformDialogAvailable())
        GTEST_SKIP() << "the system's dialogs are windows of their own";

    const struct
    {
        const char* dialog;
        std::function<juce::Button&()> opener;
    } cases[] {
        { "Import User Preset", [this]() -> juce::Button& { return importButton(); } },
        { "Set Save Location", [this]() -> juce::Button& { return exportButton(Export::audio); } },
        { "Save MIDI location:", [this]() -> juce::Button& { return exportButton(Export::midi); } },
        { "Please select the location to save the chord set",
          [this]() -> juce::Button& { return exportButton(Export::chordSet); } },
        { "Save User Preset", [this]() -> juce::Button& { return exportButton(Export::userPreset); } },
    };

    for (const auto& [title, opener] : cases)
    {
        auto& button = opener();
        ASSERT_TRUE(button.isShowing()) << title;
        Testing::Ui::click(button);
        ASSERT_TRUE(Testing::pumpUntil([] { return openDialog() != nullptr; })) << title;
        auto& dialog = *openDialog();
        EXPECT_EQ(dialog.getName(), title);
        Testing::saveScreenshot(*dialog.getTopLevelComponent(), juce::String("file dialog ") + title);

        EXPECT_EQ(hiddenPixels(dialog), 0) << title;

        dialog.exitModalState(0);
        EXPECT_TRUE(Testing::pumpUntil([] { return openDialog() == nullptr; })) << title;
        EXPECT_NE(popUps().getVisiblePopUp(), nullptr) << title << ": the pop-up outlives its dialog";
    }
}
} // namespace
