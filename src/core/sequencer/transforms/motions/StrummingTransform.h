/*
 * Declares the motion that strums chords, a thin layer between the stored settings and strumChord.
 * It has no fields of its own: profile and direction live in the properties, and are read afresh
 * whenever a cycle is made.
 */
#pragma once

#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "core/sequencer/transforms/motions/Strum.h"

namespace Orvanta::Core::Sequencer::Strumming
{
/** Strums each chord once. Every chord is a first stroke, so "Alternate" always goes down. Message thread only. */
class Transform final : public MotionTransform
{
public:
    struct Keys : MotionTransform::Keys
    {
        // The names under which the values are stored, so changing one would leave existing state
        // unread.
        static constexpr auto profile = "profile";
        static constexpr auto direction = "direction";
    };

    Transform(Uid uid, Project& project, UndoManager& undoManager, bool serialize, ProfileType profile);

    TransformType getTypeIndex() const override { return TransformType::strumming; }
    std::string getDisplayName() const override { return "Strum"; }
    juce::String getPatternName() const override;
    bool isNonPatternMotion() const override { return true; }
    // Agrees with generatePattern, which carries no stroke over from the chord before.
    bool restartsAtEachChord() const override { return true; }
    bool generatePattern(TransformedNotes& notes) override;

    // Slow stands in for a missing value only; a damaged number comes through as it is, and
    // strumChord handles it.
    ProfileType getProfile() const { return getOption(Keys::profile, ProfileType::slow); }
};
} // namespace Orvanta::Core::Sequencer::Strumming
