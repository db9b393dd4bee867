#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** One key of the circle of fifths: a round button naming the key. It has no click handler of its own; the wheel
    listens to its mouse events. The highlighted mark (dashed outline) shows a key without choosing it. Message thread
    only. */
class CO5Button final : public juce::TextButton
{
public:
    CO5Button(int keyIndex, bool isMinorKey);

    int getKeyIndex() const { return keyIndex; }
    bool isMinor() const { return minor; }

    bool isHighlighted() const { return highlighted; }
    void setHighlighted(bool shouldBeHighlighted);

    void paintButton(juce::Graphics& g, bool shouldDrawAsHighlighted, bool shouldDrawAsDown) override;

private:
    const int keyIndex;
    const bool minor;
    bool highlighted = false;
};

/** The centre of the wheel: steps through mixed, sharp and flat naming of the keys, showing the sign of each.
    Message thread only. */
class CO5MultiToggleButton final : public juce::Button
{
public:
    enum State
    {
        natural = 0,
        sharp = 1,
        flat = 2
    };

    CO5MultiToggleButton();

    int getState() const { return state; }

    void clicked() override;
    void paintButton(juce::Graphics& g, bool shouldDrawAsHighlighted, bool shouldDrawAsDown) override;

private:
    int state = natural;
};
} // namespace Orvanta::UI::Components
