#pragma once

#include "core/data/guitar/ChordPositionData.h"

#include <map>
#include <memory>
#include <optional>

namespace Orvanta::Core::Data
{
/** The fingerings of each chord on a guitar in standard tuning. Immutable; any thread. */
class GuitarChordPositions final
{
public:
    using Positions = std::vector<std::shared_ptr<const ChordPositionData>>;

    /** The compiled-in shapes, read once per process. */
    static const GuitarChordPositions& getBuiltIn();

    /** Reads a JSON array of chord types with their shapes, and moves each shape to every root it can reach.
        Unusable shapes are left out. */
    explicit GuitarChordPositions(juce::InputStream& json);

    /** The shapes of a chord from the nut upwards; empty when it has none. */
    Positions getPositions(const juce::Uuid& rootNote, const juce::Uuid& chordType) const;

    const std::shared_ptr<const InstrumentData>& getInstrumentData() const { return instrument; }

private:
    void loadFromJson(juce::InputStream& json);
    void addEntry(const juce::var& entry);
    std::optional<ChordPositionData> makePosition(ChordPositionData shape, int rootPitchClass) const;
    int getRootOf(const ChordPositionData& shape) const;

    const std::shared_ptr<const InstrumentData> instrument = std::make_shared<InstrumentData>();
    std::map<std::pair<juce::Uuid, juce::Uuid>, Positions> positionsByRootAndType;
};
} // namespace Orvanta::Core::Data
