#pragma once

#include "ui/components/TextEditor.h"
#include "ui/style/OrvantaLnf.h"

namespace Orvanta::UI::Components
{
/** The program's dialog box. Given an owner (the editor), it lives inside the owner's main layout rather than on the
    desktop, so that a prompt never lands in another instance's window: the logo on top, the title and message, the
    text fields stacked below and pill buttons at the bottom right, the first one added rightmost. Without an owner it
    stays a free window. Message thread only.

    Add buttons and text fields through this class, not through `juce::AlertWindow`, whose layout would stand. */
class AlertWindow : public juce::AlertWindow, private juce::ComponentListener
{
public:
    class LookAndFeel : public Style::OrvantaLnf
    {
    public:
        explicit LookAndFeel(juce::Component* owner);

        void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                                  bool isMouseOver, bool isButtonDown) override;
        void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool isButtonDown) override;

        int getAlertWindowButtonHeight() override;
        juce::Font getAlertWindowTitleFont() override;
        juce::Font getAlertWindowMessageFont() override;
        juce::Font getAlertWindowFont() override;
    };

    static constexpr int width = 430;
    static constexpr int logoHeight = 44;
    static constexpr int buttonHeight = 22;
    static constexpr int spacing = 12;
    static constexpr int horizontalInset = 12;
    static constexpr int minimumButtonWidth = 80;

    AlertWindow(juce::Component* owner, const juce::String& title, const juce::String& messageText,
                juce::MessageBoxIconType iconType);
    ~AlertWindow() override;

    /** Moves the box to where the one who asks sees it. A question of a window that lies over the owner's main layout,
        such as a file dialog (a window of its own, or laid over the editor's), goes inside that window, or where it
        has no room into a window of its own in front of it: in the layout it would lie beneath the dialog and take the
        mouse from it unseen. A question without an asker is the one of the window that waits for the user now. It goes
        with that window, which is the only one to take its answer. */
    void showAbove(juce::Component* asker);

    /** Replaces the message and lays the window out again. */
    void setMessage(const juce::String& newMessage);

    void addButton(const juce::String& name, int returnValue, const juce::KeyPress& shortcutKey1 = {},
                   const juce::KeyPress& shortcutKey2 = {});

    /** A text field of the program's style, holding the initial text with the caret at its end. */
    void addTextEditor(const juce::String& name, const juce::String& initialText, const juce::String& label = {});

    /** The field added under this name, or null. */
    Components::TextEditor* getTextEditor(const juce::String& name) const;

    /** The text of the field added under this name; empty when there is none. */
    juce::String getTextEditorContents(const juce::String& name) const;

    void paint(juce::Graphics& g) override;

protected:
    void lookAndFeelChanged() override;
    void visibilityChanged() override;

private:
    /** Hands the box the keys pressed while one of its buttons has the keyboard focus, so that a key answers with the
        button it belongs to whichever has the focus: a focused button would take Return for itself, and the focus
        goes first to the leftmost button, which is not the one Return chooses. */
    class ButtonKeys final : public juce::KeyListener
    {
    public:
        explicit ButtonKeys(AlertWindow& owner) : box(owner) {}
        bool keyPressed(const juce::KeyPress& key, juce::Component*) override { return box.keyPressed(key); }

    private:
        AlertWindow& box;
    };

    /** The window that the box was shown above is going. */
    void componentBeingDeleted(juce::Component& window) override;

    /** Once the box is answered or hidden, the keys go again to what had them before it took them, or to the layout
        it lay in: otherwise they would go nowhere until the user clicked into the window. */
    void handKeyboardFocusBack();

    void updateLayout();
    int buttonWidth(const juce::TextButton& button);

    ButtonKeys buttonKeys { *this };
    LookAndFeel lookAndFeel;
    juce::String message;
    juce::TextLayout textLayout;
    std::vector<std::unique_ptr<Components::TextEditor>> textFields;
    juce::StringArray textFieldLabels;
    std::vector<juce::TextButton*> buttons;
    juce::Component::SafePointer<juce::Component> shownAbove;
    juce::Component::SafePointer<juce::Component> focusBefore;
    juce::Component::SafePointer<juce::Component> focusFallback;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(AlertWindow)
};
} // namespace Orvanta::UI::Components
