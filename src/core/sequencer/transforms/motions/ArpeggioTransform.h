#pragma once

#include "core/sequencer/transforms/StepSize.h"
#include "core/sequencer/transforms/motions/ArpeggioPatterns.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"

namespace Orvanta::Core::Sequencer::Arpeggio
{
/** How much of its step a note lasts. Stored by number. */
enum class NoteDuration
{
    quarter,
    half,
    full
};

/** Plays the notes of each chord one at a time, over one octave or several. Message thread only. */
class Transform final : public MotionTransform
{
public:
    /** The inherited "pattern" holds a PatternType here. */
    struct Keys : MotionTransform::Keys
    {
        static constexpr auto stepSize = "stepSize";
        static constexpr auto noteDuration = "noteDuration";
        static constexpr auto octaveRange = "octaveRange";
    };

    Transform(Uid uid, Project& project, UndoManager& undoManager, bool serialize, PatternType pattern,
              StepSize stepSize = StepSize::eighth);

    TransformType getTypeIndex() const override { return TransformType::arpeggio; }
    std::string getDisplayName() const override { return "Arpeggio"; }
    juce::String getPatternName() const override;
    double getResolution() const override;
    bool trimsTrailingNotes() const override { return false; }
    double getPatternOffset() const override { return 0.0; }
    bool generatePattern(TransformedNotes& notes) override;
    void reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes) override;

    PatternType getPatternType() const { return getOption(Keys::pattern, PatternType::up); }
    StepSize getStepSize() const { return getOption(Keys::stepSize, StepSize::quarter); }

private:
    // Room that each chord's cycle is made in.
    TransformedNotes stepNotes;
    std::vector<int> stepOrder, stepRun;
};
} // namespace Orvanta::Core::Sequencer::Arpeggio
