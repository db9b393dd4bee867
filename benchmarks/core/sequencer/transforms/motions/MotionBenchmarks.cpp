/*
 * Times the change of a global motion in a song whose tracks have motions too, and the creation
 * and deletion of a single transform. Both cases load the built-in expressions before the loop and
 * hand the document a plain pointer to them, so the library has to be declared first and outlive
 * the document.
 */
#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"
#include "core/sequencer/transforms/motions/library/PerformancesTransform.h"
#include "core/sequencer/transforms/motions/library/RhythmsTransform.h"
#include "support/Target.h"
#include "support/TestDocument.h"

namespace Orvanta::Core::Sequencer
{
using namespace Testing;
using Data::ExpressionType;

namespace
{
std::shared_ptr<const Data::ExpressionSets> loadLibrary()
{
    // The cache file is needed only for this call and is deleted on return; the sets live on
    // through the shared pointer.
    const juce::TemporaryFile cache;
    return Data::shareBuiltInExpressions({ cache.getFile(), "1" });
}

// The motion class and the expression type are separate parameters because MelodicTransform serves
// both phrases and sequences.
template <typename Motion, ExpressionType type>
void ChangeGlobalMotion(benchmark::State& state)
{
    constexpr int numChords = 64, numFollowers = 4;
    const auto library = loadLibrary();
    const auto sets = library->getSetsOfType(type);
    TestDocument document(library.get());

    // Adds four chords a round until there are at least 64, which takes 16 rounds from an empty
    // track.
    while (std::ssize(document.master().getClipUidsSortedByStart()) < numChords)
        document.addChords({ { 48, 60, 64, 67, 71 }, { 45, 57, 60, 64 }, { 41, 60, 65, 67, 69 }, { 43, 59, 62, 65 } });

    // The tracks have motions of their own, which run again whenever a chord is touched.
    for (int i = 0; i < numFollowers; ++i)
        document.attach<Motion>(document.addFollower(document.addTrack(), 0.0, numChords * bar), sets.front()->uuid);

    size_t choice = 0;

    for (auto _ : state)
    {
        // Ends with the iteration, so closing the transaction is timed along with the change.
        const UndoManager::ScopedTransaction transaction(document.undoManager, "Change motion");
        // The choice is raised before it is used, so the first change takes the second set, if
        // there is one, and not the one the followers already have. The remainder brings it back
        // to the first set after the last.
        document.project.createGlobalTransform<Motion>(ActionContext::userEdit(), sets[++choice % sets.size()]->uuid);
    }

    setTarget(state, "under 30 ms");
}

void CreateExpressionTransform(benchmark::State& state)
{
    const auto library = loadLibrary();
    TestDocument document(library.get());

    for (auto _ : state)
    {
        // Deleted again in the same iteration, so the project doesn't grow as the loop runs; the
        // figure covers both steps.
        const auto uid = document.project.createTransform<Expression::MelodicTransform>(
            true, ActionContext::silent(), library->getMainList().back()->uuid);
        document.project.deleteTransform(uid, ActionContext::silent());
    }

    setTarget(state, "under 1 ms");
}

BENCHMARK(ChangeGlobalMotion<Expression::Performances::Transform, ExpressionType::performances>)
    ->Name("ChangeGlobalMotion/Performance")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeGlobalMotion<Expression::Rhythms::Transform, ExpressionType::rhythms>)
    ->Name("ChangeGlobalMotion/Rhythm")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeGlobalMotion<Expression::MelodicTransform, ExpressionType::phrases>)
    ->Name("ChangeGlobalMotion/Phrase")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(ChangeGlobalMotion<Expression::MelodicTransform, ExpressionType::sequences>)
    ->Name("ChangeGlobalMotion/Sequence")
    ->Unit(benchmark::kMillisecond);
BENCHMARK(CreateExpressionTransform)->Unit(benchmark::kMillisecond);
} // namespace
} // namespace Orvanta::Core::Sequencer
