/*
 * Turns clips into shared MIDI sequences for live playing. A bound clip is rendered by itself,
 * while a child track is rendered once as a whole and then cut into one window for each given
 * master clip. For each window the code first decides whether it is closed, then cuts the events,
 * ends notes left hanging if it is, and files the slice in that clip's record. A record gathers
 * its mode over the child tracks in their order.
 */
#include "state/bind/ClipRendering.h"

#include "core/sequencer/base/Ticks.h"

namespace Orvanta::Bind
{
using namespace Core::Sequencer;

namespace
{
using Window = juce::Range<double>;

/** Clips are snapped to this before they are counted, so that one that barely reaches into a window is not. */
constexpr double windowGrid = ticksPerQuarterNote / 4.0;

/** A window stays open when no more than one clip plays in it, and that only holds the master track's chord. */
bool isClosed(const Track& child, Window window)
{
    auto hasPlainClip = false;

    for (const auto uid : child.getClipUidsInInterval(window.getStart(), window.getLength(), windowGrid))
    {
        const auto clip = child.getArrangement().getClip(uid);

        if (clip == nullptr)
            continue;

        const auto* sequence = clip->getNoteSequence();

        // A sequence without attached transforms is passed over, so however many such clips lie in
        // the window, they do not close it.
        if (sequence != nullptr && sequence->getAttachedTransformUids().empty())
            continue;

        // The one clip allowed in an open window must have attached transforms with none of them
        // active, and must not be detached. A second one like it closes the window, as does a clip
        // without a note sequence.
        if (hasPlainClip || sequence == nullptr || sequence->isDetached() || !sequence->hasNoActiveTransforms())
            return true;

        hasPlainClip = true;
    }

    return false;
}

void endOpenNotes(juce::MidiMessageSequence& notes, double time)
{
    // Collected separately, because adding to the sequence while looping over it could invalidate
    // the iterators.
    juce::MidiMessageSequence endings;

    for (const auto* event : notes)
        if (const auto& message = event->message; message.isNoteOn() && event->noteOffObject == nullptr)
            endings.addEvent(juce::MidiMessage::noteOff(message.getChannel(), message.getNoteNumber()), time);

    for (const auto* event : endings)
        notes.addEvent(event->message);

    notes.updateMatchedPairs();
}

/** The events in the window, counted from its start. A note from before it that ends inside is struck at 0. */
juce::MidiMessageSequence cutSequence(const juce::MidiMessageSequence& source, bool closed, Window window)
{
    // For a window from 4 to 8, a note from 2 to 5 becomes one from 0 to 1, and a note from 2 to 9
    // is dropped. A note from 6 to 9 starts at 2 and has no end in the slice, unless the window is
    // closed, which ends it at 4.
    juce::MidiMessageSequence slice;

    for (const auto* event : source)
    {
        const auto time = event->message.getTimeStamp();

        // Events are in order of time, so nothing after this one can lie in the window.
        if (time >= window.getEnd())
            break;

        const auto* noteOff = event->noteOffObject;
        const auto endsInside = noteOff != nullptr && noteOff->message.getTimeStamp() > window.getStart()
                                && noteOff->message.getTimeStamp() < window.getEnd();

        if (time >= window.getStart() || endsInside)
            slice.addEvent(event->message.withTimeStamp(std::max(time - window.getStart(), 0.0)));
    }

    // The copied events have no links to their note-offs yet, and without them the next step would
    // take each note for an open one.
    slice.updateMatchedPairs();

    if (closed)
        endOpenNotes(slice, window.getLength());

    return slice;
}

void addSlice(ChildTrackSlices& record, ChildTrackSlice slice, double length)
{
    using Mode = ChildTrackSlices::Mode;

    // An empty slice, or a window without length, is still stored below but has no say in the mode
    // or length.
    if (length > 0.0 && slice.notes->getNumEvents() > 0)
    {
        record.length = length;

        // Closed wins over open whatever the order of the tracks, and only the first closed track
        // is remembered. An open slice needs an event later than 0 to count.
        if (slice.closed && record.mode != Mode::closed)
        {
            record.mode = Mode::closed;
            record.firstClosedTrackUid = slice.trackUid;
        }
        else if (record.mode == Mode::none && slice.notes->getEndTime() > 0.0)
        {
            record.mode = Mode::open;
        }
    }

    record.slices.emplace(slice.trackUid, std::move(slice));
}
} // namespace

BoundClip renderBoundClip(const Track& track, Uid clipUid, Playback::ReleasePool& pool)
{
    const auto& arrangement = track.getArrangement();
    BoundClip bound { .arrangementUid = arrangement.getUid(), .trackUid = track.getUid(), .clipUid = clipUid };
    juce::MidiMessageSequence notes;

    if (const auto* sequence = arrangement.getNoteSequence(clipUid))
    {
        if (sequence->isChord())
            sequence->appendNotesToMidiSequence(notes, { .endLimit = std::nullopt, .skipRepeats = true });
        else
            arrangement.getClip(clipUid)->renderToMidiSequence(notes, Track::ownVelocities, 0.0, Clip::noLengthLimit);

        bound.resolution = sequence->getMaxTransformResolution();
    }

    // Has to be asked before the notes are moved into the pool on the next line.
    bound.hasNoNoteOff = hasNoNoteOff(notes);
    bound.notes = pool.share(std::move(notes));
    return bound;
}

std::vector<ChildTrackSlices> collectChildTrackSlices(const Track& master, const std::vector<Uid>& clipUids,
                                                      const std::set<Uid>& childTrackUids, Playback::ReleasePool& pool)
{
    // Each record names all the requested child tracks, even those that add no slice to it.
    std::vector<ChildTrackSlices> records(clipUids.size(), { .childTrackUids = childTrackUids });

    for (const auto& child : master.getArrangement().getTracks())
    {
        if (child->isMaster() || !childTrackUids.contains(child->getUid()))
            continue;

        juce::MidiMessageSequence wholeTrack;
        child->renderToMidiSequence(wholeTrack);

        for (std::size_t index = 0; index < clipUids.size(); ++index)
        {
            const auto placement = master.getClipPlacement(clipUids[index]);
            const auto window = Window::withStartAndLength(placement.start, placement.length);
            const auto closed = isClosed(*child, window);

            addSlice(records[index], { child->getUid(), pool.share(cutSequence(wholeTrack, closed, window)), closed },
                     placement.length);
        }
    }

    return records;
}
} // namespace Orvanta::Bind
