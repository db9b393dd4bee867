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

    /** False when the message is too long for its line, and is cut short. */
    bool showsTheWholeMessage() const;

    juce::String message;
    std::function<void()> onClose;

private:
    const std::function<void()>& getLeaveAction() const override { return onClose; }

    /** On its one line, squeezed a little where it must be, as JUCE fits text. */
    juce::GlyphArrangement layOutMessage() const;
};
} // namespace Dialogs
