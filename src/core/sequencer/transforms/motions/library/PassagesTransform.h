#pragma once

#include "core/sequencer/transforms/motions/library/LibraryMotion.h"
#include "core/sequencer/transforms/motions/library/Passage.h"

namespace Orvanta::Core::Sequencer::Passages
{
/** Turns each chord into a passage of the library, which takes one bar at the chosen speed. Message thread only. */
class Transform final : public LibraryMotion
{
public:
    using LibraryMotion::LibraryMotion;

    TransformType getTypeIndex() const override { return TransformType::passages; }
    std::string getDisplayName() const override { return "Passage"; }

    /** Declares the parameters, provided there is a pattern. */
    void refreshParameters() override;

    Data::ExpressionSetPtr getPattern() const override;
    double getResolution() const override;
    bool readsChordIdentity() const override { return true; }

    /** Needs a chord of at least three notes that sounds its root. */
    bool generatePattern(TransformedNotes& notes) override;

    void reserveWorkspace(std::size_t mostChordNotes, std::size_t mostCycleNotes) override;

private:
    PassageRoom room;
};
} // namespace Orvanta::Core::Sequencer::Passages
