/*
 * Checks a combo that shows a parameter's choices in a pop-up menu and writes the picked one back.
 * The fixture registers a folder parameter in its own manager, and the tests compare the menu, the
 * shown text and the stored value with one another. A menu id is the choice's index plus one,
 * while the parameter and the callback use the index itself. One test binds the combo to an
 * attachment with a table of ids instead.
 */
#include "ui/components/combos/PopUpComboBox.h"

#include "core/parameters/PropertyParameters.h"
#include "support/BareProcessor.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/HeldAttachment.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using Core::Parameters::ParamData;
using UI::Components::PopUpComboBox;

// The parts of a menu item that the tests compare. The defaulted equality serves the matchers, and
// the stream operator makes a failed comparison readable.
struct Item
{
    int id;
    juce::String text;
    bool enabled;
    bool ticked;

    bool operator==(const Item&) const = default;
    friend std::ostream& operator<<(std::ostream& out, const Item& item)
    {
        return out << item.id << " " << item.text << (item.enabled ? "" : " off") << (item.ticked ? " ticked" : "");
    }
};

// Reads the top level only, in menu order, since the iterator is not asked to enter sub-menus.
std::vector<Item> itemsOf(const juce::PopupMenu& menu)
{
    std::vector<Item> items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        items.push_back({ item.itemID, item.text, item.isEnabled, item.isTicked });
    }
    return items;
}

constexpr auto folders = "test_folders";

// Takes the record by value, so the caller's one stays as it was, and returns it marked as not
// being a host parameter.
ParamData hidden(ParamData record)
{
    record.isHostParameter = false;
    return record;
}

// The bare processor is declared before the manager that is initialised with it, so it also
// outlives it.
struct Combos : ::testing::Test
{
    Combos()
    {
        const std::array records {
            hidden(Core::Parameters::makeChoiceParameter(folders, "Folder", { "/Keys/Grand", "Pads", "/Bass", "Lead" },
                                                         0)),
        };
        parameters.init(records, bare, "State");
    }

    /** Opens the combo's menu as a press does and picks an item from it. */
    bool pick(PopUpComboBox& combo, int itemId)
    {
        Testing::Ui::pressToOpenMenu(combo);
        // The item is looked up in a freshly built menu with the same contents, not in the one
        // that the press opened.
        return Testing::Ui::pickMenuItem(combo.createMenu(), itemId);
    }

    Testing::TestProcessor processor;
    Testing::BareProcessor bare;
    ParameterManager parameters;
};

TEST_F(Combos, ShowsTheLastPartOfAFolderChoiceButTheWholePathInTheMenu)
{
    PopUpComboBox combo(*processor, parameters, folders);
    EXPECT_EQ(combo.getText(), "Grand");
    EXPECT_EQ(itemsOf(combo.createMenu()).front(), (Item { 1, "/Keys/Grand", true, true }));

    // Index 2 is "/Bass", whose leading slash is not shown.
    parameters.setValue(folders, 2.0f);
    EXPECT_EQ(combo.getText(), "Bass");

    // Out of the list: the text stays.
    parameters.setValue(folders, 9.0f);
    EXPECT_EQ(combo.getText(), "Bass");
}

TEST_F(Combos, ListsChoicesInTheirOrderWithoutTheSkippedFirstAndWritesThePickedIndex)
{
    PopUpComboBox combo(*processor, parameters, folders);
    combo.setSize(200, 30);
    Testing::TestWindow window(combo);
    combo.skipFirstItem = true;
    combo.isItemEnabled = [](const juce::String& text) { return text != "Lead"; };
    std::vector<int> chosen;
    combo.onItemChosen = [&](int index) { chosen.push_back(index); };

    // Skipping the first choice does not renumber the rest: "Pads" keeps id 2. None is ticked,
    // because the current value is still 0, the choice that was left out.
    EXPECT_THAT(itemsOf(combo.createMenu()),
                ::testing::ElementsAre(Item { 2, "Pads", true, false }, Item { 3, "/Bass", true, false },
                                       Item { 4, "Lead", false, false }));
    ASSERT_TRUE(pick(combo, 2));
    // Id 2 stands for index 1, and both the parameter and the callback receive the index.
    EXPECT_EQ(parameters.getInt(folders), 1);
    EXPECT_EQ(combo.getText(), "Pads");
    EXPECT_EQ(chosen, (std::vector { 1 }));

    combo.skipFirstItem = false;
    // The order lists choice indices, so 3, 2, 0, 1 gives the ids 4, 3, 1, 2.
    combo.setItemOrder({ 3, 2, 0, 1 });
    const auto ids = [&]
    {
        std::vector<int> result;
        for (const auto& item : itemsOf(combo.createMenu()))
            result.push_back(item.id);
        return result;
    };
    EXPECT_EQ(ids(), (std::vector { 4, 3, 1, 2 }));

    // An order must name each of the four indices exactly once. These have a duplicate, a missing
    // entry and an index past the end, and the order set before must survive each of them.
    for (const auto& refused : { std::vector { 0, 0, 1, 2 }, std::vector { 0, 1, 2 }, std::vector { 0, 1, 2, 4 } })
    {
        combo.setItemOrder(refused);
        EXPECT_EQ(ids(), (std::vector { 4, 3, 1, 2 }));
    }
}

TEST_F(Combos, PicksAnIdByItsPlaceInTheTable)
{
    auto sound = std::make_shared<Testing::HeldAttachment>(Core::Parameters::makeOptionParameter(
        "sound", "Sound", Core::Parameters::IdChoices::numbered({ "Piano", "Pad", "Bass" }), 0));
    PopUpComboBox combo(*processor, sound);
    combo.setSize(200, 30);
    Testing::TestWindow window(combo);
    EXPECT_EQ(combo.getText(), "Piano");

    EXPECT_THAT(itemsOf(combo.createMenu()),
                ::testing::ElementsAre(Item { 1, "Piano", true, true }, Item { 2, "Pad", true, false },
                                       Item { 3, "Bass", true, false }));
    ASSERT_TRUE(pick(combo, 3));
    // The table numbers its ids from 0, so the third place, menu id 3, stores the id 2.
    EXPECT_EQ(ParamData::idToInt(sound->getParamData().idValue), 2);
    EXPECT_EQ(combo.getText(), "Bass");
}

TEST_F(Combos, DisabledComboOrOneOfANumberOpensNoMenu)
{
    const std::array numbers { Core::Parameters::makeFloatParameter("test_amount", "Amount", { 0.0f, 1.0f }, 0.5f) };
    Testing::BareProcessor otherBare;
    // The number needs a manager of its own, as the fixture's manager was initialised with the
    // folder parameter alone.
    ParameterManager other;
    other.init(numbers, otherBare, "State");

    PopUpComboBox disabled(*processor, parameters, folders);
    disabled.setEnabled(false);
    PopUpComboBox amount(*processor, other, "test_amount");
    for (auto* combo : { &disabled, &amount })
    {
        combo->setSize(200, 30);
        Testing::TestWindow window(*combo);
        Testing::Ui::click(*combo);
        // An open pop-up menu would count as a modal component, so zero means that the click
        // opened none.
        EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
    }
    EXPECT_EQ(parameters.getInt(folders), 0);
}
} // namespace
