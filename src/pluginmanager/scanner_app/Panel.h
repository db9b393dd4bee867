#pragma once

#include "pluginmanager/scanner_app/ButtonLookAndFeel.h"

namespace Dialogs
{
/** What the scanner's three panels have in common: the font, the look, and one button that leaves the panel, for
    which Escape stands in. Message thread only. */
class Panel : public juce::Component
{
public:
    ~Panel() override;

    bool keyPressed(const juce::KeyPress& key) override;

protected:
    explicit Panel(const juce::Font& panelFont);

    /** The callback behind the leave button and Escape; it may be empty. */
    virtual const std::function<void()>& getLeaveAction() const = 0;

    int getLineHeight() const;

    /** A place for a button in the row at the foot of the panel. */
    juce::Rectangle<int> getFooterSlot(int width, juce::Justification side) const;

    const juce::Font font;

private:
    ButtonLookAndFeel look { font };

protected:
    juce::TextButton leaveButton { "Skip" };
};
} // namespace Dialogs
