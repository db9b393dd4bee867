#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <map>
#include <optional>
#include <set>

/** What the bind model prepares for live playing. Times are in ticks, and every sequence has its pairs matched.

    The audio thread may copy any of the shared pointers and drop it whenever it likes: the model frees the object. */
namespace Orvanta::Bind
{
using Core::Sequencer::noUid;
using Core::Sequencer::Uid;

using SharedNotes = std::shared_ptr<const juce::MidiMessageSequence>;

inline bool hasNoNoteOff(const juce::MidiMessageSequence& notes)
{
    return notes.getNumEvents() > 0
           && std::ranges::none_of(notes, [](const auto* event) { return event->message.isNoteOff(); });
}

/** The clip that one key plays. */
struct BoundClip
{
    Uid arrangementUid = noUid;
    Uid trackUid = noUid;
    Uid clipUid = noUid;

    /** The length that the notes loop over; negative when they do not. */
    double resolution = -1.0;

    /** From the clip's start. Never null. */
    SharedNotes notes {};

    /** There are notes and none of them ends: they sound until they are stopped. */
    bool hasNoNoteOff = false;
};

/** What one child track plays under one bound clip. */
struct ChildTrackSlice
{
    Uid trackUid = noUid;

    /** From the bound clip's start. Never null. */
    SharedNotes notes {};

    /** Every note ends within the slice, which can therefore loop. An open slice is played once. */
    bool closed = false;
};

/** What all child tracks play under one bound clip. */
struct ChildTrackSlices
{
    enum class Mode
    {
        /** No slice has anything to play over time. */
        none,

        /** Only open slices have. */
        open,

        /** At least one closed slice has. */
        closed
    };

    std::map<Uid, ChildTrackSlice> slices {};
    Mode mode = Mode::none;

    /** The bound clip's; negative while no slice has content. */
    double length = -1.0;

    /** The topmost track with a closed slice that has content. */
    Uid firstClosedTrackUid = noUid;

    /** All that are bound, whether or not they have a slice here. */
    std::set<Uid> childTrackUids {};
};

/** The bound keys together with what they play, so that the two always agree. Never changed once published; no
    operation allocates. */
struct Snapshot
{
    struct Entry
    {
        BoundClip clip {};

        /** Never null. */
        std::shared_ptr<const ChildTrackSlices> childTracks {};
    };

    /** The index of the entry that the key plays. */
    std::optional<std::size_t> findKey(int key) const
    {
        const auto found = std::ranges::lower_bound(keys, key);

        if (found == keys.end() || *found != key)
            return std::nullopt;

        return static_cast<std::size_t>(found - keys.begin());
    }

    /** These two take a result of findKey(). */
    const BoundClip& getBoundClip(std::size_t index) const { return entries[index].clip; }
    const auto& getChildTrackSlices(std::size_t index) const { return entries[index].childTracks; }

    /** Ascending, and never more than there are entries. None while a chord is being edited. */
    std::vector<std::uint8_t> keys {};

    std::vector<Entry> entries {};
};
} // namespace Orvanta::Bind
