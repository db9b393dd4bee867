#include "core/sequencer/clips/MidiRendering.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/NoteData.h"

#include <set>
#include <tuple>

namespace Orvanta::Core::Sequencer
{
std::optional<RenderedNote> renderNote(const TransformedNote& note, const MidiRenderOptions& options, NoteEnding ending)
{
    if ((options.skipRepeats && note.isRepeat) || note.start < options.startOffset
        || note.key > MusicTheory::highestMidiPitch)
        return std::nullopt;

    const auto origin = options.startOffset + options.skip;
    const auto on = std::max(note.start - origin, 0.0);
    const auto velocity = options.velocity >= 0.0f ? options.velocity : note.velocity / float { highestVelocity };
    RenderedNote played { note.key, std::min(velocity, 1.0f), on, std::nullopt };

    if (ending == NoteEnding::hold)
        return played;

    const auto end = note.isOpenEnded() ? options.endLimit.value_or(on + ticksPerQuarterNote) : note.getEnd() - origin;
    played.off = std::min(end, options.endLimit.value_or(end));
    return on < *played.off ? std::optional(played) : std::nullopt;
}

void renderNotes(const TransformedNotes& notes, const MidiRenderOptions& options, NoteEnding ending,
                 juce::MidiMessageSequence& midi)
{
    std::vector<RenderedNote> playedNotes;
    std::set<std::tuple<std::uint8_t, double, std::optional<double>>> seen;

    for (const auto& note : notes)
        if (const auto played = renderNote(note, options, ending))
            if (seen.emplace(played->key, played->on, played->off).second)
                playedNotes.push_back(*played);

    // Events at one time stay in the order they were added. A note-off that came after the note-on of the next note
    // on its key would silence that note.
    std::ranges::stable_sort(playedNotes, {}, &RenderedNote::on);

    for (const auto& [key, velocity, on, off] : playedNotes)
    {
        midi.addEvent(juce::MidiMessage::noteOn(renderedChannel, key, velocity), on);
        if (off)
            midi.addEvent(juce::MidiMessage::noteOff(renderedChannel, key, velocity), *off);
    }

    midi.updateMatchedPairs();
}
} // namespace Orvanta::Core::Sequencer
