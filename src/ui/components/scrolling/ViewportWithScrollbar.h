#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace Orvanta::UI::Components
{

/** A thin overlay scrollbar whose thumb has a handle at each end: dragging a handle resizes the thumb, which zooming
    views take as the visible proportion of their content. */
class CustomScrollbar final : public juce::ScrollBar
{
public:
    explicit CustomScrollbar(bool isVertical);
    ~CustomScrollbar() override;

    std::function<void(bool isVertical)> onDoubleClick;
    std::function<void(float proportion, bool fromStart, bool isHorizontal)> onThumbResize;
    std::function<void()> onThumbResizeEnded;

    void setResizable(bool shouldBeResizable) { resizable = shouldBeResizable; }
    bool isResizable() const { return resizable; }
    void setHandleLength(float length) { handleLength = length; }
    bool isResizing() const { return resizing; }
    juce::Rectangle<float> getThumbArea() const { return thumbArea; }

    void mouseMove(const juce::MouseEvent& e) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseDrag(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    void mouseDoubleClick(const juce::MouseEvent& e) override;

private:
    class ScrollbarLnF final : public juce::LookAndFeel_V4
    {
    public:
        explicit ScrollbarLnF(CustomScrollbar& owner) : bar(owner) {}
        void drawScrollbar(juce::Graphics&, juce::ScrollBar&, int x, int y, int width, int height, bool isVertical,
                           int thumbStart, int thumbSize, bool isMouseOver, bool isMouseDown) override;

    private:
        CustomScrollbar& bar;
    };

    /** -1 over the first handle, 1 over the last, 0 elsewhere. */
    int handleAt(juce::Point<float> position) const;
    bool vertical() const { return isVertical(); }

    ScrollbarLnF lookAndFeel { *this };
    juce::Rectangle<float> thumbArea;
    bool resizable = true;
    bool resizing = false;
    bool resizingFromStart = false;
    int thumbLengthAtStart = 0;
    float handleLength = 30.0f;
};

/** The viewport of every scrolling view: thin bars of the program's own look that appear while the pointer is over
    the view and fade when it leaves, with thumb handles and pinch gestures for zooming. */
class ViewportWithScrollbar : public juce::Viewport
{
public:
    ViewportWithScrollbar(bool showVertical, bool showHorizontal, const juce::String& name = {});
    ~ViewportWithScrollbar() override;

    std::function<void(int x, int y)> onVisibleAreaChanged;
    std::function<void(bool isVertical)> onScrollbarDoubleClick;
    std::function<void(float proportion, bool fromStart, bool isHorizontal)> onScrollbarResize;
    std::function<void()> onScrollbarResizeEnded;

    void setScrollbarMarginEnabled(bool enabled);
    void setScrollbarMargin(int pixels);
    void setScrollbarsAutoHide(bool autoHide);
    void setScrollbarOpacity(float newOpacity);
    float getScrollbarOpacity() const { return opacity; }
    void setShowScrollbarsOnHover(bool show) { showOnHover = show; }
    bool getShowScrollbarsOnHover() const { return showOnHover; }
    void setScrollbarsResizable(bool resizable);
    void setVerticalScrollbarResizable(bool resizable);
    void setLargeScrollbars(bool large);

    /** Keeps the bottom edge, as deep as the horizontal bar, free of content, so that the bar never covers the last
        row of a view that is filled to its bottom; the vertical bar stays over the content. */
    void setHorizontalScrollbarBelowContent(bool below);

    bool isMouseOverHorizontalScrollbar() const;
    bool isResizingScrollbar() const;
    void scrollToEnd(juce::NotificationType notification);
    void layoutScrollbars();

    CustomScrollbar& getCustomVerticalBar() { return verticalBar; }
    CustomScrollbar& getCustomHorizontalBar() { return horizontalBar; }

    void mouseEnter(const juce::MouseEvent& e) override;
    void mouseExit(const juce::MouseEvent& e) override;
    void mouseMagnify(const juce::MouseEvent& e, float scaleFactor) override;
    void resized() override;
    void visibleAreaChanged(const juce::Rectangle<int>& newVisibleArea) override;

    /** The content's size sets the bars' ranges, also where it leaves the view on the same area of the content, as a
        zoom that keeps the view's start does. */
    void componentMovedOrResized(juce::Component& content, bool wasMoved, bool wasResized) override;

private:
    class ScrollBarListener final : public juce::ScrollBar::Listener
    {
    public:
        std::function<void(juce::ScrollBar*, double)> onMoved;
        void scrollBarMoved(juce::ScrollBar* bar, double newRangeStart) override
        {
            if (onMoved)
                onMoved(bar, newRangeStart);
        }
    };

    bool contentExceeds(bool verticalDirection) const;

    const bool showVertical, showHorizontal;
    CustomScrollbar verticalBar { true };
    CustomScrollbar horizontalBar { false };
    ScrollBarListener scrollListener;
    juce::ComponentAnimator animator;
    float opacity = 1.0f;
    bool showOnHover = true;
    int thickness = 7;
    float handleLength = 30.0f;
    bool marginEnabled = true;
    bool horizontalBelowContent = false;
    int margin = 7;
    float pinchAccumulator = 0.0f;
    const float pinchSensitivity = 0.25f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ViewportWithScrollbar)
};

} // namespace Orvanta::UI::Components
