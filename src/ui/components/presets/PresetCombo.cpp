/*
 * Shows the preset that the manager reports as current and turns clicks into requests to that
 * manager. The save and step buttons do not touch the label: the text and the star change when
 * currentPresetChanged() comes back. Hovering swaps a wide label for a narrowed one beside three
 * buttons, a state that resized() and showButtons() both have to lay out alike.
 */
#include "ui/components/presets/PresetCombo.h"

#include "core/AppConstants.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace Artwork = Resources::Artwork;

namespace
{
constexpr float namePointHeight = 15.0f;

IconImages saveIcon()
{
    return makeIconImages(11, 11, Artwork::small_save_on_icon_png, Artwork::small_save_on_icon_pngSize,
                          Artwork::small_save_off_icon_png, Artwork::small_save_off_icon_pngSize);
}

IconImages chevronIcon(bool next)
{
    return next ? makeIconImages(11, 7, Artwork::arrow_right_on_icon_png, Artwork::arrow_right_on_icon_pngSize,
                                 Artwork::arrow_right_off_icon_png, Artwork::arrow_right_off_icon_pngSize)
                : makeIconImages(11, 7, Artwork::arrow_left_on_icon_png, Artwork::arrow_left_on_icon_pngSize,
                                 Artwork::arrow_left_off_icon_png, Artwork::arrow_left_off_icon_pngSize);
}
} // namespace

juce::String presetFavouriteKey(const Plugin::Preset& preset)
{
    return preset.category.isEmpty() ? preset.name : preset.category + AppConstants::nameSeparator + preset.name;
}

// The star's key is read from shownPreset, so that member must stay declared before star: members
// are initialised in the order of their declaration.
PresetCombo::PresetCombo(PresetManager& presets, FavoritesManager& favourites)
    : presetManager(presets),
      shownPreset(presets.getCurrentPreset()),
      star(std::make_unique<LinkedFavouritesToggle>(presetFavouriteKey(shownPreset), favourites)),
      saveButton(saveIcon()),
      previousButton(chevronIcon(false)),
      nextButton(chevronIcon(true))
{
    setTooltip("Open the preset browser");
    star->setTooltip("Add current preset to favorites");

    nameLabel.setText(shownPreset.name, juce::dontSendNotification);
    nameLabel.setFont(Style::getMediumTypeface().withPointHeight(namePointHeight));
    nameLabel.setColour(juce::Label::textColourId, Style::Palette::whiteAt90);
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    nameLabel.setMinimumHorizontalScale(1.0f);
    // Clicks on the name fall through to the combo, where mouseDown() accepts them as its own.
    nameLabel.setInterceptsMouseClicks(false, false);

    saveButton.setTooltip("Save the current preset");
    previousButton.setTooltip("Load the previous preset");
    nextButton.setTooltip("Load the next preset");

    // Without a file the manager asks where to save.
    saveButton.onClick = [this] { presetManager.savePreset({}, PresetManager::MakeCurrent::yes); };
    previousButton.onClick = [this] { presetManager.loadAdjacentPreset(PresetManager::Direction::previous); };
    nextButton.onClick = [this] { presetManager.loadAdjacentPreset(PresetManager::Direction::next); };

    presetManager.addListener(this);

    addAndMakeVisible(*star);
    addAndMakeVisible(nameLabel);

    for (auto* button : { &saveButton, &previousButton, &nextButton })
    {
        addChildComponent(*button);
        // Hover events of the buttons come here too, so leaving the combo straight from a button
        // still hides them.
        button->addMouseListener(this, false);
    }

    star->addMouseListener(this, false);
}

PresetCombo::~PresetCombo()
{
    presetManager.removeListener(this);
}

void PresetCombo::currentPresetChanged(const Plugin::Preset& preset)
{
    shownPreset = preset;
    nameLabel.setText(preset.name, juce::dontSendNotification);
    // The key must be built as in the constructor, or the star would stand for a different
    // favourite.
    star->setName(presetFavouriteKey(preset));
    repaint();
}

void PresetCombo::resized()
{
    star->setBounds(4, 10, 28, 28);
    // Narrowed to 120, the label ends at 44 + 120 = 164, just where the save button begins.
    labelBounds = { 44, 10, std::max(0, getWidth() - 44), std::max(0, getHeight() - 20) };
    nameLabel.setBounds(saveButton.isVisible() ? labelBounds.withWidth(narrowedLabelWidth) : labelBounds);
    saveButton.setBounds(164, 12, 24, 24);
    previousButton.setBounds(194, 12, 24, 24);
    nextButton.setBounds(218, 12, 24, 24);
}

void PresetCombo::showButtons(bool show)
{
    for (auto* button : { &saveButton, &previousButton, &nextButton })
        button->setVisible(show);

    // Uses the bounds stored by the last resized(), so hovering needs no new layout.
    nameLabel.setBounds(show ? labelBounds.withWidth(narrowedLabelWidth) : labelBounds);
}

void PresetCombo::mouseEnter(const juce::MouseEvent&)
{
    showButtons(true);
}

void PresetCombo::mouseExit(const juce::MouseEvent&)
{
    // Moving from the combo onto one of its buttons is no exit.
    if (!isMouseOver(true))
        showButtons(false);
}

void PresetCombo::mouseDown(const juce::MouseEvent& e)
{
    // The star and the buttons report their clicks here as well; without this test, pressing one
    // would also open the browser.
    if (e.eventComponent != this)
        return;

    // The rightmost 44 pixels do not open the browser: at a width of 248, x = 203 does and x = 204
    // does not.
    if (e.x < getWidth() - buttonsWidth && onClick)
        onClick();
}
} // namespace Orvanta::UI::Components
