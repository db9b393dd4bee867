#pragma once

#include "core/music_theory/analysis/AnalyseResult.h"

#include <chrono>
#include <mutex>
#include <optional>

namespace Orvanta::Core::MusicTheory
{
/** Ranks the scales that fit some notes or chords: clear it, set the input, run it, then read the results.
    Any thread but the audio thread. */
class ScaleAnalyser final
{
public:
    using Results = std::vector<AnalyseResult>;

    void setNotes(NoteList notes);

    /** Replaces the chords and adds their notes to those already set. */
    void setChords(ChordList chords);

    void clear();

    /** Ranks every scale that contains at least one of the notes. */
    void analyse();

    /** What analyse() does, in steps that each take about the time given, for one who must not wait for all of it:
        begin, then step until a step returns true, which publishes the ranking. Beginning again starts over with the
        input as it is then. One caller at a time. */
    void beginAnalysis();
    bool continueAnalysis(std::chrono::steady_clock::duration budget);

    /** The same among the modes of the major, harmonic major, harmonic minor and melodic minor scales. */
    void analyseModes();

    /** Keeps only the best of what analyseModes() would find. */
    void findBestMode();

    /** The last ranking, best first, which later runs leave as it is. Null before the first run and after clear(). */
    std::shared_ptr<const Results> getResults() const;

private:
    enum class Scope
    {
        allScales,
        modalFamilies
    };

    std::shared_ptr<const AnalyseResult::RecordedData> recordInput() const;
    Results scoreScales(Scope scope) const;
    static void scoreScale(const ScalePtr& scale, const std::shared_ptr<const AnalyseResult::RecordedData>& recorded,
                           Results& scored);
    void publish(Results ranking);

    /** The analysis under way in steps. */
    struct Run
    {
        std::shared_ptr<const AnalyseResult::RecordedData> recorded;
        std::size_t nextScale = 0;
        Results scored;
    };

    std::optional<Run> run;

    mutable std::mutex lock;
    AnalyseResult::RecordedData input;
    std::shared_ptr<const Results> results;
};
} // namespace Orvanta::Core::MusicTheory
