#pragma once

#include "core/data/guitar/ChordPositionData.h"
#include "core/data/guitar/InstrumentData.h"
#include "ui/components/controls/ScrollableLabel.h"
#include "ui/components/guitar/GuitarChordPositionSelector.h"

#include <functional>
#include <memory>
#include <vector>

namespace Orvanta::UI::Components
{
/** One guitar chord chart: a plate with the chord's name, coloured by how the chord fits the scale, above a grid of
    strings and frets with the nut or the first fret's number, muted and open strings, finger dots and barres, for one
    of the chord's positions. The selector below steps through the positions. Message thread only. */
class GuitarChordComponent final : public juce::Component
{
public:
    using Positions = std::vector<std::shared_ptr<const Core::Data::ChordPositionData>>;

    /** How well the chord fits the scale, as the name plate shows it. */
    enum class ScaleFit
    {
        inScale,
        partly,
        outside
    };

    GuitarChordComponent(std::shared_ptr<const Core::Data::InstrumentData> instrument, Positions positions,
                         const juce::String& chordName, unsigned clipUid);

    /** After the user chose a position: its index, the clip's uid and this chart. */
    std::function<void(int, unsigned, GuitarChordComponent&)> onPositionChanged;

    /** Shows a position chosen earlier, without calling back. The index must be one of the positions'. */
    void setPositionIndex(int index);
    int getPositionIndex() const { return positionIndex; }

    /** 0 to 2, as the chord's count of notes outside the scale gives it. */
    void setScaleFit(int fit);

    /** Whether the position shown puts a barre on that fret. */
    bool hasBarreAt(int fret) const;

    GuitarChordPositionSelector& getSelector() { return selector; }
    ScrollableLabel& getNameLabel() { return nameLabel; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

private:
    struct Geometry;

    int advancePosition();
    const Core::Data::ChordPositionData* currentPosition() const;
    void drawBaseFret(juce::Graphics& g, const Geometry& geometry, const Core::Data::ChordPositionData& position) const;
    void drawBarres(juce::Graphics& g, const Geometry& geometry, const Core::Data::ChordPositionData& position,
                    const std::vector<int>& fingers) const;
    void drawStrings(juce::Graphics& g, const Geometry& geometry, const Core::Data::ChordPositionData& position,
                     const std::vector<int>& fingers) const;

    std::shared_ptr<const Core::Data::InstrumentData> instrument;
    Positions positions;
    juce::String chordName;
    ScrollableLabel nameLabel;
    juce::Rectangle<int> namePlate;
    ScaleFit scaleFit = ScaleFit::inScale;
    int positionIndex = 0;
    GuitarChordPositionSelector selector;
    unsigned clipUid = 0;
};
} // namespace Orvanta::UI::Components
