/*
 * Scales velocities by one stored factor, which getScale gives as 1 when none is set. applyToNote
 * divides by it, and findSourceNote starts from that quotient to search for a velocity that apply
 * would turn into the played one.
 */
#include "core/sequencer/transforms/modifiers/Velocity.h"

#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/transforms/modifiers/ModifierUtilities.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

namespace
{

constexpr float neutralScale = 1.0f;

} // namespace

Velocity::Velocity(Uid uid, Project& owner, UndoManager& undoManager, bool serialize)
    : Transform(uid, owner, undoManager, serialize)
{
    declareParameter(
        Keys::scale,
        [] {
            return Parameters::makeFloatParameter(Keys::scale, "Velocity", { 0.0f, 2.0f, 0.01f }, neutralScale);
        });
}

bool Velocity::apply(TransformedNotes& notes)
{
    const auto scale = getScale();

    for (auto& note : notes)
        note.velocity = toAudibleVelocity(note.velocity * scale);

    return true;
}

void Velocity::applyToNote(NoteData& note) const
{
    const auto scale = getScale();
    // At scale 0 there is no quotient, so the highest velocity stands in; at 0.5 a velocity of 40
    // gives 80.
    note.velocity = scale == 0.0f ? std::uint8_t { highestVelocity } : toAudibleVelocity(note.velocity / scale);
}

bool Velocity::findSourceNote(NoteData& played, Uid) const
{
    // Dividing is only a first guess: the velocities that the scale truncates or clamps come back a step off.
    auto guess = played;
    applyToNote(guess);

    const auto scale = getScale();
    // The lambda must match the formula in apply, or the search would accept sources that play
    // differently.
    const auto source =
        findVelocityTurnedInto(played.velocity, guess.velocity,
                               [scale](std::uint8_t velocity) { return toAudibleVelocity(velocity * scale); });
    // The guess was a copy, so played is unchanged on failure.
    if (!source)
        return false;

    played.velocity = *source;
    return true;
}

bool Velocity::hasEffect() const
{
    return getScale() != neutralScale;
}

float Velocity::getScale() const
{
    return getProperties().get(Keys::scale, neutralScale);
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
