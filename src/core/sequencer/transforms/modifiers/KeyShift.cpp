#include "core/sequencer/transforms/modifiers/KeyShift.h"

#include "core/parameters/PropertyParameters.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

KeyShift::KeyShift(Uid uid, Project& owner, UndoManager& undoManager, bool serialize, const Setting& settingToUse)
    : Transform(uid, owner, undoManager, serialize), setting(settingToUse)
{
    declareParameter(
        setting.key, [&shift = setting]
        { return Parameters::makeIntParameter(shift.key, shift.name, -shift.maximumUnits, shift.maximumUnits, 0); });
}

bool KeyShift::apply(TransformedNotes& notes)
{
    const auto shift = getShift();

    // A key below 0 wraps to one above 127, and is removed with those.
    for (auto& note : notes)
        note.key = static_cast<std::uint8_t>(note.key + shift);

    removeOutOfRangeKeys(notes);
    return true;
}

void KeyShift::applyToNote(NoteData& note) const
{
    note.key =
        static_cast<std::uint8_t>(std::clamp(note.key - getShift(), lowestTransformedKey, highestTransformedKey));
}

bool KeyShift::findSourceNote(NoteData& played, Uid) const
{
    // Not held to the keys that a shift keeps, as a drawn note is: the played key may come from below them.
    const auto key = played.key - getShift();
    if (key < 0 || key > highestTransformedKey)
        return false;

    played.key = static_cast<std::uint8_t>(key);
    return true;
}

int KeyShift::getShift() const
{
    const auto unitsAcrossKeyboard = highestTransformedKey / setting.semitonesPerUnit;
    const auto units = std::clamp(getProperties().get(setting.key, 0), -unitsAcrossKeyboard, unitsAcrossKeyboard);
    return units * setting.semitonesPerUnit;
}

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
