#include "playback/live/LiveChord.h"

#include "core/data/expressions/BuiltInExpressions.h"
#include "core/data/expressions/ExpressionSetsCache.h"
#include "core/sequencer/clips/Chord.h"
#include "core/sequencer/clips/MidiRendering.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "core/sequencer/transforms/motions/BassFollow.h"
#include "core/sequencer/transforms/motions/Divisi.h"
#include "core/sequencer/transforms/motions/StrummingTransform.h"
#include "core/sequencer/transforms/motions/library/MelodicTransform.h"
#include "core/sequencer/transforms/motions/library/PassagesTransform.h"
#include "core/sequencer/transforms/motions/library/PerformancesTransform.h"
#include "core/sequencer/transforms/motions/library/RhythmsTransform.h"
#include "core/sequencer/transforms/motions/library/StrummedSequencesTransform.h"
#include "playback/live/LiveMotion.h"
#include "support/AllocationCounter.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/TestDocument.h"

#include <gtest/gtest.h>

#include <functional>

namespace Orvanta::Playback
{
namespace
{
using namespace Testing;
using namespace Core::Sequencer;

/** A global motion that gives the held notes the lengths it is told, in the order of the keys; -1 leaves one open. */
class LengthsMotion final : public Transform
{
public:
    LengthsMotion(Uid uid, Project& owner, UndoManager& undoManager, bool serialize, std::vector<double> lengthsToGive)
        : Transform(uid, owner, undoManager, serialize), lengths(std::move(lengthsToGive))
    {
    }

    TransformType getTypeIndex() const override { return TransformType::arpeggio; }

    bool apply(TransformedNotes& notes) override
    {
        TransformedNotes pattern;

        for (std::size_t index = 0; index < lengths.size(); ++index)
        {
            auto& note = pattern.emplace_back(notes[index % notes.size()]);
            note.start = index < notes.size() ? 0.0 : beat;
            note.length = lengths[index];
        }

        notes = std::move(pattern);
        return true;
    }

private:
    const std::vector<double> lengths;
};

TEST(LiveChord, EndsTheNotesOfTheMotionThatEndAndHoldsTheOthers)
{
    constexpr std::uint8_t velocity = 100;
    constexpr double open = openEndedLength;

    const struct
    {
        const char* what;
        Keys held;
        std::vector<double> lengths;
        PlayedNotes expected;
        bool sustained;
    } cases[] {
        { "all end",
          { 60, 64 },
          { beat, 2 * beat },
          { { 0, 60, beat, velocity }, { 0, 64, 2 * beat, velocity } },
          false },
        { "all open", { 60, 64 }, { open, open }, { { 0, 60, open, velocity }, { 0, 64, open, velocity } }, true },
        { "some end",
          { 60, 64, 67 },
          { beat, open, open },
          { { 0, 60, beat, velocity }, { 0, 64, open, velocity }, { 0, 67, open, velocity } },
          false },
        { "an open note begins where one of its key ends",
          { 60 },
          { beat, open },
          { { 0, 60, beat, velocity }, { beat, 60, open, velocity } },
          false },
        { "a note played twice at once sounds once",
          { 60 },
          { beat, beat, beat },
          { { 0, 60, beat, velocity }, { beat, 60, beat, velocity } },
          false },
    };

    for (const auto& [what, held, lengths, expected, sustained] : cases)
    {
        TestDocument document;
        LengthsMotion motion(1, document.project, document.undoManager, false, lengths);
        LiveChord chord;

        for (const auto key : held)
            chord.press(key, velocity);

        const auto request = chord.render(motion, false);
        ASSERT_TRUE(request.has_value()) << what;
        EXPECT_EQ(toPlayedNotes(request->sequence.getEvents()), expected) << what;
        EXPECT_EQ(request->sustained, sustained) << what;
    }
}

/** One MIDI event as a player meets it. */
struct Event
{
    int key = 0;
    bool isNoteOn = false;
    double time = 0.0;
    int velocity = 0;

    /** Of a note-on's matched note-off. */
    std::optional<double> endTime;

    bool operator==(const Event&) const = default;
};

void PrintTo(const Event& event, std::ostream* stream)
{
    *stream << (event.isNoteOn ? "on " : "off ") << event.key << " at " << event.time << " velocity " << event.velocity;

    if (event.endTime)
        *stream << " until " << *event.endTime;
}

std::vector<Event> eventsOf(std::span<const juce::MidiMessageSequence::MidiEventHolder* const> events)
{
    std::vector<Event> listed;

    for (const auto* event : events)
    {
        const auto& message = event->message;
        const auto* off = event->noteOffObject;
        listed.push_back({ .key = message.getNoteNumber(),
                           .isNoteOn = message.isNoteOn(),
                           .time = message.getTimeStamp(),
                           .velocity = message.getVelocity(),
                           .endTime = off != nullptr ? std::optional(off->message.getTimeStamp()) : std::nullopt });
    }

    return listed;
}

using Pressed = std::vector<std::pair<std::uint8_t, std::uint8_t>>;

/** A held chord as it was played before it was given room of its own: a new chord for its notes, the motion applied to
    them, and the cycle written as the document writes a clip's, the notes that end first. Nothing when the motion has
    no cycle for the chord. */
std::optional<std::vector<Event>> renderAsBefore(Transform& motion, const Pressed& pressed)
{
    std::vector<std::uint8_t> keys;
    std::ranges::transform(pressed, std::back_inserter(keys), &Pressed::value_type::first);
    const auto chord = std::make_shared<Chord>(keys);
    TransformedNotes cycle;

    for (const auto& [key, velocity] : pressed)
        cycle.emplace_back(Note(1, { 0.0, openEndedLength }, key, velocity), true).link = chord.get();

    if (!motion.applyIfActive(cycle))
        return std::nullopt;

    const auto open = std::ranges::stable_partition(cycle, std::not_fn(&TransformedNote::isOpenEnded));
    const TransformedNotes openNotes(open.begin(), open.end());
    cycle.erase(open.begin(), open.end());

    juce::MidiMessageSequence sequence;
    renderNotes(cycle, {}, NoteEnding::noteOff, sequence);
    renderNotes(openNotes, {}, NoteEnding::hold, sequence);
    return eventsOf({ sequence.begin(), sequence.end() });
}

/** Every motion whose cycles are made without allocating, in a few settings. */
struct MotionCase
{
    const char* what;
    std::function<void(Project&)> create;
};

template <typename Motion, typename... Arguments>
MotionCase motionCase(const char* what, std::map<std::string, int> settings, Arguments... arguments)
{
    return { what, [=](Project& project)
             {
                 const auto uid = project.createGlobalTransform<Motion>(ActionContext::silent(), arguments...);
                 const auto motion = project.getTransform(uid).lock();

                 for (const auto& [key, value] : settings)
                     motion->getProperties().set(key, value, ActionContext::silent());
             } };
}

std::vector<MotionCase> listMotionCases(const Core::Data::ExpressionSets& library)
{
    using Arpeggio::PatternType, Arpeggio::StepSize;
    using Strumming::ProfileType;

    std::vector<MotionCase> cases {
        motionCase<Arpeggio::Transform>("arpeggio up", {}, PatternType::up, StepSize::eighth),
        motionCase<Arpeggio::Transform>(
            "arpeggio spanish tremolo over four octaves",
            { { Arpeggio::Transform::Keys::octaveRange, 4 }, { Arpeggio::Transform::Keys::noteDuration, 0 } },
            PatternType::spanishTremolo, StepSize::sixteenth),
        motionCase<Arpeggio::Transform>("arpeggio converge and diverge over two octaves",
                                        { { Arpeggio::Transform::Keys::octaveRange, 2 } }, PatternType::convergeDiverge,
                                        StepSize::quarter),
        motionCase<Arpeggio::Transform>("arpeggio thumb up and down", {}, PatternType::thumbUpDown, StepSize::eighth),
        motionCase<Strumming::Transform>("strum", {}, ProfileType::slow),
        motionCase<Strumming::Transform>("strum up, at random speed", { { Strumming::Transform::Keys::direction, 2 } },
                                         ProfileType::randomSpeed),
        motionCase<BassFollow>("bass follow", {}),
        motionCase<Divisi>("divisi", { { Divisi::Keys::divisi, 3 } }),
    };

    using enum Core::Data::ExpressionType;

    for (const auto& set : library.getSetsOfType(performances))
        cases.push_back(motionCase<Expression::Performances::Transform>("performance", {}, set->uuid));

    for (const auto& set : library.getSetsOfType(rhythms))
        cases.push_back(motionCase<Expression::Rhythms::Transform>("rhythm", {}, set->uuid));

    // Strummed sequences alternate their strokes, and may leave out the lowest or highest notes of a big chord.
    for (const auto& set : library.getSetsOfType(strummedSequences))
        for (const auto& [direction, alternative] : { std::pair { 0, 0 }, { 3, 1 }, { 1, 2 } })
            cases.push_back(motionCase<Expression::StrummedSequences::Transform>(
                "strummed sequence",
                { { Expression::StrummedSequences::Transform::Keys::direction, direction },
                  { Expression::StrummedSequences::Transform::Keys::alternative, alternative } },
                set->uuid));

    // Tunes, bass lines and sequences move into a scale that suits the chord they hear, or else play in their own.
    using Expression::MelodicTransform, Expression::PhraseMode;

    for (const auto type : { phrases, bass, melody, sequences })
        for (const auto& set : library.getSetsOfType(type))
            for (const auto mode : { PhraseMode::chord, PhraseMode::scale })
                cases.push_back(motionCase<MelodicTransform>(
                    "melodic", { { MelodicTransform::Keys::phraseMode, static_cast<int>(mode) } }, set->uuid));

    for (const auto& set : library.getPassageSets())
        cases.push_back(motionCase<Passages::Transform>("passage", {}, set->uuid));

    return cases;
}

// Each motion plays each chord held live note for note as it did before: the same events in the same order, at the
// same times and velocities, their pairs matched alike; and the audio thread, which renders it, allocates and frees
// nothing.
TEST(LiveChord, PlaysEveryChordAsBeforeWithoutAllocating)
{
    std::vector<Pressed> chords {
        { { 60, 100 } },
        { { 64, 90 }, { 60, 100 }, { 67, 80 } },
        { { 57, 70 }, { 60, 127 }, { 64, 1 }, { 67, 64 }, { 71, 100 } },
        { { 79, 100 }, { 48, 90 }, { 55, 80 }, { 60, 70 }, { 64, 60 }, { 67, 50 }, { 72, 40 }, { 76, 30 } },
        { { 48, 100 },
          { 50, 100 },
          { 52, 100 },
          { 53, 100 },
          { 55, 100 },
          { 57, 100 },
          { 59, 100 },
          { 60, 100 },
          { 62, 100 },
          { 64, 100 },
          { 65, 100 },
          { 67, 100 } },
        { { 100, 100 }, { 112, 90 }, { 124, 80 } },
        // Two notes, and three that no chord type holds, are named by what they hear in them.
        { { 63, 90 }, { 60, 100 } },
        { { 60, 100 }, { 61, 100 }, { 66, 100 } },
    };

    // And one of half the keyboard, which doubles any pattern's notes.
    chords.emplace_back();

    for (std::uint8_t key = 30; key < 102; key += 2)
        chords.back().emplace_back(key, static_cast<std::uint8_t>(key));

    const auto library = Core::Data::shareBuiltInExpressions({ testHome().getChildFile("Cache"), "1" });
    const auto cases = listMotionCases(*library);
    ASSERT_GT(cases.size(), 8u) << "the library's performances are there";

    for (const auto& [what, create] : cases)
    {
        SCOPED_TRACE(what);
        TestDocument document(library.get());
        create(document.project);
        const auto motion = document.project.getGlobalTransform<MotionTransform>().lock();
        LiveMotion live(document.project);
        ASSERT_TRUE(pumpUntil([&] { return live.read() != nullptr; }));

        LiveChord chord;
        auto numPlayed = 0;

        for (const auto& pressed : chords)
        {
            SCOPED_TRACE(testing::Message() << pressed.size() << " keys");
            chord.clear();

            for (const auto& [key, velocity] : pressed)
                chord.press(key, velocity);

            std::optional<PendingRequest> request;
            std::size_t numFrees = 0;
            EXPECT_EQ(
                countAllocations([&] { numFrees = countFrees([&] { request = chord.render(*live.read(), false); }); }),
                0u);
            EXPECT_EQ(numFrees, 0u);

            const auto before = renderAsBefore(*motion, pressed);
            ASSERT_EQ(request.has_value(), before.has_value());

            if (!request)
                continue;

            ++numPlayed;
            EXPECT_EQ(eventsOf(request->sequence.getEvents()), *before);
            EXPECT_EQ(request->sustained, hasNoNoteOff(request->sequence));
            EXPECT_EQ(request->loopLength, motion->getResolution());
        }

        EXPECT_GT(numPlayed, 0);
    }
}

// The chord that a melodic motion was told of holds nothing that the audio thread must free when the motion that plays
// the next cycle has no use for it.
TEST(LiveChord, FreesNothingWhenTheMotionChangesFromOneThatReadsTheChord)
{
    const auto library = Core::Data::shareBuiltInExpressions({ testHome().getChildFile("Cache"), "1" });
    const auto melodies = library->getSetsOfType(Core::Data::ExpressionType::melody);
    ASSERT_FALSE(melodies.empty());

    TestDocument melodicDocument(library.get()), arpeggioDocument;
    motionCase<Expression::MelodicTransform>("", {}, melodies.front()->uuid).create(melodicDocument.project);
    motionCase<Arpeggio::Transform>("", {}, Arpeggio::PatternType::up, Arpeggio::StepSize::eighth)
        .create(arpeggioDocument.project);
    LiveMotion melodic(melodicDocument.project), arpeggio(arpeggioDocument.project);
    ASSERT_TRUE(pumpUntil([&] { return melodic.read() != nullptr && arpeggio.read() != nullptr; }));

    LiveChord chord;

    for (const auto key : cMajor)
        chord.press(key, 100);

    const auto tune = chord.render(*melodic.read(), false);
    ASSERT_TRUE(tune.has_value());

    std::optional<PendingRequest> arpeggiated;
    EXPECT_EQ(countFrees([&] { arpeggiated = chord.render(*arpeggio.read(), false); }), 0u);
    ASSERT_TRUE(arpeggiated.has_value());
}

/** A global motion that plays the held notes over and over, one every sixteenth, as many as it is told, and lists them
    latest first; the earliest, listed last, is left open. Allocates nothing while they fit in the room it is given. */
class BackwardsMotion final : public Transform
{
public:
    BackwardsMotion(Uid uid, Project& owner, UndoManager& undoManager, std::size_t notesToPlay)
        : Transform(uid, owner, undoManager, false), count(notesToPlay)
    {
    }

    TransformType getTypeIndex() const override { return TransformType::arpeggio; }

    bool apply(TransformedNotes& notes) override
    {
        constexpr double sixteenth = beat / 4;
        const auto numHeld = notes.size();
        notes.resize(count, notes.front());

        // The first of them keep their keys, which those after them repeat.
        for (std::size_t index = 0; index < count; ++index)
        {
            auto& note = notes[index];
            note.key = notes[index % numHeld].key;
            note.start = static_cast<double>(count - 1 - index) * sixteenth;
            note.length = index + 1 == count ? openEndedLength : sixteenth / 2;
        }

        return true;
    }

private:
    const std::size_t count;
};

// A cycle bigger than the room kept for it is cut, not made room for, and what is kept is its beginning: the notes
// that start first, whatever order the motion gives them in, each as the whole cycle plays it, the open one among them.
// Every key held, through four octaves of the arpeggio that plays each note six times, and through a motion that lists
// its notes latest first.
TEST(LiveChord, CutsACycleThatDoesNotFitToItsBeginningInsteadOfAllocating)
{
    TestDocument arpeggioDocument, backwardsDocument;
    motionCase<Arpeggio::Transform>("", { { Arpeggio::Transform::Keys::octaveRange, 4 } },
                                    Arpeggio::PatternType::spanishTremolo, Arpeggio::StepSize::sixteenth)
        .create(arpeggioDocument.project);
    LiveMotion arpeggio(arpeggioDocument.project);
    ASSERT_TRUE(pumpUntil([&] { return arpeggio.read() != nullptr; }));
    BackwardsMotion backwards(1, backwardsDocument.project, backwardsDocument.undoManager, 1500);

    const struct
    {
        const char* what;
        Transform& motion;
    } cases[] { { "arpeggio", *arpeggio.read() }, { "listed latest first", backwards } };

    Pressed everyKey;

    for (std::uint8_t key = 0; key < MidiEvents::numKeys; ++key)
        everyKey.emplace_back(key, 100);

    for (const auto& [what, motion] : cases)
    {
        SCOPED_TRACE(what);
        LiveChord chord;

        for (const auto& [key, velocity] : everyKey)
            chord.press(key, velocity);

        std::optional<PendingRequest> request;
        EXPECT_EQ(countAllocations([&] { request = chord.render(motion, false); }), 0u);
        ASSERT_TRUE(request.has_value());

        const auto noteOnsOf = [](const std::vector<Event>& events)
        {
            std::vector<Event> noteOns;
            std::ranges::copy_if(events, std::back_inserter(noteOns), &Event::isNoteOn);
            return noteOns;
        };

        const auto played = noteOnsOf(eventsOf(request->sequence.getEvents()));
        const auto whole = noteOnsOf(*renderAsBefore(motion, everyKey));
        ASSERT_GT(played.size(), 500u);
        ASSERT_LT(played.size(), whole.size()) << "cut";

        EXPECT_EQ(played, std::vector(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(played.size())));
    }
}

// What a request holds stays as it was while later chords are rendered: the one that plays and the one that waits.
TEST(LiveChord, KeepsTheCyclesThatAreHeldWhileLaterOnesAreRendered)
{
    TestDocument document;
    motionCase<Arpeggio::Transform>("", {}, Arpeggio::PatternType::up, Arpeggio::StepSize::eighth)
        .create(document.project);
    LiveMotion live(document.project);
    ASSERT_TRUE(pumpUntil([&] { return live.read() != nullptr; }));

    LiveChord chord;
    std::vector<std::pair<PendingRequest, std::vector<Event>>> held;

    for (const auto& keys : { cMajor, gMajor, aMinor, cMajor, gMajor })
    {
        chord.clear();

        for (const auto key : keys)
            chord.press(key, 100);

        auto request = chord.render(*live.read(), false);
        ASSERT_TRUE(request.has_value());
        auto events = eventsOf(request->sequence.getEvents());

        // Two are held at a time, as a playing request and a waiting one are.
        if (held.size() == 2)
            held.erase(held.begin());

        held.emplace_back(std::move(*request), std::move(events));

        for (const auto& [kept, keptEvents] : held)
            EXPECT_EQ(eventsOf(kept.sequence.getEvents()), keptEvents);
    }
}
} // namespace
} // namespace Orvanta::Playback
