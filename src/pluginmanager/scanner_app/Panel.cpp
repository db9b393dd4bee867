#include "pluginmanager/scanner_app/Panel.h"

#include "pluginmanager/scanner_app/PanelStyle.h"

namespace Dialogs
{
Panel::Panel(const juce::Font& panelFont) : font(panelFont)
{
    setLookAndFeel(&look);
    setWantsKeyboardFocus(true);

    leaveButton.onClick = [this] { juce::NullCheckedInvocation::invoke(getLeaveAction()); };
    addAndMakeVisible(leaveButton);
}

Panel::~Panel()
{
    setLookAndFeel(nullptr);
}

bool Panel::keyPressed(const juce::KeyPress& key)
{
    const auto& leave = getLeaveAction();

    if (!key.isKeyCode(juce::KeyPress::escapeKey) || !leave)
        return false;

    leave();
    return true;
}

int Panel::getLineHeight() const
{
    constexpr float lineSpacing = 1.5f;
    return static_cast<int>(lineSpacing * font.getHeight());
}

juce::Rectangle<int> Panel::getFooterSlot(int width, juce::Justification side) const
{
    const auto footer = getLocalBounds().reduced(Style::marginX, Style::marginY).removeFromBottom(Style::buttonHeight);
    return side.appliedToRectangle(footer.withWidth(width), footer);
}
} // namespace Dialogs
