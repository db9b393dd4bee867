#pragma once

#include "core/sequencer/base/UidOwner.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <vector>

namespace Orvanta::Core::Sequencer
{
class Project;
}

namespace Orvanta::UI::Layout
{
/** Turns dragged chord clips into the MIDI file that a drag carries out of the window. Message thread only. */
class MidiDragExport
{
public:
    using Uid = Core::Sequencer::Uid;

    static constexpr int ticksPerQuarterNote = 960;

    /** One dragged clip, named in the arrangement it was picked from. */
    struct Entry
    {
        Uid arrangementUid = Core::Sequencer::noUid;
        Uid trackUid = Core::Sequencer::noUid;
        Uid clipUid = Core::Sequencer::noUid;
    };

    /** One track per source track, in ascending order of arrangement and track uid, the earliest clip at tick 0. Each
       note ends a tick early, so that hosts do not join repeated chords. Clips that are gone or on no track are left
       out. */
    static juce::MidiFile render(const Core::Sequencer::Project& project, const std::vector<Entry>& entries);

    /** Writes the rendered file; false when it could not be written. */
    static bool write(const juce::MidiFile& midi, const juce::File& file);
};
} // namespace Orvanta::UI::Layout
