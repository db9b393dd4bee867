#include "core/sequencer/clips/MidiRendering.h"

#include "core/music_theory/Pitch.h"
#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/clips/NoteData.h"

#include <algorithm>
#include <span>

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

namespace
{
/** Keeps the first of identical notes, which start together: in each run of notes that start at one time, in their
    order. */
void dropRepeatedNotes(std::vector<RenderedNote>& playedNotes)
{
    const auto isSame = [](const RenderedNote& a, const RenderedNote& b) { return a.key == b.key && a.off == b.off; };
    std::size_t kept = 0;

    for (std::size_t runStart = 0; runStart < playedNotes.size();)
    {
        auto runEnd = runStart;

        while (runEnd < playedNotes.size() && playedNotes[runEnd].on == playedNotes[runStart].on)
            ++runEnd;

        const auto keptRunStart = kept;

        for (auto index = runStart; index < runEnd; ++index)
        {
            const auto& note = playedNotes[index];
            const auto keptRun = std::span(playedNotes).subspan(keptRunStart, kept - keptRunStart);

            if (std::ranges::none_of(keptRun, [&](const RenderedNote& other) { return isSame(note, other); }))
                playedNotes[kept++] = note;
        }

        runStart = runEnd;
    }

    playedNotes.resize(kept);
}
} // namespace

void renderNotes(const TransformedNotes& notes, const MidiRenderOptions& options, NoteEnding ending,
                 juce::MidiMessageSequence& midi)
{
    std::vector<RenderedNote> playedNotes;
    playedNotes.reserve(notes.size());

    for (const auto& note : notes)
        if (const auto played = renderNote(note, options, ending))
            playedNotes.push_back(*played);

    // Events at one time stay in the order they were added. A note-off that came after the note-on of the next note
    // on its key would silence that note.
    std::ranges::stable_sort(playedNotes, {}, &RenderedNote::on);
    dropRepeatedNotes(playedNotes);

    for (const auto& [key, velocity, on, off] : playedNotes)
    {
        midi.addEvent(juce::MidiMessage::noteOn(renderedChannel, key, velocity), on);
        if (off)
            midi.addEvent(juce::MidiMessage::noteOff(renderedChannel, key, velocity), *off);
    }

    midi.updateMatchedPairs();
}
} // namespace Orvanta::Core::Sequencer
