/*
 * Collects notes and chords, tests each candidate scale for the notes it contains and publishes a
 * ranked list. Every analysis works on a copy of the input taken under the lock, so scoring and
 * sorting run unlocked while other threads set new input or read results. The one-go functions
 * score and publish in a single call; beginAnalysis() and continueAnalysis() spread the same work
 * over steps and keep their progress in run, which the lock does not cover.
 */
#include "core/music_theory/analysis/ScaleAnalyser.h"

#include "core/music_theory/Chord.h"
#include "core/music_theory/tables/ScalesData.h"

#include <algorithm>

namespace Orvanta::Core::MusicTheory
{
namespace
{
/** Stable, so that scales of equal merit keep the order of the table on every platform. */
ScaleAnalyser::Results rank(ScaleAnalyser::Results results)
{
    std::ranges::stable_sort(results, &AnalyseResult::isBetterThan);
    return results;
}
} // namespace

// Replaces all notes, including those that setChords() added, so set notes before chords.
void ScaleAnalyser::setNotes(NoteList notes)
{
    const std::scoped_lock guard(lock);
    input.notes = std::move(notes);
}

void ScaleAnalyser::setChords(ChordList chords)
{
    const std::scoped_lock guard(lock);
    input.chords = std::move(chords);

    for (const auto& chord : input.chords)
    {
        if (chord == nullptr)
            continue;

        // Notes are only ever added here, each once. Those of earlier chords stay until clear() or
        // setNotes().
        for (const auto& note : chord->getVoicedNotes())
            if (std::ranges::find(input.notes, note) == input.notes.end())
                input.notes.push_back(note);
    }
}

void ScaleAnalyser::clear()
{
    const std::scoped_lock guard(lock);
    input = {};
    results.reset();
}

void ScaleAnalyser::analyse()
{
    publish(rank(scoreScales(Scope::allScales)));
}

void ScaleAnalyser::beginAnalysis()
{
    // The input is recorded once for the whole run, so later calls of setNotes(), setChords() or
    // clear() do not reach it. An unfinished run is discarded.
    run.emplace(Run { .recorded = recordInput() });
}

bool ScaleAnalyser::continueAnalysis(std::chrono::steady_clock::duration budget)
{
    // Without a run there is nothing left to do, so a caller's loop ends at once.
    if (!run)
        return true;

    const auto& scales = ScalesData::getInstance()->getAllScales();
    const auto start = std::chrono::steady_clock::now();

    // At least one scale a step, so that every run comes to its end.
    while (run->nextScale < scales.size())
    {
        scoreScale(scales[run->nextScale++], run->recorded, run->scored);

        // Checked after the scoring, so a budget of zero means one scale a step.
        if (std::chrono::steady_clock::now() - start >= budget)
            break;
    }

    // Tests the position rather than the way the loop ended: if time runs out on the very last
    // scale, the run still finishes in this step.
    if (run->nextScale < scales.size())
        return false;

    // Ranking is part of the last step and is not held to the budget.
    publish(rank(std::move(run->scored)));
    run.reset();
    return true;
}

void ScaleAnalyser::analyseModes()
{
    publish(rank(scoreScales(Scope::modalFamilies)));
}

void ScaleAnalyser::findBestMode()
{
    const auto modes = scoreScales(Scope::modalFamilies);
    // The smallest under isBetterThan() is the best, and among equals the first in table order, as
    // a stable sort would put it. No sort is needed for a single result.
    const auto best = std::ranges::min_element(modes, &AnalyseResult::isBetterThan);
    publish(best != modes.end() ? Results { *best } : Results {});
}

std::shared_ptr<const ScaleAnalyser::Results> ScaleAnalyser::getResults() const
{
    const std::scoped_lock guard(lock);
    return results;
}

std::shared_ptr<const AnalyseResult::RecordedData> ScaleAnalyser::recordInput() const
{
    const std::scoped_lock guard(lock);
    // One copy is shared by all results of a run, which keeps it alive for as long as any of them
    // exists.
    return std::make_shared<const AnalyseResult::RecordedData>(input);
}

ScaleAnalyser::Results ScaleAnalyser::scoreScales(Scope scope) const
{
    const auto recorded = recordInput();
    Results scored;

    for (const auto& scale : ScalesData::getInstance()->getAllScales())
        if (scope == Scope::allScales || scale->getScaleType()->isInModalFamily())
            scoreScale(scale, recorded, scored);

    return scored;
}

void ScaleAnalyser::scoreScale(const ScalePtr& scale,
                               const std::shared_ptr<const AnalyseResult::RecordedData>& recorded, Results& scored)
{
    NoteList matched;
    std::ranges::copy_if(recorded->notes, std::back_inserter(matched),
                         [&](const auto& note) { return scale->containsNote(note); });

    // A scale without a single matching note gets no entry, so no input gives an empty ranking
    // rather than a null one.
    if (!matched.empty())
        scored.emplace_back(scale, std::move(matched), recorded);
}

void ScaleAnalyser::publish(Results ranking)
{
    auto published = std::make_shared<const Results>(std::move(ranking));

    const std::scoped_lock guard(lock);
    // The swap leaves the old ranking in the local pointer, which is destroyed after the guard.
    // Freeing a long list therefore does not hold up other threads, and readers that still hold it
    // keep it.
    results.swap(published);
}
} // namespace Orvanta::Core::MusicTheory
