#pragma once

#include <memory>

namespace Orvanta::Core::Sequencer
{
class Arrangement;
class Project;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::Plugin
{
/** The six arrangements that every project has, each with a master track. Message thread only. */
struct DefaultArrangements
{
    using Handle = std::shared_ptr<Core::Sequencer::Arrangement>;

    /** Those that a restored project has brought along. Of two with one identifier the later is taken. */
    static DefaultArrangements findIn(const Core::Sequencer::Project& project);

    /** Fills the empty slots, outside the undo history and without telling observers. */
    void createMissing(Core::Sequencer::Project& project);

    /** The one that the user composes in. */
    Handle main;

    // The two rows of the Browse page.
    Handle chordSet;
    Handle scaleChordSet;

    // These two are never saved.
    Handle preview;
    Handle circleOfFifthsPreview;

    /** Receives detected chords. */
    Handle analyse;
};
} // namespace Orvanta::Plugin
