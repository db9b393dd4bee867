#pragma once

#include "core/music_theory/ScaleId.h"
#include "core/music_theory/analysis/AnalyseResult.h"
#include "state/colours/ColourSettings.h"

class ParameterManager;

namespace Orvanta::Core::Data
{
struct ChordSet;
class ChordSets;
} // namespace Orvanta::Core::Data

namespace Orvanta::Core::Sequencer
{
class UndoManager;
}

namespace Orvanta::State
{
/** What is chosen on the Browse page: a chord set, the scale that most of the program follows, and how that scale's
    row is coloured. Choosing the same set or scale again is announced again, and what listeners do to the document in
    answer stays out of the undo history. Message thread only. */
class Browse final
{
public:
    using ChordSetPtr = std::shared_ptr<const Core::Data::ChordSet>;
    using ScalePtr = Core::MusicTheory::ScalePtr;

    /** The scales that fit some chords, best first. */
    using ScaleAnalysis = std::shared_ptr<const std::vector<Core::MusicTheory::AnalyseResult>>;

    /** Listeners are called in the order they were added. */
    class Listener
    {
    public:
        virtual ~Listener() = default;

        /** Null if the library does not know the set. */
        virtual void selectedChordSetChanged(const ChordSetPtr&) {}

        virtual void selectedScaleChanged(const ScalePtr&) {}
        virtual void scaleAnalysisChanged(const ScaleAnalysis&) {}
        virtual void colourSettingsChanged(ColourSettings) {}
        virtual void scaleRowOctaveChanged(int /*octave*/) {}
    };

    enum class SelectFirstScale
    {
        no,
        yes
    };

    /** Where the chords of a set lie when they are shown or analysed. */
    static constexpr int chordSetOctave = 3;

    Browse(const Core::Data::ChordSets& library, const ParameterManager& parameterManager,
           Core::Sequencer::UndoManager& documentUndoManager);

    void addListener(Listener* listener) { listeners.addIfNotAlreadyThere(listener); }
    void removeListener(Listener* listener) { listeners.removeFirstMatchingValue(listener); }

    /** Null when none is chosen, or the chosen one has left the library. */
    ChordSetPtr getSelectedChordSet() const;

    /** Under the chord-set lock the set is analysed first. A null uuid is ignored. */
    void setSelectedChordSet(const juce::Uuid& uuid);

    /** Null when none is chosen. */
    ScalePtr getSelectedScale() const;

    /** A scale of fewer than seven notes also sets the colour to the first voicing. An unknown id is ignored. */
    void setSelectedScale(const Core::MusicTheory::ScaleId& id);

    /** Never null, but empty until something has been analysed. */
    ScaleAnalysis getScaleAnalysis() const { return scaleAnalysis; }

    /** No results, or an empty list, leave the previous ones in place. */
    void setScaleAnalysis(ScaleAnalysis results, SelectFirstScale selectFirstScale);
    void updateScaleAnalysis(const ChordSetPtr& chordSet);

    /** Every scale that shares a note with the set, best first. */
    static ScaleAnalysis rankScales(const Core::Data::ChordSet& chordSet);

    ColourSettings getColourSettings() const { return colourSettings; }
    void setColourSettings(const ColourSettings& settings);

    /** Of the scale's row. */
    int getOctave() const { return octave; }
    void setOctave(int newOctave);

    /** These two take the processor's whole state. The scale analysis is not saved, and every restore empties it. */
    void serialize(juce::ValueTree& state) const;
    void deserialize(const juce::ValueTree& state);

private:
    template <typename Callback>
    void notifyListeners(Callback&& callback);

    void announceColourSettings();

    const Core::Data::ChordSets& chordSets;
    const ParameterManager& parameters;
    Core::Sequencer::UndoManager& undoManager;

    // Not a juce::ListenerList, whose order of calls differs between versions of JUCE.
    juce::Array<Listener*> listeners;

    ScaleAnalysis scaleAnalysis;
    juce::Uuid selectedChordSet = juce::Uuid::null();
    Core::MusicTheory::ScaleId selectedScale;
    int octave = 2;
    ColourSettings colourSettings { ColourSettings::Category::Extension, ColourSettings::ExtensionSubcategory::triads };

    JUCE_DECLARE_NON_COPYABLE(Browse)
};
} // namespace Orvanta::State
