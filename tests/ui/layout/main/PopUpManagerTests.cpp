/*
 * Checks how a pop-up manager makes, shows, hides and configures its panels. The fixture gives the
 * manager a table that makes a recording panel for each type and sets a few types apart by their
 * use of options, a prepare step or a tab step. The manager makes the panels as children of one
 * host component, so the tests read results from the host's children, from the manager's own list
 * and from what the panels recorded. Tests that compare visible types must first show each type
 * once, since that fills the map from panel to type. The last test uses the manager's default
 * table instead.
 */
#include "support/TestProcessor.h"
#include "ui/layout/main/PopUpManager.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Layout::PopUpManager;

/** A panel that counts what the manager asks of it. */
class Panel final : public UI::Components::PopUpComponent
{
public:
    using PopUpComponent::PopUpComponent;

    void unload() override { ++unloads; }
    void load() override { ++loads; }

    int unloads = 0;
    int loads = 0;
    // Starts at -1 so that a chosen tab, such as 2, can only have come through the table's
    // selectTab step.
    int tab = -1;
    bool preparedWithOptions = false;
};

// The cast to a reference throws std::bad_cast on a panel of another class, so a wrong panel fails
// the test instead of being read as a Panel.
Panel& asPanel(UI::Components::PopUpComponent& panel)
{
    return dynamic_cast<Panel&>(panel);
}

class PopUpManagers : public testing::Test
{
protected:
    // Static because the initialiser of the manager member calls it while the fixture is still
    // being constructed.
    static PopUpManager::PanelTable panels()
    {
        PopUpManager::PanelTable table;

        for (size_t type = 0; type < table.size(); ++type)
            table[type].make = [](auto& owner) { return std::make_unique<Panel>(owner); };

        // These three types refuse to show without options: the table of cases below expects
        // Motion and Colours to leave nothing visible then. Types not named here keep the table's
        // default use.
        table[PopUpManager::Motion].options = PopUpManager::OptionsUse::required;
        table[PopUpManager::Plugins].options = PopUpManager::OptionsUse::required;
        table[PopUpManager::Colours].options = PopUpManager::OptionsUse::required;
        table[PopUpManager::PianoSettings].options = PopUpManager::OptionsUse::optional;
        // The pointer is null when the caller gave no options, which a type with optional use must
        // allow for.
        table[PopUpManager::PianoSettings].prepare = [](auto&, auto& panel, const PopUpManager::Options* options)
        { asPanel(panel).preparedWithOptions = options != nullptr; };
        table[PopUpManager::About].selectTab = [](auto& panel, int tab) { asPanel(panel).tab = tab; };
        return table;
    }

    PopUpManagers() { manager.setHost(&host); }

    // Maps the host's visible children back to their types through the pointers in made. A child
    // that made does not hold is left out, so makeAll has to run first. Returning a list rather
    // than one type lets a test catch two panels showing at once.
    std::vector<int> visibleTypes() const
    {
        std::vector<int> visible;

        for (auto* panel : host.getChildren())
            if (panel->isVisible())
                for (int type = 0; type < PopUpManager::numPopUpTypes; ++type)
                    if (made[static_cast<size_t>(type)] == panel)
                        visible.push_back(type);

        return visible;
    }

    /** Shows each type once, so that every panel exists, and notes which is which. */
    void makeAll()
    {
        for (int type = 0; type < PopUpManager::numPopUpTypes; ++type)
        {
            // Options go to each type, because those that require them would otherwise not show
            // and would leave no panel to note.
            manager.showPopUp(type, PopUpManager::Options {});
            made[static_cast<size_t>(type)] = manager.getVisiblePopUp();
        }

        // Leaves nothing showing, so that a test starts from a known state with the panels already
        // made.
        manager.hideAll();
    }

    Testing::TestProcessor processor;
    juce::Component host;
    // Declared after the processor and the host, so it is built once they exist and destroyed
    // before them.
    PopUpManager manager { *processor, panels() };
    // Observes the panels without owning them; entries are null until makeAll fills them.
    std::array<juce::Component*, PopUpManager::numPopUpTypes> made {};
};

TEST_F(PopUpManagers, MakeEachPanelWhenItFirstShowsAndKeepIt)
{
    EXPECT_TRUE(manager.getPopUps().isEmpty());

    manager.showPopUp(PopUpManager::Export);
    auto* exportPanel = manager.getVisiblePopUp();
    ASSERT_NE(exportPanel, nullptr);
    EXPECT_EQ(exportPanel->getParentComponent(), &host);

    manager.showPopUp(PopUpManager::Settings);
    // Showing Export a second time must find the same panel again: the pointer stays equal and the
    // list holds 2 panels, not 3.
    manager.showPopUp(PopUpManager::Export);
    EXPECT_EQ(manager.getVisiblePopUp(), exportPanel);
    EXPECT_EQ(manager.getPopUps().size(), 2);
}

TEST_F(PopUpManagers, ShowAtMostOnePanel)
{
    makeAll();

    // The last two rows lie just outside the valid range: numPopUpTypes is one past the last index
    // and -1 is below the first. Both must still hide the Settings panel shown before, as must a
    // type refused for lack of options.
    const struct
    {
        int type;
        bool withOptions;
        std::vector<int> visible;
    } cases[] {
        { PopUpManager::Export, false, { PopUpManager::Export } },
        { PopUpManager::Motion, false, {} },
        { PopUpManager::Motion, true, { PopUpManager::Motion } },
        { PopUpManager::Colours, false, {} },
        { PopUpManager::PianoSettings, false, { PopUpManager::PianoSettings } },
        { PopUpManager::numPopUpTypes, true, {} },
        { -1, false, {} },
    };

    for (const auto& [type, withOptions, visible] : cases)
    {
        // Whatever showed before is hidden first.
        manager.showPopUp(PopUpManager::Settings);
        manager.showPopUp(type, withOptions ? std::optional(PopUpManager::Options {}) : std::nullopt);
        EXPECT_EQ(visibleTypes(), visible) << type << " " << withOptions;
    }
}

TEST_F(PopUpManagers, HandOnlyThePanelsThatTakeThemTheCallersOptions)
{
    PopUpManager::Options options;
    options.trackUid = 7;

    manager.showPopUp(PopUpManager::Plugins, options);
    EXPECT_EQ(manager.getVisiblePopUp()->getOptions().trackUid, 7);

    manager.showPopUp(PopUpManager::Export, options);
    // Export's use of options was left at the default, so the 7 must not reach it and its trackUid
    // stays 0.
    EXPECT_EQ(manager.getVisiblePopUp()->getOptions().trackUid, 0);

    manager.showPopUp(PopUpManager::PianoSettings);
    EXPECT_FALSE(asPanel(*manager.getVisiblePopUp()).preparedWithOptions);
    // The panel exists by now, so the flag can turn true only if prepare also runs on a later
    // show.
    manager.showPopUp(PopUpManager::PianoSettings, options);
    EXPECT_TRUE(asPanel(*manager.getVisiblePopUp()).preparedWithOptions);
}

TEST_F(PopUpManagers, ReleaseTheOptionsOnEveryPath)
{
    // The casts give the braced list a single type, which its deduction needs. The three types
    // stand for a panel that takes the options, one that ignores them and a type that does not
    // exist.
    for (const auto type : { int(PopUpManager::Motion), int(PopUpManager::Export), PopUpManager::numPopUpTypes })
    {
        // The count tells who still holds the callback: 1 is this variable alone, and 2 means that
        // one copy of the lambda lives on.
        auto held = std::make_shared<int>(0);
        PopUpManager::Options options;
        options.onDone = [held] {};
        manager.showPopUp(type, std::move(options));

        // The Motion panel keeps its own copy.
        EXPECT_EQ(held.use_count(), type == PopUpManager::Motion ? 2 : 1) << type;
    }
}

TEST_F(PopUpManagers, ShowAboutOnTheChosenTab)
{
    manager.showPopUp(PopUpManager::Settings);
    manager.showAbout(2);

    auto* about = manager.getVisiblePopUp();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(asPanel(*about).tab, 2);
    EXPECT_EQ(manager.getPopUps().size(), 2);
    // Panels are listed in the order they were made, so index 0 is Settings, which showing About
    // must have hidden.
    EXPECT_FALSE(manager.getPopUps()[0]->isVisible());
}

TEST_F(PopUpManagers, PassARestoreOnToEveryPanelMade)
{
    manager.showPopUp(PopUpManager::Export);
    manager.showPopUp(PopUpManager::About);
    manager.unloadAll();
    manager.loadAll();

    for (auto* panel : manager.getPopUps())
    {
        // Exactly 1 each also proves that showing a panel calls neither unload nor load by itself.
        EXPECT_EQ(asPanel(*panel).unloads, 1);
        EXPECT_EQ(asPanel(*panel).loads, 1);
    }

    // The panel that showed before the restore still shows.
    EXPECT_EQ(manager.getVisiblePopUp(), manager.getPopUps()[1]);
}

TEST_F(PopUpManagers, GiveLaterPanelsTheBoundsSetBefore)
{
    const juce::Rectangle<int> area { 1, 1, 1290, 853 };
    manager.showPopUp(PopUpManager::Export);
    manager.setPopUpBounds(area);
    // Settings is made after the bounds were set and Export before, so the loop covers both ways
    // for a panel to get them.
    manager.showPopUp(PopUpManager::Settings);

    for (auto* panel : manager.getPopUps())
        EXPECT_EQ(panel->getBounds(), area);
}

TEST_F(PopUpManagers, ShowNothingOfAPanelThisBuildLacks)
{
    // An empty table gives no type a maker, so both ways of showing a panel must return without
    // making one.
    PopUpManager bare { *processor, {} };
    bare.setHost(&host);
    bare.showPopUp(PopUpManager::Settings);
    bare.showAbout(2);
    EXPECT_EQ(bare.getVisiblePopUp(), nullptr);
}
} // namespace

namespace
{
TEST(StandardPopUps, ShowTheirPanelsOfEveryType)
{
    Orvanta::Testing::TestProcessor processor;
    juce::Component host;
    host.setSize(1292, 855);
    // Without a table argument the manager uses its standard one, so real panels are built here,
    // without options.
    PopUpManager manager { *processor };
    manager.setHost(&host);

    for (const auto type : { PopUpManager::Community, PopUpManager::Export, PopUpManager::GuitarSettings,
                             PopUpManager::GuitarChords, PopUpManager::About })
    {
        manager.showPopUp(type);
        EXPECT_NE(manager.getVisiblePopUp(), nullptr) << type;
    }
}
} // namespace
