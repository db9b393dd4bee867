/*
 * Plays the events of a library set on the notes of one chord. generatePattern checks that there
 * is a set and a common chord, then leaves the choice of voices to the subclass's applyExpression.
 * The subclass can fit the set to the size of the chord with fitToNoteCount and turn its events
 * into notes with replayEvents. The room for fitting belongs to the object, so a fitted result
 * lasts only until the next fit.
 */
#include "core/sequencer/transforms/motions/library/ExpressionTransform.h"

#include "core/sequencer/base/Ticks.h"
#include "core/sequencer/transforms/motions/PatternNotes.h"

namespace Orvanta::Core::Sequencer::Expression
{
int getExpressionTypeIndex(const Data::ExpressionSetPtr& set)
{
    return static_cast<int>(set != nullptr ? set->getType() : Data::ExpressionType::none);
}

void ExpressionTransform::refreshParameters()
{
    // Without an id there is nothing to declare yet, as when the pattern is still to be restored.
    if (const auto pattern = getPatternId(); !pattern.isNull())
        initWithUuid(pattern);
}

void ExpressionTransform::initWithUuid(const juce::Uuid& pattern)
{
    // The type is stored here and not looked up later, so getExpressionType keeps its answer until
    // the parameters are refreshed.
    if (const auto set = getLibrary().getExpressionSet(pattern))
        getProperties().set(Keys::expressionType, getExpressionTypeIndex(set), ActionContext::silent());

    createPatternParameters("ExpressionSet", getLibrary().getExpressionChoices());
}

Data::ExpressionSetPtr ExpressionTransform::getPattern() const
{
    return getLibrary().getExpressionSet(getPatternId());
}

std::string ExpressionTransform::getDisplayName() const
{
    const auto set = getPattern();
    return set != nullptr ? set->folder.toStdString() : missingName;
}

double ExpressionTransform::getResolution() const
{
    // One whole note at normal speed, half of one at x2 and two at x0.5. The factor comes from a
    // table without a zero.
    return ticksPerWholeNote / getSpeedFactor();
}

Data::ExpressionType ExpressionTransform::getExpressionType() const
{
    const auto stored = getProperties().get(Keys::expressionType, static_cast<int>(Data::ExpressionType::none));
    return static_cast<Data::ExpressionType>(stored);
}

bool ExpressionTransform::generatePattern(TransformedNotes& notes)
{
    // The id is tested first because getPattern falls back to the first set for an id it does not
    // know. A common chord also means that the notes are not empty, which applyExpression relies
    // on.
    const auto set = getPatternId().isNull() ? nullptr : getPattern();
    const auto chord = findCommonChord(notes);
    return set != nullptr && chord != nullptr && applyExpression(notes, set, *chord, getSpeedFactor());
}

void ExpressionTransform::reserveFittedRoom(std::size_t mostChordNotes)
{
    // The more notes a chord has, the more of them, and of their events, the set doubles.
    if (const auto set = getPattern(); set != nullptr)
    {
        const auto largest = set->withNoteCount(static_cast<int>(mostChordNotes)).expressionsData;
        // The set's own size is the lower bound, for when the chord size asked for is the smaller
        // one.
        const auto mostEvents = std::max(largest.events.size(), set->expressionsData.events.size());
        fitted.metaData.allNotesNumber.reserve(
            std::max(largest.metaData.allNotesNumber.size(), set->expressionsData.metaData.allNotesNumber.size()));
        fitted.events.reserve(mostEvents);
        fitRoom.reserve(mostEvents);
    }
}

const Data::ExpressionsData& ExpressionTransform::fitToNoteCount(const Data::ExpressionSet& set, std::size_t noteCount)
{
    // A set of 4 notes serves a chord of 3 unchanged; a chord of 5 has it rewritten into the kept
    // room. The result may refer to the set itself, which must then outlive it.
    if (set.expressionsData.metaData.allNotesNumber.size() >= noteCount)
        return set.expressionsData;

    set.writeWithNoteCount(static_cast<int>(noteCount), fitted, fitRoom);
    return fitted;
}

bool ExpressionTransform::replayEvents(TransformedNotes& notes, const Data::ExpressionsData& pattern,
                                       const std::vector<Voice>& voices, double speedFactor) const
{
    const auto& [metaData, events] = pattern;

    // Tested before the notes are cleared, so that a false result leaves them alone, as
    // generatePattern promises.
    if (metaData.ticksPerBeat < 1)
        return false;

    // At 480 ticks per beat and x2, a time of 240 becomes a quarter of ticksPerQuarterNote: half a
    // beat, played twice as fast.
    const auto toTicks = [beat = ticksPerQuarterNote / speedFactor, ticksPerBeat = metaData.ticksPerBeat](int time)
    { return time * beat / ticksPerBeat; };

    notes.clear();

    for (const auto& event : events)
    {
        if (notes.size() == getMostCycleNotes())
            break;

        // An event without length, or one whose index names no voice, is passed over and does not
        // count towards the limit.
        if (event.duration <= 0 || event.noteIndex < 0 || event.noteIndex >= std::ssize(voices))
            continue;

        // A silent voice has key -1, which addPatternNote drops. The voices hold copies of their
        // notes, so clearing the list did not touch them.
        const auto& [source, key] = voices[static_cast<size_t>(event.noteIndex)];
        addPatternNote(notes, source, key, { toTicks(event.position), toTicks(event.duration) },
                       blendVelocities(source.velocity, event.velocity));
    }

    return true;
}
} // namespace Orvanta::Core::Sequencer::Expression
