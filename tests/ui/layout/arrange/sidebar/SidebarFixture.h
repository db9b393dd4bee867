#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/controls/SidebarCombo.h"
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"

#include <gtest/gtest.h>

namespace Orvanta::UI::Layout
{
/** The inspector alone in a window, at the width that the Arrange page gives it. */
struct SidebarFixture : ::testing::Test
{
    /** The sidebar draws no background: its owner lays a dark picture under it. */
    struct Backdrop final : juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(juce::Colour(0xFF232323)); }
    };

    SidebarFixture()
    {
        backdrop.setSize(187, 900);
        backdrop.addAndMakeVisible(sidebar);
        sidebar.setSize(187, 900);
        window.emplace(backdrop);
    }

    void select(const std::set<std::uint32_t>& uids)
    {
        sidebar.setSelectedClips(uids);
        sidebar.setSize(187, std::max(1, sidebar.getPreferredHeight()));
        backdrop.setSize(187, std::max(1, sidebar.getPreferredHeight()));
    }

    /** Each row by what it shows: its label, else the combo's or the button's text; "-" for a separator. */
    std::vector<juce::String> rowNames() const
    {
        std::vector<juce::String> names;

        for (const auto& item : sidebar.getItems())
        {
            if (item.isSeparator)
                names.push_back("-");
            else if (item.label)
                names.push_back(dynamic_cast<juce::Label&>(**item.label).getText());
            else if (auto* combo = dynamic_cast<Components::SidebarCombo*>(item.component.get()))
                names.push_back(combo->getText());
            else if (auto* button = dynamic_cast<juce::Button*>(item.component.get()))
                names.push_back(button->getButtonText());
            else
                names.push_back("?");
        }

        return names;
    }

    const ArrangeSidebar::ComponentAndLabel* findRow(const juce::String& name) const
    {
        const auto names = rowNames();
        for (std::size_t i = 0; i < names.size(); ++i)
            if (names[i] == name)
                return &sidebar.getItems()[i];
        return nullptr;
    }

    Testing::TestProcessor processor;
    Backdrop backdrop;
    ArrangeSidebar sidebar { *processor };
    std::optional<Testing::TestWindow> window;
};
} // namespace Orvanta::UI::Layout
