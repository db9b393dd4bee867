#pragma once

#include "core/sequencer/transforms/Transform.h"

namespace Orvanta::Core::Sequencer::Transforms::Modifiers
{

/** Thickens a chord: with its root and fifth in turn below it, and with copies of it in other octaves. */
class ChordDensity final : public Transform
{
public:
    struct Keys : Transform::Keys
    {
        /** How many bass notes are added. */
        static constexpr auto density = "density";

        /** How many copies are added above the chord, or below it when negative. It has no control. */
        static constexpr auto octaveRange = "octaveRange";
    };

    ChordDensity(Uid uid, Project& owner, UndoManager& undoManager, bool serialize);
    bool readsChordIdentity() const override { return true; }

    TransformType getTypeIndex() const override { return TransformType::chordDensity; }
    bool apply(TransformedNotes& notes) override;
    bool hasEffect() const override;
    bool isInPlaceModifier() const override { return true; }

private:
    /** False unless the notes start together and have their chord's root among them. */
    static bool addBassNotes(TransformedNotes& notes, int count);

    static void addOctaveCopies(TransformedNotes& notes, int octaves);
};

} // namespace Orvanta::Core::Sequencer::Transforms::Modifiers
