/*
 * Checks how alert windows are placed, laid out, answered by key and given text fields. Windows
 * come either from the look and feel, which knows the editor, or straight from the constructor
 * with the editor as owner. Key tests run a window modally and pump the message loop until its
 * result arrives; layout tests read the bounds without opening anything. The window is 430 pixels
 * wide, and 12 pixels separate its parts from each other and from its edges.
 */
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "ui/components/AlertWindow.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Components::AlertWindow;

/** An editor with its main layout, as alert windows find it. */
class Editor final : public juce::Component
{
public:
    Editor()
    {
        addAndMakeVisible(mainLayout);
        setSize(1292, 855);
        // Nothing here lays the child out on a resize, so it takes its bounds by hand, after
        // setSize has given the editor some.
        mainLayout.setBounds(getLocalBounds());
    }

    juce::Component mainLayout;
};

class AlertWindows : public testing::Test
{
protected:
    // All three labels are passed whatever the count; the buttons argument decides how many
    // appear. The caller owns the window. The result is null if the look and feel hands out
    // another kind of window, which the first test asserts against.
    std::unique_ptr<AlertWindow> messageBox(const juce::String& message, int buttons)
    {
        auto* window = lnf.createAlertWindow("Title", message, "OK", "Cancel", "Other",
                                             juce::MessageBoxIconType::QuestionIcon, buttons, nullptr);
        return std::unique_ptr<AlertWindow>(dynamic_cast<AlertWindow*>(window));
    }

    std::vector<juce::TextButton*> buttonsOf(juce::Component& window)
    {
        std::vector<juce::TextButton*> buttons;
        for (auto* child : window.getChildren())
            if (auto* button = dynamic_cast<juce::TextButton*>(child))
                buttons.push_back(button);
        return buttons;
    }

    // Null when no direct child button carries exactly this text. Callers that use the result
    // unchecked rely on having created that button.
    juce::TextButton* button(juce::Component& window, const juce::String& text)
    {
        for (auto* b : buttonsOf(window))
            if (b->getButtonText() == text)
                return b;
        return nullptr;
    }

    // Opens the window modally, sends it one key and returns the modal result. A result of 0 is a
    // real answer, so -1 stands for none having come. The caller keeps ownership: the last
    // argument of enterModalState is false, which stops the window from deleting itself when
    // dismissed.
    int answer(AlertWindow& window, const juce::KeyPress& key)
    {
        std::optional<int> result;
        // Without the keyboard focus, which a window that is not on the screen cannot take: the key comes straight.
        window.enterModalState(false, juce::ModalCallbackFunction::create([&](int r) { result = r; }), false);
        // juce::Component declares keyPressed public, and the virtual call still ends in the
        // window's own handler.
        static_cast<juce::Component&>(window).keyPressed(key);
        // Modal callbacks are delivered through the message loop, so the result is not there yet
        // when keyPressed returns.
        EXPECT_TRUE(Testing::pumpUntil([&] { return result.has_value(); }));
        return result.value_or(-1);
    }

    // Declared before the look and feel, which keeps a pointer to it, and therefore destroyed
    // after it.
    Editor editor;
    UI::Style::OrvantaLnf lnf { &editor };
};

TEST_F(AlertWindows, OpenInsideTheEditorWithOkRightmost)
{
    const auto window = messageBox("Replace the chords of the main track?", 2);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->getParentComponent(), &editor.mainLayout);
    EXPECT_EQ(window->getWidth(), 430);
    EXPECT_EQ(window->getBounds().getCentre(), editor.mainLayout.getLocalBounds().getCentre());

    auto* ok = button(*window, "OK");
    auto* cancel = button(*window, "Cancel");
    ASSERT_TRUE(ok != nullptr && cancel != nullptr);
    // The buttons are laid out from the right: OK ends at 418, and Cancel ends 12 pixels before OK
    // begins.
    EXPECT_EQ(ok->getRight(), 430 - 12);
    EXPECT_EQ(cancel->getRight(), ok->getX() - 12);
    EXPECT_EQ(ok->getBottom(), window->getHeight() - 12);
    EXPECT_EQ(ok->getHeight(), 22);
    EXPECT_GE(ok->getWidth(), 80 + 24);
    Testing::saveScreenshot(*window, "alert", 1.0f);
    Testing::saveScreenshot(*window, "alert", 2.0f);
}

TEST_F(AlertWindows, KeysAnswerAsTheButtonsDo)
{
    // Results depend on the number of buttons. With two, OK gives 1 and Cancel 0; a lone OK gives
    // 0, by Return and Escape alike; with three, Cancel gives 2 and Escape 0. The letter o fits
    // both OK and Other, and the 1 shows that OK, the earlier one, takes it.
    const struct
    {
        int buttons;
        juce::KeyPress key;
        int result;
    } cases[] {
        { 2, juce::KeyPress(juce::KeyPress::returnKey), 1 },
        { 2, juce::KeyPress(juce::KeyPress::escapeKey), 0 },
        { 2, juce::KeyPress('c'), 0 },
        { 1, juce::KeyPress(juce::KeyPress::returnKey), 0 },
        { 1, juce::KeyPress(juce::KeyPress::escapeKey), 0 },
        { 3, juce::KeyPress('o'), 1 },
        { 3, juce::KeyPress('c'), 2 },
        { 3, juce::KeyPress(juce::KeyPress::escapeKey), 0 },
    };

    for (const auto& [buttons, key, result] : cases)
    {
        // A fresh window for each case, since the answer ends the modal state of the one before.
        const auto window = messageBox("Message", buttons);
        EXPECT_EQ(static_cast<int>(buttonsOf(*window).size()), buttons);
        EXPECT_EQ(answer(*window, key), result) << buttons << " buttons, " << key.getTextDescription();
    }
}

TEST_F(AlertWindows, FirstLetterGoesToTheFirstOfTwoButtonsThatShareIt)
{
    auto* window =
        lnf.createAlertWindow("Title", "Message", "Save", "Skip", {}, juce::MessageBoxIconType::NoIcon, 2, nullptr);
    const std::unique_ptr<AlertWindow> owned(dynamic_cast<AlertWindow*>(window));
    EXPECT_EQ(answer(*owned, juce::KeyPress('s')), 1);
}

TEST_F(AlertWindows, TextFieldsStackAndGrowTheWindowAroundItsCentre)
{
    AlertWindow window(&editor, "Rename Track",
                       "Enter a new name for the track:", juce::MessageBoxIconType::QuestionIcon);
    window.addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey));
    // Taken after the button is added, so the growth measured below comes from the fields alone.
    const auto before = window.getBounds();

    window.addTextEditor("first", "Main Track");
    window.addTextEditor("second", "Bass");
    auto* first = window.getTextEditor("first");
    auto* second = window.getTextEditor("second");
    ASSERT_TRUE(first != nullptr && second != nullptr);

    // Each field adds its own height and one gap of 12. The window grows equally up and down,
    // which keeps its middle in place.
    EXPECT_EQ(window.getHeight(), before.getHeight() + 2 * (12 + first->getHeight()));
    EXPECT_EQ(window.getBounds().getCentreY(), before.getCentreY());
    EXPECT_EQ(second->getY(), first->getBottom() + 12);
    EXPECT_EQ(first->getX(), (window.getWidth() - first->getWidth()) / 2);
    EXPECT_LE(second->getBottom() + 12, button(window, "OK")->getY());

    EXPECT_EQ(window.getTextEditorContents("first"), "Main Track");
    // The caret waits behind the ten characters of the preset text, so typing appends to it.
    EXPECT_EQ(first->getCaretPosition(), juce::String("Main Track").length());
    second->setText("Lead");
    EXPECT_EQ(window.getTextEditorContents("second"), "Lead");
    // Asking for a field that was never added gives an empty string.
    EXPECT_EQ(window.getTextEditorContents("third"), "");
    Testing::saveScreenshot(window, "alert-with-fields", 1.0f);
    Testing::saveScreenshot(window, "alert-with-fields", 2.0f);
}

TEST_F(AlertWindows, TypingGoesIntoTheFirstFieldAsTheWindowOpens)
{
    // Keyboard focus needs a component with a native window, so here the editor really goes on the
    // desktop, unlike in the tests that send keys straight to the window.
    editor.addToDesktop(0);
    editor.setVisible(true);

    AlertWindow window(&editor, "Rename Track",
                       "Enter a new name for the track:", juce::MessageBoxIconType::QuestionIcon);
    window.addTextEditor("name", "Arpeggio");
    window.addButton("OK", 1, juce::KeyPress(juce::KeyPress::returnKey));
    window.addButton("Cancel", 0, juce::KeyPress(juce::KeyPress::escapeKey));
    window.enterModalState(true, nullptr, false);

    auto* field = window.getTextEditor("name");
    ASSERT_NE(field, nullptr);
    // Focus may arrive some time after the window opens, hence the pumping. The OK button is bound
    // to Return and still must not take the focus from the field.
    EXPECT_TRUE(Testing::pumpUntil([&] { return field->hasKeyboardFocus(false); }));
    EXPECT_FALSE(button(window, "OK")->hasKeyboardFocus(false));
    // The window lives on the stack, so its modal state is ended before it goes out of scope.
    window.exitModalState(0);
}

TEST_F(AlertWindows, ButtonsKeepTheirWidthsAsTheWindowIsLaidOutAgain)
{
    AlertWindow window(&editor, "Title", "Message", juce::MessageBoxIconType::NoIcon);
    window.addButton("OK", 1);
    // Measured while OK is the only button. A second button, a field and a new message follow, and
    // none of these may make it wider or narrower.
    const auto width = button(window, "OK")->getWidth();
    window.addButton("Cancel", 0);
    window.addTextEditor("name", "");
    window.setMessage("Another message");
    EXPECT_EQ(button(window, "OK")->getWidth(), width);
}

TEST_F(AlertWindows, LongMessageGrowsTheWindowAroundItsCentre)
{
    const auto shortOne = messageBox("Short.", 2);
    const auto longOne = messageBox(juce::String::repeatedString("A message that goes on and on. ", 12), 2);
    EXPECT_GT(longOne->getHeight(), shortOne->getHeight() + 40);
    // Both windows are centred on the same layout, so equal centres mean that the extra height
    // went half above and half below.
    EXPECT_EQ(longOne->getBounds().getCentre(), shortOne->getBounds().getCentre());
    EXPECT_EQ(button(*longOne, "OK")->getBottom(), longOne->getHeight() - 12);
}

TEST_F(AlertWindows, WithoutAnOwnerStaysAFreeWindow)
{
    UI::Style::OrvantaLnf ownerless(nullptr);
    // The editor is passed as the associated component, yet the window gets no parent: that
    // depends on the owner given to the look and feel, which is null here.
    const std::unique_ptr<juce::AlertWindow> window(
        ownerless.createAlertWindow("Title", "Message", "OK", {}, {}, juce::MessageBoxIconType::InfoIcon, 1, &editor));
    EXPECT_EQ(window->getParentComponent(), nullptr);
    EXPECT_EQ(button(*window, "OK")->getRight(), 430 - 12);
}

TEST_F(AlertWindows, AWordWiderThanALineIsBrokenAcrossLinesInsteadOfCutOff)
{
    const juce::String path = "/home/someone/.local/share/Orvanta 3/Presets/User/Evening_Song_For_Strings.o3p";
    // Sixty letters without a space or punctuation offer no natural place to break, so the line
    // has to be split inside the word.
    const juce::String unbroken = juce::String::repeatedString("W", 60);

    for (const auto& message : { "There's already a file called: " + path, unbroken })
    {
        const auto window = messageBox(message, 2);
        const auto picture = window->createComponentSnapshot(window->getLocalBounds(), true, 1.0f);
        const auto background = window->findColour(juce::AlertWindow::backgroundColourId);
        // The rows checked start below the logo and end above the buttons, so neither can count as
        // stray text.
        const auto textTop = AlertWindow::spacing * 3 + AlertWindow::logoHeight;
        const auto textBottom = window->getHeight() - AlertWindow::buttonHeight - AlertWindow::spacing * 2;
        int painted = 0;

        // Between the text and the frame, on either side, nothing but the background.
        for (int y = textTop; y < textBottom; ++y)
            for (const auto x : { 3, 6, 9, window->getWidth() - 10, window->getWidth() - 7, window->getWidth() - 4 })
                painted += picture.getPixelAt(x, y) != background;

        EXPECT_EQ(painted, 0) << message;
        // Clean margins alone would also pass if the text were cut off. The added height shows
        // that it went on to further lines.
        EXPECT_GT(window->getHeight(), messageBox("One line.", 2)->getHeight() + 20) << message;
        Testing::saveScreenshot(*window, "alert with a long word", 1.0f);
    }
}
} // namespace
