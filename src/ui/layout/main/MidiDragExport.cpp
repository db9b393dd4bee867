/*
 * Gathers the selected clips into one MIDI file in memory, then saves it. render() resolves every
 * entry against the project, groups what it finds by arrangement and track, and merges each group
 * into one time-sorted sequence. write() takes that result as it is, so the two share nothing but
 * the MidiFile passed between them.
 */
#include "ui/layout/main/MidiDragExport.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/clips/Clip.h"

#include <algorithm>
#include <map>
#include <set>

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::Arrangement;
using Core::Sequencer::Clip;

constexpr int writeBufferSize = 16384;
constexpr float ownVelocities = -1.0f;
constexpr double noLimit = std::numeric_limits<double>::max();

struct PlacedClip
{
    std::shared_ptr<Clip> clip;
    double start = 0.0;
};

/** Ends every note a tick early, never before the start. */
void shortenNotes(juce::MidiMessageSequence& sequence)
{
    // A note-off at 960 moves to 959, ahead of a note-on of the same pitch at 960; one at 0 stays
    // at 0.
    for (auto* event : sequence)
        if (event->message.isNoteOff())
            event->message.setTimeStamp(std::max(0.0, event->message.getTimeStamp() - 1.0));

    // Times changed in place leave the events out of order. Sort first, as the pairing looks
    // forward from each note-on for its note-off.
    sequence.sort();
    sequence.updateMatchedPairs();
}
} // namespace

juce::MidiFile MidiDragExport::render(const Core::Sequencer::Project& project, const std::vector<Entry>& entries)
{
    // Each clip is looked up in its own arrangement, as uids count per arrangement, and kept once.
    std::set<std::pair<Uid, Uid>> seen;
    // Track uids count per arrangement too.
    std::map<std::pair<Uid, Uid>, std::vector<PlacedClip>> clipsByTrack;
    // Stays at this value only if no clip is found; the map is then empty and nothing subtracts
    // it.
    auto earliest = std::numeric_limits<double>::max();

    for (const auto& entry : entries)
    {
        if (!seen.insert({ entry.arrangementUid, entry.clipUid }).second)
            continue;

        const auto arrangement = project.getArrangement(entry.arrangementUid);
        const auto clip = arrangement != nullptr ? arrangement->getClip(entry.clipUid) : nullptr;

        if (clip == nullptr)
            continue;

        const auto track = arrangement->getTrack(arrangement->getTrackUidOfClip(entry.clipUid));

        if (track == nullptr)
            continue;

        const auto start = track->getClipStart(entry.clipUid);
        earliest = std::min(earliest, start);
        clipsByTrack[{ entry.arrangementUid, track->getUid() }].push_back({ clip, start });
    }

    juce::MidiFile midi;
    midi.setTicksPerQuarterNote(ticksPerQuarterNote);

    for (const auto& [track, clips] : clipsByTrack)
    {
        // Sorted once, stably, as JUCE would sort after each clip: that costs the square of a long selection's notes.
        std::vector<juce::MidiMessage> messages;

        for (const auto& placed : clips)
        {
            juce::MidiMessageSequence own;
            placed.clip->renderToMidiSequence(own, ownVelocities, 0.0, noLimit);

            // Clips starting at 1920 and 3840 are shifted by 0 and 1920.
            for (const auto* event : own)
                messages.push_back(
                    event->message.withTimeStamp(event->message.getTimeStamp() + placed.start - earliest));
        }

        std::ranges::stable_sort(messages, {}, &juce::MidiMessage::getTimeStamp);
        juce::MidiMessageSequence sequence;

        // addEvent() looks for its place from the end, so events already in order are simply
        // appended.
        for (const auto& message : messages)
            sequence.addEvent(message);

        shortenNotes(sequence);
        midi.addTrack(sequence);
    }

    return midi;
}

bool MidiDragExport::write(const juce::MidiFile& midi, const juce::File& file)
{
    if (file == juce::File())
        return false;

    juce::FileOutputStream stream(file, writeBufferSize);

    if (!stream.openedOk())
        return false;

    // JUCE opens an existing file at its end; without these two steps the new data would follow
    // the old.
    stream.setPosition(0);
    stream.truncate();
    // The status is asked after writing, as a buffered write may fail only when it is flushed.
    return midi.writeTo(stream, 1) && stream.getStatus().wasOk();
}
} // namespace Orvanta::UI::Layout
