#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Orvanta::UI::Components
{
/** The pill below a chord chart that names its position, "P1", "P2" and so on, and steps on to the next one as soon
    as it is pressed. Message thread only. */
class GuitarChordPositionSelector final : public juce::TextButton
{
public:
    GuitarChordPositionSelector();

    /** Chooses the next position and returns its index. */
    std::function<int()> onSelect;

    void setIndex(int newIndex);
    int getIndex() const { return index; }

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void paintButton(juce::Graphics& g, bool isMouseOver, bool isButtonDown) override;

private:
    int index = 0;
};
} // namespace Orvanta::UI::Components
