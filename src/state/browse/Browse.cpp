/*
 * Holds the chosen chord set, scale, scale row octave and colours, and tells listeners when they
 * change. Selections are kept as ids and looked up on each request, while the analysis is a shared
 * result that is replaced whole. A setter stores its value before it notifies, so a listener that
 * reads back sees the new state. Choosing a scale can change the colours too, and choosing a set
 * can refresh the analysis, both ahead of the selection's own announcement.
 */
#include "state/browse/Browse.h"

#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/StateIds.h"
#include "core/sequencer/base/UndoManager.h"

namespace Orvanta::State
{
using namespace Core::MusicTheory;
using Core::Sequencer::UndoManager;

namespace
{
namespace Keys = StateIds::Browse;

// Saving and restoring must pass the same suffix, or the colours would not be found again.
constexpr auto colourKeySuffix = 1;

/** Stacked thirds need seven notes, so smaller scales start from a ready-made voicing. */
constexpr ColourSettings colourOfSmallScales { ColourSettings::Category::Voicing,
                                               ColourSettings::VoicingSubcategory::voicing1 };

/** The octaves that hold MIDI pitches. */
constexpr auto lowestOctave = octaveOfMidiPitch(0);
constexpr auto highestOctave = octaveOfMidiPitch(highestMidiPitch);

Browse::ScaleAnalysis makeEmptyAnalysis()
{
    // An empty list in place of a null pointer lets callers use the analysis without a null check.
    return std::make_shared<ScaleAnalyser::Results>();
}
} // namespace

Browse::Browse(const Core::Data::ChordSets& library, const ParameterManager& parameterManager,
               UndoManager& documentUndoManager)
    : chordSets(library),
      parameters(parameterManager),
      undoManager(documentUndoManager),
      scaleAnalysis(makeEmptyAnalysis())
{
}

// A listener removed by an earlier one in the same round is skipped, since it may already be gone;
// one added during the round waits for the next.
template <typename Callback>
void Browse::notifyListeners(Callback&& callback)
{
    // Walks a copy: a listener may add and remove listeners.
    for (auto* listener : juce::Array(listeners))
        if (listeners.contains(listener))
            callback(*listener);
}

Browse::ChordSetPtr Browse::getSelectedChordSet() const
{
    return selectedChordSet.isNull() ? nullptr : chordSets.findChordSet(selectedChordSet);
}

void Browse::setSelectedChordSet(const juce::Uuid& uuid)
{
    if (uuid.isNull())
        return;

    const UndoManager::ScopedSuspend unrecorded(undoManager);
    selectedChordSet = uuid;

    // Runs before the announcement, so listeners find the analysis of the new set. For a set the
    // library does not know it does nothing, and the previous analysis stays.
    if (parameters.isOn(ParameterIds::chordSetLock))
        updateScaleAnalysis(getSelectedChordSet());

    notifyListeners([this](Listener& listener) { listener.selectedChordSetChanged(getSelectedChordSet()); });
}

ScalePtr Browse::getSelectedScale() const
{
    return ScalesData::getInstance()->getScale(selectedScale);
}

void Browse::setSelectedScale(const ScaleId& id)
{
    const auto scale = ScalesData::getInstance()->getScale(id);

    if (scale == nullptr)
        return;

    const UndoManager::ScopedSuspend unrecorded(undoManager);

    // All that the listeners change is one edit, which the program publishes once, rather than once for each chord of
    // the scale's lane that is laid anew.
    const UndoManager::ScopedEdit oneEdit(undoManager);
    selectedScale = id;

    // A five-note scale, for example, switches to voicing1 here. This must precede the
    // announcement, because BrowseTrackManager reads the colours while it answers it.
    if (std::ssize(scale->getNotes()) < numDegrees)
        setColourSettings(colourOfSmallScales);

    notifyListeners([this](Listener& listener) { listener.selectedScaleChanged(getSelectedScale()); });
}

void Browse::setScaleAnalysis(ScaleAnalysis results, SelectFirstScale selectFirstScale)
{
    if (results == nullptr || results->empty())
        return;

    scaleAnalysis = results;
    notifyListeners([this](Listener& listener) { listener.scaleAnalysisChanged(getScaleAnalysis()); });

    // The reference points into the results, which the by-value parameter keeps alive even if a
    // listener has replaced the stored analysis meanwhile.
    if (const auto& best = results->front().scale; best != nullptr && selectFirstScale == SelectFirstScale::yes)
        setSelectedScale(best->getId());
}

void Browse::updateScaleAnalysis(const ChordSetPtr& chordSet)
{
    if (chordSet == nullptr)
        return;

    const UndoManager::ScopedSuspend unrecorded(undoManager);
    // Only the ranking is refreshed; the chosen scale stays, even if another now fits better.
    setScaleAnalysis(rankScales(*chordSet), SelectFirstScale::no);
}

// Leaves the state of Browse untouched, so BrowseTrackManager can rank a set without announcing
// anything.
Browse::ScaleAnalysis Browse::rankScales(const Core::Data::ChordSet& chordSet)
{
    // A new one each time, because an analyser keeps the notes of all the chords it has been given.
    ScaleAnalyser analyser;
    analyser.setChords(chordSet.getChords(chordSetOctave));
    analyser.analyse();
    return analyser.getResults();
}

void Browse::setColourSettings(const ColourSettings& settings)
{
    // The exchange stores the new value and yields the old one, so setting equal colours again
    // stays silent.
    if (std::exchange(colourSettings, settings) != settings)
        announceColourSettings();
}

void Browse::setOctave(int newOctave)
{
    if (std::exchange(octave, newOctave) != newOctave)
        notifyListeners([this](Listener& listener) { listener.scaleRowOctaveChanged(octave); });
}

void Browse::announceColourSettings()
{
    notifyListeners([this](Listener& listener) { listener.colourSettingsChanged(colourSettings); });
}

void Browse::serialize(juce::ValueTree& state) const
{
    auto saved = state.getOrCreateChildWithName(Keys::root, nullptr);

    if (!selectedScale.isNull())
        saved.setProperty(Keys::selectedScaleUuid, selectedScale.toString(), nullptr);

    if (!selectedChordSet.isNull())
        saved.setProperty(Keys::selectedChordSetUuid, selectedChordSet.toString(), nullptr);

    saved.setProperty(Keys::mainScaleOctave, octave, nullptr);
    colourSettings.serialize(saved, colourKeySuffix);
}

void Browse::deserialize(const juce::ValueTree& state)
{
    // Done before the saved child is looked for, so a state without one also drops the old
    // results. Under the chord-set lock, selecting the set below fills the analysis again.
    scaleAnalysis = makeEmptyAnalysis();

    const auto saved = state.getChildWithName(Keys::root);

    if (!saved.isValid())
        return;

    // Stored before the setters see them, which would ignore a missing selection and keep the old one.
    selectedChordSet = juce::Uuid(saved[Keys::selectedChordSetUuid].toString());
    setSelectedChordSet(selectedChordSet);

    selectedScale = ScaleId(saved[Keys::selectedScaleUuid].toString());
    setSelectedScale(selectedScale);

    // A missing octave keeps the current one. The clamp keeps a stored number within the octaves
    // that hold MIDI pitches, a limit that setOctave does not apply.
    octave = std::clamp<int>(saved.getProperty(Keys::mainScaleOctave, octave), lowestOctave, highestOctave);

    // The colours come after the scale, because selecting a scale of fewer than seven notes sets
    // them to voicing1 and would overwrite the saved ones. They are announced even if they equal
    // the old ones.
    colourSettings.deserialize(saved, colourKeySuffix);
    announceColourSettings();
}
} // namespace Orvanta::State
