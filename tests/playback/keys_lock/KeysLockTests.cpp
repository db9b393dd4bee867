/*
 * Sends keys through the keys lock and checks which notes come out as its type, the scale, the
 * chord and the song position change. The fixture joins a lock, a keyboard and a document; send
 * and map turn lists of keys into a processed block and its notes back into a list, using the live
 * clip and block record that the test has set. Edits of the document and marks on the keyboard
 * arrive through the message loop, so they are pumped before being checked. The lock remembers
 * held keys between blocks.
 */
#include "playback/keys_lock/KeysLock.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <future>

namespace Orvanta::Playback
{
namespace
{
using namespace Testing;
using Core::MusicTheory::ScalePtr;
using juce::MidiMessage;
using Type = KeysLockType;

/** A note-on as its key, a note-off as the negative of its key. */
using Notes = std::vector<int>;

// Stands for a key that plays nothing. Key 0 cannot appear in Notes, having no negative of its
// own.
constexpr int silent = 0;
constexpr int blockSize = 512;
const Notes whiteKeys { 60, 62, 64, 65, 67, 69, 71 };
const Notes blackKeys { 61, 63, 66, 68, 70 };

MidiMessage toMessage(int note)
{
    // The uint8 picks JUCE's overload for velocities up to 127; a plain int would be ambiguous.
    return note > 0 ? MidiMessage::noteOn(1, note, juce::uint8 { 100 }) : MidiMessage::noteOff(1, -note);
}

Notes notesIn(const juce::MidiBuffer& midi)
{
    Notes notes;

    // Other messages are skipped, so a test that expects an all-notes-off has to count the events
    // of the buffer itself.
    for (const auto event : midi)
        if (const auto message = event.getMessage(); message.isNoteOnOrOff())
            notes.push_back(message.isNoteOn() ? message.getNoteNumber() : -message.getNoteNumber());

    return notes;
}

class KeysLockTest : public testing::Test, public KeysLock::Observer
{
public:
    KeysLockTest() { lock.setProject(document.project, { .main = document.arrangement().getUid() }); }

    void selectScale(const juce::String& name)
    {
        const auto scale = Core::MusicTheory::ScalesData::getInstance()->getScale(name);
        // Only an empty name may give no scale. A misspelt one fails here rather than letting the
        // test run without a scale.
        ASSERT_EQ(scale == nullptr, name.isEmpty()) << name;
        keyboard.selectedScaleChanged(scale);
        lock.selectedScaleChanged(scale);
    }

    void playChordLive(const Keys& chord)
    {
        // The clip has to reach the lock through the message loop before it is made live. It stays
        // live for later calls of process until it is replaced.
        liveClip = { document.addChords({ chord }).front(), document.arrangement().getUid() };
        pumpPendingMessages();
        lock.setLiveClip(liveClip);
    }

    juce::MidiBuffer process(const juce::MidiBuffer& in)
    {
        juce::MidiBuffer out;
        lock.process(in, out, liveClip, { 0, blockSize }, block);
        return out;
    }

    Notes send(const Notes& notes)
    {
        juce::MidiBuffer in;

        // All at sample 0, where the buffer keeps them in the order given.
        for (const auto note : notes)
            in.addEvent(toMessage(note), 0);

        return notesIn(process(in));
    }

    /** What each key plays when it is struck and released alone. */
    Notes map(const Notes& keys)
    {
        Notes result;

        for (const auto key : keys)
        {
            // Struck and released within one block, so no key stays held to affect the next one.
            const auto out = send({ key, -key });
            result.push_back(out.empty() ? silent : out.front());
            // Either nothing comes out or one note with its matching note-off.
            EXPECT_EQ(out, out.empty() ? Notes {} : (Notes { out.front(), -out.front() }));
        }

        return result;
    }

    void waitForDisplay()
    {
        // Only reports made from here on end the wait, so the change has to be made just before
        // the call, with no pumping in between.
        targetReports = 0;
        ASSERT_TRUE(pumpUntil([this] { return targetReports > 0; }));
    }

    void keysLockStateChanged() override { ++stateReports; }

    void keysLockTargetChanged(KeysLock&, const ScalePtr& chordScale) override
    {
        ++targetReports;
        reportedScale = chordScale != nullptr ? chordScale->getName() : "";
    }

    TestDocument document;
    KeyboardStateManager keyboard;
    KeysLock lock { keyboard };
    // Declared after the lock, which is declared after the keyboard. Destruction runs in reverse,
    // so the observation ends before the lock goes.
    Core::Sequencer::ScopedObserver<KeysLockTest, KeysLock> observation { *this, lock };
    KeysLock::LiveClip liveClip;
    Transport::BlockRecord block;
    int stateReports = 0, targetReports = 0;
    juce::String reportedScale;
};

TEST_F(KeysLockTest, MapsKeysByTypeScaleAndChord)
{
    const struct
    {
        Type type;
        const char* scale;
        Keys chord;
        // Keys and played notes pair up by index. For C major as chordNotes, the white keys run
        // through 60, 64, 67 and go on an octave higher, so 71, the seventh, plays 84; four
        // octaves up, 119 would need 132 and stays silent. Extensions go on in thirds: A minor in
        // C major adds 79, 83, 86 and 89. C major does not belong to E major, and its extensions
        // are 74 and 77 rather than that scale's 75 and 78. Key 2 is a D and yet silent in D
        // major, as the lowest keys play nothing.
        Notes keys, played;
    } cases[] {
        { Type::chordNotes, "C Major scale", {}, { 60, 61, 62 }, { 60, 61, 62 } },
        { Type::scaleNotesMapped, "", {}, { 61, 11 }, { 61, silent } },
        { Type::scaleNotesMapped, "C Major scale", {}, blackKeys, { 60, 64, 65, 67, 71 } },
        { Type::scaleNotesMapped, "C Major scale", {}, whiteKeys, whiteKeys },
        { Type::scaleNotesOnly, "D Major scale", {}, { 60, 61, 62, 2 }, { silent, 61, 62, silent } },
        { Type::scaleWhiteKeys, "D Major scale", {}, whiteKeys, { 62, 64, 66, 67, 69, 71, 73 } },
        { Type::scaleWhiteKeys, "A Major scale", {}, { 61, 125, 127 }, { silent, silent, 127 } },
        { Type::scaleWhiteKeys,
          "C Major Blues Hexatonic Scale",
          {},
          whiteKeys,
          { 60, 62, 64, silent, 67, 69, silent } },
        { Type::chordNotes, "", cMajor, whiteKeys, { 60, 64, 67, 72, 76, 79, 84 } },
        { Type::chordNotes, "", cMajor, { 72, 48, 61, 119 }, { 72, 48, silent, silent } },
        { Type::chordExtensions, "C Major scale", aMinor, whiteKeys, { 69, 72, 76, 79, 83, 86, 89 } },
        { Type::chordExtensions, "E Major scale", cMajor, whiteKeys, { 60, 64, 67, 71, 74, 77, 81 } },
        { Type::chordExtensions, "", { 60, 64, 67, 70 }, { 65, 53, 61 }, { 70, 58, silent } },
        { Type::chordExtensions, "", { 60, 63, 67 }, { 62, 64, 65 }, { 63, 67, 70 } },
        { Type::chordExtensions, "", { 60, 63, 66 }, { 62, 64 }, { 63, 66 } },
        { Type::chordScales, "C Major scale", { 62, 66, 69 }, { 60, 71, 61, 127 }, { 62, 73, silent, 127 } },
    };

    // The live chord carries over from case to case, so the cases that need none have to come
    // before the first that plays one.
    for (const auto& [type, scale, chord, keys, played] : cases)
    {
        lock.setType(type);
        selectScale(scale);

        if (!chord.empty())
            playChordLive(chord);

        EXPECT_EQ(map(keys), played) << "type " << static_cast<int>(type) << " in " << scale;
    }
}

TEST_F(KeysLockTest, LeavesBoundKeysAlone)
{
    selectScale("C Major scale");
    // 200 is no MIDI key and must do no harm. Binding lets 61 through unmapped, but 5 lies too low
    // to play even when bound.
    lock.boundKeysChanged({ 5, 61, 200 });
    EXPECT_EQ(map({ 61, 63, 5 }), (Notes { 61, 64, silent }));
}

TEST_F(KeysLockTest, EndsTheNoteThatAKeyStartedWhateverItPlaysNow)
{
    lock.setType(Type::scaleWhiteKeys);
    selectScale("D Major scale");
    EXPECT_EQ(send({ 60, 62 }), (Notes { 62, 64 }));

    selectScale("F Major scale");
    // Key 62 started 64 under D major and ends it now. Key 60 is struck again while held, so its
    // old note 62 ends before 65 starts.
    EXPECT_EQ(send({ -62, 60 }), (Notes { -64, -62, 65 }));
    // Key 64 was never struck, so its release follows the present mapping: the third note of F
    // major, 69.
    EXPECT_EQ(send({ -60, -64 }), (Notes { -65, -69 }));
}

TEST_F(KeysLockTest, EndsHeldNotesAcrossBypassAndSuspension)
{
    selectScale("C Major scale");

    for (const auto switchOff : { &KeysLock::setBypassed, &KeysLock::setSuspended })
    {
        EXPECT_EQ(send({ 61 }), Notes { 60 });

        (lock.*switchOff)(true);
        // Key 61 still ends the 60 that it started. New keys pass unchanged, even 5, which the
        // lock would silence.
        EXPECT_EQ(send({ -61, 63, 5, -5 }), (Notes { -60, 63, 5, -5 }));
        EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::held, 60) || keyboard.isKeyOn(KeyLayer::held, 63));

        (lock.*switchOff)(false);
        // Struck while the lock was off, key 63 ends as 63 and not as 64, to which C major would
        // map it.
        EXPECT_EQ(send({ -63 }), Notes { -63 });
    }
}

TEST_F(KeysLockTest, MarksANoteUntilItsLastKeyIsReleasedOrAllNotesEnd)
{
    selectScale("C Major scale");
    // Keys 60 and 61 both play 60. Releasing one sends its note-off, but the mark stays for the
    // other.
    EXPECT_EQ(send({ 60, 61, -60 }), (Notes { 60, 60, -60 }));
    EXPECT_TRUE(keyboard.isKeyOn(KeyLayer::held, 60));
    EXPECT_TRUE(lock.isKeyHeld(1, 61));

    // The held keys are on channel 1, so a message for channel 2 ends none of them.
    EXPECT_EQ(notesIn(process(juce::MidiBuffer(MidiMessage::allNotesOff(2)))), Notes {});

    const auto out = process(juce::MidiBuffer(MidiMessage::allNotesOff(1)));
    EXPECT_EQ(notesIn(out), Notes { -60 });
    // The note-off for key 61 and the all-notes-off itself, which is passed on.
    EXPECT_EQ(out.getNumEvents(), 2);
    EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::held, 60));
    EXPECT_FALSE(lock.isKeyHeld(1, 61));
}

TEST_F(KeysLockTest, FollowsTheSongWithinABlockAndAcrossALoopWrap)
{
    constexpr double step = 1.0 / 24000;
    document.addChords({ cMajor, gMajor });
    pumpPendingMessages();
    lock.setType(Type::chordNotes);

    juce::MidiBuffer in;

    for (const auto sample : { 99, 100, 300 })
        for (const auto note : { 60, -60 })
            in.addEvent(toMessage(note), sample);

    // Puts beat 4, where G major begins, half a sample after sample 100. The key at 99 still plays
    // C major's 60, the one at 100 already plays 67.
    block = { .isPlaying = true, .startPosition = 4.0 - 100.5 * step, .quarterNotesPerSample = step };
    EXPECT_EQ(notesIn(process(in)), (Notes { 60, -60, 67, -67, 67, -67 }));

    block.startPosition = 8.0 - 200 * step;
    // The song jumps from beat 8 to 0 at sample 200, so 99 and 100 play G major and 300 plays C
    // major again.
    block.jump = { .fromPosition = 8.0, .toPosition = 0.0, .sampleOffset = 200, .kind = Transport::JumpKind::loopWrap };
    EXPECT_EQ(notesIn(process(in)), (Notes { 67, -67, 67, -67, 60, -60 }));

    block = { .isPlaying = true, .startPosition = 20.0, .quarterNotesPerSample = step };
    // C major was the last chord reached, through the wrap, so 62 gives its second note 64,
    // although G major is the last chord in the song.
    EXPECT_EQ(map({ 62 }), Notes { 64 }) << "the last chord stays beyond the end";

    juce::MidiBuffer out;
    // A range of one sample takes just the two events at sample 100, out of six, and keeps their
    // position.
    lock.process(in, out, {}, { 100, 101 }, block);
    EXPECT_EQ(out.getNumEvents(), 2);
    EXPECT_EQ(out.getFirstEventTime(), 100);
}

TEST_F(KeysLockTest, FollowsEditsAndTheScale)
{
    const auto clips = document.addChords({ cMajor, { 65, 69, 72 } });
    // The sixth white key gives the eleventh: root, third, fifth, seventh, ninth, eleventh.
    const auto rootAndEleventh = [this]
    {
        pumpPendingMessages();
        return map({ 60, 69 });
    };

    lock.setType(Type::chordExtensions);
    selectScale("C Major scale");
    block = { .isPlaying = true, .startPosition = 5.0 };
    // Beat 5 lies in the second clip, an F major chord. Its eleventh is B, 83, in the C major
    // scale, and B flat, 82, once F major is selected.
    EXPECT_EQ(rootAndEleventh(), (Notes { 65, 83 }));

    selectScale("F Major scale");
    EXPECT_EQ(rootAndEleventh(), (Notes { 65, 82 }));

    document.sequence(clips[1]).setChord(aMinor, {});
    EXPECT_EQ(rootAndEleventh(), (Notes { 69, 86 }));

    document.master().detachClip(clips[1], {});
    // Moves C major onto the place of the removed clip, so beat 5 finds it there: root 60 and
    // eleventh 77.
    document.master().setClipStart(clips[0], bar, {});
    EXPECT_EQ(rootAndEleventh(), (Notes { 60, 77 }));
}

TEST_F(KeysLockTest, BeginsWithTheFirstChordOfTheScaleLane)
{
    document.addChords({ gMajor, cMajor });
    lock.setProject(document.project, { .scaleChordSet = document.arrangement().getUid() });
    lock.setType(Type::chordNotes);
    // Nothing has played and no clip is live, yet the first chord, G major, already applies.
    EXPECT_EQ(map({ 60 }), Notes { 67 });
}

TEST_F(KeysLockTest, ShowsWhatEachKeyWillDo)
{
    const auto labels = [this]
    {
        juce::StringArray texts;

        for (const auto key : whiteKeys)
            texts.add(keyboard.getKeyLabel(key));

        return texts.joinIntoString(" ").trim();
    };

    // The chord types come last, since the chord made live for the first of them stays for the
    // rest. Key 71 is a B, outside F major, while 70 is its B flat. Keys 10 and 11 lie below the
    // first key that gets marks.
    const struct
    {
        Type type;
        KeyLayer layer;
        int marked, unmarked;
        const char* labels;
    } cases[] {
        { Type::scaleNotesMapped, KeyLayer::keysLockRemapped, 71, 70, "" },
        { Type::scaleNotesOnly, KeyLayer::keysLockSilenced, 71, 70, "" },
        { Type::scaleWhiteKeys, KeyLayer::keysLockSilenced, 13, 10, "1 2 3 4 5 6 7" },
        { Type::chordNotes, KeyLayer::keysLockTarget, 24, 23, "1 2 3 1 2 3 1" },
        { Type::chordExtensions, KeyLayer::keysLockTarget, 24, 25, "C E G Bb D F A" },
        { Type::chordScales, KeyLayer::keysLockTarget, 12, 11, "1 2 3 4 5 6 7" },
    };

    selectScale("F Major scale");

    for (const auto& [type, layer, marked, unmarked, expectedLabels] : cases)
    {
        if (type == Type::chordNotes)
            playChordLive(cMajor);

        lock.setType(type);
        // The marks are brought up to date through the message loop, so they cannot be read right
        // after setType.
        waitForDisplay();
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_TRUE(keyboard.isKeyOn(layer, marked));
        EXPECT_FALSE(keyboard.isKeyOn(layer, unmarked));
        EXPECT_EQ(labels(), expectedLabels);
        // For chordScales the keyboard shows the chord's own scale, C major, which has the B that
        // F major lacks.
        EXPECT_EQ(keyboard.isKeyOn(KeyLayer::scale, 71), type == Type::chordScales);
    }

    // One report for each of the six types; selecting the scale and the live chord adds none.
    EXPECT_EQ(stateReports, 6);
    EXPECT_EQ(reportedScale, "C Major scale");
    EXPECT_TRUE(lock.isChordScalesActive());

    lock.setBypassed(true);
    waitForDisplay();
    EXPECT_FALSE(lock.isChordScalesActive());
    // Bypassing removes the lock's marks and gives the keyboard back its selected F major.
    EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::keysLockTarget, 60) || keyboard.isKeyOn(KeyLayer::scale, 71));
    EXPECT_EQ(labels(), "");
}

TEST_F(KeysLockTest, NeitherAllocatesNorLeavesANoteHangingWhileEverythingChanges)
{
    const auto clips = document.addChords({ cMajor, gMajor, aMinor });
    std::atomic<bool> keepPlaying { true };
    std::atomic<int> blocks { 0 };
    // Written by the audio thread alone, and read here only after its future has been collected.
    std::map<int, int> unendedNotes;

    const auto play = [&]
    {
        juce::Random random(1);
        // Reserved up front and reused, so that the buffers need not grow inside the counted call.
        auto in = MidiEvents::makeReservedBuffer(), out = MidiEvents::makeReservedBuffer();
        std::vector<int> held;
        std::size_t allocations = 0;

        // After the changes stop, it runs on until every key has been released, one per block.
        for (; keepPlaying || !held.empty(); ++blocks)
        {
            in.clear();
            out.clear();

            // Only three keys for up to 40 presses, so keys are often struck again while held.
            if (keepPlaying && held.size() < 40 && random.nextInt(5) < 3)
            {
                in.addEvent(toMessage(held.emplace_back(60 + random.nextInt(3))), 0);
            }
            else if (!held.empty())
            {
                const auto key = held.begin() + random.nextInt(static_cast<int>(held.size()));
                in.addEvent(toMessage(-*key), 0);
                held.erase(key);
            }

            // Jumps anywhere within the twelve beats of the three chords, so the chord changes
            // from block to block.
            block = { .isPlaying = true, .startPosition = random.nextDouble() * 12.0 };
            allocations += countAllocations([&] { lock.process(in, out, {}, { 0, blockSize }, block); });

            // Held at zero, because a surplus note-off would otherwise cancel a later note-on and
            // hide a hanging note.
            for (const auto note : notesIn(out))
                unendedNotes[std::abs(note)] = std::max(0, unendedNotes[std::abs(note)] + (note > 0 ? 1 : -1));
        }

        return allocations;
    };

    auto audioThread = std::async(std::launch::async, play);
    juce::Random random(2);

    for (auto change = 0; change < 150; ++change)
    {
        lock.setType(static_cast<Type>(random.nextInt(6)));
        lock.setBypassed(random.nextInt(4) == 0);
        // Binds a key from 58 to 63, which is at times one of the three being played.
        lock.boundKeysChanged({ static_cast<std::uint8_t>(58 + random.nextInt(6)) });
        selectScale(random.nextBool() ? "Eb Major scale" : "A Major scale");
        document.sequence(clips[1]).setChord(random.nextBool() ? gMajor : aMinor, {});
        pumpPendingMessages();
        // Lets more than 20 blocks pass after each change, so that the changes really meet playing
        // notes.
        EXPECT_TRUE(pumpUntil([&, until = blocks + 20] { return blocks > until; }));
    }

    keepPlaying = false;
    // Waits for the thread to release its keys, then gives the allocations counted inside the
    // lock.
    EXPECT_EQ(audioThread.get(), 0u);
    // Three keys must have played more than five different notes, which shows that the changes
    // took effect.
    EXPECT_GT(unendedNotes.size(), 5u);

    for (const auto& [note, count] : unendedNotes)
    {
        EXPECT_EQ(count, 0) << note;
        EXPECT_FALSE(keyboard.isKeyOn(KeyLayer::held, note)) << note;
    }
}
} // namespace
} // namespace Orvanta::Playback
