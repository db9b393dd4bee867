// The menus and prompts of the main layout.

#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/base/UndoManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/Prompts.h"
#include "plugin/preferences/Preferences.h"
#include "sync/SyncManager.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/AlertWindow.h"
#include "ui/layout/main/AudioSettingsWindow.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/style/PopupMenuOptions.h"

namespace Orvanta::UI::Layout
{
namespace
{
using Layout = juce::WeakReference<MainEditorComponent>;

// Builds the layout's pop-up menus and asks before changes are discarded. The create functions
// return menus whose items carry their own actions, so the show functions pass an empty result
// callback and only tie the menu to a button. Actions and prompt answers run later, when the
// editor may be gone, so those that use the layout hold a weak reference and test it first. The
// undo history decides whether a new session or a preset load needs a confirmation.
const juce::String discardWarning { "Warning - your changes will be lost. Do you want to proceed?" };

constexpr int defaultEditorWidth = 1292;
constexpr int defaultEditorHeight = 855;
constexpr int aboutHelpTab = 2;
// Keeps the row apart from the mode items, numbered from 1, and from 0, which JUCE reports when a
// menu is dismissed without a choice.
constexpr int metronomeVolumeItemId = -1;
constexpr int metronomeVolumeWidth = 180;
constexpr int metronomeVolumeHeight = 32;

/** Asks to go on although the changes would be lost; `proceed` runs only on "OK" while the layout still exists. */
void confirmDiscardingChanges(MainEditorComponent& layout, const juce::String& title, std::function<void()> proceed)
{
    const auto options = juce::MessageBoxOptions()
                             .withIconType(juce::MessageBoxIconType::WarningIcon)
                             .withTitle(title)
                             .withMessage(discardWarning)
                             .withButton(TRANS("OK"))
                             .withButton(TRANS("Cancel"));

    // JUCE numbers the first button 1 and the last 0.
    Plugin::showPrompt(layout.findParentComponentOfClass<juce::AudioProcessorEditor>(), options,
                       [weak = Layout(&layout), proceed = std::move(proceed)](int result)
                       {
                           if (result == 1 && weak != nullptr)
                               proceed();
                       });
}

// Searches the top-level windows on the desktop, as the layout keeps no pointer to this one. Gives
// the first match, or null when none is open.
AudioSettingsWindow* findAudioSettingsWindow()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int index = 0; index < desktop.getNumComponents(); ++index)
        if (auto* window = dynamic_cast<AudioSettingsWindow*>(desktop.getComponent(index)))
            return window;

    return nullptr;
}
} // namespace

// The label is built from the slider, so the slider must stay declared before it: members are
// constructed in the order of their declaration.
MainEditorComponent::MetronomeVolumeItem::MetronomeVolumeItem(Plugin::PluginAudioProcessor& processor)
    : slider(processor, processor.getParameterManager(), ParameterIds::metronomeVolume, "Volume"), label(slider)
{
    addAndMakeVisible(slider);
    addAndMakeVisible(label);
}

void MainEditorComponent::MetronomeVolumeItem::resized()
{
    auto area = getLocalBounds();
    // In the menu's row of 180 by 32 the label takes the left 60, which leaves 120; the slider
    // then gets 100, starting at 70. A row narrower than 60 goes wholly to the label, and the
    // slider's width stops at 0.
    label.setBounds(area.removeFromLeft(std::min(labelWidth, area.getWidth())));
    slider.setBounds(area.reduced(sliderInset, 0).withWidth(std::max(0, area.getWidth() - 2 * sliderInset)));
}

void MainEditorComponent::showSettingsMenu()
{
    auto menu = createSettingsMenu();
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(&settingsToggle),
                                   [](int) {});
}

juce::PopupMenu MainEditorComponent::createSettingsMenu()
{
    juce::PopupMenu menu;
    // A PopupMenu is not a component and inherits no look from the layout, so it is given one
    // here.
    menu.setLookAndFeel(&getLookAndFeel());

    // The menu is captured by reference, which is fine because this helper is used only inside the
    // function. The item's own action outlives the function, so it holds copies of the weak
    // reference and of the callable.
    const auto addAction = [&menu, weak = Layout(this)](int id, const juce::String& text, auto action)
    {
        juce::PopupMenu::Item item(text);
        item.itemID = id;
        item.action = [weak, action]
        {
            if (weak != nullptr)
                action(*weak);
        };
        menu.addItem(std::move(item));
    };

    addAction(1, "New Session", [](MainEditorComponent& layout) { layout.startNewSession(); });
    addAction(2, "Reset to Default Size",
              [](MainEditorComponent& layout)
              {
                  // Resizes the parent, not the layout itself; without a parent nothing happens.
                  if (auto* editor = layout.getParentComponent())
                      editor->setSize(defaultEditorWidth, defaultEditorHeight);
              });
    addAction(3, "Help Menu", [](MainEditorComponent& layout) { layout.popUpManager.showAbout(aboutHelpTab); });
    addAction(4, "Settings Menu",
              [](MainEditorComponent& layout) { layout.popUpManager.showPopUp(PopUpManager::Settings); });

    // As a plugin the menu ends at id 4. The window is looked up when the item is chosen, not when
    // the menu is built.
    if (processor.isStandalone())
        addAction(5, "Audio/MIDI Settings",
                  [](MainEditorComponent&)
                  {
                      if (auto* window = findAudioSettingsWindow())
                          window->showAudioSettingsDialog();
                  });

    return menu;
}

void MainEditorComponent::showDawSyncMenu()
{
    auto menu = createDawSyncMenu();

    // The standalone program gets an empty menu, which is not opened.
    if (menu.getNumItems() > 0)
        Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(&playToggle),
                                       [](int) {});
}

juce::PopupMenu MainEditorComponent::createDawSyncMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());

    // The standalone program has no host to follow.
    if (processor.isStandalone())
        return menu;

    juce::PopupMenu::Item item("DAW Sync");
    item.itemID = 1;
    // The tick shows the state when the menu was built. The action reads the state again when it
    // runs, so it flips whatever holds at that moment.
    item.isTicked = processor.isSyncToDawEnabled();
    item.action = [weak = Layout(this)]
    {
        if (weak == nullptr)
            return;

        auto& owner = weak->processor;
        owner.getParameterManager().setValue(Plugin::PluginAudioProcessor::getSyncToDawParamId(),
                                             owner.isSyncToDawEnabled() ? 0.0f : 1.0f);
    };
    menu.addItem(std::move(item));
    return menu;
}

void MainEditorComponent::showMetronomeMenu()
{
    auto menu = createMetronomeMenu();
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(&metronomeToggle),
                                   [](int) {});
}

juce::PopupMenu MainEditorComponent::createMetronomeMenu()
{
    juce::PopupMenu menu;
    menu.setLookAndFeel(&getLookAndFeel());

    auto& parameters = processor.getParameterManager();
    const auto& modes = parameters.getParamData(ParameterIds::metronomeMode).choices;
    const auto current = parameters.getInt(ParameterIds::metronomeMode);

    for (int index = 0; index < modes.size(); ++index)
    {
        juce::PopupMenu::Item item(modes[index]);
        // Ids start at 1 because 0 means no choice in JUCE, while the parameter counts from 0: the
        // third mode has id 3 and sets the value 2.
        item.itemID = index + 1;
        item.isTicked = index == current;
        item.action = [weak = Layout(this), index]
        {
            if (weak != nullptr)
                weak->processor.getParameterManager().setValue(ParameterIds::metronomeMode, static_cast<float>(index));
        };
        menu.addItem(std::move(item));
    }

    menu.addSeparator();

    // The menu only refers to this member and does not own it, so the item must outlive any open
    // menu. The last argument, false, keeps a click in the row from choosing it and closing the
    // menu, so the slider can be dragged while the menu is open.
    metronomeVolumeItem.setSize(metronomeVolumeWidth, metronomeVolumeHeight);
    menu.addCustomItem(metronomeVolumeItemId, metronomeVolumeItem, metronomeVolumeWidth, metronomeVolumeHeight, false);
    return menu;
}

void MainEditorComponent::startNewSession()
{
    const auto reset = [weak = Layout(this)]
    {
        if (weak == nullptr)
            return;

        // Fetched once through the layout before the reset, so that neither call below has to
        // reach the processor through a layout that may be gone.
        auto& owner = weak->processor;
        owner.getSyncManager().disconnect();
        owner.resetToDefaultState();

        // The reset rebuilds the pages, but may have taken the editor with it.
        if (weak != nullptr)
            weak->popUpManager.hideAll();
    };

    // With nothing to undo there is nothing to lose, and the reset runs at once, within this call.
    // Otherwise it waits for the prompt's answer.
    if (!processor.getUndoManager().canUndo())
        reset();
    else
        confirmDiscardingChanges(*this, "New Session", reset);
}

// Callers can't count on proceed having run when this returns: it runs at once with nothing to
// undo, later after "OK", and not at all after "Cancel" or once the layout is gone.
void MainEditorComponent::confirmLoadPreset(std::function<void()> proceed)
{
    if (processor.getUndoManager().canUndo())
        confirmDiscardingChanges(*this, "Load Preset?", std::move(proceed));
    else if (proceed)
        proceed();
}

void MainEditorComponent::askTutorialOnStartup()
{
    // The tutorial lies over everything when shown, so it goes before the prompt appears.
    showOnboarding(false);

    // Given the editor, the prompt places itself in the editor's main layout.
    auto prompt = std::make_unique<Components::AlertWindow>(
        processor.getActiveEditor(), "Would you like to show the tutorial on startup?",
        "You can always launch the tutorial from the help menu located by clicking on the \"O\" logo.",
        juce::MessageBoxIconType::WarningIcon);
    // The numbers come back as the result below: "Yes" stores true, and any other result stores
    // false.
    prompt->addButton("Yes", 1);
    prompt->addButton("No", 0);

    // Ownership passes to JUCE: the last argument of enterModalState has the window deleted when
    // it is dismissed. The call returns at once and the answer arrives in the callback, so a
    // unique_ptr kept here would destroy the prompt while it is showing.
    auto* window = prompt.release();
    window->enterModalState(true,
                            juce::ModalCallbackFunction::create(
                                [&preferences = processor.getPreferences(), weak = Layout(this)](int result)
                                {
                                    // The preferences outlive every editor of the processor, but not the processor.
                                    if (weak != nullptr)
                                        preferences.set(AppConstants::PreferenceKeys::onboardingShown, result == 1);
                                }),
                            true);
}
} // namespace Orvanta::UI::Layout
