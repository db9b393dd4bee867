/*
 * Checks that a popup menu hangs inside the editor's main layout when an editor is given and has
 * no parent when none is, and that the callback receives the chosen item's id, or 0 on dismissal.
 * Menus open and answer asynchronously, so each test pumps messages until a modal component
 * appears, then sends keys or dismisses the menu, and pumps again until the fixture's result is
 * filled.
 */
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "ui/base/PopupMenus.h"
#include "ui/style/OrvantaLnf.h"
#include "ui/style/PopupMenuOptions.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;

class Editor final : public juce::Component
{
public:
    Editor()
    {
        addAndMakeVisible(mainLayout);
        setSize(600, 500);
        mainLayout.setBounds(getLocalBounds());
    }

    juce::Component mainLayout;
};

// Duplicate is ticked and Delete is disabled, so the screenshots show both states beside a
// separator and a submenu. No item may use id 0, which JUCE reports for a menu closed without a
// choice.
juce::PopupMenu menu()
{
    juce::PopupMenu menu;
    menu.addItem(1, "Rename");
    menu.addItem(2, "Duplicate", true, true);
    menu.addSeparator();
    juce::PopupMenu more;
    more.addItem(4, "To the sketch rows");
    menu.addSubMenu("Copy", more);
    menu.addItem(3, "Delete", false);
    return menu;
}

/** The window of the menu that is open now. */
juce::Component* openMenu()
{
    // Index 0 is the front-most modal component.
    auto& modal = *juce::ModalComponentManager::getInstance();
    return modal.getNumModalComponents() > 0 ? modal.getModalComponent(0) : nullptr;
}

class PopupMenus : public testing::Test
{
protected:
    void TearDown() override
    {
        // Dismissing first and pumping afterwards lets pending callbacks run while the fixture
        // that they write to still exists.
        juce::PopupMenu::dismissAllActiveMenus();
        Testing::pumpPendingMessages();
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }

    // Empty means no answer yet, which keeps a reported 0 apart from silence.
    std::optional<int> result;
    std::function<void(int)> keep = [this](int id) { result = id; };
};

TEST_F(PopupMenus, OpenInsideTheEditorAndReportTheChosenItem)
{
    Editor editor;
    UI::Style::OrvantaLnf lnf(&editor);
    juce::LookAndFeel::setDefaultLookAndFeel(&lnf);
    editor.setVisible(true);

    auto items = menu();
    UI::Utility::showPopupMenuInEditor(items, &editor, UI::Style::defaultPopupMenuOptions(), keep);
    ASSERT_TRUE(Testing::pumpUntil([] { return openMenu() != nullptr; }));
    auto* window = openMenu();
    EXPECT_EQ(window->getParentComponent(), &editor.mainLayout);
    EXPECT_GE(window->getWidth(), 254);
    Testing::saveScreenshot(*window, "menu", 1.0f);
    Testing::saveScreenshot(*window, "menu", 2.0f);

    // The first press highlights Rename and the second Duplicate, so return picks id 2.
    window->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    window->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    window->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(Testing::pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 2);
}

TEST_F(PopupMenus, OpenWithoutAnEditorAndReportTheChosenItem)
{
    auto items = menu();
    UI::Utility::showPopupMenuInEditor(items, nullptr, UI::Style::defaultPopupMenuOptions(), keep);
    ASSERT_TRUE(Testing::pumpUntil([] { return openMenu() != nullptr; }));
    EXPECT_EQ(openMenu()->getParentComponent(), nullptr);

    openMenu()->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
    openMenu()->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
    ASSERT_TRUE(Testing::pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 1);
}

TEST_F(PopupMenus, DismissingReportsZero)
{
    auto items = menu();
    UI::Utility::showPopupMenuInEditor(items, nullptr, UI::Style::defaultPopupMenuOptions(), keep);
    ASSERT_TRUE(Testing::pumpUntil([] { return openMenu() != nullptr; }));
    juce::PopupMenu::dismissAllActiveMenus();
    ASSERT_TRUE(Testing::pumpUntil([&] { return result.has_value(); }));
    EXPECT_EQ(*result, 0);
}
} // namespace
