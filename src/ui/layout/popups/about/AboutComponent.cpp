/*
 * Shows one of two tabs of a panel: a column of help buttons, or the legal notice with two logos.
 * The children are created once, hidden, and showTab() decides which are seen. Buttons that need
 * the host program act through callbacks handed over by setActions() and check for them at each
 * click, while addresses and the guide's folder are read from the preferences at each use.
 * updateEnablement() dims buttons that have nothing to open or call, and runs when the help tab is
 * shown and when the actions change.
 */
#include "ui/layout/popups/about/AboutComponent.h"

#include "platform/Folders.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/preferences/Preferences.h"
#include "ui/layout/main/EditorSettings.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Palette = Style::Palette;
namespace Artwork = Resources::Artwork;

// In the order of HelpButtonIndex, which is used to index this array; a text out of place would
// label the wrong button.
constexpr std::array helpTexts { "Check for Updates", "Start Tutorial",     "Video Tutorials", "Open User Guide",
                                 "Community Forum",   "Support Chat & FAQ", "My Account" };
constexpr auto checkingText = "Checking for Updates...";
constexpr auto legalNotice = "VST is a trademark of Steinberg Media Technologies GmbH, registered in Europe and other "
                             "countries.\r\n\r\nASIO is a trademark and software of Steinberg Media Technologies GmbH.";

constexpr float legalPointHeight = 12.0f;
constexpr float disabledAlpha = 0.35f;

constexpr int buttonX = 156;
constexpr int buttonWidth = 200;
constexpr int buttonHeight = 32;
constexpr int buttonPitch = 48;
// Half the height of the column: seven buttons take 6 * 48 + 32 = 320, so starting 160 above the
// middle centres them. It has to change along with the number of buttons, the pitch or the height.
constexpr int buttonsAboveMiddle = 160;
constexpr int logoSize = 118;
constexpr int logoHeight = 110;
constexpr int logosAboveBottom = 205;
constexpr int legalInset = 10;

/** The setting behind each button that opens a page; the others have none. */
const juce::Identifier* addressKeyOf(AboutComponent::HelpButtonIndex index)
{
    switch (index)
    {
        case AboutComponent::videoTutorials:
            return &EditorSettings::videoTutorialsAddress;
        case AboutComponent::communityForum:
            return &EditorSettings::communityForumAddress;
        case AboutComponent::supportChat:
            return &EditorSettings::supportChatAddress;
        case AboutComponent::myAccount:
            return &EditorSettings::accountPageAddress;
        default:
            return nullptr;
    }
}
} // namespace

AboutComponent::AboutComponent(Plugin::PluginAudioProcessor& owner) : processor(owner)
{
    for (size_t index = 0; index < helpButtons.size(); ++index)
    {
        helpButtons[index] = std::make_unique<Components::HelpButton>(helpTexts[index]);
        addChildComponent(*helpButtons[index]);
    }

    getHelpButton(checkForUpdates).onClick = [this] { checkForUpdate(); };
    getHelpButton(startTutorial).onClick = [this]
    {
        if (actions.startTutorial)
            actions.startTutorial();
    };
    getHelpButton(openUserGuide).onClick = [this] { openGuide(); };

    // List only indices for which addressKeyOf() has a setting, because its result is dereferenced
    // here. The key is copied into the callback; the address itself is read at the click.
    for (const auto index : { videoTutorials, communityForum, supportChat, myAccount })
        getHelpButton(index).onClick = [this, key = *addressKeyOf(index)] { openSetting(key); };

    // Adds the text ahead of the logos, which therefore lie in front of it where their bounds
    // overlap.
    setUpLegal();

    vstLogo.setImage(
        juce::ImageCache::getFromMemory(Artwork::vst_compatible_logo_png, Artwork::vst_compatible_logo_pngSize));
    asioLogo.setImage(
        juce::ImageCache::getFromMemory(Artwork::asio_compatible_logo_png, Artwork::asio_compatible_logo_pngSize));
    addChildComponent(vstLogo);
    addChildComponent(asioLogo);

    showTab();
}

// Font and text colour are set before setText(), as JUCE applies them only to text added
// afterwards.
void AboutComponent::setUpLegal()
{
    legalText.setMultiLine(true, true);
    legalText.setReadOnly(true);
    legalText.setCaretVisible(false);
    legalText.setScrollbarsShown(false);
    legalText.setIndents(0, 0);
    legalText.setFont(Style::getMediumTypeface().withPointHeight(legalPointHeight));
    legalText.setColour(juce::TextEditor::textColourId, Palette::whiteAt45);
    legalText.setColour(juce::TextEditor::highlightColourId, Palette::teal5EADB2.withAlpha(0.5f));
    legalText.setColour(juce::CaretComponent::caretColourId, Palette::teal5EADB2);
    legalText.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    legalText.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    legalText.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    legalText.setText(legalNotice, false);
    addChildComponent(legalText);
}

void AboutComponent::showTab()
{
    // Hides everything first, so each tab only has to name what it shows.
    for (auto* child : getChildren())
        child->setVisible(false);

    if (tab == help)
    {
        getHelpButton(checkForUpdates).setButtonText(helpTexts[checkForUpdates]);
        updateEnablement();

        for (auto& button : helpButtons)
            button->setVisible(true);
    }
    else if (tab == legal)
    {
        legalText.setVisible(true);
        vstLogo.setVisible(true);
        asioLogo.setVisible(true);
    }

    repaint();
}

void AboutComponent::setActions(Actions newActions)
{
    actions = std::move(newActions);
    updateEnablement();
}

// A button that opens an address depends on its setting looking like a web address, the guide on
// its file being there, and the other two on their callback being set. These tests cover the seven
// buttons, so the final true is only a fallback.
void AboutComponent::updateEnablement()
{
    for (size_t index = 0; index < helpButtons.size(); ++index)
    {
        const auto which = static_cast<HelpButtonIndex>(index);
        const auto* key = addressKeyOf(which);
        const auto enabled = key != nullptr             ? juce::URL::isProbablyAWebsiteURL(addressOf(*key))
                             : which == openUserGuide   ? userGuide().existsAsFile()
                             : which == checkForUpdates ? static_cast<bool>(actions.checkForUpdate)
                             : which == startTutorial   ? static_cast<bool>(actions.startTutorial)
                                                        : true;
        helpButtons[index]->setEnabled(enabled);
        helpButtons[index]->setAlpha(enabled ? 1.0f : disabledAlpha);
    }
}

void AboutComponent::checkForUpdate()
{
    if (!actions.checkForUpdate)
        return;

    auto& button = getHelpButton(checkForUpdates);
    // The action tells whether a check began and reports its end through the callback. The label
    // changes only after the action returns, so the callback has to come later than that; called
    // from within, its reset would be overwritten by the checking text.
    const auto started = actions.checkForUpdate(
        [safeThis = SafePointer(this)]
        {
            if (safeThis != nullptr)
                safeThis->getHelpButton(checkForUpdates).setButtonText(helpTexts[checkForUpdates]);
        });

    if (started)
        button.setButtonText(checkingText);
}

juce::String AboutComponent::addressOf(const juce::Identifier& key) const
{
    return processor.getPreferences().get(key).toString().trim();
}

void AboutComponent::openSetting(const juce::Identifier& addressKey) const
{
    // Tests the address again, because the setting can change while the button is enabled.
    if (const auto address = addressOf(addressKey); juce::URL::isProbablyAWebsiteURL(address) && actions.openAddress)
        actions.openAddress(juce::URL(address));
}

juce::File AboutComponent::userGuide() const
{
    // Unless a folder is set, the guide is where the installer puts it, among the program's documents.
    const auto folder = addressOf(EditorSettings::userGuideFolder);

    if (folder.isEmpty())
        return Platform::documentsFolder().getChildFile(EditorSettings::userGuideFileName);

    // juce::File expects an absolute path. A relative folder gives an empty File, which does not
    // exist as a file, so the button is disabled and openGuide() does nothing.
    return juce::File::isAbsolutePath(folder) ? juce::File(folder).getChildFile(EditorSettings::userGuideFileName)
                                              : juce::File();
}

void AboutComponent::openGuide() const
{
    if (const auto guide = userGuide(); guide.existsAsFile() && actions.openDocument)
        actions.openDocument(guide);
}

void AboutComponent::resized()
{
    const auto bounds = getLocalBounds();

    for (int index = 0; index < numHelpButtons; ++index)
        helpButtons[static_cast<size_t>(index)]->setBounds(
            buttonX, bounds.getHeight() / 2 - buttonsAboveMiddle + buttonPitch * index, buttonWidth, buttonHeight);

    const auto legalWidth = std::max(bounds.getWidth() - 2 * legalInset, 0);
    legalText.setBounds(bounds.getX() + legalInset, bounds.getY(), legalWidth, bounds.getHeight());

    // In a panel 500 wide, legalWidth and right are both 480: the second logo covers x = 362 to
    // 480 and the first 234 to 352, with 10 between them.
    const auto right = bounds.getX() + legalWidth;
    const auto top = bounds.getBottom() - logosAboveBottom;
    vstLogo.setBounds(right - 2 * logoSize - 10, top, logoSize, logoHeight);
    asioLogo.setBounds(right - logoSize, top, logoSize, logoHeight);
}
} // namespace Orvanta::UI::Layout
