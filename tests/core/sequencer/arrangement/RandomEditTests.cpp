/*
 * Runs random edits on a document and checks after each that it matches what was recorded for its
 * place in the undo history, that a mirror fed only by notifications agrees, and that a write from
 * kept parts equals a whole save. The number of undo steps is the index into the recorded states,
 * which ties edits, undos and redos together. Now and then a saved copy is restored and compared,
 * and at the end the whole history is walked back and forth.
 */
#include "DocumentMirror.h"
#include "RandomEditor.h"
#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/sequencer/arrangement/PayloadCache.h"
#include "core/sequencer/base/PropertyArchive.h"
#include "support/TemporaryHome.h"

#include <gmock/gmock.h>

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

namespace
{
constexpr int stepsPerRun = 150;

::testing::AssertionResult same(const Description& expected, const Description& actual)
{
    // Stops at the first difference or at the end of the shorter list, so a missing or surplus
    // line is reported as "no more" on one side.
    const auto [wanted, found] = std::ranges::mismatch(expected, actual);

    if (wanted == expected.end() && found == actual.end())
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "\nexpected " << (wanted != expected.end() ? *wanted : "no more")
                                         << "\n but got " << (found != actual.end() ? *found : "no more");
}

/** Remembers what the document was like after each undo step, and holds it to that whenever the history gets there. */
class RandomEdits : public ::testing::TestWithParam<std::uint32_t>
{
protected:
    // The history must not drop old steps, or its length would no longer be the index into the
    // states.
    RandomEdits() { document.undoManager.setMaxNumberOfStoredUnits(std::numeric_limits<int>::max(), 1); }

    std::size_t position() const { return static_cast<std::size_t>(document.undoManager.getUndoDescriptions().size()); }

    void edit()
    {
        const auto before = position();
        const std::string name = editor.edit();
        ASSERT_LE(position(), before + 1) << "More than one undo step for: " << name;

        if (position() > before)
        {
            // A new step discards what could be redone: with states 0 to 5 and an edit made at
            // position 3, states 0 to 3 stay and the new one becomes 4.
            states.resize(position());
            states.push_back({ name, describe(document.arrangement()) });
        }

        check(name);
    }

    void undo()
    {
        // Read before the undo, which moves the position away from the step being undone.
        const auto name = states.at(position()).gesture;
        document.undoManager.undo();
        check("undo " + name);
    }

    void redo()
    {
        document.undoManager.redo();
        check("redo " + states.at(position()).gesture);
    }

    void check(const std::string& step)
    {
        story += step + ", ";
        const auto actual = describe(document.arrangement());
        ASSERT_TRUE(same(states.at(position()).description, actual)) << "\nThe document, after: " << story;
        ASSERT_TRUE(same(actual, mirror.describe())) << "\nThe observer, after: " << story;

        // What is kept of the parts that did not change must write the same document as writing all of it.
        const auto written = PropertyArchive::fromBinary(document.project.serializeToPayload(payloads).toBinary());
        payloads.forgetUnused();
        ASSERT_TRUE(written == document.project.serialize())
            << "\nThe binary form made from kept parts, after: " << story;
    }

    void checkSavedCopy()
    {
        TestDocument copy(library.get());
        copy.restore(PropertyArchive::fromBinary(PropertyArchive::toBinary(document.project.serialize())));
        ASSERT_TRUE(same(describe(document.arrangement()), describe(copy.arrangement())))
            << "\nThe restored copy, after: " << story;
    }

    struct State
    {
        std::string gesture;
        Description description;
    };

    // Declared before the document, which is given a bare pointer to it, and so destroyed after
    // it. The mirror likewise goes before the document it observes.
    const std::shared_ptr<const Core::Data::ExpressionSets> library =
        Core::Data::shareBuiltInExpressions({ testHome().getChildFile("Cache"), "1" });
    TestDocument document { library.get() };
    DocumentMirror mirror { document.arrangement() };
    RandomEditor editor { document, GetParam() };
    std::vector<State> states { { "", describe(document.arrangement()) } };
    std::string story;
    PayloadCache payloads;
};
} // namespace

TEST_P(RandomEdits, CanBeUndoneRedoneObservedAndSaved)
{
    for (int step = 1; step <= stepsPerRun && !HasFailure(); ++step)
    {
        edit();

        if (editor.below(12) == 0)
        {
            for (auto count = 1 + editor.below(4); count > 0 && !HasFailure(); --count)
                undo();

            for (auto count = editor.below(5); count > 0 && !HasFailure(); --count)
                redo();
        }

        if (step % 10 == 0 && !HasFailure())
            checkSavedCopy();
    }

    // Guards against a run whose edits mostly did nothing: 150 steps must leave more than 37
    // states.
    ASSERT_GT(states.size(), stepsPerRun / 4);

    while (document.undoManager.canUndo() && !HasFailure())
        undo();

    while (document.undoManager.canRedo() && !HasFailure())
        redo();

    EXPECT_EQ(position(), states.size() - 1);
}

// The end is not included, so the seeds are 1 to 24.
INSTANTIATE_TEST_SUITE_P(Seeds, RandomEdits, ::testing::Range(1u, 25u));
} // namespace Orvanta::Testing
