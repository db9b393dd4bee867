/*
 * Plays the built-in pattern library through the motions and compares what sounds with what the
 * patterns have written. Most checks go through one path: a set's folder selects the motion, the
 * motion is applied to a single held chord, and the sorted result is reduced to onsets or searched
 * by position. The last two tests work on a whole document instead, and follow a change of motion
 * or pattern through rendering, undo and restoring.
 */
#include "ChordNotes.h"
#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/sequencer/transforms/MasterTransform.h"
#include "core/sequencer/transforms/TransformMakers.h"
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <set>

namespace Orvanta::Core::Sequencer
{
using namespace Testing;
using Data::ExpressionType;

namespace
{
const Keys cMajorSeventh { 48, 52, 55, 59 };

// Folders outside the table, such as those of the melodies and bass lines, fall to the melodic
// motion, so only the exceptions are listed.
TransformType motionTypeFor(const Data::ExpressionSet& set)
{
    const std::map<juce::String, TransformType> types { { "Performances", TransformType::performances },
                                                        { "Rhythms", TransformType::rhythms },
                                                        { "StrummedSequences", TransformType::strummedSequences },
                                                        { "Passages", TransformType::passages } };
    return types.contains(set.folder) ? types.at(set.folder) : TransformType::melodic;
}

class BuiltInPatterns : public testing::Test
{
protected:
    /** One cycle, played by the motion for the set's folder. */
    PlayedNotes play(const Data::ExpressionSet& set, const Keys& keys, const char* scale)
    {
        const auto motion =
            createTransformOfType(document.project, document.undoManager, motionTypeFor(set), 1, set.uuid, true);
        motion->initialise();
        // The chord starts at 0, so played starts compare directly with written positions, and its
        // open end sets no limit that could cut a long pattern short.
        auto chord = ChordNotes().add(keys, 0, openEndedLength, scale);
        // This has to be an EXPECT: the fatal ASSERT macros return without a value and do not
        // compile in a function that returns one.
        EXPECT_TRUE(motion->apply(chord.notes)) << set.name;
        return toPlayedNotes(chord.notes);
    }

    // Declared before the document, which takes a plain pointer to the library: members are built
    // in this order and destroyed in reverse, so the library outlives its user.
    const std::shared_ptr<const Data::ExpressionSets> library =
        Data::shareBuiltInExpressions({ testHome().getChildFile("Cache"), "1" });
    TestDocument document { library.get() };
};

using Onsets = std::set<std::pair<double, int>>;

// Length and velocity are left out, and notes that share start and key count once. The starts are
// compared as exact doubles, without a tolerance.
Onsets onsetsOf(const PlayedNotes& notes)
{
    Onsets onsets;

    for (const auto& note : notes)
        onsets.emplace(note.start, note.key);

    return onsets;
}

Onsets writtenOnsets(const Data::ExpressionSet& set)
{
    Onsets onsets;

    for (const auto& event : set.expressionsData.events)
        onsets.emplace(event.position, event.noteNumber);

    return onsets;
}
} // namespace

TEST_F(BuiltInPatterns, PerformancesAndTunesSoundAsWrittenOverCmaj7)
{
    for (const auto type : { ExpressionType::performances, ExpressionType::phrases, ExpressionType::bass,
                             ExpressionType::melody, ExpressionType::sequences })
    {
        // Bass patterns are checked an octave lower, 36 in place of 48, because the result must
        // match the written keys themselves and not just their names.
        const auto isBass = type == ExpressionType::bass;
        const auto major = isBass ? Keys { 36, 40, 43, 47 } : cMajorSeventh;
        const auto minor = isBass ? Keys { 36, 39, 43 } : Keys { 48, 51, 55 };

        for (const auto& set : library->getSetsOfType(type))
        {
            EXPECT_EQ(onsetsOf(play(*set, major, "C Major scale")), writtenOnsets(*set)) << set->name;

            // The minor variant is compared only if it has the same root as the major set. With
            // another root, its written notes could not be expected over a chord on C.
            if (const auto& variant = set->relativeMinorSet; variant && variant->scale.root == set->scale.root)
                EXPECT_EQ(onsetsOf(play(*set, minor, "C Minor scale")), writtenOnsets(*variant)) << set->name;
        }
    }
}

TEST_F(BuiltInPatterns, KeepTheirRhythmOverSeventhsAndTriads)
{
    auto sets = library->getMainList();
    // Both calls must refer to the same list, since begin and end are taken from separate ones.
    // The insertion changes only the local vector, not the shared library.
    sets.insert(sets.end(), library->getPassageSets().begin(), library->getPassageSets().end());

    for (const auto& set : sets)
    {
        for (const auto& keys : { cMajorSeventh, gMajor, aMinor })
        {
            const auto played = play(*set, keys, "C Major scale");
            // Over A minor the rhythm expected is that of the relative minor set where there is
            // one. Both branches are lvalues, so the reference binds to the set itself without a
            // copy.
            const auto& written = keys == aMinor && set->relativeMinorSet != nullptr ? *set->relativeMinorSet : *set;

            // Only the presence of some key at each written position is required. Which key it is
            // may change with the chord.
            for (const auto& event : written.expressionsData.events)
                EXPECT_FALSE(keysAt(played, event.position).empty()) << set->name << " at " << event.position;
        }
    }
}

TEST_F(BuiltInPatterns, EverySoundsOverCmaj7InCMajorAndOverAmInAMinor)
{
    auto sets = library->getMainList();
    sets.insert(sets.end(), library->getPassageSets().begin(), library->getPassageSets().end());
    // Without this, an empty library would skip the loop and the test would pass having checked
    // nothing.
    ASSERT_FALSE(sets.empty());

    for (const auto& set : sets)
    {
        EXPECT_FALSE(play(*set, cMajorSeventh, "C Major scale").empty()) << set->folder << " / " << set->name;
        EXPECT_FALSE(play(*set, aMinor, "A Minor scale").empty()) << set->folder << " / " << set->name;
    }
}

TEST_F(BuiltInPatterns, AFollowerIsRefilledOnceForAChangeOfTheGlobalMotion)
{
    struct Counter : Transform::Observer
    {
        void onTransformNeedsReapply(Transform&) override { ++count; }
        int count = 0;
    } refills;

    document.addChords({ cMajor, gMajor, aMinor });
    auto& track = document.addTrack();
    const auto follower = document.addFollower(track, 0.0, 3 * bar);
    // Declared after the counter, so the registration is destroyed first and never refers to a
    // counter that is gone.
    const ScopedObserver<Counter, Transform> registration(refills, document.transformOf<MasterTransform>(follower));
    const auto before = render(track);

    document.project.createGlobalTransform<Expression::MelodicTransform>(
        ActionContext::userEdit(), library->getSetsOfType(ExpressionType::melody).front()->uuid);

    // The count is read before the second render, so it covers the first render and the creation
    // of the global motion, which together must cause exactly one refill.
    EXPECT_EQ(refills.count, 1);
    EXPECT_EQ(render(track), before);
}

TEST_F(BuiltInPatterns, AChoiceOfPatternIsHeardUndoneAndRestored)
{
    const auto melodies = library->getSetsOfType(ExpressionType::melody);
    const auto clip = document.addChords({ cMajor }).front();
    auto& motion = document.attach<Expression::MelodicTransform>(clip, melodies[0]->uuid);
    const auto before = render(document.master());

    motion.getAttachment("pattern")->setValue(Parameters::ParamData::uuidToId(melodies[1]->uuid));
    const auto after = render(document.master());
    // Saved while the second melody is chosen and before the undo. Restoring it must therefore
    // bring back the later sound, although the document has returned to the earlier one by then.
    const auto saved = document.project.serialize();
    EXPECT_NE(after, before);
    EXPECT_EQ(motion.getPatternName(), melodies[1]->name);

    document.undoManager.undo();
    EXPECT_EQ(render(document.master()), before);

    document.restore(saved);
    EXPECT_EQ(render(document.master()), after);
    // The motion is looked up again through its clip, because the reference taken above belongs to
    // the document as it was before the restore.
    EXPECT_NE(document.transformOf<Expression::MelodicTransform>(clip).getAttachment("pattern"), nullptr);
}
} // namespace Orvanta::Core::Sequencer
