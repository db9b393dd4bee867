#pragma once

#include "core/sequencer/transforms/modifiers/Timing.h"

#include <limits>
#include <span>

namespace Orvanta::Core::Sequencer
{
/** The base of the transforms that turn held chords into movement.

    A subclass makes one cycle of a pattern for one chord. The base repeats that cycle over each chord, carrying its
    phase on from chord to chord. Every motion is also a timing modifier, which shapes each cycle unless the motion is
    global. Message thread only. */
class MotionTransform : public Transforms::Modifiers::Timing
{
public:
    using Timing::Timing;

    /** Does nothing unless every note belongs to a chord. Open-ended notes get a single cycle. */
    bool apply(TransformedNotes& notes) override;

    bool isSameKindAs(const Transform& other) const override;

    virtual juce::String getPatternName() const { return {}; }
    virtual std::string getDisplayName() const { return {}; }

    /** Whether each note of a chord is held until the pattern first plays its key. */
    virtual bool sustainsChordNotes() const { return false; }

    /** Whether a note may ring on into the following chords. */
    virtual bool extendsPastChord() const { return false; }

    /** Whether the stub of a note that is cut off by silence is dropped. */
    virtual bool trimsTrailingNotes() const { return true; }

    /** Whether every chord starts the cycle anew, where others carry on from the chord before. */
    virtual bool restartsAtEachChord() const { return false; }

    /** How far ahead of a chord its pattern takes over from that of the chord before, as negative ticks. */
    virtual double getPatternOffset() const;

    /** Replaces the notes of one chord with one cycle of its pattern, which starts at tick 0. Returns false, leaving
        the notes alone, when it has no pattern for this chord; the chord is then held. */
    virtual bool generatePattern(TransformedNotes& notes) = 0;

    /** Makes room for the cycle of one chord at a time, of up to that many notes, so that applying the motion to a
        chord of open-ended notes allocates nothing, as it must where a chord is played live. The notes it is then
        given have room for `mostCycleNotes`; a cycle stops there. Call it once, before the copy plays. */
    virtual void reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes);

protected:
    /** Tiles the chords, which come sorted. One empty cycle leaves all of them as they were. */
    virtual bool applyMotion(TransformedNotes& notes);

    /** Declares a parameter whose int property numbers the options, with the present value as its default. */
    void createOptionParameter(const char* key, const juce::String& name, const juce::StringArray& options,
                               int fallback);

    /** The value of such a parameter. Damaged state can make it one that is no enumerator. */
    template <typename Enum>
    Enum getOption(const char* key, Enum fallback) const
    {
        return static_cast<Enum>(getProperties().get(key, static_cast<int>(fallback)));
    }

    /** Rounds up to a multiple of the resolution, if there is one. */
    double roundUpToResolution(double ticks) const;

    /** How many notes a cycle may have: no limit unless the workspace is reserved. */
    std::size_t getMostCycleNotes() const { return mostCycleNotes; }

private:
    struct Cycle;
    struct Slot;

    /** False when the chord gets no cycle. The cycle's room is kept from one chord to the next. */
    bool makeCycle(std::span<const TransformedNote> chord, double firstChordStart, Cycle& cycle);

    /** Replaces the played notes, whose room is kept from one chord to the next. */
    void tile(const Cycle& cycle, const Slot& slot, TransformedNotes& played) const;

    std::size_t mostCycleNotes = std::numeric_limits<std::size_t>::max();
    bool isWorkspaceReserved = false;
    TransformedNotes sortRoom;
};
} // namespace Orvanta::Core::Sequencer
