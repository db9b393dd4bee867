/*
 * Types single letters into a text through an undo history and reads the grouping of the steps
 * from what each undo or redo leaves of it. One fixture holds the text and the history, and a
 * second adds a resumable transaction, so that two writers share one history. The context given
 * with an action, the scopes open around it and the writer of the latest step together settle
 * which step a letter falls into.
 */
#include "core/sequencer/base/UndoManager.h"

#include <gtest/gtest.h>

#include <optional>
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
        // Takes out every occurrence of the letter, wherever it stands, so a test must not have
        // the same letter in the text twice. Letters of other steps keep their places: without 'b'
        // and 'c', "abcd" becomes "ad".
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

    // The recorded actions refer to this text, so it is declared before the history and outlives
    // it.
    std::string text;
    UndoManager history;
};

TEST_F(UndoHistory, TheContextDecidesWhetherAChangeStartsJoinsOrSkipsAStep)
{
    type('a');
    type('b');
    type('c', ActionContext::partOfEdit());
    type('d', ActionContext::unrecorded());

    // 'b' began the step that 'c' joined, and 'd' is in the text but in no step, so the undos
    // leave "ad" and then "d".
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

        // Closing the transaction by hand does not end the step while a scope is open, so 'c'
        // lands in "outer" although its context would otherwise begin a new step.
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

    // One undo takes both letters while the joining scope is still open; a step begun by either
    // scope would leave 'a' behind.
    EXPECT_EQ(undo(), "");
}

/** Letters typed by a take, which records while the user types others. */
struct TakeAndUser : UndoHistory
{
    void record(char letter)
    {
        const UndoManager::ResumableTransaction::Scope scope(take);
        type(letter);
    }

    std::string redo()
    {
        history.redo();
        return text;
    }

    UndoManager::ResumableTransaction take { history, "take" };
};

TEST_F(TakeAndUser, ATakeGathersOnlyItsOwnWritesBetweenTheUsersSteps)
{
    record('a');
    record('b');
    type('x');
    record('c');

    // Meant to join the latest step, which is the take's.
    type('y', ActionContext::partOfEdit());

    {
        const UndoManager::ScopedTransaction typing(history, "typing");
        type('z');
        record('d');
    }

    // Newest first. 'd' was written inside "typing" but stands above it as the take's own step,
    // and 'y' got a step to itself because the latest one was not the user's.
    EXPECT_EQ(history.getUndoDescriptions(), juce::StringArray({ "take", "typing", "y", "take", "x", "take" }));
    EXPECT_EQ(undo(), "abxcyz");
    EXPECT_EQ(undo(), "abxcy");
    EXPECT_EQ(undo(), "abxc");
    EXPECT_EQ(undo(), "abx");
    EXPECT_EQ(undo(), "ab");
    EXPECT_EQ(undo(), "");
}

TEST_F(TakeAndUser, AfterAnUndoOrARedoTheTakeAndTheUserEachBeginAStep)
{
    record('a');
    type('x');
    EXPECT_EQ(undo(), "a");

    type('y');
    record('b');
    EXPECT_EQ(undo(), "ay");
    EXPECT_EQ(undo(), "a");

    EXPECT_EQ(redo(), "ay");
    // 'c' cannot join the take's first step, which lies below 'y', and 'z' cannot join the take's
    // latest, so each undo below removes one letter.
    record('c');
    EXPECT_EQ(history.getUndoDescription(), "take");
    type('z', ActionContext::partOfEdit());
    EXPECT_EQ(undo(), "ayc");
    EXPECT_EQ(undo(), "ay");
    EXPECT_EQ(undo(), "a");
    EXPECT_EQ(undo(), "");
    EXPECT_FALSE(history.canUndo());
}

TEST_F(TakeAndUser, WhatTheTakeWritesDuringTheUsersOpenStepComesAfterItWhole)
{
    record('a');

    // A drag holds its step open across messages; the take writes between them.
    std::optional<UndoManager::ScopedTransaction> drag;
    drag.emplace(history, "drag");
    record('b');
    type('x');
    record('c');
    type('y');
    record('d');
    EXPECT_EQ(text, "abxcyd");
    drag.reset();

    // 'b' came before the drag had recorded anything and joined the step of 'a'. 'c' and 'd' came
    // after 'x', so they wait for the drag to end and then form one step above it.
    EXPECT_EQ(history.getUndoDescriptions(), juce::StringArray({ "take", "drag", "take" }));
    EXPECT_EQ(undo(), "abxy");
    EXPECT_EQ(undo(), "ab");
    EXPECT_EQ(redo(), "abxy");
    EXPECT_EQ(redo(), "abxycd");
    EXPECT_FALSE(history.canRedo());

    // Held back, then forgotten with the history, so that nothing takes it back twice.
    drag.emplace(history, "drag");
    type('z');
    record('e');
    history.clearUndoHistory();
    drag.reset();
    EXPECT_FALSE(history.canUndo());
}

TEST_F(TakeAndUser, WhatTheTakeWritesDuringAGestureOfTheUsersComesAfterItWhole)
{
    record('a');

    // A knob's turn: its first value begins its step, and the later ones join the latest step.
    std::optional<UndoManager::ScopedGesture> turn;
    turn.emplace(history);
    type('x');
    record('b');
    type('y', ActionContext::partOfEdit());
    turn.reset();
    type('z', ActionContext::partOfEdit());

    // 'y' joins 'x' past the take's 'b' because the gesture is still open. 'z' comes after its end
    // and finds the take's step on top, so it begins its own.
    EXPECT_EQ(history.getUndoDescriptions(), juce::StringArray({ "z", "take", "x", "take" }));
    EXPECT_EQ(undo(), "axby");
    EXPECT_EQ(undo(), "axy");
    EXPECT_EQ(undo(), "a");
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
        // The job reads the text when it runs, not when it is asked for. It holds a pointer to
        // this action, which must therefore live until the edit ends.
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

    // Both jobs ran after the outer scope closed, so the one asked for by 'b' also sees the 'c'
    // typed after it.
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
