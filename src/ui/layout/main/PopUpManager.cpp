/*
 * Builds, readies and shows the editor's panels from a table with one row per type. showPopUp()
 * hides what is open, checks the row's need for options, gets the panel from getOrMake(), applies
 * options and the row's prepare step, and hands it to present(). Panels are kept by type once
 * made, so bounds and host are stored as well as applied, for panels that are made later.
 * setHost() has to come before the first request, as no panel is made without a host.
 */
#include "ui/layout/main/PopUpManager.h"

#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/popups/about/AboutPopUpComponent.h"
#include "ui/layout/popups/about/CommunityPopUpComponent.h"
#include "ui/layout/popups/colours/ColoursPopUpComponent.h"
#include "ui/layout/popups/export/ExportPopUpComponent.h"
#include "ui/layout/popups/guitar/GuitarChordsPopUpComponent.h"
#include "ui/layout/popups/guitar/GuitarSettingsPopUpComponent.h"
#include "ui/layout/popups/motions/MotionPopUpComponent.h"
#include "ui/layout/popups/presets/MainPresetsPopUpComponent.h"
#include "ui/layout/popups/settings/SettingsPopUpComponent.h"
#include "ui/layout/popups/sounds/PianoSettingsPopUpComponent.h"
#include "ui/layout/popups/sounds/PluginsPopUpComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
// Serves the rows whose panel needs only the processor; the result converts to the base class
// pointer that the table expects.
template <typename Panel>
std::unique_ptr<PopUpManager::PopUpComponent> make(Plugin::PluginAudioProcessor& processor)
{
    return std::make_unique<Panel>(processor);
}

/** Points the sound settings at the engine of the options' track; a track without one leaves no controls. */
void prepareSoundSettings(Plugin::PluginAudioProcessor& processor, PopUpManager::PopUpComponent& panel,
                          const PopUpManager::Options* options)
{
    // Without options the panel keeps the engine of its last showing.
    if (options == nullptr)
        return;

    const auto engines = processor.getPlaybackEngineManager();
    auto* engine = engines != nullptr
                       ? engines->findEngineForTrack(static_cast<Core::Sequencer::Uid>(options->trackUid))
                       : nullptr;
    // The cast to a reference throws if the panel is of another class, so this function belongs
    // only in the row that makes this panel.
    dynamic_cast<PianoSettingsPopUpComponent&>(panel).setEngine(engine);
}
} // namespace

PopUpManager::PanelTable PopUpManager::standardPanels()
{
    // One row for each kind of panel; a kind without a row is not shown.
    PanelTable table;

    // Opened without options, this panel does not show. The prepare step runs at each showing, so
    // the flag follows the latest options instead of staying as first set.
    table[Motion] = { .make = [](auto& owner) { return std::make_unique<MotionPopUpComponent>(owner); },
                      .options = OptionsUse::required,
                      .prepare =
                          [](auto&, PopUpComponent& panel, const Options* options)
                      {
                          if (auto* motions = dynamic_cast<MotionPopUpComponent*>(&panel); motions && options)
                              motions->setOffersNewTracks(options->offersNewTracks);
                      } };
    table[Colours] = { .make = [](Plugin::PluginAudioProcessor& owner) -> std::unique_ptr<PopUpComponent>
                       { return std::make_unique<ColoursPopUpComponent>(owner); },
                       .options = OptionsUse::optional };
    // Rows that leave out the options field keep OptionsUse::none, and setOptions() is then not
    // called for them.
    table[MainPresets] = { .make = make<MainPresetsPopUpComponent> };
    table[Plugins] = { .make = make<PluginsPopUpComponent>, .options = OptionsUse::required };
    table[PianoSettings] = { .make = make<PianoSettingsPopUpComponent>,
                             .options = OptionsUse::optional,
                             .prepare = prepareSoundSettings };
    table[Settings] = { .make = make<SettingsPopUpComponent> };
    table[Community].make = make<CommunityPopUpComponent>;
    table[Export].make = make<ExportPopUpComponent>;
    table[GuitarSettings].make = make<GuitarSettingsPopUpComponent>;
    table[GuitarChords].make = make<GuitarChordsPopUpComponent>;
    table[About].make = [](Plugin::PluginAudioProcessor& owner) -> std::unique_ptr<PopUpComponent>
    {
        auto about = std::make_unique<AboutPopUpComponent>(owner);
        // The actions hold the processor by reference and look up the editor when they are used,
        // so the processor must outlive the panel.
        about->getAboutComponent().setActions({
            .checkForUpdate =
                [&owner](std::function<void()> onDone)
            {
                auto* editor = dynamic_cast<Plugin::PluginEditor*>(owner.getActiveEditor());

                // False tells the caller that no check was started, and onDone is then not called.
                if (editor == nullptr)
                    return false;

                editor->checkForUpdate(std::move(onDone));
                return true;
            },
            .startTutorial =
                [&owner]
            {
                // This runs from within the About panel itself, which works because hideAll() only
                // hides panels and does not delete them.
                if (auto* manager = PopUpManager::of(owner))
                    manager->hideAll();

                owner.showOnboarding(true);
            },
        });
        return about;
    };
    table[About].selectTab = [](PopUpComponent& panel, int tab)
    {
        if (auto* about = dynamic_cast<AboutPopUpComponent*>(&panel))
            about->selectTab(tab);
    };

    return table;
}

PopUpManager::PopUpManager(Plugin::PluginAudioProcessor& owner, PanelTable table)
    : processor(owner), panelTable(std::move(table))
{
}

PopUpManager::~PopUpManager()
{
    // Last made first, as the panels may refer to one another through the processor.
    for (auto it = panels.rbegin(); it != panels.rend(); ++it)
        it->reset();
}

// Panels already made move to the new host. With null they stay where they are, and getOrMake()
// makes no further ones.
void PopUpManager::setHost(juce::Component* newHost)
{
    host = newHost;

    for (auto& panel : panels)
        if (panel != nullptr && host != nullptr)
            host->addChildComponent(*panel);
}

void PopUpManager::showPopUp(int type, std::optional<Options> options)
{
    // The caller's options are released on every path, whatever is shown.
    const auto consumed = std::move(options);
    // Done before the checks below, so a request that is turned down still closes the open panel.
    hideAll();

    if (type < 0 || type >= numPopUpTypes)
        return;

    const auto& row = panelTable[static_cast<size_t>(type)];

    if (row.options == OptionsUse::required && !consumed.has_value())
        return;

    auto* panel = getOrMake(type);

    if (panel == nullptr)
        return;

    // Options and preparation come before present(), so the panel does not appear with the
    // contents of its last showing.
    if (consumed.has_value() && row.options != OptionsUse::none)
        panel->setOptions(*consumed);

    // The pointer refers to a local value and is valid only during this call; a prepare step must
    // copy what it wants to keep.
    if (row.prepare)
        row.prepare(processor, *panel, consumed.has_value() ? &*consumed : nullptr);

    present(*panel);
}

void PopUpManager::showAbout(int tab)
{
    hideAll();

    if (auto* panel = getOrMake(About))
    {
        // A row without this function still shows its panel, on whatever tab it has.
        if (const auto& select = panelTable[About].selectTab)
            select(*panel, tab);

        present(*panel);
    }
}

void PopUpManager::hideAll()
{
    for (auto* panel : getPopUps())
        panel->setVisible(false);
}

// Types not made yet are skipped, so a position in this array is not a type. The manager keeps
// ownership of the panels.
juce::Array<PopUpManager::PopUpComponent*> PopUpManager::getPopUps() const
{
    juce::Array<PopUpComponent*> made;
    made.ensureStorageAllocated(numPopUpTypes);

    for (const auto& panel : panels)
        if (panel != nullptr)
            made.add(panel.get());

    return made;
}

PopUpManager::PopUpComponent* PopUpManager::getPopUp(int type)
{
    // getOrMake() indexes its arrays unchecked, so the range is tested here, as showPopUp() does
    // for its own calls.
    return type >= 0 && type < numPopUpTypes ? getOrMake(type) : nullptr;
}

PopUpManager::PopUpComponent* PopUpManager::getVisiblePopUp() const
{
    for (auto* panel : getPopUps())
        if (panel->isVisible())
            return panel;

    return nullptr;
}

void PopUpManager::unloadAll()
{
    for (auto* panel : getPopUps())
        panel->unload();
}

void PopUpManager::loadAll()
{
    for (auto* panel : getPopUps())
        panel->load();
}

void PopUpManager::setPopUpBounds(juce::Rectangle<int> bounds)
{
    popUpBounds = bounds;

    for (auto* panel : getPopUps())
        panel->setBounds(bounds);
}

void PopUpManager::bringPopUpsToFront()
{
    // False leaves the keyboard focus where it is, unlike present(). Panels are raised in turn, so
    // the one with the highest type ends on top.
    for (auto* panel : getPopUps())
        panel->toFront(false);
}

PopUpManager::PopUpComponent* PopUpManager::getOrMake(int type)
{
    // A reference to the slot, so the assignment below stores the new panel for later calls.
    auto& panel = panels[static_cast<size_t>(type)];

    if (panel == nullptr)
    {
        const auto& make = panelTable[static_cast<size_t>(type)].make;

        // Nothing is stored on failure, so a later call tries again, for example once the host has
        // been set.
        if (!make || host == nullptr)
            return nullptr;

        panel = make(processor);

        if (panel == nullptr)
            return nullptr;

        // Hidden and sized before it joins the host, so it does not appear until present() shows
        // it.
        panel->setVisible(false);
        panel->setBounds(popUpBounds);
        host->addChildComponent(*panel);
    }

    return panel.get();
}

void PopUpManager::present(PopUpComponent& panel)
{
    // Visible first, as toFront(true) can give the keyboard focus only to a component that is
    // showing.
    panel.setVisible(true);
    panel.toFront(true);
}
} // namespace Orvanta::UI::Layout
