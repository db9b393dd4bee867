/*
 * Checks how writes to a set of properties are recorded, announced, undone, copied and restored.
 * The fixture observes its own properties and turns each announcement into a line such as "n 1 to
 * 2", so a test compares the whole sequence heard. The action context passed with a write decides
 * whether it enters the undo history and whether observers hear of it; the tests take these two
 * effects separately.
 */
#include "core/sequencer/base/Properties.h"
#include "core/sequencer/base/ScopedObserver.h"

#include <gtest/gtest.h>

#include <optional>

namespace Orvanta::Core::Sequencer
{
namespace
{

using Log = std::vector<std::string>;

constexpr auto edit = ActionContext::userEdit();

std::string describe(const std::any& value)
{
    // The pointer form of the cast gives null for an empty value or another type, so both read as
    // "none" instead of throwing.
    const auto* number = std::any_cast<int>(&value);
    return number != nullptr ? std::to_string(*number) : "none";
}

struct PropertiesTest : testing::Test, Properties::Observer
{
    void onPropertyChanged(const Properties&, const std::string& key, const std::any& value,
                           const std::optional<std::any>& previous) override
    {
        heard.push_back(key + " " + describe(previous.value_or(std::any())) + " to " + describe(value));
    }

    // The order of these members matters: the history outlives the properties that refer to it,
    // and the observation ends before the properties do.
    UndoManager history;
    Properties properties { history };
    ScopedObserver<PropertiesTest, Properties> observation { *this, properties };
    Log heard;
};

TEST_F(PropertiesTest, AnnouncesWritesAndTheirUndoDownToTheRemovalOfTheKey)
{
    properties.set("n", 1, edit);
    properties.set("n", 2, edit);
    // The first undo brings back 1 and the second removes the key, since there was no value before
    // the first write.
    history.undo();
    history.undo();
    EXPECT_FALSE(properties.has("n"));
    history.redo();

    EXPECT_EQ(heard, (Log { "n none to 1", "n 1 to 2", "n 2 to 1", "n 1 to none", "n none to 1" }));
}

TEST_F(PropertiesTest, AWriteThatDoesNotNotifyIsUndoneAndRedoneInSilence)
{
    // The write is still recorded, only without notice, and its undo and redo keep to that
    // silence.
    properties.set("n", 1, edit.withoutNotify());
    history.undo();
    history.redo();

    EXPECT_EQ(properties.get("n", 0), 1);
    EXPECT_TRUE(heard.empty());
}

TEST_F(PropertiesTest, OnlySetAnyWritesAnEqualValueOrChangesTheType)
{
    properties.set("n", 1, ActionContext::silent());
    properties.set("n", 1, edit);
    // The key holds an int, so an unsigned 2 is turned down rather than converted. With the equal
    // write before it also ignored, the history stays empty.
    properties.set("n", 2u, edit);

    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(properties.get("n", 7u), 7u);
    EXPECT_TRUE(properties.get<juce::Uuid>("n").isNull());

    // Unlike the typed setter, this one writes an equal value and announces it, and below it
    // replaces an int by an unsigned number.
    properties.setAny("n", 1, edit);
    EXPECT_EQ(heard, Log { "n 1 to 1" });

    properties.setAny("n", 2u, edit);
    EXPECT_EQ(properties.get("n", 7u), 2u);
}

TEST_F(PropertiesTest, CopyingKeepsTheKeysThatOnlyTheTargetHas)
{
    Properties source(history);
    source.set("a", 1, edit);
    source.set("b", 2, edit);
    properties.set("b", 0, edit);
    properties.set("c", 3, edit);

    // Key "a" is added, "b" goes from 0 to 2, and "c" stays at 3 because the source does not know
    // it.
    source.copyTo(properties, edit);

    EXPECT_EQ(properties.serialize(), (SerializedData { { "a", 1 }, { "b", 2 }, { "c", 3 } }));
}

TEST_F(PropertiesTest, ARestoreIsSilentUntilItsStepAnnouncesEveryKey)
{
    properties.set("kept", 1, ActionContext::silent());
    properties.set("replaced", 2, ActionContext::silent());

    // The values are in place at once, but the announcements wait in the returned step, so the
    // caller chooses when observers hear of them.
    const auto step = properties.deserialize({ { "replaced", 3 } });
    EXPECT_TRUE(heard.empty());

    step();
    // A key that the restored data lacks is announced too, and the previous value is given as none
    // even for the key that held 2.
    EXPECT_EQ(heard, (Log { "kept none to 1", "replaced none to 3" }));
    EXPECT_FALSE(history.canUndo());
}

// What is made from the document, a save's text say, is made again when a revision moves: a write that no history
// keeps must move them all the same, or a save after it writes the value before it.
TEST_F(PropertiesTest, AWriteThatIsNotRecordedIsStillAChangeOfThePropertiesAndOfTheirDocument)
{
    const struct
    {
        const char* what;
        ActionContext context;
        bool whileSuspended;
        Log heard;
    } cases[] {
        { "silent", ActionContext::silent(), false, {} },
        { "unrecorded", ActionContext::unrecorded(), false, { "n none to 1" } },
        { "an edit while recording is suspended", edit, true, { "n none to 1" } },
    };

    for (const auto& [what, context, whileSuspended, expectedHeard] : cases)
    {
        SCOPED_TRACE(what);
        UndoManager document;
        Properties written { document };
        ScopedObserver<PropertiesTest, Properties> listening { *this, written };
        heard.clear();

        const auto ownBefore = written.getRevision();
        const auto documentBefore = document.getRevision();
        const auto unattributedBefore = document.getUnattributedRevision();

        {
            // Held as an optional so that one loop covers both cases; the suspension lasts for the
            // write alone and has ended before the checks.
            std::optional<UndoManager::ScopedSuspend> suspended;

            if (whileSuspended)
                suspended.emplace(document);

            written.set("n", 1, context);
        }

        EXPECT_EQ(written.get("n", 0), 1);
        EXPECT_NE(written.getRevision(), ownBefore);
        EXPECT_NE(document.getRevision(), documentBefore);
        EXPECT_EQ(document.getUnattributedRevision(), unattributedBefore) << "the change is the properties' own";
        EXPECT_FALSE(document.canUndo());
        EXPECT_EQ(heard, expectedHeard);
    }
}

TEST_F(PropertiesTest, TheHistorySurvivesPropertiesThatItHasWrittenTo)
{
    properties.set("n", 1, edit);

    auto shortLived = std::make_unique<Properties>(history);
    shortLived->set("volume", 0.5f, edit);
    // The history now holds a step for properties that no longer exist. Undoing and redoing it
    // must still succeed, and the last undo then reaches the write of "n".
    shortLived.reset();

    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.redo());
    EXPECT_TRUE(history.undo());
    EXPECT_TRUE(history.undo());
    EXPECT_FALSE(properties.has("n"));
}

} // namespace
} // namespace Orvanta::Core::Sequencer
