#include "playback/live/LiveChord.h"

#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/clips/MidiRendering.h"

#include <functional>

namespace Orvanta::Playback
{
namespace Sequencer = Core::Sequencer;

LiveChord::LiveChord()
{
    heldNotes.reserve(MidiEvents::numKeys);
    latchedNotes.reserve(MidiEvents::numKeys);
}

void LiveChord::press(std::uint8_t key, std::uint8_t velocity)
{
    ++heldKeyCounts[key];

    for (auto* notes : { &heldNotes, &latchedNotes })
    {
        if (const auto same = std::ranges::find(*notes, key, &Note::key); same != notes->end())
            same->velocity = velocity;
        else
            notes->push_back({ key, velocity });
    }
}

void LiveChord::release(std::uint8_t key)
{
    if (auto& count = heldKeyCounts[key]; count > 0 && --count == 0)
        std::erase_if(heldNotes, [key](const Note& note) { return note.key == key; });
}

void LiveChord::clear()
{
    heldNotes.clear();
    latchedNotes.clear();
    heldKeyCounts.fill(0);
}

std::optional<PendingRequest> LiveChord::render(Sequencer::Transform& motion, bool isLatched) const
{
    constexpr Sequencer::Uid noteUid = 1;
    constexpr auto belongsToChord = true;

    const auto& notes = isLatched ? latchedNotes : heldNotes;

    if (notes.empty())
        return std::nullopt;

    std::vector<std::uint8_t> keys;
    std::ranges::transform(notes, std::back_inserter(keys), &Note::key);

    const auto chord = std::make_shared<Sequencer::Chord>(keys);
    Sequencer::TransformedNotes pattern;

    for (const auto& [key, velocity] : notes)
    {
        const Sequencer::Note note(noteUid, { 0.0, Sequencer::openEndedLength }, key, velocity);
        pattern.emplace_back(note, belongsToChord).link = chord;
    }

    if (!motion.applyIfActive(pattern))
        return std::nullopt;

    // Each note decides whether it ends. The open ones are added last, so that a note ending where an open one of the
    // same key begins does not silence it.
    const auto open = std::ranges::stable_partition(pattern, std::not_fn(&Sequencer::TransformedNote::isOpenEnded));
    const Sequencer::TransformedNotes openNotes(open.begin(), open.end());
    pattern.erase(open.begin(), open.end());

    auto sequence = std::make_shared<juce::MidiMessageSequence>();
    renderNotes(pattern, {}, Sequencer::NoteEnding::noteOff, *sequence);
    renderNotes(openNotes, {}, Sequencer::NoteEnding::hold, *sequence);

    return PendingRequest { .loopLength = motion.getResolution(),
                            .sequence = sequence,
                            .sustained = Bind::hasNoNoteOff(*sequence) };
}
} // namespace Orvanta::Playback
