/*
 * Lays out a pop-up with a tab menu on the left and a scrolling content component on the right. A
 * menu click looks its row up in tabs, hands that tab to aboutComponent and then lays everything
 * out again, since the content's height depends on the tab. selectTab() goes the other way, from a
 * tab value to a menu row. Whenever the pop-up is shown, the content's buttons are enabled afresh.
 */
#include "ui/layout/popups/about/AboutPopUpComponent.h"

#include "core/AppConstants.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace
{
constexpr int popUpWidth = 800;
constexpr int popUpHeight = 538;
constexpr int columnWidth = 256;
constexpr int itemHeight = 44;
constexpr int contentMargin = 10;
constexpr int legalContentHeight = 540;
constexpr float versionPointHeight = 10.0f;
const juce::Rectangle<int> versionArea { 36, 24, 252, 19 };

// Must stand in the same order as the names itemsProvider returns: row 0 is help, whose value is
// 2, and row 1 is legal, whose value is 3.
constexpr std::array tabs { AboutComponent::help, AboutComponent::legal };
} // namespace

AboutPopUpComponent::AboutPopUpComponent(Plugin::PluginAudioProcessor& processor)
    : PopUpComponent(processor), tabMenu(processor), aboutComponent(processor)
{
    setPanelSize(popUpWidth, popUpHeight);
    setTitle("About");

    versionLabel.setText(juce::String("Orvanta 3 - ") + AppConstants::versionText, juce::dontSendNotification);
    versionLabel.setFont(Style::getMediumTypeface().withPointHeight(versionPointHeight));
    versionLabel.setColour(juce::Label::textColourId, Style::Palette::whiteAt45);
    versionLabel.setJustificationType(juce::Justification::centredLeft);
    versionLabel.setEditable(false);
    addAndMakeVisible(versionLabel);

    tabColumn.setShowScrollbarsOnHover(false);
    tabColumn.setViewedComponent(&tabMenu, false);
    addAndMakeVisible(tabColumn);
    tabMenu.itemsProvider = [] { return juce::StringArray { "Help", "Legal" }; };
    tabMenu.onItemClicked = [this](int index)
    {
        if (juce::isPositiveAndBelow(index, static_cast<int>(tabs.size())))
        {
            aboutComponent.setTab(tabs[static_cast<size_t>(index)]);
            aboutComponent.showTab();
            resized();
        }
    };
    tabMenu.updateItems();

    contentViewport.setShowScrollbarsOnHover(false);
    contentViewport.setViewedComponent(&aboutComponent, false);
    addAndMakeVisible(contentViewport);

    selectTab(AboutComponent::help);
}

void AboutPopUpComponent::selectTab(int tab)
{
    // A value that is no tab leaves the selection as it was; legal is found at position 1, so row
    // 1 is selected.
    const auto row = std::find(tabs.begin(), tabs.end(), tab);

    if (row != tabs.end())
        tabMenu.setSelectedIndex(static_cast<int>(std::distance(tabs.begin(), row)), true);
}

void AboutPopUpComponent::visibilityChanged()
{
    if (isVisible())
        aboutComponent.updateEnablement();
}

void AboutPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto panel = getPanelArea().toNearestInt();
    // versionArea is relative to the panel: with the panel at (100, 50) the label starts at (136,
    // 74).
    versionLabel.setBounds(versionArea + panel.getPosition());

    const auto content = getContentArea().toNearestInt();
    // Resizing can move the view, so the scroll position is read first and put back once the new
    // sizes stand.
    const auto scroll = tabColumn.getViewPosition();
    tabColumn.setBounds(content.withWidth(columnWidth));
    tabMenu.setSize(columnWidth, std::max(content.getHeight(), tabMenu.getNumItems() * itemHeight));
    tabColumn.setViewPosition(scroll);

    const auto width = std::max(content.getWidth() - columnWidth, 0);
    const auto contentScroll = contentViewport.getViewPosition();
    contentViewport.setBounds(content.getX() + columnWidth, content.getY() + contentMargin, width,
                              std::max(content.getHeight() - 2 * contentMargin, 0));

    // With a content area 400 high, the legal tab becomes 540 - 20 = 520 high in a viewport of 380
    // and scrolls, while the help tab is exactly 380.
    const auto minimumHeight = aboutComponent.getTab() == AboutComponent::legal ? legalContentHeight : 0;
    aboutComponent.setBounds(0, 0, width,
                             std::max(std::max(minimumHeight, content.getHeight()) - 2 * contentMargin, 0));
    contentViewport.setViewPosition(contentScroll);
}
} // namespace Orvanta::UI::Layout
