/*
 * Tests the About pop-up, first on its own and then inside the plug-in's editor. On its own, its
 * actions are replaced by functions that record the address or document they are handed, so no
 * browser or viewer starts. Preferences are changed while it is open, and the pop-up is hidden and
 * shown again before the buttons are checked. In the editor, an update service that holds back its
 * answer makes the waiting state of the update button observable.
 */
#include "ui/layout/popups/about/AboutPopUpComponent.h"

#include "platform/Folders.h"
#include "plugin/preferences/Preferences.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/main/EditorSettings.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/main/UpdateService.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Ui = Testing::Ui;
using Button = AboutComponent::HelpButtonIndex;

class AboutPopUp : public testing::Test
{
protected:
    AboutPopUp()
    {
        host.setSize(1292, 855);
        popUp.setBounds(host.getLocalBounds());
        host.addAndMakeVisible(popUp);
        window.emplace(host);
    }

    AboutComponent& about() { return popUp.getAboutComponent(); }
    Components::HelpButton& button(Button index) { return about().getHelpButton(index); }

    // Members are destroyed in reverse order: the window goes first, then the pop-up, its host and
    // last the processor that the pop-up refers to. The window is optional so that the constructor
    // can size and fill the host before creating it.
    Testing::TestProcessor processor;
    juce::Component host;
    AboutPopUpComponent popUp { *processor };
    std::optional<Testing::TestWindow> window;
};

TEST_F(AboutPopUp, OpensOnlyTheAddressesThatTheSettingsGive)
{
    std::vector<juce::String> opened;
    about().setActions({ .openAddress = [&](const juce::URL& url) { opened.push_back(url.toString(false)); } });
    // No address has been set yet, so the button has nothing to open.
    EXPECT_FALSE(button(AboutComponent::communityForum).isEnabled());

    processor->getPreferences().set(EditorSettings::communityForumAddress, "https://forum.invalid/");
    popUp.setVisible(false);
    popUp.setVisible(true);

    EXPECT_TRUE(button(AboutComponent::communityForum).isEnabled());
    // None of these has a target here: no addresses are set and no guide file exists. The update
    // button is disabled too, whereas it is enabled in the editor test below.
    for (const auto index :
         { AboutComponent::videoTutorials, AboutComponent::supportChat, AboutComponent::myAccount,
           AboutComponent::openUserGuide, AboutComponent::checkForUpdates, AboutComponent::startTutorial })
        EXPECT_FALSE(button(index).isEnabled()) << index;

    // The second button is still disabled, so clicking it must add nothing to the recorded
    // addresses.
    for (const auto index : { AboutComponent::communityForum, AboutComponent::videoTutorials })
        Ui::click(button(index));

    EXPECT_EQ(opened, std::vector<juce::String> { "https://forum.invalid/" });
    Testing::saveScreenshot(popUp, "about_help");
    Testing::saveScreenshot(popUp, "about_help", 2.0f);
}

TEST_F(AboutPopUp, OpensTheUserGuideOnlyWhereItLies)
{
    std::vector<juce::File> opened;
    const auto folder = Platform::dataFolder().getChildFile("guide");
    // The folder is named in the preferences but does not exist yet, so the first click must open
    // nothing.
    processor->getPreferences().set(EditorSettings::userGuideFolder, folder.getFullPathName());
    about().setActions({ .openDocument = [&](const juce::File& file) { opened.push_back(file); } });
    popUp.selectTab(AboutComponent::help);

    Ui::click(button(AboutComponent::openUserGuide));
    EXPECT_TRUE(opened.empty());

    const auto guide = folder.getChildFile(EditorSettings::userGuideFileName);
    ASSERT_TRUE(folder.createDirectory());
    // The contents are a token; the test needs no more than a file of the right name.
    ASSERT_TRUE(guide.replaceWithText("%PDF"));
    popUp.setVisible(false);
    popUp.setVisible(true);
    Ui::click(button(AboutComponent::openUserGuide));
    EXPECT_EQ(opened, std::vector<juce::File> { guide });
    // Removed before the second half, so that the guide found there can come from the documents
    // folder alone.
    folder.deleteRecursively();

    // With no folder set, the guide is looked for among the program's documents, where it is installed.
    processor->getPreferences().set(EditorSettings::userGuideFolder, juce::String());
    const auto installed = Platform::documentsFolder().getChildFile(EditorSettings::userGuideFileName);
    ASSERT_TRUE(installed.getParentDirectory().createDirectory());
    ASSERT_TRUE(installed.replaceWithText("%PDF"));
    popUp.setVisible(false);
    popUp.setVisible(true);
    Ui::click(button(AboutComponent::openUserGuide));
    // The list keeps the first document, so both openings are checked in order. The outer
    // parentheses stop the macro from splitting its arguments at the comma in the braces.
    EXPECT_EQ(opened, (std::vector<juce::File> { guide, installed }));
    installed.deleteFile();
}

TEST_F(AboutPopUp, TheLegalTabScrollsInTheShortPanel)
{
    popUp.selectTab(AboutComponent::legal);
    EXPECT_TRUE(about().getLegalText().isVisible());
    EXPECT_FALSE(button(AboutComponent::checkForUpdates).isVisible());
    // The legal content is 520 pixels high in a viewport of 436, which leaves 84 pixels to scroll.
    // The help tab below is exactly as high as the viewport.
    EXPECT_EQ(about().getHeight(), 520);
    EXPECT_EQ(popUp.getContentViewport().getHeight(), 436);
    EXPECT_TRUE(about().getLegalText().getText().startsWith("VST is a trademark"));
    Testing::saveScreenshot(popUp, "about_legal");
    Testing::saveScreenshot(popUp, "about_legal", 2.0f);

    popUp.selectTab(AboutComponent::help);
    EXPECT_EQ(about().getHeight(), 436);
    EXPECT_EQ(popUp.getTabMenu().getSelectedIndex(), 0);
}

/** An update service that answers when the test says. */
struct HeldUpdateService final : UpdateService
{
    // Keeps the callback and returns a plain query, so the check stays pending until the test
    // calls the stored answer.
    std::unique_ptr<Query> check(const Request&, Answer callback) override
    {
        answer = std::move(callback);
        return std::make_unique<Query>();
    }

    Answer answer;
};

TEST(AboutInTheEditor, ChecksForUpdatesThroughTheEditorUntilTheAnswerComes)
{
    Testing::TestProcessor processor;
    // The raw pointer from createEditorIfNeeded is owned here. The editor is declared after the
    // processor and so is destroyed before it.
    std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    ASSERT_NE(editor, nullptr);
    auto service = std::make_unique<HeldUpdateService>();
    // Taken before ownership moves to the editor; it stays valid as long as the editor keeps this
    // service.
    auto& held = *service;
    editor->setUpdateService(std::move(service));
    Testing::TestWindow window(*editor);

    // The logo opens the pop-up without choosing a tab.
    editor->getPopUpManager().showPopUp(PopUpManager::About);
    auto* popUp = dynamic_cast<AboutPopUpComponent*>(editor->getPopUpManager().getVisiblePopUp());
    ASSERT_NE(popUp, nullptr);
    auto& check = popUp->getAboutComponent().getHelpButton(AboutComponent::checkForUpdates);
    ASSERT_TRUE(check.isEnabled());

    Ui::click(check);
    EXPECT_EQ(check.getButtonText(), "Checking for Updates...");
    // Proves that the click reached the service. Calling an empty std::function would throw.
    ASSERT_TRUE(held.answer);
    held.answer(UpdateService::Status::upToDate, {});
    // Polled, as the button's text may change back in a later message.
    EXPECT_TRUE(Testing::pumpUntil([&] { return check.getButtonText() == "Check for Updates"; }));
}
} // namespace
} // namespace Orvanta::UI::Layout
