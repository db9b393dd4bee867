#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace Orvanta::Testing
{
/** A window on the desktop to put a component in, so that a test can drive it as a user would. */
class TestWindow final : public juce::Component
{
public:
    explicit TestWindow(juce::Component& content);
    ~TestWindow() override;

    /** Where the content leaves any of the window uncovered. */
    void paint(juce::Graphics& g) override;

private:
    juce::Component& content;
};

/** Drive a component that is showing on the desktop the way a user does: the events enter through its window, so that
    JUCE's own hit testing, focus, drag and double-click handling apply. Each call delivers what it posted before it
    returns. Message thread only. */
namespace Ui
{
/** A left click at a point of the component (its centre by default). Separate calls never make a double click. */
void click(juce::Component& component, std::optional<juce::Point<int>> at = {}, juce::ModifierKeys modifiers = {});
void doubleClick(juce::Component& component, std::optional<juce::Point<int>> at = {});
void rightClick(juce::Component& component, std::optional<juce::Point<int>> at = {});

/** Gives a control that opens its menu on the press that press alone, at its centre. A release that follows it through
    the window can reach the menu, which then closes if it saw the button up a moment after it opened. */
void pressToOpenMenu(juce::Component& component);

/** Presses at one point of the component, moves in steps to the other and lets go there. */
void drag(juce::Component& component, juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys modifiers = {});

/** As above, through every point of the path in turn. `beforeEachEvent`, when given, hears the point of the screen of
    each event, the press and the release among them, just before the window does: a test that holds the display's own
    button moves the display's pointer there, as the hand that holds the button carries the pointer along. */
void drag(juce::Component& component, const std::vector<juce::Point<int>>& path, juce::ModifierKeys modifiers = {},
          const std::function<void(juce::Point<int>)>& beforeEachEvent = {});

/** An event of the main mouse source for the component, at a point of its own, in a gesture pressed at another: to
    call a gesture's handlers one at a time, with messages handled or not in between. */
juce::MouseEvent eventFor(juce::Component& component, juce::Point<float> at, juce::ModifierKeys modifiers,
                          juce::Point<float> pressedAt);

/** Moves the pointer, with no button held, to a point of the component. */
void moveTo(juce::Component& component, juce::Point<int> at);

/** One turn of the mouse wheel over a point of the component, with these keys held: the notch of a mouse as the
    display reports it, unless a delta is given. */
inline constexpr float wheelNotch = 50.0f / 256.0f;
void wheel(juce::Component& component, juce::Point<int> at, float deltaY = wheelNotch, juce::ModifierKeys keys = {});

/** A pinch of a trackpad over a point of the component, by this scale. */
void pinch(juce::Component& component, juce::Point<int> at, float scale);

/** Gives the component the keyboard focus and types the text, one key at a time. */
void type(juce::Component& component, const juce::String& text);
void press(juce::Component& component, const juce::KeyPress& key);

/** Chooses the item of this id in the menu that is open now and that was built from this menu, as the keyboard
    does; false when no menu is open or the item cannot be chosen at its top level. */
bool pickMenuItem(const juce::PopupMenu& menu, int itemId);

/** Chooses the alert's button that gives this result, as JUCE numbers them (the first 1, the last 0), as its keys
    do; false when it has none. */
bool chooseAnswer(juce::AlertWindow& alert, int result);

/** The first modal window of this type that is open now (an alert by default), or nothing. */
template <typename Window = juce::AlertWindow>
Window* openModal()
{
    auto& modal = *juce::ModalComponentManager::getInstance();

    for (int index = 0; index < modal.getNumModalComponents(); ++index)
        if (auto* window = dynamic_cast<Window*>(modal.getModalComponent(index)))
            return window;

    return nullptr;
}
} // namespace Ui
} // namespace Orvanta::Testing
