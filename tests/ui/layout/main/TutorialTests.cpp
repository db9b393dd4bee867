#include "core/AppConstants.h"
#include "plugin/preferences/Preferences.h"
#include "support/MessageLoop.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/browse/panels/WelcomeComponent.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/popups/about/AboutPopUpComponent.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using UI::Layout::AboutComponent;
using UI::Layout::PopUpManager;

/** An editor of the processor, open in a window. */
struct OpenEditor
{
    explicit OpenEditor(Testing::TestProcessor& processor)
        : editor(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded())), window(*editor)
    {
        Testing::pumpPendingMessages();
    }

    ~OpenEditor() { Testing::pumpPendingMessages(); }

    UI::Layout::MainEditorComponent& layout() { return editor->getMainEditor(); }
    UI::Components::OnboardingComponent& tutorial() { return layout().getOnboarding(); }

    std::unique_ptr<Plugin::PluginEditor> editor;
    Testing::TestWindow window;
};

template <typename Type>
Type* findChild(juce::Component& parent)
{
    for (auto* child : parent.getChildren())
    {
        if (auto* found = dynamic_cast<Type*>(child))
            return found;

        if (auto* found = findChild<Type>(*child))
            return found;
    }

    return nullptr;
}

juce::AlertWindow* openPrompt()
{
    auto* modal = juce::ModalComponentManager::getInstance();

    for (int index = 0; index < modal->getNumModalComponents(); ++index)
        if (auto* alert = dynamic_cast<juce::AlertWindow*>(modal->getModalComponent(index)))
            return alert;

    return nullptr;
}

/** Leaves the tutorial with its button, and answers the question that follows with a click. */
void exitAndAnswer(OpenEditor& open, const juce::String& answer)
{
    Testing::Ui::click(open.tutorial().getExitButton());
    EXPECT_FALSE(open.tutorial().isVisible());

    auto* prompt = openPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getName(), "Would you like to show the tutorial on startup?");
    Testing::saveScreenshot(*open.editor, "tutorial_prompt");

    juce::Button* button = nullptr;
    for (auto* child : prompt->getChildren())
        if (auto* candidate = dynamic_cast<juce::Button*>(child); candidate && candidate->getButtonText() == answer)
            button = candidate;

    ASSERT_NE(button, nullptr) << answer;
    Testing::Ui::click(*button);
    Testing::pumpPendingMessages();
    EXPECT_EQ(openPrompt(), nullptr);
}

/** As on the program's first start: the test processor otherwise answers the tutorial's question for the user. */
void forgetAnswer(Testing::TestProcessor& processor)
{
    processor->getPreferences().withTree(
        [](juce::ValueTree& preferences)
        { preferences.removeProperty(AppConstants::PreferenceKeys::onboardingShown, nullptr); });
}

juce::var storedAnswer(Testing::TestProcessor& processor)
{
    return processor->getPreferences().get(AppConstants::PreferenceKeys::onboardingShown);
}

TEST(Tutorial, ShowsItselfAtTheFirstStartOnlyAndFollowsTheAnswerAtItsEnd)
{
    {
        Testing::TestProcessor processor;
        forgetAnswer(processor);
        {
            OpenEditor open(processor);
            EXPECT_TRUE(open.tutorial().isVisible());
            EXPECT_EQ(open.tutorial().getBounds(), open.layout().getLocalBounds().reduced(1));
            EXPECT_EQ(storedAnswer(processor), juce::var(false));
            exitAndAnswer(open, "No");
            EXPECT_EQ(storedAnswer(processor), juce::var(false));
        }

        // Once per instance: a second window of the same one does not show it again.
        OpenEditor again(processor);
        EXPECT_FALSE(again.tutorial().isVisible());
    }

    {
        Testing::TestProcessor processor;
        OpenEditor open(processor);
        EXPECT_FALSE(open.tutorial().isVisible());

        processor->showOnboarding(true);
        EXPECT_TRUE(open.tutorial().isVisible());
        exitAndAnswer(open, "Yes");
        EXPECT_EQ(storedAnswer(processor), juce::var(true));
    }

    Testing::TestProcessor processor;
    OpenEditor open(processor);
    EXPECT_TRUE(open.tutorial().isVisible());
}

TEST(Tutorial, AtAStartOfTheProgramFollowsTheAnswerWhateverTheRestoredSessionHolds)
{
    // A session saved after the tutorial had been offered, as every one is.
    const auto sessionOf = [](Testing::RunBy runBy)
    {
        Testing::TestProcessor earlier(runBy);
        earlier->takeOnboardingRequest();
        return earlier.save();
    };

    const struct
    {
        Testing::RunBy runBy;
        bool shown;
    } cases[] { { Testing::RunBy::standalone, true }, { Testing::RunBy::host, false } };

    for (const auto& [runBy, shown] : cases)
    {
        SCOPED_TRACE(runBy == Testing::RunBy::standalone ? "standalone" : "host");
        const auto session = sessionOf(runBy);

        Testing::TestProcessor processor(runBy);
        processor->getPreferences().set(AppConstants::PreferenceKeys::onboardingShown, true); // "Yes", last time

        // The standalone program's holder hands the last session over before it opens the editor; a host opens a
        // song's window after handing over its state.
        processor->setStateInformation(session.getData(), static_cast<int>(session.getSize()));
        OpenEditor open(processor);
        Testing::pumpPendingMessages();

        EXPECT_EQ(open.tutorial().isVisible(), shown);
        EXPECT_FALSE(processor->isOnboardingPending());
    }
}

TEST(Tutorial, OpensFromTheAboutPanelAndTheWelcomePanel)
{
    Testing::TestProcessor processor;
    OpenEditor open(processor);
    EXPECT_FALSE(open.tutorial().isVisible());

    // About, by a click on the logo, then "Start Tutorial".
    Testing::Ui::click(open.layout().getLogo());
    auto* about = dynamic_cast<UI::Layout::AboutPopUpComponent*>(open.editor->getPopUpManager().getVisiblePopUp());
    ASSERT_NE(about, nullptr);
    auto& startButton = about->getAboutComponent().getHelpButton(AboutComponent::startTutorial);
    EXPECT_TRUE(startButton.isEnabled());
    Testing::Ui::click(startButton);
    EXPECT_EQ(open.editor->getPopUpManager().getVisiblePopUp(), nullptr);
    EXPECT_TRUE(open.tutorial().isVisible());
    EXPECT_TRUE(open.tutorial().hasKeyboardFocus(true));

    // The tutorial goes on where it was left.
    Testing::Ui::click(open.tutorial().getNextButton());
    Testing::Ui::click(open.tutorial().getNextButton());
    open.layout().showOnboarding(false);

    // The welcome panel that the first Browse page shows.
    auto* welcome = findChild<UI::Components::WelcomeComponent>(open.layout());
    ASSERT_NE(welcome, nullptr);
    ASSERT_TRUE(welcome->isShowing());
    Testing::Ui::click(welcome->getTutorialButton());
    EXPECT_FALSE(welcome->isVisible());
    EXPECT_TRUE(open.tutorial().isVisible());
    EXPECT_EQ(open.tutorial().getPage(), 2);

    // Above every page and panel: a click where the header's logo is reaches the tutorial, not the logo.
    Testing::Ui::click(open.tutorial(), open.layout().getLogo().getBounds().getCentre() - juce::Point { 1, 1 });
    EXPECT_EQ(open.editor->getPopUpManager().getVisiblePopUp(), nullptr);

    // A restore, as when a preset loads, shows the pages again; the tutorial keeps its place for the next time.
    processor.restore(processor.save());
    Testing::pumpPendingMessages();
    EXPECT_FALSE(open.tutorial().isVisible());
    EXPECT_EQ(open.tutorial().getParentComponent(), &open.layout());
    EXPECT_EQ(open.tutorial().getPage(), 2);
}

TEST(Tutorial, ShowsEachOfItsPagesInTheWindowWithTheButtonsThatLeadOn)
{
    Testing::TestProcessor processor;
    OpenEditor open(processor);
    processor->showOnboarding(true);
    auto& tutorial = open.tutorial();

    for (int page = 0; page < UI::Components::OnboardingComponent::numPages; ++page)
    {
        EXPECT_EQ(tutorial.getPage(), page);
        EXPECT_TRUE(tutorial.isShowingPicture()) << "page " << page + 1;
        EXPECT_LE(tutorial.getNumDecodedPages(), UI::Components::OnboardingComponent::maxDecodedPages);

        for (const auto scale : { 1.0f, 2.0f })
            Testing::saveScreenshot(*open.editor, "tutorial_page" + juce::String(page + 1), scale);

        if (page + 1 < UI::Components::OnboardingComponent::numPages)
            Testing::Ui::click(tutorial.getNextButton());
    }

    EXPECT_FALSE(tutorial.getNextButton().isVisible());
}
} // namespace
