#include "analysis/audio/AnalysisEngine.h"
#include "analysis/audio/FileAnalysis.h"
#include "analysis/audio/TestAudio.h"
#include "analysis/detection/AudioAnalyser.h"
#include "analysis/detection/DetectionChordSetManager.h"
#include "analysis/detection/DetectionTrack.h"
#include "analysis/midi/MidiAnalyser.h"
#include "core/music_theory/Chord.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "state/browse/Browse.h"
#include "support/FiguresAtSizes.h"
#include "support/MessageSteps.h"
#include "support/ShownEditor.h"
#include "support/Sizes.h"
#include "support/Target.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"
#include "ui/layout/main/MainEditorComponent.h"

#include <functional>
#include <optional>
#include <thread>

namespace Orvanta::Plugin
{
namespace
{
using namespace Orvanta::Testing;

constexpr double sampleRate = 48000.0;
constexpr int blockSize = 480;
constexpr std::chrono::seconds afterTheKey { 1 };

/** Long enough for a window just shown to have been painted whole, twice as the display asks for it. */
constexpr std::chrono::milliseconds editorOpening { 500 };

/** Hears the side-chain in real time, block by block. */
class SideChain
{
public:
    explicit SideChain(bool detects)
    {
        processor.prepare(sampleRate, blockSize);
        processor.settle();
        processor.set(ParameterIds::recordingModes, 1);
        processor.set(ParameterIds::detectRecording, detects ? 1 : 0);
    }

    void play(Samples& samples, bool inRealTime)
    {
        for (std::size_t start = 0; start + blockSize <= samples.size(); start += blockSize)
        {
            std::array<float*, 2> channels { samples.data() + start, samples.data() + start };
            processor.audioInput.setDataToReferTo(channels.data(), 2, blockSize);
            processor.runBlock();

            if (inRealTime)
                std::this_thread::sleep_for(std::chrono::duration<double>(blockSize / sampleRate));
        }
    }

    TestProcessor processor { RunBy::standalone, TestProcessor::Start::unprepared };
};

/** One second in real time per iteration, so 10 ms of CPU time are 1% of a core. Compare with detection off: the
    difference is what detection costs, on the audio thread and the analysis thread together. */
void sideChainForOneSecond(benchmark::State& state, bool detects, const std::vector<int>& pitches)
{
    SideChain sideChain(detects);
    Samples samples;
    appendSines(samples, pitches, 1.0, sampleRate);

    for (auto _ : state)
        sideChain.play(samples, true);

    setTarget(state, !detects ? "the processor alone" : pitches.empty() ? "idle" : "1% of a core above it");
}

void inRealTime(benchmark::internal::Benchmark* live)
{
    live->Iterations(3)->MeasureProcessCPUTime()->Unit(benchmark::kMillisecond);
}

/** A bar a chord, at 96 beats a minute in the recording and 120 in the MIDI file. */
constexpr int barsPerMinuteOfTheRecording = 24;
constexpr int chordsPerMinuteOfTheMidiFile = 30;

/** A recording of the song of C, G, Am and F, a bar each at 96 beats a minute, that lasts so many minutes. */
juce::File recordSong(int minutes)
{
    constexpr double songSampleRate = 44100.0;
    constexpr double secondsPerBar = 60.0 / barsPerMinuteOfTheRecording;
    constexpr int secondsPerRound = 10;
    const std::vector<int> bars[] { { 48, 60, 64, 67 }, { 55, 67, 71, 74 }, { 45, 57, 60, 64 }, { 53, 65, 69, 72 } };

    Samples round;

    for (const auto& pitches : bars)
        appendSines(round, pitches, secondsPerBar, songSampleRate);

    const auto file = testHome().getChildFile("song.wav");
    writeWav(file, round, songSampleRate, 1, minutes * 60 / secondsPerRound);
    return file;
}

/** What `start` sets off, timed until the analyser is done with its file and the key of its chords has been found, and
    a while after, for what follows from it. */
template <typename Analyser>
MessageSteps timedUntilTheKey(TestProcessor& processor, const Analyser& analyser, const std::function<void()>& start)
{
    const auto& browse = processor->getBrowse();
    const auto keyBefore = browse.getScaleAnalysis();
    std::optional<std::chrono::steady_clock::time_point> settled;

    const auto hasSettled = [&]
    {
        const auto now = std::chrono::steady_clock::now();

        if (!settled && !analyser.isAnalysingFile() && browse.getScaleAnalysis() != keyBefore)
            settled = now + afterTheKey;

        return settled && now >= *settled;
    };

    start();
    return timeMessageStepsUntil(hasSettled);
}

/** The chords that the analysis finds in the recording, all of which its detection must write: more than its bars,
    as the analysis hears the changes between them too. */
double numChordsOfTheRecording(const juce::File& file)
{
    using namespace Core::AudioAnalysis;
    AnalysisEngine engine(SilenceGate::Threshold::adaptive);
    analyseFile(file, engine, [] { return false; });
    return static_cast<double>(engine.drainChords().size());
}

/** One detection of the file, as the folder button of the Detect panel starts it. */
MessageSteps detectTimed(TestProcessor& processor, const juce::File& file)
{
    auto& analyser = processor->getAudioAnalyser();

    // The button keeps a detection that has not been saved before the file replaces it.
    constexpr auto isMidi = false;
    return timedUntilTheKey(processor, analyser, [&] { processor->detectFile(file, isMidi); });
}

/** A file detected at each size, and then again over the row that it left, which the second clears first: the longest
    that the message thread was busy at once, all the time it was busy, and the chords on the row after each. */
struct TwoDetections
{
    template <typename Detect, typename CountChords>
    void measure(int minutes, double chordsOfTheFile, const Detect& detect, const CountChords& numChords)
    {
        const auto size = std::to_string(minutes) + "min";
        const auto first = detect();
        longest.push_back({ size, first.longest.count() });
        busy.push_back({ size, first.total.count() });
        chords.push_back({ size, numChords() });
        checkRow(size, chordsOfTheFile, chords.back().value);

        const auto again = detect();
        longestAgain.push_back({ size, again.longest.count() });
        busyAgain.push_back({ size, again.total.count() });
        chordsAgain.push_back({ size, numChords() });
        checkRow(size + " again", chordsOfTheFile, chordsAgain.back().value);
    }

    /** Notes a row that does not hold every chord of its file, or holds more: a figure of a detection that lost chords
        says nothing. */
    void checkRow(const std::string& detection, double expected, double onTheRow)
    {
        if (onTheRow == expected)
            return;

        wrongRows += detection + ": " + std::to_string(static_cast<long>(onTheRow)) + " chords on the row of the "
                     + std::to_string(static_cast<long>(expected)) + " in the file; ";
    }

    void report(benchmark::State& state) const
    {
        if (!wrongRows.empty())
            failCase(state, wrongRows);

        reportFigureAtSizes(state, "longest_step_ms", longest);
        reportFigureAtSizes(state, "busy_ms", busy);
        reportFigureAtSizes(state, "chords", chords);
        reportFigureAtSizes(state, "again_longest_step_ms", longestAgain);
        reportFigureAtSizes(state, "again_busy_ms", busyAgain);
        reportFigureAtSizes(state, "again_chords", chordsAgain);
        setTarget(state, "longest step under 20 ms at each size, also again over the full row; busy and chords in "
                         "proportion to the song, and as many chords again");
    }

    std::vector<AtSize> longest, busy, chords, longestAgain, busyAgain, chordsAgain;
    std::string wrongRows;
};

/** The chords on the Detect row. */
double numDetectedChords(TestProcessor& processor)
{
    return static_cast<double>(processor->getAnalyseArrangement()->getMasterTrack()->getPlacedClips().size());
}

/** A file of each length, which `writeFile` makes and whose chords `countChords` gives, detected twice as `detect`
    asks for it, while the Browse page shows the Detect row. */
template <typename WriteFile, typename CountChords, typename Detect>
void detectEachLengthTwice(benchmark::State& state, const WriteFile& writeFile, const CountChords& countChords,
                           const Detect& detect)
{
    TwoDetections figures;

    for (auto _ : state)
        for (const auto minutes : { 15, 60, 120 })
        {
            const auto file = writeFile(minutes);
            TestProcessor processor;
            processor.set(ParameterIds::sectionATrackType, 1);
            const ShownEditor shown(*processor);

            // As a musician drops a file on an editor that has been open a while: its opening is timed elsewhere.
            const auto opened = std::chrono::steady_clock::now() + editorOpening;
            timeMessageStepsUntil([&] { return std::chrono::steady_clock::now() >= opened; });

            figures.measure(
                minutes, countChords(file, minutes), [&] { return detect(processor, shown, file); },
                [&] { return numDetectedChords(processor); });
            file.deleteFile();
        }

    figures.report(state);
}

/** A long recording detected from its file, until its chords are in, saved and have given the key; then again. */
void BigSongDetectFromAudioFile(benchmark::State& state)
{
    detectEachLengthTwice(
        state, recordSong, [](const juce::File& file, int) { return numChordsOfTheRecording(file); },
        [](TestProcessor& processor, const ShownEditor&, const juce::File& file)
        { return detectTimed(processor, file); });
}

/** A MIDI file of the song of C, G, Am and F, a bar each at 120 beats a minute, that lasts so many minutes. */
juce::File writeSong(int minutes)
{
    constexpr int ticksPerBeat = 960;
    constexpr int ticksPerBar = 4 * ticksPerBeat;
    const std::vector<int> bars[] { { 48, 60, 64, 67 }, { 55, 67, 71, 74 }, { 45, 57, 60, 64 }, { 53, 65, 69, 72 } };

    juce::MidiMessageSequence notes;

    for (int index = 0; index < minutes * chordsPerMinuteOfTheMidiFile; ++index)
    {
        const auto start = index * ticksPerBar;

        for (const auto key : bars[index % std::size(bars)])
        {
            notes.addEvent(juce::MidiMessage::noteOn(1, key, std::uint8_t { 100 }), start);
            notes.addEvent(juce::MidiMessage::noteOff(1, key), start + ticksPerBar);
        }
    }

    juce::MidiFile song;
    song.setTicksPerQuarterNote(ticksPerBeat);
    song.addTrack(notes);

    const auto file = testHome().getChildFile("song.mid");
    file.deleteFile();
    juce::FileOutputStream stream(file);
    song.writeTo(stream);
    return file;
}

/** A long MIDI file dropped on the editor, until its chords are in, saved and have given the key; then again. */
void BigSongDetectFromMidiFile(benchmark::State& state)
{
    detectEachLengthTwice(
        state, writeSong, [](const juce::File&, int minutes) { return minutes * chordsPerMinuteOfTheMidiFile; },
        [](TestProcessor& processor, const ShownEditor& shown, const juce::File& file)
        {
            // Dropped in a step of the message loop, as a user's drop comes.
            return timedUntilTheKey(
                processor, processor->getMidiAnalyser(),
                [&]
                {
                    juce::MessageManager::callAsync(
                        [&] { shown.editor->getMainEditor().filesDropped({ file.getFullPathName() }, 0, 0); });
                });
        });
}

/** The end of one step of a file's delivery over a long Detect row, where what a save would write is published: after
    a step of the clearing that deletes the clip that starts last, as a file's detection clears the row it replaces,
    and after a step that appends a chord, as its delivery does. */
struct RowStepEnds
{
    double clearing = 0.0, appending = 0.0;
};

RowStepEnds measureRowStepEnds(int numChords)
{
    using Core::Analysis::DetectionTrack::appendChord;
    using Core::Sequencer::ActionContext;
    using Core::Sequencer::UndoManager;
    using Clock = std::chrono::steady_clock;
    constexpr int numSteps = 41;

    TestProcessor processor;
    auto& row = *processor->getAnalyseArrangement();
    auto& undoManager = processor->getUndoManager();
    const auto chord = Core::MusicTheory::ChordsData::getInstance()->identifyChord({ 60, 64, 67 });

    {
        const UndoManager::ScopedEdit oneEdit(undoManager);

        for (int index = 0; index < numChords; ++index)
            appendChord(row, chord, bar, ActionContext::unrecorded());
    }

    processor.settle();
    const UndoManager::ResumableTransaction take(undoManager, "Detect");

    const auto timeTheEndOf = [&](const std::function<void()>& step)
    {
        Clock::time_point lastWrite;

        {
            const UndoManager::ResumableTransaction::Scope takesOwnWrites(take);
            step();
            lastWrite = Clock::now();
        }

        return millisecondsSince(lastWrite);
    };

    std::vector<double> clearings, appendings;

    for (int step = 0; step < numSteps; ++step)
        clearings.push_back(timeTheEndOf(
            [&] { row.deleteClip(row.getMasterTrack()->getPlacedClips().back().clipUid, ActionContext::userEdit()); }));

    for (int step = 0; step < numSteps; ++step)
        appendings.push_back(timeTheEndOf([&] { appendChord(row, chord, bar, ActionContext::userEdit()); }));

    return { .clearing = median(clearings), .appending = median(appendings) };
}

/** What the end of a step of a file's detection costs over a Detect row of three lengths, as it clears the row and as
    it appends to it: each is one edit, whose end publishes what a save would write. */
void BigSongDetectRowStepEnd(benchmark::State& state)
{
    const FiguresAtSizes<RowStepEnds> figures(state, { 900, 3600, 7200 }, measureRowStepEnds);
    figures.report("clearing_step_end_ms", &RowStepEnds::clearing);
    figures.report("appending_step_end_ms", &RowStepEnds::appending);
    setTarget(state, "a clearing step's end at 7200 chords under 1 ms, and within 2 times the figure at 900");
}

BENCHMARK_CAPTURE(sideChainForOneSecond, off, false, { 48, 60, 64, 67 })->Apply(inRealTime);
BENCHMARK_CAPTURE(sideChainForOneSecond, chord, true, { 48, 60, 64, 67 })->Apply(inRealTime);
BENCHMARK_CAPTURE(sideChainForOneSecond, silence, true, {})->Apply(inRealTime);
BENCHMARK(BigSongDetectFromAudioFile)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BigSongDetectFromMidiFile)->Iterations(1)->Unit(benchmark::kSecond);
BENCHMARK(BigSongDetectRowStepEnd)->Iterations(1)->Unit(benchmark::kSecond);
} // namespace
} // namespace Orvanta::Plugin
