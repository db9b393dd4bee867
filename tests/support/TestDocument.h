#pragma once

#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/base/Ticks.h"

#include <ostream>
#include <span>

namespace Orvanta::Testing
{
inline constexpr double beat = Core::Sequencer::ticksPerQuarterNote;
inline constexpr double bar = Core::Sequencer::ticksPerWholeNote;

using Keys = std::vector<std::uint8_t>;

inline const Keys cMajor { 60, 64, 67 };
inline const Keys gMajor { 67, 71, 74 };
inline const Keys aMinor { 69, 72, 76 };

/** A note as it is heard. Times are in ticks. */
struct PlayedNote
{
    double start = 0.0;
    int key = 0;
    double length = 0.0;

    /** The project's default. */
    int velocity = 110;

    auto operator<=>(const PlayedNote&) const = default;
};

/** Sorted by start, then by key. */
using PlayedNotes = std::vector<PlayedNote>;

std::ostream& operator<<(std::ostream& stream, const PlayedNote& note);

/** A note-on without a note-off has a length of -1. */
PlayedNotes toPlayedNotes(const juce::MidiMessageSequence& midi);
PlayedNotes toPlayedNotes(std::span<const juce::MidiMessageSequence::MidiEventHolder* const> events);

/** The MIDI of a track, with times counted from the start of the range. */
PlayedNotes render(const Core::Sequencer::Track& track, double from = 0.0,
                   double length = Core::Sequencer::Track::toTheEnd);

/** The keys that are held at a time, ascending. */
Keys keysAt(const PlayedNotes& notes, double time);

/** Builds chords and clips in the first arrangement of a project. Link `test_document`.

    @code
    TestDocument document;
    document.addChords({ cMajor, gMajor });
    auto& track = document.addTrack();
    const auto clip = document.addFollower(track, 0.0, 2 * bar);
    document.attach<Humanize::Transform>(clip);
    EXPECT_EQ(keysAt(render(track), bar), gMajor);
    @endcode

    Every operation that adds a clip, a track or a transform is one undo step.
*/
class DocumentBuilder
{
public:
    using Uid = Core::Sequencer::Uid;
    using Track = Core::Sequencer::Track;

    explicit DocumentBuilder(Core::Sequencer::Project& target) : undoManager(target.getUndoManager()), project(target)
    {
    }

    /** The first arrangement and its master track, which must exist. */
    Core::Sequencer::Arrangement& arrangement() const;
    Track& master() const;

    Core::Sequencer::NoteSequence& sequence(Uid clipUid) const;

    Track& addTrack(const Track::Config& config = {});

    /** On the master track. */
    Uid addChord(const Keys& keys, double start, double length);

    /** After the master track's last chord. */
    std::vector<Uid> addChords(const std::vector<Keys>& chords, double lengthOfEach = bar);

    /** An empty clip, which plays the master track's chords. */
    Uid addFollower(Track& track, double start, double length);

    /** A detached clip with notes of its own. */
    Uid addPhrase(Track& track, double start, double length, const PlayedNotes& notes);

    /** Gives a clip a new transform. The arguments are those that T's constructor takes beyond the usual four. */
    template <typename T, typename... Arguments>
    T& attach(Uid clipUid, Arguments&&... arguments)
    {
        const Core::Sequencer::UndoManager::ScopedTransaction transaction(undoManager, "Attach");
        const auto uid = project.createTransform<T>(true, {}, std::forward<Arguments>(arguments)...);
        sequence(clipUid).attachTransform(uid, {});
        return *project.getTransform<T>(uid).lock();
    }

    /** The first transform of a class in a clip's chain, such as a modifier that its track gave it. */
    template <typename T>
    T& transformOf(Uid clipUid) const
    {
        for (const auto& transform : sequence(clipUid).getAttachedTransformList())
            if (auto* found = dynamic_cast<T*>(transform.get()))
                return *found;

        throw std::out_of_range("The clip has no such transform");
    }

    /** The MIDI of every track of every arrangement, in order. */
    std::vector<PlayedNotes> renderAll() const;

    Core::Sequencer::UndoManager& undoManager;
    Core::Sequencer::Project& project;
};

/** Lets TestDocument make its project before the base that refers to it. */
struct OwnedProject
{
    explicit OwnedProject(const Core::Data::ExpressionSets* expressions) : ownProject(ownHistory, expressions) {}

    Core::Sequencer::UndoManager ownHistory;
    Core::Sequencer::Project ownProject;
};

/** A project with one arrangement, which has a master track, and an empty undo history. */
class TestDocument : private OwnedProject, public DocumentBuilder
{
public:
    explicit TestDocument(const Core::Data::ExpressionSets* expressions = nullptr);

    /** Replaces the project by a saved one and clears the history. */
    void restore(const Core::Sequencer::SerializedData& saved);
};
} // namespace Orvanta::Testing
