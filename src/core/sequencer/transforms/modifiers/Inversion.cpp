/*
 * Inverts each chord by working on its distinct keys rather than on its notes. The keys are
 * rotated one step at a time, and each note then takes the new key at the place its old key had,
 * so notes that share a key move together. Both key lists must be sorted in the same direction for
 * the places to match.
 */
#include "core/sequencer/transforms/modifiers/Inversion.h"

#include "core/music_theory/Pitch.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/transforms/modifiers/ModifierUtilities.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

namespace
{

constexpr int maximumSteps = 10;

/** The order that puts first the key which an inversion moves. */
SortDirection sortDirectionFor(Inversion::Direction direction)
{
    return direction == Inversion::Direction::up ? SortDirection::ascending : SortDirection::descending;
}

} // namespace

Inversion::Inversion(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Transform(uid, owner, undoManager, serialize)
{
    declareParameter(
        Keys::inversion,
        [] { return Parameters::makeIntParameter(Keys::inversion, "Inversion", -maximumSteps, maximumSteps, 0); });
}

bool Inversion::apply(TransformedNotes& notes)
{
    // With hand-drawn notes in the list, forEachChord changes nothing; that result is ignored and
    // still counts as success.
    forEachChord(notes, [steps = getSteps()](TransformedNotes& chord) { invertChord(chord, steps); });
    return true;
}

// One step up turns 60, 64, 67 into 64, 67, 72, so the note on 60 moves to 64, 64 to 67 and 67 to
// 72.
void Inversion::invertChord(TransformedNotes& chord, int steps)
{
    const auto direction = steps > 0 ? Direction::up : Direction::down;

    auto original = distinctKeysOf(chord);
    sortNotes(original, sortDirectionFor(direction));

    auto inverted = original;

    // The stored number is not clamped, and the wider type lets even the lowest int be negated.
    // The loop still ends early, as each turn moves a key further out or loses one.
    for (auto remaining = std::abs(std::int64_t { steps }); remaining > 0 && inverted.size() > 1; --remaining)
        rotateOnce(inverted, direction);

    sortNotes(inverted, sortDirectionFor(direction));

    TransformedNotes result;

    for (const auto& note : chord)
    {
        const auto place = static_cast<std::size_t>(std::ranges::find(original, note.key) - original.begin());

        // Rotation may have lost keys off the keyboard. The notes at the last places then have no
        // new key and are dropped: the highest ones when inverting up.
        if (place < inverted.size())
            result.push_back(withKey(note, inverted[place]));
    }

    chord = std::move(result);
}

void Inversion::rotateOnce(std::vector<std::uint8_t>& keys, Direction direction)
{
    if (keys.size() < 2)
        return;

    // Sorted on each call, because the key appended below need not be the outermost: 36, 60, 90
    // becomes 60, 90, 72.
    sortNotes(keys, sortDirectionFor(direction));

    const int outermost = keys.front();
    keys.erase(keys.begin());

    const auto isUp = direction == Direction::up;
    const auto octave = isUp ? MusicTheory::semitonesPerOctave : -MusicTheory::semitonesPerOctave;

    // For 36, 60, 64 going up, 48 and 60 are not above 60, so 36 ends on 72. The key is an int, so
    // it can pass either end without wrapping.
    for (auto key = outermost + octave; isTransformedKey(key); key += octave)
    {
        const auto hasPassedNext = isUp ? key > keys.front() : key < keys.front();

        if (hasPassedNext && std::ranges::find(keys, key) == keys.end())
        {
            keys.push_back(static_cast<std::uint8_t>(key));
            return;
        }
    }
}

void Inversion::sortNotes(std::vector<std::uint8_t>& keys, SortDirection direction)
{
    if (direction == SortDirection::ascending)
        std::ranges::sort(keys);
    else
        std::ranges::sort(keys, std::greater());
}

void Inversion::setInversion(int value, const ActionContext& context)
{
    // A missing property is written even when the value is 0, which getSteps would return anyway.
    if (getProperties().has(Keys::inversion))
    {
        const auto* stored = getProperties().tryGet<int>(Keys::inversion);

        if (stored == nullptr || *stored == value)
            return;
    }

    getProperties().setAny(Keys::inversion, value, context);
}

int Inversion::getSteps() const
{
    return getProperties().get(Keys::inversion, 0);
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
