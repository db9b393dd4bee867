#pragma once

#include "core/sequencer/transforms/Transform.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Base of the modifiers that move every note by one interval. Notes that leave the keyboard are removed. */
class KeyShift : public Transform
{
public:
    bool apply(TransformedNotes& notes) override;
    void applyToNote(NoteData& note) const override;
    bool findSourceNote(NoteData& played, Uid uid) const override;
    bool hasEffect() const override { return getShift() != 0; }
    bool isInPlaceModifier() const override { return true; }

protected:
    /** The one parameter of a subclass, which counts units up or down. */
    struct Setting
    {
        const char* key;
        const char* name;
        int semitonesPerUnit;
        int maximumUnits;
    };

    KeyShift(Uid uid, Project& owner, UndoManager& undoManager, bool serialize, const Setting& settingToUse);

private:
    int getShift() const;

    const Setting setting;
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
