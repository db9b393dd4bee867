#pragma once

#include "core/AppConstants.h"
#include "core/music_theory/Handles.h"
#include "core/music_theory/ScaleId.h"
#include "core/sequencer/base/ISubject.h"
#include "state/colours/ColourSettings.h"

#include <juce_data_structures/juce_data_structures.h>

#include <array>
#include <string>

namespace Orvanta::State
{
class Browse;

/** What the user has selected on the Create page. The CreateArrangementManager fills the page's rows from it.

    A setter ignores an argument that is null or out of range. Unless said otherwise it tells the observers, also when
    the value is the same as before. Message thread only. */
class Create final : public Core::Sequencer::ISubject
{
public:
    using ScaleId = Core::MusicTheory::ScaleId;
    using ScalePtr = Core::MusicTheory::ScalePtr;

    /** Any scale that a callback is given may be null. */
    class Observer : public Core::Sequencer::IObserver
    {
    public:
        virtual void selectedCO5ScaleChanged(const ScalePtr& /*createScale*/, const ScalePtr& /*browseScale*/) {}
        virtual void selectedDestinationScaleChanged(const ScalePtr& /*destination*/, const ScalePtr& /*browseScale*/)
        {
        }
        virtual void selectedModalVoicingChanged(int /*noteCount*/) {}
        virtual void mediantsSelectedRowChanged(int /*mediantRow*/, int /*position*/) {}
        virtual void selectedSecScaleIndexChanged(const ScalePtr& /*destination*/, const ScalePtr& /*browseScale*/,
                                                  int /*index*/)
        {
        }
        virtual void numModPathwayPagesChanged(int /*count*/) {}
        virtual void selectedModPathwayPageChanged(int /*page*/) {}
        virtual void colorsRowLabelChanged(int /*row*/, const std::string& /*text*/) {}
        virtual void exploreChordSetChanged(const juce::Uuid&) {}
        virtual void exploreScaleLockChanged(bool /*isLocked*/) {}
        virtual void coloursRowOctaveChanged(int /*row*/, int /*octave*/) {}
        virtual void sketchLabelChanged(int /*index*/, const juce::String& /*label*/) {}
    };

    enum class Mode
    {
        major,
        minor
    };

    static constexpr int numColoursRows = 5;
    static constexpr int numSketches = 7;

    /** The mediant rows in which a chord can be marked as the origin of the next row. */
    static constexpr int numMarkedMediantRows = 3;
    static constexpr int noMark = -1;

    explicit Create(const Browse& browse);

    /** The scale chosen on the circle of fifths; null until there is one. */
    ScalePtr getSelectedScale() const;
    void setSelectedScale(const ScaleId& id);
    void setSelectedCO5Scale(const Core::MusicTheory::NotePtr& root, Mode mode);

    /** Where the modulation tools lead; null until chosen. Their circle of fifths sets the same scale. */
    ScalePtr getSelectedDestinationScale() const;
    void setSelectedDestinationScale(const ScaleId& id);
    void setSelectedCO5DestinationScale(const ScaleId& id) { setSelectedDestinationScale(id); }

    int getNumModPathwayPages() const { return numModPathwayPages; }
    void setNumModPathwayPages(int count);

    /** Counted from 0. */
    int getSelectedModPathwayPage() const { return selectedModPathwayPage; }
    void setSelectedModPathwayPage(int page);

    /** The degree of the destination scale, counted from 0, that the secondary chords lead into. */
    int getSelectedSecScaleIndex() const { return selectedSecScaleIndex; }
    void setSelectedSecScaleIndex(int index);

    /** The number of notes in each chord of the modal interchange rows. Only a change is announced. */
    int getSelectedModalVoicing() const { return selectedModalVoicing; }
    void setSelectedModalVoicing(int noteCount);

    /** The position of the marked chord in a mediant row, or noMark. Also a row that keeps no mark is announced. */
    int getMediantsSelectedRow(int mediantRow) const;
    void setMediantsSelectedRow(int mediantRow, int position);

    /** For a row that does not exist: no option, an empty label and the default octave. */
    ColourSettings getColourSettings(int row) const;
    std::string getColoursRowLabel(int row) const;
    int getColoursRowOctave(int row) const;

    void setColourSettings(int row, const ColourSettings& settings);
    void setColorsVoicingString(int row, const std::string& text);

    void setColoursRowOctave(int row, int octave);

    const juce::Uuid& getExploreChordSetUuid() const { return exploreChordSetUuid; }
    void setExploreChordSetUuid(const juce::Uuid& uuid);

    bool getExploreScaleLock() const { return exploreScaleLock; }
    void setExploreScaleLock(bool isLocked);

    /** Always one for each sketch. Only a change is announced. */
    const juce::StringArray& getSketchLabels() const { return sketchLabels; }
    void setSketchLabel(int index, const juce::String& label);

    /** These use a child of the processor's state. Restoring a state that lacks it changes nothing. */
    void serialize(juce::ValueTree& state) const;
    void deserialize(const juce::ValueTree& state);

private:
    struct ColoursRow
    {
        ColourSettings settings;
        int octave = 0;
        std::string voicing;
    };

    static bool isColoursRow(int row) { return juce::isPositiveAndBelow(row, numColoursRows); }
    static juce::String getDefaultSketchLabel(int index);

    ColoursRow& coloursRow(int row) { return coloursRows[static_cast<std::size_t>(row)]; }
    const ColoursRow& coloursRow(int row) const { return coloursRows[static_cast<std::size_t>(row)]; }

    void restoreScales(const juce::ValueTree& saved);
    void restoreSketchLabels(const juce::ValueTree& saved);
    void restoreExplore(const juce::ValueTree& saved);
    void restoreColoursRow(const juce::ValueTree& saved, int row);

    const Browse& browse;

    ScaleId selectedScale;
    ScaleId selectedDestinationScale;
    int numModPathwayPages = 0;
    int selectedModPathwayPage = 0;
    int selectedSecScaleIndex = 0;
    int selectedModalVoicing;
    std::array<int, numMarkedMediantRows> mediantsSelectedRow { 0, noMark, noMark };
    std::array<ColoursRow, numColoursRows> coloursRows;
    juce::Uuid exploreChordSetUuid = AppConstants::defaultExploreChordSetUuid;
    bool exploreScaleLock = false;
    juce::StringArray sketchLabels;
};
} // namespace Orvanta::State
