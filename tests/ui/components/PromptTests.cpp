/*
 * Checks where a prompt appears and what its callback is given when a button, a key, a missing
 * editor or a vanishing editor settles it. A test calls showPrompt, pumps the message loop until
 * shownAlert finds the alert in the editor's main layout, answers it or takes the editor away, and
 * pumps again until the callback has filled an optional. The optional keeps "not called yet" apart
 * from the answer 0. The editors are bare ones with a look of their own, and DefaultLook decides
 * which look JUCE falls back on meanwhile.
 */
#include "plugin/Prompts.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/AlertWindow.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;

/** An editor as the program's are: its own look, which puts alert windows into its main layout. */
class Editor final : public juce::AudioProcessorEditor
{
public:
    explicit Editor(juce::AudioProcessor& owner) : juce::AudioProcessorEditor(owner)
    {
        setLookAndFeel(&lnf);
        addAndMakeVisible(mainLayout);
        setSize(1292, 855);
        mainLayout.setBounds(getLocalBounds());
    }

    ~Editor() override
    {
        // A juce::Component does not delete its children, so alerts still in the layout are
        // deleted here. It happens while the look still lives: lnf is declared after mainLayout
        // and is therefore destroyed before it. For the same reason the look is detached in this
        // body, as JUCE expects no component to use a look that is being destroyed.
        mainLayout.deleteAllChildren();
        setLookAndFeel(nullptr);
    }

    UI::Components::AlertWindow* shownAlert() const
    {
        // isVisible reads the alert's own flag and not that of its parents, so an alert inside a
        // hidden editor is still found.
        for (auto* child : mainLayout.getChildren())
            if (auto* alert = dynamic_cast<UI::Components::AlertWindow*>(child); alert != nullptr && alert->isVisible())
                return alert;
        return nullptr;
    }

    juce::Component mainLayout;
    UI::Style::OrvantaLnf lnf { this };
};

// Makes a look the process-wide default while it lives and then hands the default back to JUCE.
// Declare it after the editor that owns the look, so that it is destroyed first and the default
// never points at a dead look.
struct DefaultLook
{
    explicit DefaultLook(juce::LookAndFeel& look) { juce::LookAndFeel::setDefaultLookAndFeel(&look); }
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
};

TEST(Prompts, LandInTheEditorTheyNameWhicheverEditorOwnsTheDefaultLook)
{
    Testing::TestProcessor first, second;
    Editor firstEditor(*first), secondEditor(*second);
    // The default look belongs to the editor that the prompt does not name. A prompt placed by the
    // default look would show up in secondEditor and fail the check below.
    const DefaultLook lastOpened(secondEditor.lnf);
    const Testing::TestWindow window(firstEditor); // a prompt takes the keyboard focus, which needs the editor shown

    std::optional<int> answer;
    Plugin::showPrompt(
        &firstEditor,
        juce::MessageBoxOptions().withTitle("Disconnect From Live Sync").withButton("Ok").withButton("Cancel"),
        [&](int result) { answer = result; });

    ASSERT_TRUE(Testing::pumpUntil([&] { return firstEditor.shownAlert() != nullptr; }));
    EXPECT_EQ(secondEditor.shownAlert(), nullptr);

    ASSERT_TRUE(Testing::Ui::chooseAnswer(*firstEditor.shownAlert(), 1));
    ASSERT_TRUE(Testing::pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, 1);
}

TEST(Prompts, AreAnsweredByTheirButtonsAndTheKeysOfThem)
{
    // Differs from both button results, 1 for "Ok" and 0 for "Cancel", so an alert that goes away
    // unanswered cannot pass for a "Cancel".
    constexpr int unanswered = -1;
    Testing::TestProcessor processor;
    Editor editor(*processor);
    const Testing::TestWindow window(editor);

    // Keys go to the button that has the keyboard focus first, and the box gives the focus to the leftmost button,
    // "Cancel", when it opens: a key answers with its own button all the same.
    const auto pressOn = [](const char* buttonText, juce::KeyPress key)
    {
        return [buttonText, key](UI::Components::AlertWindow& alert)
        {
            for (auto* child : alert.getChildren())
                if (auto* button = dynamic_cast<juce::Button*>(child); button && button->getButtonText() == buttonText)
                    return Testing::Ui::press(*button, key);

            // FAIL() contains a plain return, so this lambda has to return void; that is why the
            // call to press can be returned above.
            FAIL() << "no " << buttonText;
        };
    };
    const juce::KeyPress returnKey(juce::KeyPress::returnKey), escapeKey(juce::KeyPress::escapeKey);

    const struct
    {
        const char* how;
        std::function<void(UI::Components::AlertWindow&)> answer;
        int result;
    } cases[] {
        { "Cancel clicked", [](auto& alert) { ASSERT_TRUE(Testing::Ui::chooseAnswer(alert, 0)); }, 0 },
        { "the key of Ok", [](auto& alert) { Testing::Ui::press(alert, juce::KeyPress('o', {}, 'o')); }, 1 },
        { "Escape", [&](auto& alert) { Testing::Ui::press(alert, escapeKey); }, 0 },
        { "Return, as the box opened", [&](auto& alert) { Testing::Ui::press(alert, returnKey); }, 1 },
        { "Return, Cancel focused", pressOn("Cancel", returnKey), 1 },
        { "Return, Ok focused", pressOn("Ok", returnKey), 1 },
        { "Escape, Ok focused", pressOn("Ok", escapeKey), 0 },
        { "the key of Cancel, Ok focused", pressOn("Ok", juce::KeyPress('c', {}, 'c')), 0 },
    };

    for (const auto& [how, answerWith, result] : cases)
    {
        // A new optional for each case: an answer left from the case before would end the wait
        // below at once.
        std::optional<int> answer;
        Plugin::showPrompt(
            &editor, juce::MessageBoxOptions().withTitle("Replace or Append?").withButton("Ok").withButton("Cancel"),
            [&](int chosen) { answer = chosen; }, unanswered);
        ASSERT_TRUE(Testing::pumpUntil([&] { return editor.shownAlert() != nullptr; })) << how;

        answerWith(*editor.shownAlert());
        ASSERT_TRUE(Testing::pumpUntil([&] { return answer.has_value(); })) << how;
        EXPECT_EQ(answer, result) << how;
    }
}

TEST(Prompts, WithoutAnEditorOnScreenShowNothingAndAnswerAsNobodyDid)
{
    Testing::TestProcessor processor, other;
    Editor otherEditor(*other);
    // With another editor's look as the default, a prompt that fell back on the default look would
    // appear in otherEditor, which is checked below.
    const DefaultLook lastOpened(otherEditor.lnf);

    // As a host's wrapper makes it, some time before it puts it in a window.
    Editor notInAWindow(*processor);

    for (const Editor* editor : std::array<const Editor*, 2> { nullptr, &notInAWindow })
    {
        // 0 is also what the last button of a box gives, so both values are tried: whatever was
        // passed as unanswered has to come back unchanged.
        for (const auto unanswered : { 0, -1 })
        {
            std::optional<int> answer;
            Plugin::showPrompt(
                editor, juce::MessageBoxOptions().withTitle("Failed to save").withButton("Ok"),
                [&](int result) { answer = result; }, unanswered);

            // Checked before any message is pumped: the callback must have run by the time
            // showPrompt returns. The pump that follows gives an alert posted for later the chance
            // to appear before the two editors are searched.
            EXPECT_EQ(answer, unanswered) << (editor == nullptr ? "no editor" : "an editor in no window");
            Testing::pumpPendingMessages();
            EXPECT_EQ(otherEditor.shownAlert(), nullptr);
            EXPECT_EQ(notInAWindow.shownAlert(), nullptr);
        }
    }
}

TEST(Prompts, ClosingOrHidingTheEditorIsNoAnswer)
{
    constexpr int unanswered = -1;
    Testing::TestProcessor processor;

    enum class Goes
    {
        closed,
        windowHidden,
        hidden,
    };

    for (const auto goes : { Goes::closed, Goes::windowHidden, Goes::hidden })
    {
        SCOPED_TRACE(static_cast<int>(goes));
        auto editor = std::make_unique<Editor>(*processor);
        auto window = std::make_unique<Testing::TestWindow>(*editor);

        std::optional<int> answer;
        Plugin::showPrompt(
            editor.get(),
            juce::MessageBoxOptions().withTitle("Disconnect From Live Sync").withButton("Ok").withButton("Cancel"),
            [&](int result) { answer = result; }, unanswered);
        ASSERT_TRUE(Testing::pumpUntil([&] { return editor->shownAlert() != nullptr; }));

        switch (goes)
        {
            case Goes::closed:
                // The window shows the editor by reference, so it goes first. The locals are
                // declared in the order that gives the same sequence at the end of the loop body.
                window.reset();
                editor.reset();
                break;
            case Goes::windowHidden: // as a host may hide a plug-in's window and keep its editor
                window->setVisible(false);
                break;
            case Goes::hidden:
                editor->setVisible(false);
                break;
        }

        // Only the answer may be looked at from here on, since editor is null after Goes::closed.
        ASSERT_TRUE(Testing::pumpUntil([&] { return answer.has_value(); }));
        EXPECT_EQ(answer, unanswered) << "not \"Cancel\", the last button, which JUCE gives a box that goes";
    }
}
} // namespace
