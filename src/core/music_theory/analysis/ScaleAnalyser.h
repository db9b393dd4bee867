#pragma once

#include "core/music_theory/analysis/AnalyseResult.h"

#include <mutex>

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
    void publish(Results ranking);

    mutable std::mutex lock;
    AnalyseResult::RecordedData input;
    std::shared_ptr<const Results> results;
};
} // namespace Orvanta::Core::MusicTheory
