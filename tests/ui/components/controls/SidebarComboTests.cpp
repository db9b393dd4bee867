/*
 * Checks a combo box that shows a choice parameter as a menu with folders, steps through it with
 * arrows, or merely shows a fixed text. The tests build the menu without opening it, flatten it
 * into a string and feed item ids back in as if the user had picked them. Each result is read from
 * the parameter manager as well as from the combo where both matter.
 */
#include "core/parameters/PropertyParameters.h"
#include "core/parameters/StateIds.h"
#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "support/BareProcessor.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/controls/SidebarCombo.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::SidebarCombo;

struct Patterns
{
    Patterns()
    {
        using namespace Core::Parameters;
        // Three choices carry a folder before their name and one does not, so both kinds of menu
        // entry are covered. The last argument starts the parameter at index 0, "/Arps/Up".
        std::vector records { makeChoiceParameter("pattern", "Pattern",
                                                  { "/Arps/Up", "/Arps/Down", "/Strums/Fast", "Plain" }, 0) };
        manager.init(records, bare, StateIds::root);
    }

    Testing::BareProcessor bare;
    ParameterManager manager;
    Testing::TestProcessor processor;
};

// Flattens a menu for comparison: a plain item becomes "Plain 4", and a submenu becomes its name
// followed by its items, as in "Arps 1:Up 2:Down".
juce::StringArray topLevel(const juce::PopupMenu& menu)
{
    juce::StringArray items;
    for (juce::PopupMenu::MenuItemIterator it(menu); it.next();)
    {
        const auto& item = it.getItem();
        juce::String line = item.text;
        if (item.subMenu != nullptr)
            for (juce::PopupMenu::MenuItemIterator sub(*item.subMenu); sub.next();)
                line << " " << sub.getItem().itemID << ":" << sub.getItem().text;
        else
            line << " " << item.itemID;
        items.add(line);
    }
    return items;
}

TEST(SidebarCombo, GroupsPathChoicesIntoOneSubMenuPerFolder)
{
    Patterns patterns;
    SidebarCombo combo(*patterns.processor, patterns.manager, "pattern");
    EXPECT_EQ(combo.getText(), "Up");

    // Ids are the choice's index plus one, and 0 is left for a dismissed menu. "Plain" keeps id 4
    // although it is listed first.
    EXPECT_EQ(topLevel(combo.buildMenu()).joinIntoString(" | "), "Plain 4 | Arps 1:Up 2:Down | Strums 3:Fast");

    // Id 2 stands for index 1, which is "/Arps/Down".
    combo.applyMenuResult(2);
    EXPECT_EQ(patterns.manager.getValue("pattern"), 1.0f);
    EXPECT_EQ(combo.getText(), "Down");

    combo.applyMenuResult(0);
    EXPECT_EQ(patterns.manager.getValue("pattern"), 1.0f) << "a dismissed menu changes nothing";
}

TEST(SidebarCombo, ItsArrowsCycleThroughEveryValueBothWays)
{
    Patterns patterns;
    SidebarCombo combo(*patterns.processor, patterns.manager, "pattern");
    combo.setIsPatternSelector(true);
    combo.setSize(160, 32);
    ASSERT_NE(combo.getNextButton(), nullptr);
    EXPECT_FALSE(combo.getNextButton()->isVisible());
    EXPECT_EQ(combo.getNextButton()->getBounds(), juce::Rectangle<int>(106, 3, 24, 24));
    EXPECT_EQ(combo.getPreviousButton()->getBounds(), juce::Rectangle<int>(82, 3, 24, 24));

    // Four steps over four choices end where they began, so the second walk starts from 0 again.
    const auto walk = [&](void (SidebarCombo::*step)())
    {
        juce::StringArray seen;
        for (int i = 0; i < 4; ++i)
        {
            (combo.*step)();
            seen.add(juce::String(static_cast<int>(patterns.manager.getValue("pattern"))));
        }
        return seen.joinIntoString(",");
    };

    EXPECT_EQ(walk(&SidebarCombo::selectNext), "1,2,3,0");
    EXPECT_EQ(walk(&SidebarCombo::selectPrevious), "3,2,1,0");
}

TEST(SidebarCombo, WithAFixedTextShowsItAndOpensNothing)
{
    Patterns patterns;
    SidebarCombo combo(*patterns.processor, "Voicing");
    combo.setSize(160, 32);
    combo.setIsPatternSelector(true);
    Testing::TestWindow window(combo);

    Testing::Ui::click(combo);
    EXPECT_EQ(combo.getShownText(), "Voicing");
    // JUCE returns true here if a menu was open, so false shows that the click opened none.
    EXPECT_FALSE(juce::PopupMenu::dismissAllActiveMenus());
    EXPECT_EQ(combo.getNextButton(), nullptr) << "no arrows without a value to step";
    EXPECT_EQ(combo.buildMenu().getNumItems(), 0);
}
} // namespace
