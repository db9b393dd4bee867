#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{

/** The column of menu items (tabs) beside a pop-up's content, 44 pixels per item. */
class PopUpMenuComponent final : public juce::Component
{
public:
    explicit PopUpMenuComponent(Plugin::PluginAudioProcessor& processor);

    std::function<void(int index)> onItemClicked;
    std::function<juce::StringArray()> itemsProvider;

    /** Reads the items again; clears the hover and the selection. */
    void updateItems();
    void setSelectedIndex(int index, bool notify);
    int getSelectedIndex() const { return selectedIndex; }
    int getHoverIndex() const { return hoverIndex; }
    int getNumItems() const { return items.size(); }
    void setShowsSelectionMarker(bool shows);

    bool hitTest(int x, int y) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void layoutItems();
    int itemAt(juce::Point<float> position) const;

    std::vector<juce::Rectangle<float>> itemRects;
    int hoverIndex = -1;
    int selectedIndex = -1;
    juce::StringArray items;
    bool showsSelectionMarker = true;
    std::unique_ptr<juce::Drawable> chevron;
};

} // namespace Orvanta::UI::Components
