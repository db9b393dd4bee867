#pragma once

#include "core/sequencer/transforms/motions/library/LibraryMotion.h"

namespace Orvanta::Core::Sequencer::Expression
{
/** The number of the set's Data::ExpressionType; that of `none` without a set. */
int getExpressionTypeIndex(const Data::ExpressionSetPtr& set);

/** The base of the motions that play a set of the library's main list. Their cycles are whole bars at the chosen
    speed. Message thread only. */
class ExpressionTransform : public LibraryMotion
{
public:
    struct Keys : LibraryMotion::Keys
    {
        static constexpr auto expressionType = "expressionType";
    };

    using LibraryMotion::LibraryMotion;

    /** Declares the parameters, provided there is a pattern. */
    void refreshParameters() override;

    Data::ExpressionSetPtr getPattern() const override;
    std::string getDisplayName() const override;
    double getResolution() const override;
    bool generatePattern(TransformedNotes& notes) override;

    /** The type of the pattern that it had when it was initialised. */
    Data::ExpressionType getExpressionType() const;

protected:
    /** What the events with one note index play. */
    struct Voice
    {
        static constexpr int silent = -1;

        /** The note of the chord that gives its velocity, flags and link. */
        TransformedNote source;
        int key;
    };

    /** Replaces the notes, which are all of that chord and not empty, with one cycle of the set. */
    virtual bool applyExpression(TransformedNotes& notes, const Data::ExpressionSetPtr& set, const Chord& chord,
                                 double speedFactor) = 0;

    /** Replaces the notes with the set's events, each played by the voice that its note index names, as many as a
        cycle may have. False when the set has no usable time base. */
    bool replayEvents(TransformedNotes& notes, const Data::ExpressionsData& pattern, const std::vector<Voice>& voices,
                      double speedFactor) const;

    /** The set as it plays a chord of that many notes: its own notes and events, or those of withNoteCount when it
        has fewer notes. Valid until the next call. */
    const Data::ExpressionsData& fitToNoteCount(const Data::ExpressionSet& set, std::size_t noteCount);

    /** Makes the room that fitToNoteCount takes for the set for up to that many notes. */
    void reserveFittedRoom(std::size_t mostChordNotes);

private:
    void initWithUuid(const juce::Uuid& pattern);

    Data::ExpressionsData fitted;
    Data::ExpressionEvents fitRoom;
};
} // namespace Orvanta::Core::Sequencer::Expression
