#include "support/UiDriver.h"

#include "support/MessageLoop.h"

namespace Orvanta::Testing
{
namespace Ui
{
namespace
{
// Far enough apart that no two calls make a double click, and close enough within one call that they do.
constexpr juce::int64 separateGesture = 2000;
constexpr juce::int64 withinGesture = 40;

/** The time of the next event: ahead of the clock, so that the gaps between events are exactly as asked. */
juce::int64 advance(juce::int64 by)
{
    static juce::int64 now = juce::Time::currentTimeMillis();
    now += by;
    return now;
}

/** JUCE's mouse source remembers where the driver's last event left it, and a window that shows under that point
    would see the pointer enter without a move, when that window took the place of the one the events went to. Sent
    through the new window to beyond the display's corner, the pointer is over no window, as the display's own is. */
void movePointerOffEveryWindow(juce::Component& window)
{
    auto* peer = window.getPeer();
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();

    if (peer == nullptr || display == nullptr)
        return;

    const auto beyond = display->totalArea.getUnion(window.getScreenBounds()).getBottomRight() + juce::Point(1, 1);
    peer->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, peer->globalToLocal(beyond.toFloat()), {},
                           juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                           advance(withinGesture));
}
} // namespace
} // namespace Ui

TestWindow::TestWindow(juce::Component& shown) : content(shown)
{
    // The display's own pointer stays in the far corner, away from every window and menu: where it rests inside one,
    // its events would mix with the ones the driver sends, and a menu would light the item under it.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        juce::Desktop::setMousePosition(display->totalArea.getBottomRight() - juce::Point<int>(1, 1));

    setSize(std::max(1, shown.getWidth()), std::max(1, shown.getHeight()));
    addAndMakeVisible(content);
    content.setTopLeftPosition(0, 0);
    setOpaque(true);
    addToDesktop(juce::ComponentPeer::windowIsTemporary);
    Ui::movePointerOffEveryWindow(*this);
    setVisible(true);

    // As a window the user has just opened: in front, with the keyboard focus, since a menu of a program without the
    // focus closes at once.
    toFront(true);
    pumpPendingMessages();
}

TestWindow::~TestWindow()
{
    removeChildComponent(&content);
}

void TestWindow::paint(juce::Graphics& g)
{
    g.fillAll(getLookAndFeel().findColour(juce::ResizableWindow::backgroundColourId));
}

namespace Ui
{
namespace
{
constexpr int dragSteps = 8;

juce::ComponentPeer& peerOf(juce::Component& component)
{
    auto* peer = component.getPeer();
    jassert(peer != nullptr); // the component must be showing on the desktop: put it in a TestWindow
    return *peer;
}

juce::Point<float> inPeer(juce::Component& component, juce::Point<int> local)
{
    auto& top = peerOf(component).getComponent();
    return top.getLocalPoint(&component, local).toFloat();
}

/** Components read the keys held down from JUCE's record of them, which the platform keeps. */
class HeldKeys
{
public:
    explicit HeldKeys(juce::ModifierKeys keys) { juce::ModifierKeys::currentModifiers = keys.withoutMouseButtons(); }
    ~HeldKeys() { juce::ModifierKeys::currentModifiers = {}; }
};

void send(juce::Component& component, juce::Point<int> local, juce::ModifierKeys modifiers, juce::int64 time)
{
    peerOf(component).handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, inPeer(component, local),
                                       modifiers, juce::MouseInputSource::defaultPressure,
                                       juce::MouseInputSource::defaultOrientation, time);
}

void press(juce::Component& component, juce::Point<int> at, juce::ModifierKeys keys, int button, juce::int64 gap)
{
    const HeldKeys held(keys);
    send(component, at, keys, advance(gap));
    send(component, at, keys.withFlags(button), advance(withinGesture));
    send(component, at, keys, advance(withinGesture));
    pumpPendingMessages();
}
} // namespace

void click(juce::Component& component, std::optional<juce::Point<int>> at, juce::ModifierKeys modifiers)
{
    press(component, at.value_or(component.getLocalBounds().getCentre()), modifiers,
          juce::ModifierKeys::leftButtonModifier, separateGesture);
}

void doubleClick(juce::Component& component, std::optional<juce::Point<int>> at)
{
    const auto point = at.value_or(component.getLocalBounds().getCentre());
    press(component, point, {}, juce::ModifierKeys::leftButtonModifier, separateGesture);
    press(component, point, {}, juce::ModifierKeys::leftButtonModifier, withinGesture);
}

void rightClick(juce::Component& component, std::optional<juce::Point<int>> at)
{
    press(component, at.value_or(component.getLocalBounds().getCentre()), {}, juce::ModifierKeys::rightButtonModifier,
          separateGesture);
}

void pressToOpenMenu(juce::Component& component)
{
    const auto now = juce::Time::getCurrentTime();
    const auto centre = component.getLocalBounds().getCentre().toFloat();
    component.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                         juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 1.0f, 0.0f, 0.0f,
                                         0.0f, 0.0f, &component, &component, now, centre, now, 1, false));
    pumpPendingMessages();
}

void drag(juce::Component& component, juce::Point<int> from, juce::Point<int> to, juce::ModifierKeys modifiers)
{
    drag(component, std::vector { from, to }, modifiers);
}

void drag(juce::Component& component, const std::vector<juce::Point<int>>& path, juce::ModifierKeys modifiers,
          const std::function<void(juce::Point<int>)>& beforeEachEvent)
{
    if (path.empty())
        return;

    const auto sendThere = [&](juce::Point<int> point, juce::ModifierKeys keys, juce::int64 gap)
    {
        if (beforeEachEvent)
            beforeEachEvent(component.localPointToGlobal(point));
        send(component, point, keys, advance(gap));
    };

    const HeldKeys held(modifiers);
    const auto down = modifiers.withFlags(juce::ModifierKeys::leftButtonModifier);
    sendThere(path.front(), modifiers, separateGesture);
    sendThere(path.front(), down, withinGesture);
    for (size_t leg = 1; leg < path.size(); ++leg)
    {
        const auto from = path[leg - 1];
        const auto to = path[leg];
        for (int step = 1; step <= dragSteps; ++step)
        {
            // As the platform records the keys and the button held, which a lasso checks: an event of the display's
            // own, taken in as the messages are pumped, would otherwise have put in the real pointer's and keyboard's.
            juce::ModifierKeys::currentModifiers = down;
            sendThere(from + (to - from) * step / dragSteps, down, withinGesture);
            pumpPendingMessages();
        }
    }
    juce::ModifierKeys::currentModifiers = modifiers.withoutMouseButtons();
    sendThere(path.back(), modifiers, withinGesture);
    pumpPendingMessages();
}

juce::MouseEvent eventFor(juce::Component& component, juce::Point<float> at, juce::ModifierKeys modifiers,
                          juce::Point<float> pressedAt)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             at,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             0.0f,
             0.0f,
             0.0f,
             0.0f,
             &component,
             &component,
             now,
             pressedAt,
             now,
             1,
             at != pressedAt };
}

void moveTo(juce::Component& component, juce::Point<int> at)
{
    send(component, at, {}, advance(withinGesture));
    pumpPendingMessages();
}

void wheel(juce::Component& component, juce::Point<int> at, float deltaY, juce::ModifierKeys keys)
{
    const HeldKeys held(keys);
    const juce::MouseWheelDetails details { 0.0f, deltaY, false, false, false };
    peerOf(component).handleMouseWheel(juce::MouseInputSource::InputSourceType::mouse, inPeer(component, at),
                                       advance(withinGesture), details);
    pumpPendingMessages();
}

void pinch(juce::Component& component, juce::Point<int> at, float scale)
{
    peerOf(component).handleMagnifyGesture(juce::MouseInputSource::InputSourceType::mouse, inPeer(component, at),
                                           advance(withinGesture), scale);
    pumpPendingMessages();
}

void press(juce::Component& component, const juce::KeyPress& key)
{
    component.grabKeyboardFocus();
    peerOf(component).handleKeyPress(key);
    pumpPendingMessages();
}

void type(juce::Component& component, const juce::String& text)
{
    for (const auto character : text)
        press(component, juce::KeyPress(static_cast<int>(character), {}, character));
}

bool pickMenuItem(const juce::PopupMenu& menu, int itemId)
{
    // A menu may open a message or two after the click that asked for it.
    auto& modal = *juce::ModalComponentManager::getInstance();
    if (!pumpUntil([&] { return modal.getNumModalComponents() > 0; }, std::chrono::seconds(5)))
        return false;
    auto* window = modal.getModalComponent(0);

    // The keyboard steps over what cannot be chosen, as the menu does.
    int steps = 0;
    for (juce::PopupMenu::MenuItemIterator items(menu); items.next();)
    {
        const auto& item = items.getItem();
        const auto choosable = item.isEnabled && (item.itemID != 0 || item.subMenu != nullptr) && !item.isSectionHeader;
        if (!choosable)
            continue;
        ++steps;
        if (item.itemID != itemId || item.subMenu != nullptr)
            continue;

        for (int i = 0; i < steps; ++i)
            window->keyPressed(juce::KeyPress(juce::KeyPress::downKey));
        window->keyPressed(juce::KeyPress(juce::KeyPress::returnKey));
        pumpPendingMessages();
        return true;
    }
    return false;
}

bool chooseAnswer(juce::AlertWindow& alert, int result)
{
    for (auto* child : alert.getChildren())
    {
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getCommandID() == result)
        {
            // As its shortcut keys do, so that it makes no difference which window is in front.
            button->triggerClick();
            pumpPendingMessages();
            return true;
        }
    }

    return false;
}
} // namespace Ui
} // namespace Orvanta::Testing
