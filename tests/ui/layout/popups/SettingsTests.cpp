/*
 * Drives the settings pop-up with simulated clicks and checks what each action leaves behind in
 * the parameters, the preferences and the default state file. The fixture opens an editor when it
 * is built; a test then shows the pop-up itself, so it can save a state beforehand. The first test
 * carries changed values through a project state and through saved defaults into freshly made
 * processors. The others cover the page that a restored state selects, and the buttons that write
 * defaults, drop them or launch the plug-in scanner.
 */
#include "core/AppConstants.h"
#include "plugin/parameters/ProcessorParameters.h"
#include "plugin/preferences/Preferences.h"
#include "support/TemporaryHome.h"
#include "ui/components/controls/ArrowComboComponent.h"
#include "ui/components/sliders/TextSlider.h"
#include "ui/layout/popups/PopUpTestSupport.h"
#include "ui/layout/popups/settings/SettingsPopUpComponent.h"

namespace
{
using namespace Orvanta;
using Settings = UI::Layout::SettingsPopUpComponent;

class SettingsPanel : public Testing::EditorWithPopUps
{
protected:
    SettingsPanel() { openEditor(); }

    Settings& openSettings()
    {
        // As the header's settings menu does.
        return show<Settings>(PopUpManager::Settings);
    }

    /** Changes the control of a row to another value, as the user would; returns the parameter's new value. */
    static void change(juce::Component& control)
    {
        // The kind of control decides how it is changed. A combo moves to its next item, an arrow
        // combo gets a click on its right arrow and a slider goes down by 7. A control of another
        // kind is left alone, so callers filter the rows first.
        if (auto* combo = dynamic_cast<juce::ComboBox*>(&control))
        {
            // Wraps from the last item to the first: with 3 items and index 2 selected, (2 + 1) %
            // 3 gives 0. With nothing selected the index is -1 and the first item is taken. The
            // combo needs at least one item for the remainder, and two for a real change.
            const auto next = (combo->getSelectedItemIndex() + 1) % combo->getNumItems();
            combo->setSelectedItemIndex(next, juce::sendNotificationSync);
        }
        else if (auto* arrows = dynamic_cast<UI::Components::ArrowComboComponent*>(&control))
            Testing::Ui::click(arrows->getRightArrow());
        else if (auto* slider = dynamic_cast<UI::Components::TextSlider*>(&control))
            slider->setValue(slider->getValue() - 7.0, juce::sendNotificationSync);
    }
};

TEST_F(SettingsPanel, EverySettingTakesEffectAndSurvivesARestartOfTheProgram)
{
    auto& settings = openSettings();
    std::map<juce::String, float> changed;
    auto& parameters = processor->getParameterManager();

    for (int page = 0; page < 2; ++page)
    {
        // Menu entries are 44 pixels high and are hit in their middle: page 0 at y 22, page 1 at y
        // 66.
        Testing::Ui::click(settings.getMenu(), juce::Point<int>(60, 22 + 44 * page));
        ASSERT_TRUE(settings.isPageShown(page));
        ASSERT_FLOAT_EQ(processor.get(ParameterIds::selectedSettingsTab), static_cast<float>(page));

        for (const auto& row : settings.getPage(page).getRows())
        {
            // Rows whose control holds no value, such as the buttons, have no parameter to compare
            // and are passed over.
            if (dynamic_cast<juce::ComboBox*>(row.control.get()) == nullptr
                && dynamic_cast<UI::Components::ArrowComboComponent*>(row.control.get()) == nullptr
                && dynamic_cast<UI::Components::TextSlider*>(row.control.get()) == nullptr)
                continue;

            // A row is matched to its parameter by comparing the label's text with the parameter
            // names, so the two texts must stay equal. An empty id means no match and ends the
            // test below.
            const auto id = [&]
            {
                for (const auto& candidate : Plugin::ProcessorParameters::getPreferenceParameterIds())
                    if (parameters.getParamData(candidate).name == row.label->getText())
                        return candidate;
                return juce::String();
            }();

            ASSERT_TRUE(id.isNotEmpty()) << row.label->getText();
            // The rows below the view are scrolled to, as the user would.
            if (auto* viewport = row.control->findParentComponentOfClass<juce::Viewport>())
                viewport->setViewPosition(0, std::max(0, row.control->getY() - 44));

            const auto before = parameters.getValue(id);
            change(*row.control);
            processor.settle();
            EXPECT_NE(parameters.getValue(id), before) << id << " takes effect at once";
            // Keyed by id, so two rows that led to the same parameter would count once and the
            // total below would fall short.
            changed[id] = parameters.getValue(id);
        }
    }

    // 13 + 5 - 1 = 17 distinct parameters over both pages. A row added to either page has to be
    // counted here.
    EXPECT_EQ(changed.size(), 13u + 5u - 1u) << "every row but Sync To Daw in the standalone program";
    EXPECT_EQ(changed.count(ParameterIds::bindZone), 0u);
    saveScreenshots(*editor, "settings-preferences");

    // The project keeps them; "Save As Defaults" makes them the start of every new one.
    const auto state = processor.save();
    Testing::Ui::click(settings.getSaveAsDefaultsButton());
    // The references into the editor, settings among them, are dead from here on.
    editor.reset();

    // Made after the defaults were saved and given no project state, so its values can come from
    // the defaults alone.
    Testing::TestProcessor restarted;
    Testing::TestProcessor restored;
    restored.restore(state);

    for (const auto& [id, value] : changed)
    {
        EXPECT_FLOAT_EQ(restored.get(id), value) << id << " with the project";
        EXPECT_FLOAT_EQ(restarted.get(id), value) << id << " as the new default";
    }

    // A void value means that nothing is stored under the id: saving the defaults wrote no entry
    // for the row that was not shown.
    EXPECT_TRUE(restarted->getPreferences().get(juce::Identifier(ParameterIds::bindZone)).isVoid());
}

TEST_F(SettingsPanel, ThePageShownFollowsTheRestoredState)
{
    // Taken before the menu is touched, so the state still has the first page selected, as the
    // checks after the restore show.
    const auto onPlayback = processor.save();
    auto& settings = openSettings();
    Testing::Ui::click(settings.getMenu(), juce::Point<int>(60, 22 + 44));
    ASSERT_TRUE(settings.isPageShown(1));

    // The pop-up stays open during the restore and has to change its page without being shown
    // again.
    processor.restore(onPlayback);
    EXPECT_TRUE(settings.isPageShown(0));
    EXPECT_FALSE(settings.isPageShown(1));
    saveScreenshots(*editor, "settings-playback");
}

TEST_F(SettingsPanel, UseFactoryWaitsForADefaultStateAndRescanStartsTheScanner)
{
    auto& settings = openSettings();
    auto* useFactory = settings.getUseFactoryButton();
    ASSERT_NE(useFactory, nullptr);
    EXPECT_FALSE(useFactory->isEnabled());
    // JUCE keeps a component's alpha in eight bits, so 0.5 comes back only approximately.
    EXPECT_NEAR(useFactory->getAlpha(), 0.5f, 0.01f);

    auto& preferencesPage = settings.getPage(1);
    // The buttons used below lie on the second page, which has to be showing before they can be
    // clicked.
    Testing::Ui::click(settings.getMenu(), juce::Point<int>(60, 22 + 44));
    Testing::Ui::click(*preferencesPage.findControl("Set Default Preset"));
    EXPECT_TRUE(Plugin::PluginAudioProcessor::hasDefaultStateFile());
    EXPECT_TRUE(useFactory->isEnabled());

    // Going back to the factory state deletes the file, which disables the button again while the
    // pop-up stays open.
    Testing::Ui::click(*useFactory);
    EXPECT_FALSE(Plugin::PluginAudioProcessor::hasDefaultStateFile());
    EXPECT_FALSE(useFactory->isEnabled());

    // "Save" keeps the editor's present size for new editors.
    processor->getParameterManager().getState().setProperty(AppConstants::PreferenceKeys::editorScale, 1.25, nullptr);
    Testing::Ui::click(*preferencesPage.findControl("Set Current Size As Default"));
    EXPECT_EQ(static_cast<double>(processor->getPreferences().get(AppConstants::PreferenceKeys::editorScale)), 1.25);

    // The scanner is a program of its own, which runs on while the settings stay open.
    const auto marker = Testing::testHome().getChildFile("scanner ran");
    const auto scanner = Testing::testHome().getChildFile("Kestrin64");
    // The line ending is given explicitly because a carriage return after /bin/sh would become
    // part of the interpreter's name. The quotes keep the space in the marker's name from
    // splitting it into two arguments.
    ASSERT_TRUE(scanner.replaceWithText("#!/bin/sh\ntouch '" + marker.getFullPathName() + "'\n", false, false, "\n"));
    ASSERT_TRUE(scanner.setExecutePermission(true));
    // Captured by value, since the function stays in the pop-up and may be called later.
    settings.findScanner = [scanner] { return scanner; };

    auto* rescan = dynamic_cast<juce::Button*>(preferencesPage.findControl("Rescan Your Plugins"));
    ASSERT_NE(rescan, nullptr);
    EXPECT_EQ(rescan->getTooltip(), Settings::scannerTooltip);
    Testing::Ui::click(*rescan);
    EXPECT_TRUE(settings.isVisible());
    // The script runs in its own process, so its marker file turns up some time after the click.
    EXPECT_TRUE(Testing::pumpUntil([&] { return marker.existsAsFile(); }));

    // A path with no file behind it makes the start report failure through its return value.
    settings.findScanner = [] { return Testing::testHome().getChildFile("absent"); };
    EXPECT_FALSE(settings.startScanner());
}
} // namespace
