#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Orvanta::UI::Components
{
/** The play-position marker over a ruler and the lanes below it: a line with a soft shadow and a small handle on top.
    Its owner places it; the line runs down its horizontal centre. Given onDrag, the handle can be dragged to seek.
    Message thread only. */
class PlayheadComponent final : public juce::Component
{
public:
    PlayheadComponent();
    ~PlayheadComponent() override;

    /** Called with the x, in the parent, where the line is to go. While it is empty the playhead takes no clicks. */
    std::function<void(float)> onDrag;

    /** Where the handle is drawn, cut to the component's bounds. */
    juce::Rectangle<float> getHandleBounds() const;

    void paint(juce::Graphics& g) override;
    bool hitTest(int x, int y) override;
    juce::MouseCursor getMouseCursor() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    float getLineCentre() const;
    float mouseXInParent(const juce::MouseEvent& event) const;

    /** From the line's centre to the mouse at the press, so that the handle does not jump under the mouse. */
    float dragOffset = 0.0f;

    std::unique_ptr<juce::Drawable> handle;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PlayheadComponent)
};
} // namespace Orvanta::UI::Components
