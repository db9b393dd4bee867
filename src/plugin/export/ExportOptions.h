#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace Orvanta::Plugin
{
/** The numbers are the item ids of the export pop-up's choices. */
enum class ExportRange
{
    loop = 1,
    arrangement = 2
};

enum class ChordSetExportSource
{
    detection = 1,
    mainTrack = 2,
    browsedChordSet = 3
};

struct AudioExportOptions
{
    juce::File file;
    int bitsPerSample = 24;
    double sampleRate = 48000.0;

    /** Turns the whole file down when it would clip. */
    bool antiClip = false;

    ExportRange range = ExportRange::arrangement;

    /** How many threads render the tracks side by side; 0 leaves it to the machine's cores. The file is the same
        whatever the number. */
    int renderThreads = 0;
};

/** Where tests watch an audio export's thread, or make it fail. Left empty, the export runs as it should. */
struct ExportHooks
{
    /** Starts the export's thread in JUCE's place; true when it runs. */
    std::function<bool(juce::Thread&)> startThread;

    /** Called on the export's thread once each block is rendered, while the engines may still use its workers. */
    std::function<void()> onBlockRendered;

    /** Called on the export's thread once each stretch of the file is written. */
    std::function<void()> onChunkWritten;
};

struct MidiExportOptions
{
    juce::File file;
    bool useLoopRange = false;
    bool singleTrack = false;
};
} // namespace Orvanta::Plugin
