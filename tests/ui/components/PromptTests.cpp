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
        mainLayout.deleteAllChildren();
        setLookAndFeel(nullptr);
    }

    UI::Components::AlertWindow* shownAlert() const
    {
        for (auto* child : mainLayout.getChildren())
            if (auto* alert = dynamic_cast<UI::Components::AlertWindow*>(child); alert != nullptr && alert->isVisible())
                return alert;
        return nullptr;
    }

    juce::Component mainLayout;
    UI::Style::OrvantaLnf lnf { this };
};

struct DefaultLook
{
    explicit DefaultLook(juce::LookAndFeel& look) { juce::LookAndFeel::setDefaultLookAndFeel(&look); }
    ~DefaultLook() { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }
};

TEST(Prompts, LandInTheEditorTheyNameWhicheverEditorOwnsTheDefaultLook)
{
    Testing::TestProcessor first, second;
    Editor firstEditor(*first), secondEditor(*second);
    const DefaultLook lastOpened(secondEditor.lnf);
    const Testing::TestWindow window(firstEditor); // a prompt takes the keyboard focus, which needs the editor shown

    std::optional<int> answer;
    Plugin::showPrompt(
        &firstEditor,
        juce::MessageBoxOptions().withTitle("Disconnect From Live Sync").withButton("Ok").withButton("Cancel"),
        [&](int result) { answer = result; });

    ASSERT_TRUE(Testing::pumpUntil([&] { return firstEditor.shownAlert() != nullptr; }));
    EXPECT_EQ(secondEditor.shownAlert(), nullptr);

    firstEditor.shownAlert()->exitModalState(1);
    ASSERT_TRUE(Testing::pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, 1);
}

TEST(Prompts, WithoutAnEditorShowNothingAndAnswerAsNobodyDid)
{
    Testing::TestProcessor other;
    Editor otherEditor(*other);
    const DefaultLook lastOpened(otherEditor.lnf);

    for (const auto unanswered : { 0, -1 })
    {
        std::optional<int> answer;
        Plugin::showPrompt(
            nullptr, juce::MessageBoxOptions().withTitle("Failed to save").withButton("Ok"),
            [&](int result) { answer = result; }, unanswered);

        EXPECT_EQ(answer, unanswered);
        Testing::pumpPendingMessages();
        EXPECT_EQ(otherEditor.shownAlert(), nullptr);
    }
}

TEST(Prompts, ClosingTheEditorIsNoAnswer)
{
    constexpr int unanswered = -1;
    Testing::TestProcessor processor;
    auto editor = std::make_unique<Editor>(*processor);
    auto window = std::make_unique<Testing::TestWindow>(*editor);

    std::optional<int> answer;
    Plugin::showPrompt(
        editor.get(),
        juce::MessageBoxOptions().withTitle("Disconnect From Live Sync").withButton("Ok").withButton("Cancel"),
        [&](int result) { answer = result; }, unanswered);
    ASSERT_TRUE(Testing::pumpUntil([&] { return editor->shownAlert() != nullptr; }));

    window.reset();
    editor.reset();
    ASSERT_TRUE(Testing::pumpUntil([&] { return answer.has_value(); }));
    EXPECT_EQ(answer, unanswered) << "not \"Cancel\", the last button, which JUCE gives a box that goes";
}
} // namespace
