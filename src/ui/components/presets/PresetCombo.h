#pragma once

#include "plugin/presets/PresetManager.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/controls/FavouritesToggle.h"

#include <functional>

namespace Orvanta::UI::Components
{
/** The id under which a preset is a favourite: its category and name, or the name alone without a category. The
    preset browser's rows use the same. */
juce::String presetFavouriteKey(const Plugin::Preset& preset);

/** The header's preset control: the current preset's name behind a favourite star, which opens the preset browser
    when clicked, and on hover three small buttons that save the preset and step to the previous or next one. It
    follows whatever makes a preset current. Message thread only. */
class PresetCombo final : public juce::Component,
                          public juce::SettableTooltipClient,
                          private PresetManager::PresetManagerListener
{
public:
    static constexpr int buttonsWidth = 44;
    static constexpr int narrowedLabelWidth = 120;

    PresetCombo(PresetManager& presets, FavoritesManager& favourites);
    ~PresetCombo() override;

    /** Set by the owner: opens the preset browser. */
    std::function<void()> onClick;

    const Plugin::Preset& getShownPreset() const { return shownPreset; }
    juce::Label& getNameLabel() { return nameLabel; }
    LinkedFavouritesToggle& getStar() { return *star; }
    juce::Button& getSaveButton() { return saveButton; }
    juce::Button& getPreviousButton() { return previousButton; }
    juce::Button& getNextButton() { return nextButton; }

    void resized() override;
    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;

private:
    void currentPresetChanged(const Plugin::Preset& preset) override;
    void showButtons(bool show);

    PresetManager& presetManager;
    Plugin::Preset shownPreset;
    std::unique_ptr<LinkedFavouritesToggle> star;
    juce::Label nameLabel;
    juce::Rectangle<int> labelBounds;
    IconButton saveButton;
    IconButton previousButton;
    IconButton nextButton;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetCombo)
};
} // namespace Orvanta::UI::Components
