#include "core/sequencer/base/UndoManager.h"

#include <gtest/gtest.h>

#include <vector>

namespace Orvanta::Core::Sequencer
{
namespace
{

/** Appends a letter to a text. */
struct TypeAction : SequencerAction
{
    TypeAction(std::string& target, char letterToType, const ActionContext& actionContext)
        : SequencerAction(actionContext), text(target), letter(letterToType)
    {
    }

    bool perform() override
    {
        text += letter;
        return true;
    }

    bool undo() override
    {
        std::erase(text, letter);
        return true;
    }

    std::string& text;
    char letter;
};

struct UndoHistory : testing::Test
{
    void type(char letter, const ActionContext& context = ActionContext::userEdit())
    {
        history.perform(std::make_unique<TypeAction>(text, letter, context), juce::String::charToString(letter));
    }

    std::string undo()
    {
        history.undo();
        return text;
    }

    std::string text;
    UndoManager history;
};

TEST_F(UndoHistory, TheContextDecidesWhetherAChangeStartsJoinsOrSkipsAStep)
{
    type('a');
    type('b');
    type('c', ActionContext::partOfEdit());
    type('d', ActionContext::unrecorded());

    EXPECT_EQ(history.getUndoDescription(), "b");
    EXPECT_EQ(undo(), "ad");
    EXPECT_EQ(undo(), "d");
    EXPECT_FALSE(history.canUndo());
}

TEST_F(UndoHistory, TheOutermostScopeMakesOneNamedStep)
{
    type('a');

    {
        const UndoManager::ScopedTransaction outer(history, "outer");

        {
            const UndoManager::ScopedTransaction inner(history, "inner");
            type('b', ActionContext::partOfEdit());
        }

        history.closeCurrentTransaction();
        type('c');
    }

    type('d');

    EXPECT_EQ(undo(), "abc");
    EXPECT_EQ(history.getUndoDescription(), "outer");
    EXPECT_EQ(undo(), "a");
}

TEST_F(UndoHistory, AScopeThatRecordsNothingOrIsNotAskedForStartsNoStep)
{
    type('a');

    {
        const UndoManager::ScopedTransaction empty(history, "empty");
    }

    const UndoManager::ScopedTransaction joining(history, "joining", ActionContext::partOfEdit());
    type('b', ActionContext::partOfEdit());

    EXPECT_EQ(undo(), "");
}

/** Types a letter and, once the edit is complete, notes what the text has become. */
struct LetterAndLookAction : TypeAction
{
    LetterAndLookAction(UndoManager& undoManager, std::string& target, char letterToType,
                        std::vector<std::string>& seenTexts)
        : TypeAction(target, letterToType, ActionContext::userEdit()), history(undoManager), seen(seenTexts)
    {
    }

    bool perform() override { return TypeAction::perform() && look(); }
    bool undo() override { return TypeAction::undo() && look(); }

    bool look()
    {
        history.runWhenEditEnds([this] { seen.push_back(text); });
        return true;
    }

    UndoManager& history;
    std::vector<std::string>& seen;
};

TEST_F(UndoHistory, JobsWaitForTheWholeEditToBeDoneOrUndone)
{
    std::vector<std::string> seen;
    const auto typeAndLook = [&](char letter)
    { history.perform(std::make_unique<LetterAndLookAction>(history, text, letter, seen), "look"); };

    typeAndLook('a');
    EXPECT_EQ(seen, std::vector<std::string> { "a" });

    {
        const UndoManager::ScopedTransaction outer(history, "outer");

        {
            // One that records nothing still belongs to the edit.
            const UndoManager::ScopedTransaction inner(history, "inner", ActionContext::unrecorded());
            typeAndLook('b');
        }

        typeAndLook('c');
        EXPECT_EQ(seen.size(), 1u);
    }

    EXPECT_EQ(seen, (std::vector<std::string> { "a", "abc", "abc" }));

    seen.clear();
    history.undo();
    EXPECT_EQ(seen, (std::vector<std::string> { "a", "a" }));

    seen.clear();
    history.redo();
    EXPECT_EQ(seen, (std::vector<std::string> { "abc", "abc" }));
}

TEST_F(UndoHistory, RecordsNothingUntilTheLastSuspensionEnds)
{
    {
        const UndoManager::ScopedSuspend outer(history);

        {
            const UndoManager::ScopedSuspend inner(history);
        }

        type('a');
    }

    type('b');

    EXPECT_EQ(undo(), "a");
    EXPECT_FALSE(history.canUndo());
}

TEST_F(UndoHistory, TheMockPerformsAndKeepsNothing)
{
    auto& mock = MockUndoManager::getInstance();
    mock.perform(std::make_unique<TypeAction>(text, 'a', ActionContext::userEdit()), "a");

    EXPECT_EQ(text, "a");
    EXPECT_FALSE(mock.canUndo());
}

} // namespace
} // namespace Orvanta::Core::Sequencer
