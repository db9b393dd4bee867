/*
 * Tests the stages that turn audio into chord names, first each alone and then joined in
 * AnalysisEngine and analyseFile. Samples pass through buffering, resampling, peak finding and
 * chroma to the chord decision, while a silence gate ends chords. The helpers at the top build
 * chroma by pitch class and feed an engine block by block. An engine keeps the chords it finds
 * until drainChords takes them, and a chord still sounding at the end of a pushed stream needs
 * emitCurrentChord first. The file tests write a real file, often alter its header bytes, and
 * count how often analyseFile asks whether to give up.
 */
#include "analysis/audio/AnalysisEngine.h"
#include "analysis/audio/FileAnalysis.h"
#include "analysis/audio/SpectralPeaks.h"
#include "analysis/audio/TestAudio.h"
#include "core/music_theory/Chord.h"
#include "support/TemporaryHome.h"

#include <juce_audio_formats/juce_audio_formats.h>

#include <gtest/gtest.h>

#include <numbers>

namespace Orvanta::Core::AudioAnalysis
{
namespace
{
using namespace Orvanta::Testing;

// Semitones above C. The enum is unscoped so that its names convert to int in the tables of cases
// below.
enum PitchClass
{
    C = 0,
    D = 2,
    Eb = 3,
    E = 4,
    F = 5,
    Gb = 6,
    G = 7,
    A = 9,
    Bb = 10,
    B = 11
};

std::size_t binOf(int pitchClass)
{
    // Chroma bins start at A: A is (9 + 3) % 12 = bin 0, and C is bin 3.
    return static_cast<std::size_t>((pitchClass + 3) % 12);
}

ChromaFrame frameOf(const std::vector<WeightedPitchClass>& weights)
{
    ChromaFrame frame {};

    // Pitch classes not listed stay at zero, and one listed twice keeps its last weight, on which
    // a case with equal strong and probe notes relies.
    for (const auto& [pitchClass, weight] : weights)
        frame[binOf(pitchClass)] = weight;

    return frame;
}

ChromaProfile profileOf(const std::vector<WeightedPitchClass>& weights)
{
    // The weighting over eight frames is normalised, so eight equal frames give back the weights
    // passed in, and thresholds can be tested with plain numbers.
    return computeWeightedChroma(std::vector(8, frameOf(weights)));
}

float weightIn(const ChromaProfile& profile, int pitchClass)
{
    // The result of the search is used unchecked, so the profile must contain the pitch class.
    return std::ranges::find(profile, pitchClass, &WeightedPitchClass::pitchClass)->weight;
}

// Pushes the samples in blocks and lets the engine work off each before the next arrives. The
// block size must be above 0. A failed assertion here leaves only this helper, and the calling
// test goes on.
void play(AnalysisEngine& engine, std::span<const float> samples, std::size_t blockSize)
{
    for (std::size_t start = 0; start < samples.size(); start += blockSize)
    {
        engine.push(samples.subspan(start, std::min(blockSize, samples.size() - start)));

        // A limit on the steps makes an engine that always claims more work fail instead of
        // hanging the tests.
        for (int steps = 0; engine.step(); ++steps)
            ASSERT_LT(steps, 20) << "The engine never comes to rest.";
    }
}

TEST(RingBufferInput, KeepsTheOrderAcrossItsEndAndDropsWhatDoesNotFit)
{
    RingBufferInput ring(4, RingBufferInput::Memory::atFirstAdd);
    Samples taken(8);
    ring.add(Samples { 1, 2, 3 });
    ring.take(std::span(taken).first(2));
    // One of the four places is still taken by the 3, so 4, 5 and 6 fit, running over the buffer's
    // end, and the 7 is dropped.
    ring.add(Samples { 4, 5, 6, 7 });

    // Shrinking to the size of the returned span lets the comparison check the number of samples
    // taken as well as their order.
    taken.resize(ring.take(taken).size());
    EXPECT_EQ(taken, (Samples { 3, 4, 5, 6 }));
}

TEST(CaptureNetwork, CutsOverlappingFramesFromOneBlockAStep)
{
    Samples ramp(4096);
    // The ramp starts at 1 so that the first sample can be told from the zeros that pad the first
    // frame.
    std::iota(ramp.begin(), ramp.end(), 1.0f);
    CaptureNetwork capture;
    capture.add(ramp);

    std::deque<AudioFrame> frames;
    std::vector<std::size_t> frameCounts;

    while (capture.runCaptureStep(frames))
        frameCounts.push_back(frames.size());

    // The 4096 samples take four steps of 1024, and every second step completes a frame, so frames
    // start 2048 samples apart.
    ASSERT_EQ(frameCounts, (std::vector<std::size_t> { 0, 1, 1, 2 }));
    // The first frame is 2048 zeros and then samples 1 to 2048; the second is the whole ramp, so
    // the two share half their samples.
    EXPECT_EQ(frames[0][2047], 0.0f);
    EXPECT_EQ(frames[0][2048], 1.0f);
    EXPECT_TRUE(std::ranges::equal(frames[1], ramp));
}

TEST(Resampler, ConvertsWithTheRatioOfTheRatesInSinglePrecision)
{
    constexpr double inputRate = 48000.0, seconds = 4.0, frequency = 1000.0;
    Samples input(static_cast<std::size_t>(seconds * inputRate));

    for (std::size_t n = 0; n < input.size(); ++n)
        input[n] =
            static_cast<float>(std::sin(2.0 * std::numbers::pi * frequency * static_cast<double>(n) / inputRate));

    Resampler resampler;
    ASSERT_TRUE(resampler.setInputSampleRate(inputRate));
    Samples output;

    for (std::size_t start = 0; start < input.size(); start += samplesPerStep)
        resampler.process(std::span(input).subspan(start, std::min<std::size_t>(samplesPerStep, input.size() - start)),
                          output);

    // Linear interpolation, from a silent sample before the first, at every step of input samples per output sample.
    const auto maxDifferenceWithStep = [&](double step)
    {
        // Returns the largest error between the output and an interpolation made here with the
        // given step, so that two candidate steps can be judged against the same output.
        float largest = 0.0f;

        // Adding 1 to the position keeps the index inside the input even at the last output sample
        // compared.
        for (std::size_t k = 0; k < output.size() && static_cast<double>(k) * step + 1.0 < input.size(); ++k)
        {
            const auto position = static_cast<double>(k) * step;
            const auto index = static_cast<std::size_t>(position);
            const auto before = index == 0 ? 0.0 : input[index - 1];
            // Position 2.25 gives input[1] + 0.25 x (input[2] - input[1]): the output runs one
            // input sample behind, and position 0 gives silence.
            const auto expected = before + (position - static_cast<double>(index)) * (input[index] - before);
            largest = std::max(largest, std::abs(output[k] - static_cast<float>(expected)));
        }

        return largest;
    };

    // Rates and quotient are single precision; only the inverse is taken in double. The two steps
    // differ minutely, but the position is k times the step, so the gap grows with k, and it takes
    // seconds of audio to show.
    const auto singleRatio =
        static_cast<double>(static_cast<float>(analysisSampleRate) / static_cast<float>(inputRate));
    // Without enough output the comparison below would pass on few samples or none, since the
    // largest difference starts at 0.
    EXPECT_GT(output.size(), 176000u);
    EXPECT_LT(maxDifferenceWithStep(1.0 / singleRatio), 1.0e-5f);
    EXPECT_GT(maxDifferenceWithStep(inputRate / analysisSampleRate), 1.0e-4f) << "the two ratios drift apart";
}

TEST(SpectralPeaks, PutsAFlatTopAtItsCentreWithItsValueOnlyWhereItFalls)
{
    // The spectrum has frameSize / 2 + 1 bins, from 0 Hz to half the sample rate.
    constexpr double hertzPerBin = analysisSampleRate / frameSize;
    std::vector<float> magnitudes(frameSize / 2 + 1, 0.0f);
    const auto set = [&](std::size_t firstBin, std::initializer_list<float> values)
    { std::ranges::copy(values, magnitudes.begin() + static_cast<std::ptrdiff_t>(firstBin)); };

    set(3, { 2, 2 });           // on the lowest bin searched, with no rise before it
    set(10, { 1, 5, 5, 5, 1 }); // falls after three bins
    set(20, { 1, 4, 4, 0 });    // falls after two
    set(30, { 1, 3, 3, 6, 1 }); // rises again
    set(40, { 6, 3, 3, 1 });    // is reached by falling
    set(2047, { 1, 1 });        // ends the spectrum

    // The flat tops lie at the middle of their equal bins: 11 to 13 give 12, and 21 and 22 give
    // 21.5. The single maxima are refined by a parabola through their neighbours: 3, 6, 1 moves
    // the peak by 0.5 x (3 - 1) / (3 - 12 + 1) = -0.125 bins and lifts it to 6.0625. At bin 40 the
    // neighbours are 0 and 3, which gives +1/6 and 6.125.
    const std::vector<SpectralPeak> expected {
        { 12.0 * hertzPerBin, 5.0 },
        { 21.5 * hertzPerBin, 4.0 },
        { (33.0 - 0.125) * hertzPerBin, 6.0625 },
        { (40.0 + 1.0 / 6.0) * hertzPerBin, 6.125 },
    };

    // The peaks come in order of frequency, so a limit of three drops the highest one although it
    // is the strongest. The frequency limit includes a peak that lies exactly on it.
    const struct
    {
        double maxFrequency;
        std::size_t maxPeaks, numPeaks;
    } cases[] {
        { analysisSampleRate, 48, expected.size() },
        { analysisSampleRate, 3, 3 },
        { 12.0 * hertzPerBin, 48, 1 },
        { 21.5 * hertzPerBin, 48, 2 },
    };

    for (const auto& [maxFrequency, maxPeaks, numPeaks] : cases)
    {
        const auto peaks = findSpectralPeaks(magnitudes, maxFrequency, maxPeaks);
        ASSERT_EQ(peaks.size(), numPeaks) << maxFrequency << " " << maxPeaks;

        for (std::size_t i = 0; i < peaks.size(); ++i)
        {
            EXPECT_NEAR(peaks[i].frequency, expected[i].frequency, 1.0e-9) << i;
            EXPECT_DOUBLE_EQ(peaks[i].magnitude, expected[i].magnitude) << i;
        }
    }
}

TEST(ChromaNetwork, MeasuresASineChord)
{
    Samples samples;
    appendSines(samples, { 48, 60, 64, 67 }, 0.1, analysisSampleRate);
    AudioFrame frame;
    // The 0.1 seconds of sound must cover a whole frame, since this reads exactly one.
    std::copy_n(samples.begin(), frame.size(), frame.begin());

    const auto chroma = ChromaNetwork().computeChroma(frame);
    // C sounds in two octaves and E and G in one each, so theirs is about half its weight. In the
    // bass only the C is expected, from pitch 48.
    const auto treble = frameOf({ { C, 1.0f }, { E, 0.491f }, { G, 0.490f } });
    const auto bass = frameOf({ { C, 1.0f } });

    // All the bins are compared, so that sound leaking into a pitch class that was not played
    // fails too.
    for (std::size_t bin = 0; bin < treble.size(); ++bin)
    {
        EXPECT_NEAR(chroma.treble[bin], treble[bin], 0.002f) << bin;
        EXPECT_NEAR(chroma.bass[bin], bass[bin], 0.002f) << bin;
    }
}

TEST(ChromaProfile, WeighsTheSeventhFrameMost)
{
    // Frame i holds pitch class i alone, so each weight read back is that of one frame. The eight
    // numbers add up to 4.7314, the level given to every frame, so dividing by their sum leaves
    // exactly these values.
    const float expected[] { 0.0990f, 0.1981f, 0.3497f, 0.5446f, 0.7483f, 0.9070f, 0.9698f, 0.9149f };
    std::vector<ChromaFrame> frames;

    for (int i = 0; i < 8; ++i)
        frames.push_back(frameOf({ { i, 4.7314f } }));

    for (int i = 0; i < 8; ++i)
        EXPECT_NEAR(weightIn(computeWeightedChroma(frames), i), expected[i], 2.0e-4f);
}

TEST(ChromaProfile, PicksAClearBassAndTheNotesThatStandOut)
{
    // The notes are expected strongest first, hence 67 before 64, and the D at 0.2 is too weak to
    // be picked.
    const auto treble = profileOf({ { C, 1.0f }, { G, 0.8f }, { E, 0.7f }, { D, 0.2f } });

    // The limit for a bass note lies between 0.34 and 0.36. A clear one is put first, in the
    // octave from 48, below the treble notes from 60.
    EXPECT_EQ(pickChordNotes(treble, profileOf({ { C, 0.36f } })).pitches, (std::vector { 48, 60, 67, 64 }));
    EXPECT_EQ(pickChordNotes(treble, profileOf({ { C, 0.34f } })).pitches, (std::vector { 60, 67, 64 }));
}

TEST(ChromaProfile, FavoursTheTonesOfTheLikelyQuality)
{
    // With C as root, the strong note suggests the quality and the factor says what becomes of the
    // probe: beside a strong E, a B rises from 0.1 to 0.12 and a Bb falls to 0.06. Where both are
    // the same note, the weight of 0.9 counts.
    const struct
    {
        int strong, probe;
        float factor;
    } cases[] { { E, B, 1.2f }, { E, Bb, 0.6f }, { Eb, Bb, 1.1f }, { F, F, 1.0f },  { F, E, 0.7f },
                { D, F, 0.4f }, { D, B, 0.8f },  { Gb, Gb, 1.0f }, { Gb, G, 0.3f }, { E, G, 1.0f } };

    for (const auto& [strong, probe, factor] : cases)
    {
        auto profile = profileOf({ { probe, 0.1f }, { C, 1.0f }, { strong, 0.9f } });
        // Must be read before weightByRoot, which changes the profile in place.
        const auto before = weightIn(profile, probe);
        weightByRoot(profile, C);
        EXPECT_NEAR(weightIn(profile, probe) / before, factor, 1.0e-4f) << strong << " " << probe;
    }
}

TEST(ChordDecision, ReportsAChordWhenItsRootOrThirdChanges)
{
    const std::vector<int> cMajor { C, E, G }, cMajor7 { C, E, G, B }, cMinor { C, Eb, G }, aMinor { A, C, E };
    // Cmaj7 and Cmaj share root and third, so going from one to the other reports nothing new.
    // Four frames of A minor are too few to count as a change. A lone note, or all twelve at once,
    // gives no chord.
    const struct
    {
        std::vector<std::pair<std::vector<int>, int>> framesOfChords;
        const char* names;
    } cases[] {
        { { { cMajor, 24 }, { cMinor, 24 }, { aMinor, 24 } }, "Cmaj Cm Am" },
        // Whether a change or the end closes it, a segment is named from its windows, and not after its last one.
        { { { cMajor7, 24 }, { cMajor, 24 } }, "Cmaj7" },
        { { { cMajor7, 24 }, { cMajor, 24 }, { aMinor, 24 } }, "Cmaj7 Am" },
        { { { cMajor, 24 }, { cMajor7, 4 } }, "Cmaj" },
        { { { cMajor, 24 }, { aMinor, 4 }, { cMajor, 24 } }, "Cmaj" },
        { { { { C }, 24 } }, "" },
        { { { { 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11 }, 24 } }, "" },
    };

    for (const auto& [framesOfChords, names] : cases)
    {
        ChordDecision decision;
        MusicTheory::ChordList chords;

        for (const auto& [notes, numFrames] : framesOfChords)
        {
            // The first note of each list becomes the bass, so the order within a chord matters: A
            // minor has to begin with A.
            Chroma chroma { .bass = frameOf({ { notes.front(), 1.0f } }) };

            for (const auto note : notes)
                chroma.treble[binOf(note)] = 1.0f;

            for (int i = 0; i < numFrames; ++i)
                chords.push_back(decision.addFrame(chroma));
        }

        // The last chord is followed by no change that would close it, so it has to be asked for.
        chords.push_back(decision.emitCurrentChord());
        // A frame that completes no chord leaves a null entry, which has to go before the names
        // are read.
        std::erase(chords, nullptr);
        EXPECT_EQ(namesOf(chords), names);
    }
}

TEST(SilenceGate, ClosesAtTheNinthSilentCheckAndAdaptsOnlyWhenAsked)
{
    constexpr float quiet = 1.0e-4f;
    SilenceGate fixed(SilenceGate::Threshold::fixed), adaptive(SilenceGate::Threshold::adaptive);

    // While the fixed gate answers false, the second call is made too, so both gates hear all 31
    // checks.
    for (int i = 0; i < 31; ++i)
        EXPECT_FALSE(fixed.checkSilence(quiet) || adaptive.checkSilence(quiet));

    // The steady level has raised the adaptive threshold until that same level counts as silent.
    // After reset it no longer does.
    EXPECT_TRUE(adaptive.isSilent(quiet));
    adaptive.reset();
    EXPECT_FALSE(adaptive.isSilent(quiet));

    // Each round has one check above the threshold and one of pure silence. The sound in between
    // does not start the count over: after eight silences the gate is still open, and the ninth
    // closes it.
    for (int i = 0; i < 9; ++i)
    {
        EXPECT_FALSE(fixed.isClosed() || fixed.checkSilence(quiet));
        fixed.checkSilence(0.0f);
    }

    EXPECT_TRUE(fixed.isClosed());
}

TEST(AnalysisEngine, HearsLiveBlocksOfAnySizeThroughNonFiniteSamples)
{
    const std::pair<double, std::size_t> cases[] { { 44100.0, 512 }, { 48000.0, 63 }, { 96000.0, 4096 } };

    for (const auto& [sampleRate, blockSize] : cases)
    {
        auto samples = sineProgression(sampleRate);

        // NaN and infinity alternate, one at every thousandth sample; a single one left in a
        // running sum would spoil everything computed after it.
        for (std::size_t i = 0; i < samples.size(); i += 1000)
            samples[i] = i % 2000 == 0 ? NAN : INFINITY;

        AnalysisEngine engine(SilenceGate::Threshold::fixed);
        engine.setSampleRate(sampleRate);
        play(engine, samples, blockSize);

        const auto chords = engine.drainChords();
        // Asserted, not just expected, so that front() is not reached with an empty list.
        ASSERT_EQ(namesOf(chords), progressionNames) << sampleRate;
        EXPECT_EQ(chords.front()->getMidiPitches(), (std::vector { 48, 60, 64, 67 }));
    }
}

TEST(AnalysisEngine, KeepsEveryChordOfALongStreamUntilItIsDrained)
{
    // More than a queue of a thousand would hold.
    constexpr int numChords = 1030;
    AnalysisEngine engine(SilenceGate::Threshold::fixed);
    engine.setSampleRate(manyChordsSampleRate);
    // Nothing is drained while the stream plays, so all the chords have to wait in the engine.
    play(engine, alternatingChords(numChords), samplesPerStep);
    engine.emitCurrentChord();

    EXPECT_EQ(namesOf(engine.drainChords()), alternatingChordNames(numChords));
}

TEST(AnalysisEngine, CountsSilenceOnlyAsItArrives)
{
    Samples samples;
    appendSines(samples, { 48, 60, 64, 67 }, 1.0, analysisSampleRate);
    // Fills up with zeros to 48 blocks of 1024. This silence after the chord is too short to close
    // the gate.
    samples.resize(49152);
    AnalysisEngine engine(SilenceGate::Threshold::fixed);
    play(engine, samples, 1024);

    // Twenty steps without new input are more than the nine silent checks that end a chord, so an
    // engine that counted idle steps as silence would report it here.
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(engine.step());

    EXPECT_EQ(namesOf(engine.drainChords()), "");
    // Parentheses give 8192 zero samples, where braces would give a list of one. With the silence
    // already heard they are enough to end the chord.
    play(engine, Samples(8 * 1024), 1024);
    EXPECT_EQ(namesOf(engine.drainChords()), "Cmaj");
}

TEST(AnalysisEngine, ASilenceEndsTheChordAfterTheSameTimeWhateverTheBlockSize)
{
    std::vector<std::size_t> silenceHeard;

    for (const std::size_t blockSize : { 32, 128, 1024 })
    {
        Samples chord;
        appendSines(chord, { 48, 60, 64, 67 }, 1.0, analysisSampleRate);
        AnalysisEngine engine(SilenceGate::Threshold::fixed);
        play(engine, chord, blockSize);

        const Samples silence(blockSize);
        std::size_t heard = 0;

        // Draining takes the chord away, which does no harm, as only the silence needed is
        // measured. The limit ends the loop if no chord ever comes.
        while (engine.drainChords().empty() && heard < 20 * 1024)
        {
            play(engine, silence, blockSize);
            heard += blockSize;
        }

        silenceHeard.push_back(heard);
    }

    // Nine checks of a step's worth of samples each, the first of them perhaps cut short.
    for (const auto heard : silenceHeard)
        EXPECT_GE(heard, 8u * 1024u);

    // The blocks may fall differently against the engine's steps, but by no more than one step of
    // 1024 samples.
    EXPECT_LE(std::ranges::max(silenceHeard) - std::ranges::min(silenceHeard), 1024u);
}

TEST(AnalysisEngine, NamesAChordThatASilenceCheckEndsFromItsOwnWindowsAndNotFromTheNextChordsStart)
{
    // Unbroken sound raises a file's silence threshold until the sound itself counts as silence and ends the segment,
    // here just after a window of the C took in the B of the G that follows. In a file of these chords, 2.5 s each,
    // the checks fall so from its 48th minute on, in every ninth C, as far into it as this stream starts into its C.
    constexpr std::size_t intoTheC = 23976;
    const auto bars = struckChords({ { 48, 60, 64, 67 }, { 55, 67, 71, 74 }, { 45, 57, 60, 64 }, { 53, 65, 69, 72 } },
                                   2.5, analysisSampleRate);

    AnalysisEngine engine(SilenceGate::Threshold::adaptive);
    play(engine, std::span(bars).subspan(intoTheC), samplesPerStep);
    engine.emitCurrentChord();

    // C, E and G together with the B of the next chord would read as Cmaj7, which the plain Cmaj
    // here rules out.
    EXPECT_EQ(namesOf(engine.drainChords()), "Cmaj Gmaj Am Fmaj");
}

TEST(AnalysisEngine, FindsEveryBarOfARecordingWithoutGapsFromTheFirstOn)
{
    // A bar each at 96 bpm, as a recording gives them: in a file's long unbroken sound the silence threshold rises
    // until the sound counts as silence and ends the segment, so that a bar may be reported twice, but none is lost.
    constexpr double sampleRate = 22050.0, secondsEach = 2.5;
    const std::vector<std::vector<int>> bars {
        { 48, 60, 64, 67 }, { 55, 67, 71, 74 }, { 45, 57, 60, 64 }, { 53, 65, 69, 72 }
    };
    const auto withOvertones = [&]
    {
        auto rich = bars;

        // Each note gains its octave and the fifth above that, the second and third harmonics: 48
        // brings 60 and 67. The inner loop runs over a copy, since inserting into the vector being
        // walked would invalidate its iterators.
        for (auto& pitches : rich)
            for (const auto pitch : std::vector(pitches))
                pitches.insert(pitches.end(), { pitch + 12, pitch + 19 });

        return rich;
    }();

    const auto sines = [&](double leadSeconds)
    {
        Samples samples;
        // An empty list of pitches adds silence of the given length.
        appendSines(samples, {}, leadSeconds, sampleRate);

        for (int round = 0; round < 2; ++round)
            for (const auto& pitches : bars)
                appendSines(samples, pitches, secondsEach, sampleRate);

        return samples;
    };

    const auto struck = [&](const std::vector<std::vector<int>>& chords)
    {
        auto twice = chords;
        twice.insert(twice.end(), chords.begin(), chords.end());
        return struckChords(twice, secondsEach, sampleRate);
    };

    const std::pair<const char*, Samples> recordings[] {
        { "sines from the first sample", sines(0.0) },
        { "after half a second of silence", sines(0.5) },
        { "struck, with a short attack", struck(bars) },
        { "struck, with overtones", struck(withOvertones) },
    };

    for (const auto& [recording, samples] : recordings)
    {
        AnalysisEngine engine(SilenceGate::Threshold::adaptive);
        engine.setSampleRate(sampleRate);
        play(engine, samples, samplesPerStep);
        engine.emitCurrentChord();

        const auto found = juce::StringArray::fromTokens(namesOf(engine.drainChords()), false);
        juce::StringArray withoutRepeats;

        // Only neighbouring repeats are merged. No two bars in a row have the same chord, the F
        // and the C of the second round included, so a lost bar still shows.
        for (const auto& name : found)
            if (withoutRepeats.isEmpty() || withoutRepeats[withoutRepeats.size() - 1] != name)
                withoutRepeats.add(name);

        EXPECT_EQ(withoutRepeats.joinIntoString(" "), "Cmaj Gmaj Am Fmaj Cmaj Gmaj Am Fmaj") << recording;
    }
}

TEST(FileAnalysis, GivesUpBetweenBlocksAndStartsTheNextFileAfresh)
{
    const auto file = testHome().getChildFile("chords.wav");
    writeWav(file, sineProgression(44100.0), 44100.0);
    AnalysisEngine engine(SilenceGate::Threshold::adaptive);

    int blocks = 0;
    // The 171st call gives up, by which time only the first chord has been completed.
    analyseFile(file, engine, [&] { return ++blocks > 170; });
    EXPECT_EQ(namesOf(engine.drainChords()), "Cmaj");

    // The same engine is used again, so anything left over from the broken-off run would show
    // among these names.
    analyseFile(file, engine, [] { return false; });
    EXPECT_EQ(namesOf(engine.drainChords()), progressionNames);
}

/** Analyses a file whose header states more than it holds: the analysis ends within the file's own blocks, and finds
    the progression that it holds. */
void expectToEndWithTheFile(const juce::File& file, std::size_t numSamples)
{
    AnalysisEngine engine(SilenceGate::Threshold::adaptive);
    // One block for the remainder that the division drops, and one to spare.
    const auto fileBlocks = static_cast<int>(numSamples / 1024) + 2;
    int blocks = 0;
    // Gives up at ten times the expected blocks, so that a reader that believes the header fails
    // the test instead of running on through the stated length.
    analyseFile(file, engine, [&] { return ++blocks > 10 * fileBlocks; });

    EXPECT_LE(blocks, fileBlocks);
    EXPECT_EQ(namesOf(engine.drainChords()), progressionNames);
}

/** The same file as RF64: the sizes of its container and its data are -1, and their true values are in a "ds64"
    chunk, which comes first. */
juce::MemoryBlock asRf64(const juce::MemoryBlock& riff, std::size_t numSamples)
{
    const std::string_view data = "data";
    const auto dataChunk =
        static_cast<std::size_t>(std::search(riff.begin(), riff.end(), data.begin(), data.end()) - riff.begin());
    // All that follows the data chunk's eight bytes of name and size counts as samples, so that
    // chunk has to be the last in the file.
    const auto dataSize = static_cast<juce::int64>(riff.getSize() - dataChunk - 8);
    juce::MemoryOutputStream rf64;
    rf64.write("RF64", 4);
    rf64.writeInt(-1);
    rf64.write("WAVE", 4);
    rf64.write("ds64", 4);
    // Three 64-bit sizes and a 32-bit table length: 3 x 8 + 4 = 28 bytes.
    rf64.writeInt(28);
    // The new chunk adds 8 + 28 = 36 bytes, and a container's size leaves out its own first 8.
    rf64.writeInt64(static_cast<juce::int64>(riff.getSize()) + 36 - 8);
    rf64.writeInt64(dataSize);
    rf64.writeInt64(static_cast<juce::int64>(numSamples));
    // The table of further chunk sizes is empty.
    rf64.writeInt(0);
    // Copies the chunks before the data, without the 12 bytes of the old container header that
    // were written anew above.
    rf64.write(riff.begin() + 12, dataChunk - 12);
    rf64.write("data", 4);
    rf64.writeInt(-1);
    rf64.write(riff.begin() + dataChunk + 8, static_cast<std::size_t>(dataSize));
    return rf64.getMemoryBlock();
}

TEST(FileAnalysis, EndsWithTheBytesOfAFileWhoseHeaderStatesMore)
{
    const auto file = testHome().getChildFile("chords.wav");
    const auto samples = sineProgression(44100.0);
    writeWav(file, samples, 44100.0);

    // The largest size that the data chunk can state: some billions of frames of silence, were they believed.
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    const std::string_view data = "data";
    const auto chunk = std::search(bytes.begin(), bytes.end(), data.begin(), data.end());
    // Has to hold before the write below, which would otherwise run past the end of the block.
    ASSERT_NE(chunk, bytes.end());
    // The four bytes after the chunk's name are its size, which becomes 4294967295.
    std::fill_n(chunk + 4, 4, static_cast<char>(0xff));
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));

    expectToEndWithTheFile(file, samples.size());
}

TEST(FileAnalysis, RefusesAFileWithAChunkLargerThanItself)
{
    const auto file = testHome().getChildFile("chords.wav");
    const auto samples = sineProgression(44100.0);
    writeWav(file, samples, 44100.0);
    juce::MemoryBlock riff;
    ASSERT_TRUE(file.loadFileAsData(riff));

    // The chunks begin after the container's header, and those of RF64 after its "ds64".
    for (const auto& [container, firstChunk] :
         { std::pair { riff, std::size_t { 12 } }, std::pair { asRf64(riff, samples.size()), std::size_t { 48 } } })
    {
        SCOPED_TRACE(std::string(container.begin(), 4));
        ASSERT_TRUE(file.replaceWithData(container.getData(), container.getSize()));
        AnalysisEngine engine(SilenceGate::Threshold::adaptive);
        analyseFile(file, engine, [] { return false; });
        // Shows that the container can be read unaltered, so that the refusal below is due to the
        // added chunk. It also empties the engine for the last check.
        EXPECT_EQ(namesOf(engine.drainChords()), progressionNames) << "the file as it was";

        // Cue points said to fill a gigabyte, before the format.
        auto bytes = container;
        juce::MemoryOutputStream cues;
        cues.write("cue ", 4);
        cues.writeInt(0x40000000);
        cues.writeInt(0x7fffffff);
        bytes.insert(cues.getData(), cues.getDataSize(), firstChunk);
        ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));

        int blocks = 0;
        // Would give up at the first question, so a count of 0 means that the file was refused
        // before any block was read.
        analyseFile(file, engine, [&] { return ++blocks > 0; });

        EXPECT_EQ(blocks, 0);
        EXPECT_TRUE(engine.drainChords().empty());
    }
}

TEST(FileAnalysis, EndsWithTheDataOfACompressedFileWhoseHeaderStatesMore)
{
    const auto file = testHome().getChildFile("chords.flac");
    const auto samples = sineProgression(44100.0);
    {
        juce::AudioBuffer<float> audio(1, static_cast<int>(samples.size()));
        std::ranges::copy(samples, audio.getWritePointer(0));
        // The writer takes over the stream. Both are gone at the end of this scope, which
        // completes the file before it is read back.
        const std::unique_ptr<juce::AudioFormatWriter> writer(
            juce::FlacAudioFormat().createWriterFor(file.createOutputStream().release(), 44100.0, 1, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
    }

    // The stream information's 36-bit count of frames at its largest: two years of silence, were it believed.
    juce::MemoryBlock bytes;
    ASSERT_TRUE(file.loadFileAsData(bytes));
    ASSERT_EQ(std::string_view(bytes.begin(), 4), "fLaC");
    // The count begins in the lower half of this byte. The upper half belongs to the sample size
    // and must stay as it is.
    bytes[21] = static_cast<char>(bytes[21] | 0x0f);
    std::fill_n(bytes.begin() + 22, 4, static_cast<char>(0xff));
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));

    expectToEndWithTheFile(file, samples.size());
}

// JUCE's reader looks for an Ogg file's last page backwards from its end, through whatever follows the stream.
TEST(FileAnalysis, ReadsAnOggFileAndRefusesOneThatEndsInSomethingElse)
{
    const auto file = testHome().getChildFile("chords.ogg");
    const auto samples = sineProgression(44100.0);
    {
        juce::AudioBuffer<float> audio(1, static_cast<int>(samples.size()));
        std::ranges::copy(samples, audio.getWritePointer(0));
        const std::unique_ptr<juce::AudioFormatWriter> writer(
            juce::OggVorbisAudioFormat().createWriterFor(file.createOutputStream().release(), 44100.0, 1, 16, {}, 0));
        ASSERT_NE(writer, nullptr);
        // The file is finished only when the writer goes at the end of this scope; the zeros
        // appended later must come after a complete stream.
        writer->writeFromAudioSampleBuffer(audio, 0, audio.getNumSamples());
    }

    // Read to its end: the lossy coding may blur a chord, but not all of them.
    const auto analyse = [&file]
    {
        AnalysisEngine engine(SilenceGate::Threshold::adaptive);
        int blocks = 0;
        // The condition counts the blocks but never holds, so the file is read as far as it goes.
        analyseFile(file, engine, [&] { return ++blocks < 0; });
        return std::pair(blocks, engine.drainChords().size());
    };

    // Blocks are counted at the analysis' own rate, below the file's.
    const auto fileBlocks = static_cast<int>(samples.size() / 1024);
    const auto [blocksOfWhole, chordsOfWhole] = analyse();
    // A loose bound, enough to show that the file was read well beyond its beginning.
    EXPECT_GT(blocksOfWhole, fileBlocks / 2);
    EXPECT_GE(chordsOfWhole, 3u);

    // One mebibyte of zeros, which hold no Ogg page.
    const juce::MemoryBlock zeros(1 << 20, true);
    ASSERT_TRUE(file.appendData(zeros.getData(), zeros.getSize()));
    // No block and no chord: the file is refused as a whole, although its start is unchanged.
    EXPECT_EQ(analyse(), std::pair(0, std::size_t { 0 }));
}
} // namespace
} // namespace Orvanta::Core::AudioAnalysis
