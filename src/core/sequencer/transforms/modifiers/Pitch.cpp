/*
 * Moves the keys of each chord by steps on a ladder of permitted keys, first all in the same
 * direction, then apart from or towards the chord's middle. Both moves use one ladder, built from
 * the chord before it changes. Keys that climb off an end give no result, and moveKeys drops their
 * notes.
 */
#include "core/sequencer/transforms/modifiers/Pitch.h"

#include "core/music_theory/Scale.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/transforms/modifiers/ModifierUtilities.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

namespace
{

constexpr int maximumSteps = 12;

/** The keys that the notes of one chord may move to. */
class Ladder final
{
public:
    Ladder(const TransformedNotes& chord, const MusicTheory::ScalePtr& scale)
    {
        auto pitchClasses =
            scale != nullptr ? MusicTheory::pitchClassesOf(scale->getNotes()) : MusicTheory::PitchClassSet();

        // The chord's own pitch classes make each of its keys within the range a rung, even
        // outside the scale. Without a scale they are the only ones: for C, E and G, two steps up
        // from 60 lead to 67.
        for (const auto& note : chord)
            pitchClasses.set(MusicTheory::pitchClassIndex(note.key));

        for (auto key = lowestTransformedKey; key <= highestTransformedKey; ++key)
            if (pitchClasses[MusicTheory::pitchClassIndex(key)])
                rungs.push_back(key);
    }

    /** None beyond either end. A key that is not on the ladder stays where it is. */
    std::optional<int> climb(int key, int steps) const
    {
        const auto rung = std::ranges::find(rungs, key);

        if (rung == rungs.end())
            return key;

        // A signed index, so that a step below the first rung shows as negative.
        const auto target = rung - rungs.begin() + steps;

        if (target < 0 || target >= std::ssize(rungs))
            return std::nullopt;

        return rungs[static_cast<std::size_t>(target)];
    }

private:
    std::vector<int> rungs;
};

/** Removes the notes for which there is no new key. */
void moveKeys(TransformedNotes& chord, const std::function<std::optional<int>(int)>& newKeyFor)
{
    TransformedNotes moved;

    for (const auto& note : chord)
        if (const auto key = newKeyFor(note.key))
            moved.push_back(withKey(note, *key));

    chord = std::move(moved);
}

void spread(TransformedNotes& chord, const Ladder& ladder, int steps)
{
    // The chord must not be empty, or the indices below would be out of range. An odd number of
    // keys has one middle, an even number two: 60, 64, 67, 70 has 64 and 67.
    const auto keys = distinctKeysOf(chord);
    const int lowerMiddle = keys[(keys.size() - 1) / 2];
    const int upperMiddle = keys[keys.size() / 2];

    const auto spreadKey = [&](int key) -> std::optional<int>
    {
        // A single middle key belongs to neither half and stays. On 60, 64, 67 without a scale,
        // one step gives 55, 64, 72.
        if (key == lowerMiddle && key == upperMiddle)
            return key;

        const auto isUpper = key >= upperMiddle;
        const auto target = ladder.climb(key, isUpper ? steps : -steps);

        if (!target)
            return std::nullopt;

        // Keeps each half on its own side when the chord is drawn together: with -2 steps, 67
        // would reach 60 but is held at 64.
        return isUpper ? std::max(upperMiddle, *target) : std::min(lowerMiddle, *target);
    };

    moveKeys(chord, spreadKey);
}

} // namespace

Pitch::Pitch(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Transform(uid, owner, undoManager, serialize)
{
    declareParameter(
        Keys::transpose,
        [] { return Parameters::makeIntParameter(Keys::transpose, "Transpose", -maximumSteps, maximumSteps, 0); });
    declareParameter(Keys::range,
                     [] { return Parameters::makeIntParameter(Keys::range, "Range", -maximumSteps, maximumSteps, 0); });
}

bool Pitch::apply(TransformedNotes& notes)
{
    // With both at 0 the notes are not even regrouped. Hand-drawn notes stay as they are, and the
    // result is true all the same.
    if (getSteps(Keys::transpose) != 0 || getSteps(Keys::range) != 0)
        forEachChord(notes, [this](TransformedNotes& chord) { applyToChord(chord); });

    return true;
}

void Pitch::applyToChord(TransformedNotes& chord) const
{
    // The first move goes from rung to rung, so the moved keys are still on this ladder for the
    // second.
    const Ladder ladder(chord, getProjectScale(getProject()));
    moveKeys(chord, [&ladder, steps = getSteps(Keys::transpose)](int key) { return ladder.climb(key, steps); });

    // The first move may have removed all the notes. The middle is taken from the keys that
    // remain, after they have moved.
    if (!chord.empty())
        spread(chord, ladder, getSteps(Keys::range));
}

int Pitch::getSteps(const char* key) const
{
    // More steps than this would leave the ladder from any rung, and the clamp makes the number
    // safe to negate in spread.
    return std::clamp(getProperties().get(key, 0), -highestTransformedKey, highestTransformedKey);
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
