#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/ActionContext.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/UidOwner.h"
#include "state/browse/Browse.h"
#include "state/create/Create.h"

#include <optional>
#include <span>

namespace Orvanta::Core::Data
{
class ChordSets;
}

namespace Orvanta::Core::Sequencer
{
class Arrangement;
class Project;
} // namespace Orvanta::Core::Sequencer

namespace Orvanta::State
{
/** Keeps the chord rows of the Create page filled, following the Browse and Create selections.

    Each row is an arrangement of the project with one master track, on which chord k lies in slot k, a slot being one
    chord duration long. The project owns the rows; an operation on one that is gone does nothing. Nothing here enters
    the undo history. Where a row is filled or cleared at once only its last clip is announced, so whoever shows a row
    reads all of it again on any news. Message thread only. */
class CreateArrangementManager final : public Create::Observer,
                                       public Browse::Listener,
                                       public Core::Sequencer::ISubject,
                                       private ParameterManager::Listener,
                                       private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Arrangement = Core::Sequencer::Arrangement;
    using ChordList = Core::MusicTheory::ChordList;
    using ChordPtr = Core::MusicTheory::ChordPtr;
    using ScalePtr = Core::MusicTheory::ScalePtr;
    using Uid = Core::Sequencer::Uid;
    using Row = std::weak_ptr<Arrangement>;

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        /** Sent for the three rows of the circle-of-fifths panel only. */
        virtual void onCreateTrackRebuilt(Uid arrangementUid) = 0;
    };

    /** What the manager needs of its owner. All of it outlives the manager. */
    struct Services
    {
        Core::Sequencer::Project& project;
        Browse& browse;
        Create& create;
        ParameterManager& parameters;
        const Core::Data::ChordSets& chordSets;

        /** The row of the Browse page that shows the chords of the scale. */
        Row scaleChordSetArrangement;

        /** The main arrangement or a sketch, whichever the user is composing in. */
        std::function<Row()> getSectionCArrangement;

        std::function<double()> getChordDurationInPpq;
    };

    enum class CircleOfFifthsRow
    {
        suggestions,
        circleOfFifths,
        searchResults
    };

    enum class ProgressionRow
    {
        modulationPathway,
        scaleChords,
        sectionC
    };

    enum class SecondaryScaleRow
    {
        modulationPathway,
        dominant,
        preDominant,
        destination
    };

    static constexpr int numModalInterchangeRows = 7;
    static constexpr int numMediantRows = 4;
    static constexpr int numNeoRiemannianRows = 4;

    /** As an index of getMediantTrack(): the history of the mediants that were played. */
    static constexpr int lastPlayedRow = numMediantRows;

    static constexpr int notFound = -1;

    explicit CreateArrangementManager(Services services);
    ~CreateArrangementManager() override;

    /** Call once, right after construction. The Colours, Sketch and Explore rows that the project holds keep their
        clips; the rows that are not saved start empty. */
    void findOrCreatePageTracks();

    /** Runs a function that restores the Browse and Create selections of a project that has just been restored, and
        then fills the rows that were not saved. The saved ones stay as the user left them. */
    void restoreSelections(const std::function<void()>& restore);

    /** While another page is shown most rows put off following the Browse scale. This makes them catch up. */
    void applyPendingBrowseScale();

    /** Moves the clips of all rows into the slots of the new duration. */
    void chordDurationChanged();

    //==================================================================================================================
    // The rows. An index out of range gives an empty handle.

    Row getCircleOfFifthsTrack(CircleOfFifthsRow type) const;
    Row getProgressionTrack(ProgressionRow type) const;
    Row getSecondaryScaleTrack(SecondaryScaleRow type) const;
    Row getModalInterchangeTrack(int index) const;
    Row getMediantTrack(int index) const;
    Row getNeoRiemannianTrack(int index) const;
    Row getExploreTrack() const { return exploreRow; }
    Row getColoursTrack(int index) const;
    Row getSketchTrack(int index) const;

    /** These two give notFound for any other arrangement. */
    int getColoursTrackIndex(Uid arrangementUid) const;
    int getSketchTrackIndex(Uid arrangementUid) const;

    //==================================================================================================================
    // Clips.

    /** Returns noUid when nothing was added. With a null scale the clip follows the project's. */
    Uid addChordClip(const Row& row, const ChordPtr& chord, const ScalePtr& scale, int slot,
                     const Core::Sequencer::ActionContext& context) const;

    /** Deletes the clips on the master track. */
    static void clearArrangement(const Row& row);

    /** Sets the clip's octave modifier, which leaves its notes as they are. */
    static void setClipOctave(const Row& row, Uid clipUid, int octave);

    /** False, with nothing moved, when the row has no chords or a note would fall off the keyboard. */
    static bool transposeChordClips(const Row& row, int semitones);

    //==================================================================================================================
    // Colours. The uid is that of a Colours row or of the Browse page's scale row; the chords are the Browse scale's.

    /** Stores the option for the row, and refills it. */
    void applyColourSettings(Uid arrangementUid, ColourSettings settings);

    /** The chords with which the option refills the row, without refilling it; none where it leaves the row as it
        is. A null chord is a slot that stays empty. */
    std::optional<ChordList> getColouredChords(Uid arrangementUid, const ColourSettings& settings) const;

    /** These refill any arrangement and store nothing. They return false when they have left it as it was. */
    bool applyExtension(Uid arrangementUid, ColourSettings::ExtensionSubcategory option);
    bool applyInversion(Uid arrangementUid, ColourSettings::InversionSubcategory option);
    bool applyVariation(Uid arrangementUid, ColourSettings::VariationSubcategory option);
    bool applySubstitution(Uid arrangementUid, ColourSettings::SubstitutionSubcategory option);
    bool applyVoicing(Uid arrangementUid, ColourSettings::VoicingSubcategory option);

    int getTrackOctave(Uid arrangementUid) const;

    /** Moves the whole row from its stored octave to this one, and stores that. Does nothing for an empty row, nor
        when a note would fall off the keyboard. */
    void setTrackOctave(Uid arrangementUid, int octave);

    //==================================================================================================================
    // Explore.

    /** Stores the lock. Locking moves the row into the Browse scale's key; unlocking refills it from its chord set. */
    void buildExploreTrack(bool scaleLock);

    void applyToExploreChords(int semitones);

    /** These make the clips be read in a scale of their own instead of the project's. */
    void applyScaleToExploreTrack(const ScalePtr& scale);
    void applyBrowseScaleToExploreTrack();

    //==================================================================================================================
    // Rows that grow from a chord. They take it by value, as it may belong to a clip that they delete.

    /** Also empties the mediant rows that had grown from this one. */
    void fillMediantRow(int index, ChordPtr chord);
    void addLastPlayedChord(ChordPtr chord);

    /** Empties the four mediant rows and keeps the history. */
    void clearMediantTracks();

    /** Empties the history and all mediant rows but the first, which shows the scale. */
    void clearMediants();

    /** The chord, an empty slot, and the chord's neighbours. */
    void rebuildNeoRiemannianRow(int index, ChordPtr chord);
    void fillNextNeoRiemannianRow(ChordPtr chord, int index);

    /** Rebuilds the neo-Riemannian rows from their first chords, down to the first empty one. */
    void rebuildTracks();
    void clearNeoRiemannianTracks();

    void setSuggestionsForChord(ChordPtr chord);
    void updateSearchResultsCO5(ChordList chords);

private:
    enum class Announce
    {
        eachClip,
        lastClip
    };

    enum class Saved
    {
        no,
        yes
    };

    enum class PathwayPage
    {
        keep,
        reset
    };

    void selectedScaleChanged(const ScalePtr& scale) override;
    void selectedCO5ScaleChanged(const ScalePtr& createScale, const ScalePtr& browseScale) override;
    void selectedDestinationScaleChanged(const ScalePtr& destination, const ScalePtr& browseScale) override;
    void selectedSecScaleIndexChanged(const ScalePtr& destination, const ScalePtr& browseScale, int index) override;
    void selectedModalVoicingChanged(int noteCount) override;
    void selectedModPathwayPageChanged(int page) override;
    void exploreChordSetChanged(const juce::Uuid& uuid) override;
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;

    Row createPageArrangement(const juce::String& title, Saved saved);
    void createUnsavedRows();
    void findSavedRows();
    void createMissingSavedRows();

    double getSlotLength() const;
    static bool holdsClips(const Row& row);

    /** The chords of the chord clips on the master track, in order of time. */
    static ChordList getChords(const Row& row);
    static ChordPtr getFirstChord(const Row& row);

    /** These two pass over null chords, leaving their slots empty. */
    void refillRow(const Row& row, const ChordList& chords, Announce announce) const;
    void refillRowInOctave(const Row& row, const ChordList& chords, int octaveModifier) const;
    void refillPanelRow(CircleOfFifthsRow type, const ChordList& chords, Announce announce);

    void rebuildForBrowseScale(const ScalePtr& scale);
    void rebuildModulationPathway(const ScalePtr& destination, const ScalePtr& browseScale, PathwayPage page);
    void rebuildProgressionScaleChords(const ScalePtr& destination, const ScalePtr& browseScale);
    void rebuildSecondaryDestinationChords(const ScalePtr& destination, const ScalePtr& browseScale);
    void rebuildModalInterchange(const ScalePtr& scale);
    void resetMediants(const ScalePtr& scale);
    int getSecondaryNoteCount() const;

    void rebuildColoursRow(int index, const ScalePtr& scale);
    bool refillWithColour(Uid arrangementUid, const ColourSettings& settings);
    bool refillArrangement(Uid arrangementUid, const std::optional<ChordList>& chords);

    /** The chords of each category's options; none where the option leaves the row as it is. */
    std::optional<ChordList> getExtensionChords(Uid arrangementUid, ColourSettings::ExtensionSubcategory option) const;
    std::optional<ChordList> getInversionChords(Uid arrangementUid, ColourSettings::InversionSubcategory option) const;
    ChordList getVariationChords(Uid arrangementUid, ColourSettings::VariationSubcategory option) const;
    std::optional<ChordList> getSubstitutionChords(Uid arrangementUid,
                                                   ColourSettings::SubstitutionSubcategory option) const;
    std::optional<ChordList> getVoicingChords(Uid arrangementUid, ColourSettings::VoicingSubcategory option) const;
    std::optional<ChordList> findVoicingsSetChords(Uid arrangementUid, const ColourSettings::Subcategory& option) const;
    bool isScaleChordSetArrangement(Uid arrangementUid) const;

    void fillExploreRow(const juce::Uuid& chordSetUuid);
    void lockExploreToScale();

    const Services services;
    Core::Sequencer::ScopedObserver<CreateArrangementManager, Create> createObserver;

    std::array<Row, 3> circleOfFifthsRows;
    std::array<Row, 2> progressionRows;
    std::array<Row, 4> secondaryScaleRows;
    std::array<Row, numModalInterchangeRows> modalInterchangeRows;
    std::array<Row, numMediantRows + 1> mediantRows;
    std::array<Row, numNeoRiemannianRows> neoRiemannianRows;
    Row exploreRow;
    std::array<Row, Create::numColoursRows> coloursRows;
    std::array<Row, Create::numSketches> sketchRows;

    ScalePtr pendingBrowseScale;
    bool isRestoring = false;
};
} // namespace Orvanta::State
