#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Dialogs
{
/** The small cross that removes a folder. Message thread only. */
class CloseButton final : public juce::Component
{
public:
    CloseButton();

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent&) override;

    std::function<void()> onClick;
};
} // namespace Dialogs
