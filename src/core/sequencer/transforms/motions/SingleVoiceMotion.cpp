/*
 * Thins the run of notes of each chord down to a single note, by way of a buffer whose room is
 * kept between calls.
 */
#include "core/sequencer/transforms/motions/SingleVoiceMotion.h"

#include <algorithm>

namespace Orvanta::Core::Sequencer
{
void SingleVoiceMotion::reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes)
{
    MotionTransform::reserveWorkspace(mostChordNotes, mostCycleNotes);
    voice.reserve(mostChordNotes);
}

std::size_t SingleVoiceMotion::pickVoice(TransformedNotes& notes, std::size_t index, float lengthFactor)
{
    voice.clear();

    // One unlinked note empties the whole result, since runs are told apart by their links alone.
    if (std::ranges::any_of(notes, [](const auto& note) { return note.link == nullptr; }))
    {
        notes.clear();
        return 0;
    }

    const Chord* run = nullptr;
    std::size_t position = 0, longestRun = 0;

    for (const auto& note : notes)
    {
        // A change of link starts a new run. With runs of 3 and 2 notes and index 2, only the
        // first run gives a note, and 3 is returned.
        if (std::exchange(run, note.link) != note.link)
            position = 0;

        // Counted ahead of the skip below, so that the notes not picked count too.
        longestRun = std::max(longestRun, position + 1);

        if (position++ != index)
            continue;

        if (auto& picked = voice.emplace_back(note); !picked.isOpenEnded())
            picked.length *= static_cast<double>(lengthFactor);
    }

    // Copied, so that the notes keep their room.
    notes.assign(voice.begin(), voice.end());
    return longestRun;
}
} // namespace Orvanta::Core::Sequencer
