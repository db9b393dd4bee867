#pragma once

#include "core/sequencer/transforms/motions/SingleVoiceMotion.h"

namespace Orvanta::Core::Sequencer
{
/** Plays one voice of each chord, and rests under the chords that have too few. Message thread only. */
class Divisi final : public SingleVoiceMotion
{
public:
    struct Keys : SingleVoiceMotion::Keys
    {
        static constexpr auto divisi = "divisi";
        static constexpr auto voiceLength = "divisiLength";
    };

    Divisi(Uid uid, Project& project, UndoManager& undoManager, bool serialize);

    TransformType getTypeIndex() const override { return TransformType::divisi; }
    std::string getDisplayName() const override { return "Divisi"; }
    bool generatePattern(TransformedNotes& notes) override;

    /** The voice that is played; 1 is the lowest. */
    int getDivisi() const;

    /** The most notes that a chord had in the last run, at least 1: how many voices there are to choose from. */
    int getLargestChordSize() const { return largestChordSize; }

private:
    int largestChordSize = 1;
};
} // namespace Orvanta::Core::Sequencer
