#pragma once

#include "core/sequencer/base/UidOwner.h"
#include "ui/utility/ClipSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>
#include <vector>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
class Clip;
class Track;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

/** What the menus of the main track, the chord pads and the sketch rows do with a set of clips: send them to a sketch
    row or to the main track, and tidy a row. Each operation that receives chords shows the row that got them in the
    main track strip. Message thread only. */
namespace Orvanta::UI::Utility::ClipActions
{
using Arrangement = Core::Sequencer::Arrangement;
using Clip = Core::Sequencer::Clip;
using Track = Core::Sequencer::Track;
using Uid = Core::Sequencer::Uid;
using Clips = std::set<std::shared_ptr<Clip>>;

inline constexpr int numSketches = 7;

/** A sketch row holds at most this many chords, each one chord duration long. */
inline constexpr int maxSketchSlots = 8;

/** As the sketch to leave out of addSketchSubMenu(). */
inline constexpr int noSketch = -1;

/** Where pasted clips go on the main track. */
enum class PasteMode
{
    /** Over whatever lies there. */
    replace,

    /** The main track's clips from there on move later to make room, and one that lies across is cut in two. */
    insert
};

/** Adds "Add to Sketch ..." with an item for every sketch row but one; row i has the item id baseItemId + i. */
void addSketchSubMenu(juce::PopupMenu& menu, const Plugin::PluginAudioProcessor& processor, int baseItemId,
                      int sketchToLeaveOut, bool enabled);

/** Appends copies of the clips to a sketch row, one chord duration each, as many as it has room for. When the row
    holds chords already the user is asked whether to replace them. */
void addToSketch(Plugin::PluginAudioProcessor& processor, int sketchIndex, const Clips& clips);

/** Pastes the clips of the source arrangement after the main track's last clip. */
void appendToMainTrack(Plugin::PluginAudioProcessor& processor, const Clips& clips, const Arrangement& source);

/** Pastes the clips of the source arrangement at the play position, floored to the grid. */
void insertAtPlayhead(Plugin::PluginAudioProcessor& processor, const Clips& clips, const Arrangement& source,
                      PasteMode mode);

/** Places copies of the clips of the source arrangement on the main track from the position on, spaced as they are,
    as one undo step; then selects the copies and shows the main track. Clips that lie on several tracks or in several
    arrangements place nothing. */
void pasteToMain(Plugin::PluginAudioProcessor& processor, const Clips& clips, const Arrangement& source,
                 double position, PasteMode mode);

/** Appends copies of the clips to the main track in the order of their starts, one chord duration each. Opens no undo
    step of its own. */
void appendChordsToMainTrack(Plugin::PluginAudioProcessor& processor, const Clips& clips);

/** Moves the clips, given in order, to follow each other from where the first one starts. Opens no undo step of its
    own. */
void removeEmptySpaces(const std::vector<Uid>& clipUids, Track& track);

/** Deletes every clip of the track, and takes those that were selected out of the selection first. Opens no undo step
    of its own. */
void deleteAllClips(Track& track, ClipSelection* selection);

/** Sets the voice grouping of the chord clips to the voicing that was extracted last. Opens no undo step of its own.
 */
void applyExtractedVoicing(const Clips& clips);

/** A voicing was extracted that applyExtractedVoicing() can lay over chords. */
bool hasExtractedVoicing(const Plugin::PluginAudioProcessor& processor);

/** Has the Browse page list the scales that fit the chords of the clips, and select the best. */
void detectScaleOfClips(Plugin::PluginAudioProcessor& processor, const Clips& clips);

/** Empty when the index is not that of a sketch row. */
juce::String getSketchName(const Plugin::PluginAudioProcessor& processor, int index);

//======================================================================================================================
struct ClipsExtent
{
    double start = 0.0;

    /** From the earliest start to the latest end. */
    double span = 0.0;

    /** All clips lie on one track of one arrangement. */
    bool onOneTrack = true;
};

/** Measured on the tracks that hold the clips. */
ClipsExtent getClipsExtent(const Clips& clips);

/** The core of pasteToMain(), for any target track. Returns the uids of the copies placed. */
std::vector<Uid> placeClipsOnTrack(const Clips& clips, const Arrangement& source, Track& target, double position,
                                   PasteMode mode);

/** By their starts on the tracks that hold them; a clip that is on no track counts as starting at 0. */
std::vector<std::shared_ptr<Clip>> sortClips(const Clips& clips);
} // namespace Orvanta::UI::Utility::ClipActions
