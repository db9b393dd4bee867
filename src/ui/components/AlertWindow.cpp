/*
 * Builds alert boxes on juce::AlertWindow with their own drawing, text fields and layout, and
 * decides which window they appear in. createAlertWindow() constructs a box in the owner's layout,
 * adds its buttons and then lets showAbove() move it to the window that asked, if that lies over
 * the layout. The base still owns the buttons and handles their keys, while updateLayout()
 * computes the bounds and the text layout that paint() draws. It has to run after any base call
 * that lays the box out for itself. When the box is hidden or destroyed, the keyboard focus goes
 * back to where it was.
 */
#include "ui/components/AlertWindow.h"

#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr float corner = 8.0f;

constexpr int textFieldWidth = 320;
constexpr int textFieldHeight = 28;

// The cache keeps the decoded picture for a while, so paint() can ask for it at each repaint.
juce::Image logo()
{
    return juce::ImageCache::getFromMemory(Resources::Artwork::orvanta_logo_png,
                                           Resources::Artwork::orvanta_logo_pngSize);
}

juce::Component* layoutOf(juce::Component* owner)
{
    if (owner == nullptr)
        return nullptr;
    // The first child counts as the layout; an owner without children stands in for it.
    if (auto* mainLayout = owner->getChildComponent(0))
        return mainLayout;
    return owner;
}

/** The window that asks, when it lies over the layout rather than in it; null when the question belongs in the
    layout. The editor's own window holds the layout and asks nothing of its own. */
juce::TopLevelWindow* windowOver(const juce::Component* layout, juce::Component* asker)
{
    // A null asker stands for whatever is modal now, so this must run before the box itself
    // becomes modal.
    if (asker == nullptr)
        asker = juce::Component::getCurrentlyModalComponent();

    auto* window = dynamic_cast<juce::TopLevelWindow*>(asker);

    if (window == nullptr && asker != nullptr)
        window = asker->findParentComponentOfClass<juce::TopLevelWindow>();

    // With no layout to compare against, any window found is the one to show above.
    if (window == nullptr || layout == nullptr)
        return window;

    // Null in both directions: a window inside the layout is covered by a box in the layout, and a
    // window that holds the layout already shows it.
    const bool inLayout = window == layout || layout->isParentOf(window);
    const bool holdsLayout = window->isParentOf(layout);
    return inLayout || holdsLayout ? nullptr : window;
}

/** Where a window shows what it holds: a dialog's content lies inside its frame, which must hold nothing else. */
juce::Component& insideOf(juce::TopLevelWindow& window)
{
    if (auto* framed = dynamic_cast<juce::ResizableWindow*>(&window))
        if (auto* content = framed->getContentComponent())
            return *content;

    // A window that is not resizable or has no content component, such as another alert box, is
    // its own inside.
    return window;
}

/** The text with every word that is wider than a line (a file's path, mostly) broken into lines that fit, after a
    separator where one lies close enough: the layout breaks lines only between words, and cuts off the rest. */
juce::String withLongWordsBroken(const juce::String& text, const juce::Font& font, float width)
{
    const auto fits = [&](const juce::String& piece) { return font.getStringWidthFloat(piece) <= width; };
    juce::StringArray lines;

    for (const auto& line : juce::StringArray::fromLines(text))
    {
        juce::StringArray words;

        // Doubled spaces give empty tokens, which pass through as empty words, so joining with a
        // space restores the original spacing.
        for (auto word : juce::StringArray::fromTokens(line, " ", {}))
        {
            juce::StringArray pieces;

            while (word.isNotEmpty() && !fits(word))
            {
                // Starts at 1 so that each pass takes at least one character off the word;
                // otherwise a width narrower than a single glyph would loop forever.
                auto length = 1;

                while (length < word.length() && fits(word.substring(0, length + 1)))
                    ++length;

                // With 20 characters that fit, a separator at index 14 lies past the half and the
                // piece ends after it, at 15 characters. One at index 6 would leave the line too
                // short, so the piece stays at 20. No separator gives -1 and fails the test too.
                const auto separator = word.substring(0, length).lastIndexOfAnyOf("/\\-_.");

                if (separator > length / 2)
                    length = separator + 1;

                pieces.add(word.substring(0, length));
                word = word.substring(length);
            }

            pieces.add(word);
            words.add(pieces.joinIntoString("\n"));
        }

        lines.add(words.joinIntoString(" "));
    }

    return lines.joinIntoString("\n");
}

// Spacing above and below the logo. paint() draws the separator line at this height and
// updateLayout() starts the text from it, so both must use the same value.
int headerHeight()
{
    return AlertWindow::spacing + AlertWindow::spacing + AlertWindow::logoHeight;
}
} // namespace

AlertWindow::LookAndFeel::LookAndFeel(juce::Component* owner) : OrvantaLnf(owner)
{
    using namespace Style::Palette;
    setColour(juce::AlertWindow::backgroundColourId, grey26);
    setColour(juce::AlertWindow::textColourId, whiteAt45);
    setColour(juce::AlertWindow::outlineColourId, grey1F);
    setColour(juce::TextButton::buttonColourId, grey1F);
    setColour(juce::TextButton::textColourOffId, whiteAt90);
}

void AlertWindow::LookAndFeel::drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                                    bool isMouseOver, bool)
{
    const auto bounds = button.getLocalBounds().toFloat();
    // One pixel less than the button's space leaves room for the outline, which is stroked half
    // inside and half outside its path. The radius of half the height makes the ends round.
    const auto pill = bounds.withSizeKeepingCentre(bounds.getWidth() - 1.0f, static_cast<float>(buttonHeight - 1));
    g.setColour(isMouseOver ? Style::Palette::whiteAt45 : Style::Palette::whiteAt25);
    g.drawRoundedRectangle(pill, bounds.getHeight() / 2.0f, 1.0f);
}

void AlertWindow::LookAndFeel::drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool)
{
    g.setColour(isMouseOver ? Style::Palette::whiteAt45 : Style::Palette::whiteAt25);
    g.setFont(Style::getRegularTypeface().withPointHeight(15.0f));
    g.drawText(button.getButtonText(), button.getLocalBounds(), juce::Justification::centred, true);
}

int AlertWindow::LookAndFeel::getAlertWindowButtonHeight()
{
    return buttonHeight;
}

juce::Font AlertWindow::LookAndFeel::getAlertWindowTitleFont()
{
    return Style::getSemiBoldTypeface().withPointHeight(15.0f);
}

// Also the font of the text fields, and the one that withLongWordsBroken() measures with: the
// broken lines fit because they are drawn in the same font.
juce::Font AlertWindow::LookAndFeel::getAlertWindowMessageFont()
{
    return Style::getMediumTypeface().withPointHeight(15.0f);
}

juce::Font AlertWindow::LookAndFeel::getAlertWindowFont()
{
    return Style::getMediumTypeface().withPointHeight(15.0f);
}

// The focused component is noted in the initialiser list, before the box joins the layout and can
// take the keys. handKeyboardFocusBack() returns them there or, failing that, to the layout.
AlertWindow::AlertWindow(juce::Component* owner, const juce::String& title, const juce::String& messageText,
                         juce::MessageBoxIconType iconType)
    : juce::AlertWindow(title, messageText, iconType, layoutOf(owner)),
      lookAndFeel(owner),
      message(messageText),
      focusBefore(getCurrentlyFocusedComponent()),
      focusFallback(layoutOf(owner))
{
    // paint() leaves the corners outside the rounded rectangle unfilled, so what lies behind has
    // to be drawn.
    setOpaque(false);
    // Triggers lookAndFeelChanged() and through it updateLayout(), so it must come after the
    // members are set up.
    setLookAndFeel(&lookAndFeel);

    // Without an owner the box stays where the base has put it.
    if (auto* parent = layoutOf(owner); parent != nullptr && getParentComponent() == nullptr)
    {
        parent->addAndMakeVisible(this);
        setCentrePosition(parent->getLocalBounds().getCentre());
    }
    updateLayout();
}

AlertWindow::~AlertWindow()
{
    // Comes first, while the fields, the buttons and the window shown above are still known, since
    // the choice of who gets the keys depends on them.
    handKeyboardFocusBack();

    if (auto* window = shownAbove.getComponent())
        window->removeComponentListener(this);

    // The look-and-feel is a member and is destroyed before the base class, which must no longer
    // refer to it by then.
    setLookAndFeel(nullptr);
}

// Leaves the box in the layout when no separate window asked. Otherwise it goes inside that window
// if it fits, or onto the desktop above it. The fit is judged on the size at this moment, so a
// message or fields that count towards it have to be set before.
void AlertWindow::showAbove(juce::Component* asker)
{
    auto* window = windowOver(getParentComponent(), asker);

    if (window == nullptr)
        return;

    shownAbove = window;
    // Reports the window's deletion to componentBeingDeleted(), and has to be undone in the
    // destructor if the window outlives the box.
    window->addComponentListener(this);
    auto& inside = insideOf(*window);

    // A box of 400 by 300 goes into a content area of 600 by 400, but one of 600 by 250 is too
    // low, and the box gets a window of its own.
    if (inside.getWidth() >= getWidth() && inside.getHeight() >= getHeight())
    {
        inside.addAndMakeVisible(this);
        setCentrePosition(inside.getLocalBounds().getCentre());
        return;
    }

    // A window of its own opens as the frontmost.
    if (auto* parent = getParentComponent())
        parent->removeChildComponent(this);

    // Copied from the asking window: an ordinary box would open behind a window that is kept on
    // top.
    setAlwaysOnTop(window->isAlwaysOnTop());
    addToDesktop();
    // Screen coordinates, since the box has no parent now; the centring above is relative to the
    // content.
    setCentrePosition(window->getScreenBounds().getCentre());
}

void AlertWindow::componentBeingDeleted(juce::Component&)
{
    // A box in a window of its own would stay, its answer going nowhere. One inside the window is dismissed as the
    // window's content goes, but the modal manager then leaves it undeleted, expecting the parent to delete its
    // children, which JUCE's dialog does not.
    exitModalState(0);
    // Deleted later because this runs in the middle of the window's destruction. If something else
    // deletes the box first, the pointer is null and the delete does nothing.
    juce::MessageManager::callAsync([box = SafePointer<juce::Component>(this)] { delete box.getComponent(); });
}

void AlertWindow::setMessage(const juce::String& newMessage)
{
    // updateLayout() draws from this copy. The base is told as well, and the layout runs last so
    // that its bounds prevail.
    message = newMessage;
    juce::AlertWindow::setMessage(newMessage);
    updateLayout();
}

void AlertWindow::addButton(const juce::String& name, int returnValue, const juce::KeyPress& shortcutKey1,
                            const juce::KeyPress& shortcutKey2)
{
    // The base creates and owns the button but returns no pointer to it, so the new one is
    // recognised as the text button that the list does not hold yet. That test also keeps the key
    // listener from being added twice.
    juce::AlertWindow::addButton(name, returnValue, shortcutKey1, shortcutKey2);
    // The base adds each button as its first child.
    for (auto* child : getChildren())
        if (auto* button = dynamic_cast<juce::TextButton*>(child);
            button != nullptr && std::find(buttons.begin(), buttons.end(), button) == buttons.end())
        {
            // The order of adding is kept, and updateLayout() places the buttons by it, the first
            // one rightmost.
            buttons.push_back(button);
            button->addKeyListener(&buttonKeys);
        }
    updateLayout();
}

void AlertWindow::addTextEditor(const juce::String& name, const juce::String& initialText, const juce::String& label)
{
    auto& field = *textFields.emplace_back(std::make_unique<Components::TextEditor>(name, juce::String()));
    textFieldLabels.add(label);

    field.setSelectAllWhenFocused(true);
    // Lets escape and return travel on from the field to the box, so that the buttons' shortcuts
    // work while the user types.
    field.setEscapeAndReturnKeysConsumed(false);
    // The base gives its buttons focus order 1; the same order puts the fields, which lie above them, first, so that
    // the window takes its keyboard focus into the first field and typing goes there at once.
    field.setExplicitFocusOrder(1);
    field.setFont(lookAndFeel.getAlertWindowMessageFont());
    field.setSize(textFieldWidth, textFieldHeight);
    addAndMakeVisible(field);
    // The flag keeps this first filling from being announced as a text change.
    field.setText(initialText, false);
    field.setCaretPosition(initialText.length());

    // Centred once; the layout keeps each field's x and stacks them.
    field.setTopLeftPosition((width - field.getWidth()) / 2, 0);
    updateLayout();
}

// The fields are kept here and not in the base's own list, so the base's lookup would not find
// them. With duplicate names the field added first wins; an unknown name gives null.
Components::TextEditor* AlertWindow::getTextEditor(const juce::String& name) const
{
    for (const auto& field : textFields)
        if (field->getName() == name)
            return field.get();
    return nullptr;
}

juce::String AlertWindow::getTextEditorContents(const juce::String& name) const
{
    if (const auto* field = getTextEditor(name))
        return field->getText();
    // An unknown name and an empty field both give an empty string; getTextEditor() tells them
    // apart.
    return {};
}

void AlertWindow::paint(juce::Graphics& g)
{
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());

    g.setColour(findColour(backgroundColourId));
    g.fillRoundedRectangle(0.0f, 0.0f, w, h, corner);
    g.setColour(findColour(outlineColourId));
    // Inset by a pixel so that the whole stroke lies within the box.
    g.drawRoundedRectangle(1.0f, 1.0f, w - 2.0f, h - 2.0f, corner, 1.0f);

    const auto picture = logo();
    // An invalid picture has no height, so the test also guards the division. The space for the
    // logo is kept either way.
    if (picture.isValid())
    {
        // Keeps the proportions: a picture of 300 by 100 drawn 40 high becomes 300 * 40 / 100 =
        // 120 wide. Multiplying first matters with whole numbers, as 40 / 100 would be 0.
        const auto logoWidth = picture.getWidth() * logoHeight / picture.getHeight();
        // Images are drawn with the opacity of the current colour, so a translucent outline colour
        // would otherwise fade the logo.
        g.setOpacity(1.0f);
        g.drawImage(picture, juce::Rectangle<float>(static_cast<float>((getWidth() - logoWidth) / 2),
                                                    static_cast<float>(spacing), static_cast<float>(logoWidth),
                                                    static_cast<float>(logoHeight)));
    }

    const auto separator = static_cast<float>(headerHeight());
    g.setColour(Style::Palette::whiteAt25);
    g.drawHorizontalLine(static_cast<int>(separator), static_cast<float>(horizontalInset), w - horizontalInset);

    // The place and width must match those in updateLayout(), which breaks the lines for this
    // width and reserves the height below this start.
    textLayout.draw(g, juce::Rectangle<float>(static_cast<float>(horizontalInset), separator + spacing,
                                              w - 2.0f * horizontalInset, textLayout.getHeight()));
}

void AlertWindow::lookAndFeelChanged()
{
    juce::AlertWindow::lookAndFeelChanged();
    updateLayout();
}

void AlertWindow::visibilityChanged()
{
    juce::AlertWindow::visibilityChanged();
    // Hiding returns the keys at once instead of waiting for the destructor. The destructor's
    // later call then finds the focus outside the box and leaves it alone.
    if (isVisible())
        updateLayout();
    else
        handKeyboardFocusBack();
}

void AlertWindow::handKeyboardFocusBack()
{
    // Where the user has put the keyboard since, it stays.
    if (auto* focused = getCurrentlyFocusedComponent(); focused != nullptr && focused != this && !isParentOf(focused))
        return;

    // What had the keys may lie in another window, as another instance's editor in the same host: the keys stay in
    // the window that asked, or the one it was shown above.
    const auto inTheAskingWindow = [this](juce::Component& taker)
    {
        // With neither a layout nor a window to compare with, any earlier focus owner is accepted.
        if (focusFallback == nullptr && shownAbove == nullptr)
            return true;
        const auto* window = taker.getTopLevelComponent();
        return (focusFallback != nullptr && focusFallback->getTopLevelComponent() == window)
               || (shownAbove != nullptr && shownAbove->getTopLevelComponent() == window);
    };

    // The component that had the keys comes first, then the layout. If neither qualifies, for
    // instance because the box is still modal and blocks them, the focus is left as it is and the
    // destructor's call tries again.
    for (auto* taker : { focusBefore.getComponent(), focusFallback.getComponent() })
    {
        if (taker != nullptr && taker != this && !isParentOf(taker) && inTheAskingWindow(*taker) && taker->isShowing()
            && !taker->isCurrentlyBlockedByAnotherModalComponent())
        {
            taker->grabKeyboardFocus();
            return;
        }
    }
}

int AlertWindow::buttonWidth(const juce::TextButton& button)
{
    // Must be the font that drawButtonText() uses, or the measured width will not match the drawn
    // text. Rounding up keeps the text from being shortened by a fraction of a pixel.
    const auto font = Style::getRegularTypeface().withPointHeight(15.0f);
    const auto textWidth = juce::roundToInt(std::ceil(font.getStringWidthFloat(button.getButtonText())));
    // The minimum applies to the text alone; the insets on both sides are added to it.
    return std::max(minimumButtonWidth, textWidth) + 2 * horizontalInset;
}

// Works from the top down: title and message, fields, then the button row. The width does not
// depend on the content, only the height does, so this can be repeated after any change.
void AlertWindow::updateLayout()
{
    juce::AttributedString text;
    text.setJustification(juce::Justification::centredTop);
    text.append(getName(), lookAndFeel.getAlertWindowTitleFont(), findColour(textColourId));
    const auto lineWidth = static_cast<float>(width - 2 * horizontalInset);
    const auto messageFont = lookAndFeel.getAlertWindowMessageFont();

    // A blank message leaves the title alone, without the empty lines that would separate the two.
    if (message.trim().isNotEmpty())
        text.append("\n\n" + withLongWordsBroken(message, messageFont, lineWidth), messageFont,
                    findColour(textColourId));
    textLayout.createLayout(text, lineWidth);

    // The y of the first text field, below the header and the text, or the start of the space
    // above the buttons when there are no fields.
    const auto firstRow =
        spacing / 2 + static_cast<int>(static_cast<float>(headerHeight() + spacing) + textLayout.getHeight()) + spacing;
    // With a spacing of 20, a button height of 30 and a first row at 200, two fields of 28 add 96
    // and the button row 60, which makes 356. The fields then lie at 200 and 248 and the buttons
    // at 306.
    auto height = firstRow;
    for (const auto& field : textFields)
        height += spacing + field->getHeight();
    height += spacing / 2 + buttonHeight + spacing;

    const auto old = getBounds();
    // Grows or shrinks about the centre, so a box that was centred stays so: at y 100 and 200
    // high, a new height of 300 moves it to y 50.
    setBounds(old.getX() + (old.getWidth() - width) / 2, old.getY() + (old.getHeight() - height) / 2, width, height);

    auto y = firstRow;
    for (const auto& field : textFields)
    {
        field->setTopLeftPosition(field->getX(), y);
        y += field->getHeight() + spacing;
    }

    // Fills the row from the right edge. In a width of 400 with a spacing of 20, buttons of 100
    // and 120 cover 280 to 380 and 140 to 260.
    auto right = width;
    for (auto* button : buttons)
    {
        right -= spacing;
        const auto buttonW = buttonWidth(*button);
        button->setBounds(right - buttonW, height - buttonHeight - spacing, buttonW, buttonHeight);
        right -= buttonW;
    }
    // The text can change while the bounds stay equal, and then setBounds() alone would draw
    // nothing anew.
    repaint();
}
} // namespace Orvanta::UI::Components

namespace Orvanta::UI::Style
{
// Here rather than with the look-and-feel, which the alert window builds on.
juce::AlertWindow* OrvantaLnf::createAlertWindow(const juce::String& title, const juce::String& message,
                                                 const juce::String& button1, const juce::String& button2,
                                                 const juce::String& button3, juce::MessageBoxIconType iconType,
                                                 int numberOfButtons, juce::Component* associatedComponent)
{
    // Held by a unique_ptr until it is complete, then released: the caller takes over the
    // ownership.
    auto window = std::make_unique<Components::AlertWindow>(owner, title, message, iconType);

    const auto firstLetter = [](const juce::String& text)
    { return juce::KeyPress(juce::CharacterFunctions::toLowerCase(text[0])); };
    // An empty key press stands for no shortcut. With "Save" and "Skip" the letter s stays with
    // the first button, so one key never answers for two.
    const auto unlessSameAs = [](const juce::KeyPress& key, const juce::KeyPress& taken)
    { return key == taken ? juce::KeyPress() : key; };
    const juce::KeyPress escape(juce::KeyPress::escapeKey);
    const juce::KeyPress enter(juce::KeyPress::returnKey);

    // The last button returns 0 and takes escape, whatever their number; the others return 1 and
    // 2. In a box of three, return is tied to no button here, so a choice needs its letter, escape
    // or a click.
    switch (numberOfButtons)
    {
        case 1:
            window->addButton(button1, 0, escape, enter);
            break;
        case 2:
            window->addButton(button1, 1, enter, firstLetter(button1));
            window->addButton(button2, 0, escape, unlessSameAs(firstLetter(button2), firstLetter(button1)));
            break;
        case 3:
            window->addButton(button1, 1, firstLetter(button1));
            window->addButton(button2, 2, unlessSameAs(firstLetter(button2), firstLetter(button1)));
            window->addButton(button3, 0, escape);
            break;
        default:
            break;
    }
    // Comes after the buttons and before the caller makes the box modal, since a null component is
    // looked up as the one that is modal now.
    window->showAbove(associatedComponent);
    return window.release();
}
} // namespace Orvanta::UI::Style
