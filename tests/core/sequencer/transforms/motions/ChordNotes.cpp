/*
 * Builds chords in the form a motion receives them and turns transformed notes into sorted,
 * comparable ones. The chord objects are kept beside the notes, because each note links to its
 * chord by a plain pointer.
 */
#include "ChordNotes.h"

#include "core/music_theory/tables/ScalesData.h"
#include "core/sequencer/clips/Chord.h"

namespace Orvanta::Testing
{
using namespace Core::Sequencer;

ChordNotes& ChordNotes::add(const Keys& keys, double start, double length, const juce::String& scale)
{
    // The vector may reallocate when another chord is added, but the chords themselves stay where
    // they are, so links set earlier remain valid.
    const auto& chord = chords.emplace_back(std::make_shared<Chord>(keys));
    chord->setScale(Core::MusicTheory::ScalesData::getInstance()->getScale(scale));

    for (const auto key : keys)
    {
        auto& note = notes.emplace_back();
        note.start = start;
        note.length = length;
        note.key = key;
        note.velocity = 100;
        note.link = chord.get();
    }

    return *this;
}

ChordNotes& ChordNotes::asChordSequence()
{
    for (auto& note : notes)
        note.fromChord = true;

    return *this;
}

PlayedNotes toPlayedNotes(const TransformedNotes& notes)
{
    PlayedNotes played;

    for (const auto& note : notes)
        played.push_back({ note.start, note.key, note.length, note.velocity });

    // A motion may leave its notes in another order. Sorting makes whole results comparable and
    // gives keysOf its order of playing.
    std::sort(played.begin(), played.end());
    return played;
}

std::vector<int> keysOf(const PlayedNotes& notes)
{
    std::vector<int> keys;
    std::ranges::transform(notes, std::back_inserter(keys), &PlayedNote::key);
    return keys;
}

void configure(Transform& transform, const Settings& settings)
{
    for (const auto& [key, value] : settings)
        transform.getProperties().setAny(key, value, ActionContext::unrecorded());
}
} // namespace Orvanta::Testing
