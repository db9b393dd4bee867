/*
 * Builds the two settings pages from parameter records, binds a control to each record where its
 * kind has one, and adds buttons for actions that are not parameters. The selected page lives in a
 * parameter instead of a member: a menu click writes it, and the listener callback then switches
 * the visible viewport. Rows are made once in the constructor, so resized() only has to place them
 * and derive each page's height from its row count. The save buttons copy current values into the
 * preferences, while the default-state buttons go through the processor.
 */
#include "ui/layout/popups/settings/SettingsPopUpComponent.h"

#include "core/AppConstants.h"
#include "core/parameters/ParameterIds.h"
#include "platform/PluginLocations.h"
#include "platform/Processes.h"
#include "playback/parameters/ParamSet.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/parameters/ProcessorParameters.h"
#include "plugin/preferences/Preferences.h"
#include "ui/components/controls/ArrowComboComponent.h"
#include "ui/components/sliders/TextSlider.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace Ids = ParameterIds;
using Kind = Core::Parameters::ParamData::Kind;

namespace
{
// Pixel sizes used by resized(). The 28-pixel button centred in the 58-pixel bottom strip leaves
// 15 pixels above and below it.
constexpr int pageGap = 20;
constexpr int pageRightMargin = 16;
constexpr int bottomStrip = 58;
constexpr int pageScrollbarRoom = 18;
constexpr int controlHeight = 24;
constexpr int saveAsDefaultsWidth = 155;
constexpr int saveAsDefaultsHeight = 28;

// Keyed by parameter id, not by the name shown in the row. An id that is absent here simply gets
// an empty tooltip from tooltipFor().
const std::map<juce::String, juce::String> tooltipTable {
    { Ids::chordDuration, "Chord playback/length duration, also used as the length of chords added to the Main Track" },
    { Ids::defaultVelocity, "Velocity for chords triggered using mouse" },
    { Ids::playQuantize, "Delay the start of the pattern to play stay in time and to tempo" },
    { Ids::playQuantizeTo,
      "Choose whether playback is delayed to start of next beat or to follow Chord Duration setting" },
    { Ids::retrigger,
      "Choose whether Motions are retriggered upon chord changes, or follow/play through uninterrupted" },
    { Ids::latch, "Allow Motions to continue playing after trigger note has been released" },
    { Ids::chordsOnly, "With bind active only bound notes will trigger motion" },
    { Ids::bindMode, "Choose which MIDI keys are bound to trigger chords" },
    { Ids::bindOctave, "Move bound notes up or down keyboard in octaves" },
    { Ids::bindSemiTranspose, " Transpose bound notes up or down keyboard in semitones" },
    { Ids::keysLockChordMute, "Mute chords triggered by bound notes when Keys Lock is active" },
    { Ids::showTooltips, "Enable tooltips when hovering over interface elements" },
    { Ids::showBassInversion, "Display slash and bass note for inverted chords" },
};

void styleLabel(juce::Label& label)
{
    label.setJustificationType(juce::Justification::centredLeft);
    label.setFont(Style::getRegularTypeface().withPointHeight(15.0f));
    label.setColour(juce::Label::textColourId, juce::Colours::white.withAlpha(0.75f));
    // Mouse events pass through the label to the page beneath it.
    label.setInterceptsMouseClicks(false, false);
}

/** The processor's own settings, which follow the playback parameters on the second page. */
std::vector<Core::Parameters::ParamData> preferenceParameters(const ParameterManager& parameters,
                                                              const Playback::ParamSet& playback)
{
    std::vector<Core::Parameters::ParamData> records;

    // An id that the playback set already holds is skipped, so one parameter does not get a row on
    // both pages.
    for (const auto& id : Plugin::ProcessorParameters::getPreferenceParameterIds())
        if (playback.indexOf(id) < 0)
            records.push_back(parameters.getParamData(id));

    return records;
}

/** Copies an editor size property into the preferences when it holds a value of the right kind. */
template <typename Check>
void copyEditorProperty(const juce::ValueTree& state, Preferences& preferences, const juce::Identifier& key,
                        Check isRightKind)
{
    // A missing property comes back as a void var, which fails either check used in
    // saveEditorSize(), so the preference stored earlier stays as it was.
    if (const auto& value = state.getProperty(key); isRightKind(value))
        preferences.set(key, value);
}
} // namespace

void SettingsPopUpComponent::Separator::paint(juce::Graphics& g)
{
    // The colour is translucent, so the line darkens what is painted beneath it instead of
    // covering it.
    g.fillAll(juce::Colours::black.withAlpha(0.15f));
}

void SettingsPopUpComponent::MenuComponent::addRow(std::unique_ptr<juce::Component> control,
                                                   const juce::String& labelText)
{
    // The row owns its three components. addAndMakeVisible() takes no ownership, and moving the
    // row into the vector moves only the pointers, so the child addresses stay valid.
    Row row { std::move(control), std::make_unique<juce::Label>(labelText, labelText), std::make_unique<Separator>() };
    styleLabel(*row.label);

    // The control may be null, since a parameter of kind Id gets a label and a separator only.
    for (auto* part :
         std::initializer_list<juce::Component*> { row.control.get(), row.label.get(), row.separator.get() })
        if (part != nullptr)
            addAndMakeVisible(*part);

    rows.push_back(std::move(row));
}

juce::Component* SettingsPopUpComponent::MenuComponent::findControl(const juce::String& labelText) const
{
    // Compares the label text exactly, and the first match wins when two rows share a label. A
    // null result can also mean that the row exists but has no control.
    for (const auto& row : rows)
        if (row.label->getText() == labelText)
            return row.control.get();

    return nullptr;
}

void SettingsPopUpComponent::MenuComponent::resized()
{
    const auto width = getWidth();
    const auto controlColumn = std::min(width, controlWidth);
    auto y = 0;

    for (const auto& row : rows)
    {
        // One pixel of each row is kept for the separator. With room to spare, the first row has
        // inner = 43, so its control sits at y = (43 - 24) / 2 = 9 and its separator at 43; the
        // second row has them at 53 and 87. On a page that is too short, inner shrinks to 0 at the
        // least.
        const auto inner = std::min(rowHeight - 1, std::max(0, getHeight() - y));
        const auto controlY = y + (inner - controlHeight) / 2;

        if (row.control != nullptr)
            row.control->setBounds(width - controlColumn, controlY, controlColumn, controlHeight);

        row.label->setBounds(0, controlY, width - controlColumn, controlHeight);
        row.separator->setBounds(0, y + rowHeight - 1, width, 1);
        y += rowHeight;
    }
}

SettingsPopUpComponent::SettingsPopUpComponent(Plugin::PluginAudioProcessor& owner)
    : PopUpComponent(owner), findScanner(Platform::scannerProgram), processor(owner), menu(owner)
{
    setPanelSize(800, 538);
    setTitle("Settings");

    menu.itemsProvider = [this] { return pageNames; };
    // A click only writes the parameter. The page follows through parameterChanged(), the same
    // path that a change from elsewhere takes.
    menu.onItemClicked = [this](int index)
    { processor.getParameterManager().setValue(Ids::selectedSettingsTab, Core::Parameters::ParamValue(index)); };
    menu.updateItems();
    addAndMakeVisible(menu);

    for (size_t index = 0; index < pages.size(); ++index)
    {
        pages[index] = std::make_unique<MenuComponent>();
        viewports[index] = std::make_unique<Components::ViewportWithScrollbar>(true, false);
        // False leaves ownership with the pages array; the viewport must not delete the page.
        viewports[index]->setViewedComponent(pages[index].get(), false);
        viewports[index]->setShowScrollbarsOnHover(true);
        // Added hidden; showSelectedPage() decides which viewport becomes visible.
        addChildComponent(*viewports[index]);
    }

    // Must be filled before addParameterRows() runs, because tooltipFor() reads this member while
    // the rows are built.
    tooltips = tooltipTable;
    addAndMakeVisible(columnSeparator);

    const auto& playback = processor.getPlaybackParamSet();
    addParameterRows(*pages[0], playback.getParams());
    addParameterRows(*pages[1], preferenceParameters(processor.getParameterManager(), playback));

    addButton(*pages[1], "Set Current Size As Default", "Save", [this] { saveEditorSize(); });
    addButton(
        *pages[1], "Rescan Your Plugins", "Rescan", [this] { startScanner(); }, scannerTooltip);
    addButton(*pages[1], "Set Default Preset", "Save Current",
              [this]
              {
                  processor.saveDefaultStatePreset();
                  updateUseFactoryButton();
              });
    addButton(*pages[1], {}, "Use Factory",
              [this]
              {
                  Plugin::PluginAudioProcessor::deleteDefaultStateFile();
                  updateUseFactoryButton();
              });
    // Takes the control of the last row, so this has to stay directly after the "Use Factory" row
    // is added. The page keeps ownership; the member is only a pointer to it.
    useFactoryButton = dynamic_cast<juce::Button*>(pages[1]->getRows().back().control.get());
    updateUseFactoryButton();

    addAndMakeVisible(saveAsDefaultsButton);
    saveAsDefaultsButton.onClick = [this] { saveAsDefaults(); };

    // Registered once both pages exist, as the callback touches the menu and the viewports. The
    // call after it shows the page for the value the parameter already has.
    processor.getParameterManager().addListener(Ids::selectedSettingsTab, this);
    showSelectedPage();
}

SettingsPopUpComponent::~SettingsPopUpComponent()
{
    // The listener goes first so that no further callback can queue an update, and then a queued
    // one is cancelled. In the opposite order, a change arriving in between could leave an update
    // pending on a destroyed object.
    processor.getParameterManager().removeListener(Ids::selectedSettingsTab, this);
    cancelPendingUpdate();

    for (auto& viewport : viewports)
        viewport->setViewedComponent(nullptr, false);
}

juce::String SettingsPopUpComponent::tooltipFor(const juce::String& id) const
{
    const auto found = tooltips.find(id);
    return found != tooltips.end() ? found->second : juce::String();
}

void SettingsPopUpComponent::addParameterRows(MenuComponent& page,
                                              const std::vector<Core::Parameters::ParamData>& parameters)
{
    auto& registry = processor.getParameterManager();

    for (const auto& parameter : parameters)
    {
        // The bind zone gets no row, and the sync setting is left out when running standalone,
        // where there is no host to follow.
        if (parameter.id == Ids::bindZone || (parameter.id == Ids::syncToDaw && processor.isStandalone()))
            continue;

        std::unique_ptr<juce::Component> control;
        const auto tooltip = tooltipFor(parameter.id);

        switch (parameter.kind)
        {
            case Kind::Bool:
            case Kind::Choice:
            {
                auto combo = std::make_unique<juce::ComboBox>(parameter.name);
                combo->setTooltip(tooltip);
                combo->getProperties().set("settings-combo-box", true);
                combo->setJustificationType(juce::Justification::centred);
                combo->setColour(juce::ComboBox::textColourId, juce::Colours::white);
                // The attachment is given a reference to the combo box, which stays valid when the
                // unique_ptr is moved into the page. comboAttachments is declared after pages, so
                // the attachments are destroyed before the boxes they refer to.
                comboAttachments.push_back(
                    std::make_unique<Core::Parameters::ComboBoxAttachment>(registry, parameter.id, *combo));
                control = std::move(combo);
                break;
            }
            case Kind::Int:
            {
                // This control and the slider below receive the registry and the id themselves, so
                // no separate attachment is kept for them.
                auto arrows = std::make_unique<Components::ArrowComboComponent>(registry, parameter.id);
                arrows->setTooltip(tooltip);
                control = std::move(arrows);
                break;
            }
            case Kind::Float:
            {
                auto slider = std::make_unique<Components::TextSlider>(registry, parameter.id);
                slider->setTooltip(tooltip);
                slider->setDrawsBackgroundImage(false);
                control = std::move(slider);
                break;
            }
            case Kind::Id:
                // No control for this kind: the row is added with its name alone, and addRow() and
                // resized() both allow for the null.
                break;
        }

        page.addRow(std::move(control), parameter.name);
    }
}

void SettingsPopUpComponent::addButton(MenuComponent& page, const juce::String& label, const juce::String& text,
                                       std::function<void()> action, const juce::String& tooltip)
{
    auto button = std::make_unique<Components::TextPillButton>(text);
    button->setColour(juce::TextButton::textColourOnId, juce::Colours::white);
    button->setColour(juce::TextButton::textColourOffId, juce::Colours::white.withAlpha(0.9f));
    button->setTooltip(tooltip);
    button->onClick = std::move(action);
    page.addRow(std::move(button), label);
}

void SettingsPopUpComponent::updateUseFactoryButton()
{
    // The pointer is null until the constructor has found the button.
    if (useFactoryButton == nullptr)
        return;

    // Asks for the file anew on each call, so it has to be called after every save or delete made
    // here to keep the button in step.
    const auto hasDefault = Plugin::PluginAudioProcessor::hasDefaultStateFile();
    useFactoryButton->setEnabled(hasDefault);
    useFactoryButton->setAlpha(hasDefault ? 1.0f : 0.5f);
}

bool SettingsPopUpComponent::startScanner()
{
    // An empty findScanner yields an empty File, which does not exist as a file and so ends in the
    // alert sound. The process start is tried only when the file is there.
    const auto scanner = findScanner ? findScanner() : juce::File();

    // The scanner writes the plug-in list, which every running instance reloads; nothing here waits for it.
    if (!scanner.existsAsFile() || !Platform::startProcess(scanner))
    {
        getLookAndFeel().playAlertSound();
        return false;
    }

    return true;
}

void SettingsPopUpComponent::saveEditorSize()
{
    // The size is read from properties of the parameter state, not from a component. The scale
    // must be a double and the width an integer; each is checked and copied on its own, so one can
    // be saved without the other.
    const auto& state = processor.getParameterManager().getState();
    auto& preferences = processor.getPreferences();
    copyEditorProperty(state, preferences, AppConstants::PreferenceKeys::editorScale,
                       [](const juce::var& value) { return value.isDouble(); });
    copyEditorProperty(state, preferences, AppConstants::PreferenceKeys::editorLogicalWidth,
                       [](const juce::var& value) { return value.isInt() || value.isInt64(); });
}

void SettingsPopUpComponent::saveAsDefaults()
{
    auto& parameters = processor.getParameterManager();
    auto& preferences = processor.getPreferences();

    // Every preference parameter but the bind zone, which belongs to one project.
    for (const auto& id : Plugin::ProcessorParameters::getPreferenceParameterIds())
        preferences.set(juce::Identifier(id), parameters.getValue(id));

    // The loop above walks the full id list, unlike the rows of the second page, so preference
    // parameters shown on the playback page are saved too. The editor size is not in that list and
    // is added here.
    saveEditorSize();
}

void SettingsPopUpComponent::parameterChanged(const juce::String&, float)
{
    // Components may be touched only on the message thread, so a change from another thread is
    // deferred to handleAsyncUpdate(). The value passed in is ignored and showSelectedPage() reads
    // the parameter again, so several quick changes end on the latest one.
    if (juce::MessageManager::existsAndIsCurrentThread())
        showSelectedPage();
    else
        triggerAsyncUpdate();
}

void SettingsPopUpComponent::showSelectedPage()
{
    // The value is rounded, not truncated, so 0.999 selects page 1. With two pages only 0 and 1
    // pass the check below; anything else leaves the menu and the shown page unchanged.
    const auto page = juce::roundToInt(processor.getParameterManager().getValue(Ids::selectedSettingsTab));

    if (!juce::isPositiveAndBelow(page, static_cast<int>(pages.size())))
        return;

    menu.setSelectedIndex(page, false);

    for (size_t index = 0; index < pages.size(); ++index)
        viewports[index]->setVisible(static_cast<int>(index) == page);
}

void SettingsPopUpComponent::resized()
{
    PopUpComponent::resized();

    const auto content = getContentArea().toNearestInt();
    const auto x = content.getX();
    const auto y = content.getY();
    const auto w = content.getWidth();
    const auto h = content.getHeight();
    // In a narrow panel the menu column takes the whole width, and the page column then shrinks to
    // zero width instead of going negative.
    const auto m = std::min(w, menuWidth);

    columnSeparator.setBounds(x + m - 1, y, 1, h);
    menu.setBounds(x, y, m - 1, std::min(h, rowHeight * menu.getNumItems()));

    const auto strip = std::min(h, bottomStrip);
    // For a content width of 800, the column starts 256 + 20 = 276 pixels in and is 800 - 256 - 20
    // - 16 = 508 wide.
    const juce::Rectangle<int> column(x + m + std::min(w - m, pageGap), y,
                                      std::max(0, w - m - pageGap - pageRightMargin), h - strip);
    saveAsDefaultsButton.setBounds(juce::Rectangle<int>(column.getX(), y + h - strip, column.getWidth(), strip)
                                       .withSizeKeepingCentre(saveAsDefaultsWidth, saveAsDefaultsHeight));

    for (size_t index = 0; index < pages.size(); ++index)
    {
        viewports[index]->setBounds(column);
        // The page gets its full height whatever the viewport's height is, and that difference is
        // what makes it scroll: ten rows need 440 pixels. Its width stays 18 pixels below the
        // column's, which keeps the right-aligned controls clear of the scrollbar. Both pages are
        // sized, including the hidden one, so switching needs no new layout.
        pages[index]->setSize(std::max(0, column.getWidth() - pageScrollbarRoom),
                              rowHeight * static_cast<int>(pages[index]->getRows().size()));
    }
}
} // namespace Orvanta::UI::Layout
