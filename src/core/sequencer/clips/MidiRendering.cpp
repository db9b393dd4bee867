#include "core/sequencer/clips/MidiRendering.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/NoteData.h"

#include <set>
#include <tuple>

namespace Orvanta::Core::Sequencer
{
namespace
{
constexpr int midiChannel = 1;

/** A note in the time of the output. */
struct PlayedNote
{
    std::uint8_t key;
    float velocity;
    double on;
    std::optional<double> off;
};

/** Nothing when no part of the note is played. */
std::optional<PlayedNote> play(const TransformedNote& note, const MidiRenderOptions& options, NoteEnding ending)
{
    if ((options.skipRepeats && note.isRepeat) || note.start < options.startOffset
        || note.key > MusicTheory::highestMidiPitch)
        return std::nullopt;

    const auto origin = options.startOffset + options.skip;
    const auto on = std::max(note.start - origin, 0.0);
    const auto velocity = options.velocity >= 0.0f ? options.velocity : note.velocity / float { highestVelocity };
    PlayedNote played { note.key, std::min(velocity, 1.0f), on, std::nullopt };

    if (ending == NoteEnding::hold)
        return played;

    const auto end = note.isOpenEnded() ? options.endLimit.value_or(on + ticksPerQuarterNote) : note.getEnd() - origin;
    played.off = std::min(end, options.endLimit.value_or(end));
    return on < *played.off ? std::optional(played) : std::nullopt;
}
} // namespace

void renderNotes(const TransformedNotes& notes, const MidiRenderOptions& options, NoteEnding ending,
                 juce::MidiMessageSequence& midi)
{
    std::vector<PlayedNote> playedNotes;
    std::set<std::tuple<std::uint8_t, double, std::optional<double>>> seen;

    for (const auto& note : notes)
        if (const auto played = play(note, options, ending))
            if (seen.emplace(played->key, played->on, played->off).second)
                playedNotes.push_back(*played);

    // Events at one time stay in the order they were added. A note-off that came after the note-on of the next note
    // on its key would silence that note.
    std::ranges::stable_sort(playedNotes, {}, &PlayedNote::on);

    for (const auto& [key, velocity, on, off] : playedNotes)
    {
        midi.addEvent(juce::MidiMessage::noteOn(midiChannel, key, velocity), on);
        if (off)
            midi.addEvent(juce::MidiMessage::noteOff(midiChannel, key, velocity), *off);
    }

    midi.updateMatchedPairs();
}
} // namespace Orvanta::Core::Sequencer
