/*
 * Lays thin scrollbars over a scrolling view and turns drags on a thumb's ends, and pinches, into
 * zoom requests. The view's position leads: layoutScrollbars copies it into the bars, and a bar
 * the user moves sends its start back through the listener to setViewPosition. A thumb resize
 * changes no size here; it leaves as a proportion through onScrollbarResize, and content resized
 * in answer comes back through componentMovedOrResized. Hit tests rely on the thumb rectangle that
 * the last paint stored.
 */
#include "ui/components/scrolling/ViewportWithScrollbar.h"

#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{

namespace Palette = Style::Palette;

CustomScrollbar::CustomScrollbar(bool isVerticalBar) : juce::ScrollBar(isVerticalBar)
{
    setLookAndFeel(&lookAndFeel);
}

CustomScrollbar::~CustomScrollbar()
{
    // The look-and-feel is a member and dies before the juce::ScrollBar base, so the base must let
    // go of it first.
    setLookAndFeel(nullptr);
}

int CustomScrollbar::handleAt(juce::Point<float> position) const
{
    if (thumbArea.isEmpty())
        return 0;
    const auto start = vertical() ? thumbArea.getY() : thumbArea.getX();
    const auto length = vertical() ? thumbArea.getHeight() : thumbArea.getWidth();
    const auto along = (vertical() ? position.y : position.x) - start;
    if (along < 0.0f || along >= length)
        return 0;
    // On a thumb shorter than two handles the halves meet in the middle. With handles of 30, a
    // thumb of 100 gives -1 below 30, 1 from 70 and 0 between; a thumb of 40 gives -1 below 20 and
    // 1 from 20, leaving no middle to scroll by.
    if (along < std::min(handleLength, length / 2.0f))
        return -1;
    if (along >= std::max(length / 2.0f, length - handleLength))
        return 1;
    return 0;
}

void CustomScrollbar::mouseMove(const juce::MouseEvent& e)
{
    const auto overHandle = resizable && handleAt(e.position) != 0;
    if (!overHandle)
        setMouseCursor(juce::MouseCursor::NormalCursor);
    else
        setMouseCursor(vertical() ? juce::MouseCursor::TopEdgeResizeCursor : juce::MouseCursor::LeftEdgeResizeCursor);
}

void CustomScrollbar::mouseDown(const juce::MouseEvent& e)
{
    // A press on a handle is kept from the base class, which would otherwise scroll with the
    // thumb.
    if (const auto handle = resizable ? handleAt(e.position) : 0; handle != 0)
    {
        resizing = true;
        resizingFromStart = handle < 0;
        // The length is frozen at the press, because the thumb may be redrawn at a new size while
        // the drag goes on.
        thumbLengthAtStart = juce::roundToInt(vertical() ? thumbArea.getHeight() : thumbArea.getWidth());
        return;
    }
    juce::ScrollBar::mouseDown(e);
}

void CustomScrollbar::mouseDrag(const juce::MouseEvent& e)
{
    if (!resizing)
    {
        juce::ScrollBar::mouseDrag(e);
        return;
    }
    const auto distance =
        static_cast<float>(vertical() ? e.getDistanceFromDragStartY() : e.getDistanceFromDragStartX());
    const auto barLength = static_cast<float>(vertical() ? getHeight() : getWidth());
    if (barLength <= 0.0f)
        return;
    // Outward movement lengthens the thumb, so the sign flips for the first handle. On a bar of
    // 200 with a thumb of 50, pulling the first handle 30 back gives (30 + 50) / 200 = 0.4. Each
    // event is measured from the press, so rounding does not add up.
    const auto proportion =
        ((resizingFromStart ? -distance : distance) + static_cast<float>(thumbLengthAtStart)) / barLength;
    if (onThumbResize)
        onThumbResize(std::clamp(proportion, 0.0f, 1.0f), resizingFromStart, !vertical());
}

void CustomScrollbar::mouseUp(const juce::MouseEvent& e)
{
    // Called before the flag is cleared, so isResizing() still answers true inside the callback.
    if (resizing && onThumbResizeEnded)
        onThumbResizeEnded();
    resizing = false;
    resizingFromStart = false;
    thumbLengthAtStart = 0;
    juce::ScrollBar::mouseUp(e);
}

void CustomScrollbar::mouseDoubleClick(const juce::MouseEvent&)
{
    if (onDoubleClick)
        onDoubleClick(vertical());
}

void CustomScrollbar::ScrollbarLnF::drawScrollbar(juce::Graphics& g, juce::ScrollBar&, int x, int y, int width,
                                                  int height, bool isVertical, int thumbStart, int thumbSize, bool,
                                                  bool)
{
    const auto thumb = isVertical ? juce::Rectangle<int>(x, thumbStart, width, thumbSize).toFloat()
                                  : juce::Rectangle<int>(thumbStart, y, thumbSize, height).toFloat();
    // Stored for handleAt before the early return, so an empty thumb also clears the old hit area.
    bar.thumbArea = thumb;
    if (thumb.isEmpty())
        return;

    const auto thickness = static_cast<float>(isVertical ? width : height);
    g.setColour(Palette::whiteAt45);
    g.fillRoundedRectangle(thumb, thickness / 2.0f);

    const auto handle = bar.handleLength;
    const auto length = static_cast<float>(thumbSize);
    if (!bar.resizable || length < 2.0f * handle)
        return;

    // A bar 14 thick with handles of 30 gets grips of 8 by 24, each centred 15 from its end of the
    // thumb; the lower bound of 0 keeps thin bars from giving a negative size.
    const auto across = std::max(0.0f, thickness - 6.0f);
    const auto along = std::max(0.0f, handle - 6.0f);
    g.setColour(Palette::whiteAt90);
    for (const auto offset : { 0.0f, length - handle })
    {
        const auto centre = isVertical ? juce::Point<float>(thumb.getCentreX(), thumb.getY() + offset + handle / 2.0f)
                                       : juce::Point<float>(thumb.getX() + offset + handle / 2.0f, thumb.getCentreY());
        const auto grip = isVertical ? juce::Rectangle<float>(across, along) : juce::Rectangle<float>(along, across);
        g.fillRoundedRectangle(grip.withCentre(centre), 4.0f);
    }
}

// ---------------------------------------------------------------------------------------------------------------------

ViewportWithScrollbar::ViewportWithScrollbar(bool vertical, bool horizontal, const juce::String& name)
    : juce::Viewport(name), showVertical(vertical), showHorizontal(horizontal)
{
    setScrollBarsShown(false, false, showVertical, showHorizontal);

    scrollListener.onMoved = [this](juce::ScrollBar* bar, double start)
    {
        // One listener serves both bars, so the pointer tells which axis to change. The move
        // returns through visibleAreaChanged and sets the bar to the rounded start, where it
        // settles because the position no longer changes.
        if (bar == &verticalBar)
            setViewPosition(getViewPositionX(), juce::roundToInt(start));
        else
            setViewPosition(juce::roundToInt(start), getViewPositionY());
    };

    for (auto* bar : { &verticalBar, &horizontalBar })
    {
        addChildComponent(*bar);
        bar->addListener(&scrollListener);
        bar->onDoubleClick = [this](bool isVertical)
        {
            if (onScrollbarDoubleClick)
                onScrollbarDoubleClick(isVertical);
        };
        bar->onThumbResize = [this](float proportion, bool fromStart, bool isHorizontal)
        {
            if (onScrollbarResize)
                onScrollbarResize(proportion, fromStart, isHorizontal);
        };
        bar->onThumbResizeEnded = [this]
        {
            if (onScrollbarResizeEnded)
                onScrollbarResizeEnded();
        };
    }

    addMouseListener(this, true);
}

ViewportWithScrollbar::~ViewportWithScrollbar()
{
    // scrollListener is declared after the bars and so destroyed before them; it is taken off both
    // while all three exist.
    removeMouseListener(this);
    for (auto* bar : { &verticalBar, &horizontalBar })
        bar->removeListener(&scrollListener);
}

void ViewportWithScrollbar::setScrollbarMarginEnabled(bool enabled)
{
    marginEnabled = enabled;
    layoutScrollbars();
}

void ViewportWithScrollbar::setScrollbarMargin(int pixels)
{
    margin = pixels;
    layoutScrollbars();
}

void ViewportWithScrollbar::setScrollbarsAutoHide(bool autoHide)
{
    verticalBar.setAutoHide(autoHide);
    horizontalBar.setAutoHide(autoHide);
}

void ViewportWithScrollbar::setScrollbarOpacity(float newOpacity)
{
    // Only stored here; a bar takes it the next time mouseEnter shows it.
    opacity = std::clamp(newOpacity, 0.0f, 1.0f);
}

void ViewportWithScrollbar::setScrollbarsResizable(bool resizable)
{
    verticalBar.setResizable(resizable);
    horizontalBar.setResizable(resizable);
}

void ViewportWithScrollbar::setVerticalScrollbarResizable(bool resizable)
{
    verticalBar.setResizable(resizable);
}

void ViewportWithScrollbar::setLargeScrollbars(bool large)
{
    // Overrides an earlier setScrollbarMarginEnabled: large bars lie flush with the edge, small
    // ones get the margin back.
    marginEnabled = !large;
    thickness = large ? 14 : 7;
    handleLength = large ? 30.0f : 7.0f;
    verticalBar.setHandleLength(handleLength);
    horizontalBar.setHandleLength(handleLength);
    // The juce bars get the same thickness, since the edge reserved by
    // setHorizontalScrollbarBelowContent is as deep as they are.
    setScrollBarThickness(thickness);
    layoutScrollbars();
}

void ViewportWithScrollbar::setHorizontalScrollbarBelowContent(bool below)
{
    horizontalBelowContent = below;

    // JUCE's own bar, which is never drawn and takes no clicks, makes the viewport leave the edge free whenever the
    // content is wider than the view; the program's bar is laid over that edge.
    auto& reservingBar = getHorizontalScrollBar();
    reservingBar.setAlpha(0.0f);
    reservingBar.setInterceptsMouseClicks(false, false);
    setScrollBarThickness(thickness);
    setScrollBarsShown(false, below && showHorizontal, showVertical, showHorizontal);
    layoutScrollbars();
}

bool ViewportWithScrollbar::isMouseOverHorizontalScrollbar() const
{
    return horizontalBar.isMouseButtonDown(true);
}

bool ViewportWithScrollbar::isResizingScrollbar() const
{
    return verticalBar.isResizing() || horizontalBar.isResizing();
}

void ViewportWithScrollbar::scrollToEnd(juce::NotificationType notification)
{
    // The ranges are brought up to date first, since the bottom is taken from the vertical bar's
    // limits.
    layoutScrollbars();
    if (showVertical)
        verticalBar.scrollToBottom(notification);
    if (showHorizontal && getViewedComponent() != nullptr)
    {
        const auto x = std::max(0, getViewedComponent()->getWidth() - getViewWidth());
        setViewPosition(x, getViewPositionY());
        if (notification != juce::dontSendNotification)
            horizontalBar.setCurrentRangeStart(x, notification);
    }
}

void ViewportWithScrollbar::layoutScrollbars()
{
    const auto* content = getViewedComponent();
    if (content == nullptr)
        return;

    const auto inset = marginEnabled ? margin : 0;
    const auto w = getWidth();
    const auto h = getHeight();
    if (showVertical)
    {
        // Above the edge that the horizontal bar may keep free, so that the two never cross.
        const auto viewHeight = getViewHeight();
        verticalBar.setBounds(w - inset - thickness, 0, thickness, viewHeight);
        // Limits go before the current range, because juce::ScrollBar fits the current range into
        // the limits it has at that moment. Async notification keeps the scroll listener from
        // running in the middle of the layout.
        verticalBar.setRangeLimits(0.0, content->getHeight(), juce::sendNotificationAsync);
        verticalBar.setCurrentRange(getViewPositionY(), viewHeight, juce::sendNotificationAsync);
    }
    if (showHorizontal)
    {
        horizontalBar.setBounds(0, h - inset - thickness, w, thickness);
        horizontalBar.setRangeLimits(0.0, content->getWidth(), juce::sendNotificationAsync);
        horizontalBar.setCurrentRange(getViewPositionX(), w, juce::sendNotificationAsync);
    }
}

bool ViewportWithScrollbar::contentExceeds(bool verticalDirection) const
{
    const auto* content = getViewedComponent();
    if (content == nullptr)
        return false;
    return verticalDirection ? content->getHeight() > getViewHeight() : content->getWidth() > getViewWidth();
}

void ViewportWithScrollbar::mouseEnter(const juce::MouseEvent&)
{
    if (!showOnHover)
        return;
    for (const auto verticalDirection : { true, false })
    {
        if (!(verticalDirection ? showVertical : showHorizontal) || !contentExceeds(verticalDirection))
            continue;
        auto& bar = verticalDirection ? verticalBar : horizontalBar;
        // A fade left from the last exit is dropped first, or it would go on beside the shown bar.
        // A fade-out also ends with the bar invisible, hence setVisible.
        animator.cancelAnimation(&bar, false);
        bar.setVisible(true);
        bar.setAlpha(opacity);
    }
}

void ViewportWithScrollbar::mouseExit(const juce::MouseEvent&)
{
    // Moving onto a child is no exit.
    if (getLocalBounds().contains(getMouseXYRelative()) || !showOnHover)
        return;
    for (const auto verticalDirection : { true, false })
        if (verticalDirection ? showVertical : showHorizontal)
            animator.fadeOut(verticalDirection ? &verticalBar : &horizontalBar, 250);
}

void ViewportWithScrollbar::mouseMagnify(const juce::MouseEvent& e, float scaleFactor)
{
    // The viewport listens to its children for the pointer's hover, and so hears their pinches, which reach it once
    // more as its own, passed up from the content.
    if (e.eventComponent != this)
        return;

    const auto* content = getViewedComponent();
    if (!onScrollbarResize || content == nullptr || !showOnHover || scaleFactor == 1.0f)
        return;

    // Small pinch steps add up until they matter, and opposite ones cancel out. Two steps of 1.05
    // add 0.0125 each: the first stays below 0.02, the second reaches 0.025 and is sent.
    pinchAccumulator += (scaleFactor - 1.0f) * pinchSensitivity;
    if (std::abs(pinchAccumulator) < 0.02f)
        return;

    const auto accumulated = pinchAccumulator;
    pinchAccumulator = 0.0f;
    if (showHorizontal && content->getWidth() > 0)
    {
        const auto visible = static_cast<float>(getViewWidth()) / static_cast<float>(content->getWidth());
        // Spreading the fingers asks for less visible content: with half of it in view, an
        // accumulated 0.025 gives 0.475. A pinch sends no onScrollbarResizeEnded.
        onScrollbarResize(std::clamp(visible - accumulated, 0.0f, 1.0f), false, true);
    }
}

void ViewportWithScrollbar::resized()
{
    juce::Viewport::resized();
    layoutScrollbars();
}

void ViewportWithScrollbar::visibleAreaChanged(const juce::Rectangle<int>& area)
{
    if (onVisibleAreaChanged)
        onVisibleAreaChanged(area.getX(), area.getY());
    layoutScrollbars();
}

void ViewportWithScrollbar::componentMovedOrResized(juce::Component& content, bool wasMoved, bool wasResized)
{
    juce::Viewport::componentMovedOrResized(content, wasMoved, wasResized);

    // A mere move shifts the visible area and is laid out by visibleAreaChanged.
    if (wasResized)
        layoutScrollbars();
}

} // namespace Orvanta::UI::Components
