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
    if (const auto pattern = getPatternId(); !pattern.isNull())
        initWithUuid(pattern);
}

void ExpressionTransform::initWithUuid(const juce::Uuid& pattern)
{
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
    return ticksPerWholeNote / getSpeedFactor();
}

Data::ExpressionType ExpressionTransform::getExpressionType() const
{
    const auto stored = getProperties().get(Keys::expressionType, static_cast<int>(Data::ExpressionType::none));
    return static_cast<Data::ExpressionType>(stored);
}

bool ExpressionTransform::generatePattern(TransformedNotes& notes)
{
    const auto set = getPatternId().isNull() ? nullptr : getPattern();
    const auto chord = findCommonChord(notes);
    return set != nullptr && chord != nullptr && applyExpression(notes, set, *chord, getSpeedFactor());
}

bool ExpressionTransform::replayEvents(TransformedNotes& notes, const Data::ExpressionSet& set,
                                       const std::vector<Voice>& voices, double speedFactor) const
{
    const auto& [metaData, events] = set.expressionsData;

    if (metaData.ticksPerBeat < 1)
        return false;

    const auto toTicks = [beat = ticksPerQuarterNote / speedFactor, ticksPerBeat = metaData.ticksPerBeat](int time)
    { return time * beat / ticksPerBeat; };

    notes.clear();

    for (const auto& event : events)
    {
        if (notes.size() == getMostCycleNotes())
            break;

        if (event.duration <= 0 || event.noteIndex < 0 || event.noteIndex >= std::ssize(voices))
            continue;

        const auto& [source, key] = voices[static_cast<size_t>(event.noteIndex)];
        addPatternNote(notes, source, key, { toTicks(event.position), toTicks(event.duration) },
                       blendVelocities(source.velocity, event.velocity));
    }

    return true;
}
} // namespace Orvanta::Core::Sequencer::Expression
