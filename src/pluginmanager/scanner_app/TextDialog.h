#pragma once

#include "pluginmanager/scanner_app/Panel.h"

namespace Dialogs
{
/** The card with the scan's result: one line and one button. Its owner sets the message and repaints. */
class TextDialog final : public Panel
{
public:
    explicit TextDialog(const juce::Font& panelFont);

    juce::TextButton& getButton() { return leaveButton; }

    void paint(juce::Graphics& g) override;
    void resized() override;

    juce::String message;
    std::function<void()> onClose;

private:
    const std::function<void()>& getLeaveAction() const override { return onClose; }
};
} // namespace Dialogs
