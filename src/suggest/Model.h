#pragma once

#include "core/parameters/ParamData.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/WakingTimer.h"
#include "playback/live/LivePlaybackEngine.h"
#include "state/browse/Browse.h"
#include "suggest/LibrarySuggestions.h"
#include "ui/utility/ClipSelection.h"

class ParameterManager;

namespace Orvanta::Core::Data
{
class ChordSets;
}

namespace Orvanta::Suggest
{
/** The state behind the Suggest panel. Discover offers chords that may follow the current chord, Variations the
    current chord in other qualities and voicings; both are written as one-bar chord clips into arrangements of their
    own, "suggest" and "variations", which are never saved and never undone.

    The current chord is that of a clip selected alone, previewed, played live or under edit, or one typed by name; the
    scale is that of the Browse page. Changes only raise flags, and a timer does the work while the panel is open. The
    timer sleeps while no flag is raised, and while the panel is closed with nothing but the panel's work due.

    Message thread only, except for the parameter handlers, which any thread may call. */
class Model final : public Core::Sequencer::ISubject,
                    public Playback::LivePlaybackEngine::Observer,
                    public State::Browse::Listener,
                    public Core::Sequencer::Clip::Observer,
                    public UI::Utility::ClipSelection::Observer,
                    private Core::WakingTimer
{
public:
    using Arrangement = Core::Sequencer::Arrangement;
    using Clip = Core::Sequencer::Clip;
    using Uid = Core::Sequencer::Uid;

    class Observer : public Core::Sequencer::IObserver
    {
    public:
        /** After each refresh of Discover; the chord is null when there is no current chord. */
        virtual void discoverUpdated(const ChordPtr& currentChord, const ScalePtr& scale) = 0;
    };

    /** The choices of "suggestdiscoverfilter". */
    enum class DiscoverFilter
    {
        all,
        diatonic,
        borrowed,
        adventurous
    };

    /** The choices of "suggest_voicing". */
    enum class VariationVoicing
    {
        none,
        dynamic,
        firstInversion,
        secondInversion,
        open1,
        open2,
        guitar,
        drop2,
        drop3
    };

    /** The objects must outlive the model. */
    struct Services
    {
        Core::Sequencer::Project& project;
        const Core::Data::ChordSets& chordSets;
        Playback::LivePlaybackEngine& livePlayback;
        State::Browse& browse;
        ParameterManager& parameters;
        UI::Utility::ClipSelection& clipSelection;
    };

    static constexpr int refreshIntervalMs = 50;

    /** Every suggestion lasts one bar of 4/4. */
    static constexpr double suggestionLength = 3840.0;

    /** Creates both arrangements in the project and fills Discover at once. */
    explicit Model(Services servicesToUse);

    /** The arrangements stay in the project. */
    ~Model() override;

    /** The three records of the suggest parameter set, none of them seen by the host. The handlers are the owner's to
        give. */
    static std::vector<Core::Parameters::ParamData> defineParameters();

    //==================================================================================================================
    // The parameter handlers. Any thread.

    void setDiscoverFilter(float value);
    void setLive(float value);
    void setMinimizeMovement(float value);
    void setSuggestParameterValue(int voicing);
    void requestOffsetsUpdate() { raise(offsetsDirty); }

    DiscoverFilter getDiscoverFilter() const { return discoverFilter; }
    bool isLive() const { return live; }
    bool getMinimizeMovement() const { return minimizeMovement; }
    int getVariationVoicing() const { return variationVoicing; }

    //==================================================================================================================
    // Where the current chord comes from.

    /** Chord editing follows the clip under edit with this, and hands over null when the edit ends. */
    void setEditedClip(Clip* clip);

    /** Takes the chord of a chord clip, unless the clip is one of the suggestions. */
    void setCurrentChordFromClip(const std::shared_ptr<Clip>& clip);

    /** Does nothing unless all three are uids. */
    void takeClipChord(Uid arrangementUid, Uid trackUid, Uid clipUid);

    /** The first chord that the text names, or else the first triad of the scale. Keeps the offsets. */
    void setChordFromText(const juce::String& text);

    /** Forgets the current chord and offers a chord set from the library. */
    void clearDiscover();

    /** Null when there is none. The model never changes it: it may be a clip's own chord. */
    ChordPtr getCurrentChord() const { return currentChord; }

    /** Called on each tick after a clip's chord was taken, also while the panel is closed. */
    std::function<void()> onCurrentChordChanged;

    std::weak_ptr<Arrangement> getSuggestArrangement() const { return suggestArrangement; }
    std::weak_ptr<Arrangement> getVariationsArrangement() const { return variationsArrangement; }

    //==================================================================================================================
    // The work that the timer does. Public, so that one tick can be run at a time.

    /** With the panel open: Discover, the offsets and Variations, as far as they are due. */
    void timerCallback() override;

    /** The Discover list for the present filter and minimal movement. Without a scale the chord's own is taken, or else
        C major; without a chord the first on the scale's root. Empty for a rest. */
    ChordList computeDiscoverChords(const ScalePtr& scale, const ChordPtr& chord);

    void refreshDiscover();
    void refreshVariations();
    void applyOctaveAndSemitoneOffsets();

    /** The chord itself for "None" and for a voicing that gives nothing; otherwise a new chord. */
    static ChordPtr applyVariationVoicing(const ChordPtr& chord, int voicing, const ScalePtr& scale);

    /** The "All" list: five of the diatonic and five of the borrowed candidates, six of the library's taken by turns
        from its lists, then more of the borrowed and the diatonic ones up to sixteen. A name, as the scale spells
        it, occurs once. */
    static ChordList mergeAllCandidates(const ChordList& diatonic, const ChordList& borrowed,
                                        const LibrarySuggestionLists& library, const ScalePtr& spellingScale);

    /** A voice of the current chord stays where the candidate shares its note, and otherwise takes the shortest way to
        a note that is new. Voices that meet become one, so the candidate never has more notes than the current chord.
     */
    static void revoiceWithMinimalMovement(const ChordPtr& current, const ChordPtr& candidate);

private:
    template <typename Subject>
    using Observation = Core::Sequencer::ScopedObserver<Model, Subject>;

    std::weak_ptr<Arrangement> createScratchArrangement(const char* name, bool applyVoiceGrouping);
    bool isSuggestionArrangement(Uid arrangementUid) const;
    void writeChordsToArrangement(const std::weak_ptr<Arrangement>& handle, ChordList chords);
    void notifyDiscoverUpdated();

    // Discover
    ChordList collectCandidates(const ChordPtr& chord, const ScalePtr& scale);
    ChordList collectAllCandidates(const ChordPtr& chord, const ScalePtr& scale);
    ChordList collectDiatonicCandidates(const ChordPtr& chord, const ScalePtr& scale) const;
    ChordList collectBorrowedCandidates(const ChordPtr& chord, const ScalePtr& scale) const;
    LibrarySuggestionLists getLibrarySuggestionLists(const ChordPtr& chord, const ScalePtr& scale);
    ChordList getRandomChordSetChords() const;
    static ChordPtr getNearestDegreeTriad(const Core::MusicTheory::NotePtr& root, int octave, const ScalePtr& scale);
    static void voiceLike(const ChordPtr& model, const ChordList& candidates);

    // Browse::Listener, LivePlaybackEngine::Observer, Clip::Observer, ClipSelection::Observer
    void selectedScaleChanged(const ScalePtr& newScale) override;
    void livePlaybackChanged(Uid arrangementUid, Uid trackUid, Uid clipUid, Playback::RequestKind state) override;
    void onClipContentChanged(Clip& clip) override;
    void onSelectedItemsChanged(const std::shared_ptr<Clip>& item, bool selected) override;

    Services services;

    /** Made from the sets when Discover first needs them. */
    std::optional<LibraryCandidateCache> libraryCandidates;

    std::weak_ptr<Arrangement> suggestArrangement, variationsArrangement;

    Observation<Playback::LivePlaybackEngine> livePlaybackObservation;
    Observation<UI::Utility::ClipSelection> selectionObservation;
    std::optional<Observation<Clip>> editedClipObservation;

    // Written by the parameter handlers.
    std::atomic<DiscoverFilter> discoverFilter { DiscoverFilter::all };
    std::atomic<bool> minimizeMovement { false };
    std::atomic<bool> live { false };
    std::atomic<int> variationVoicing { static_cast<int>(VariationVoicing::none) };

    ChordPtr currentChord;
    ScalePtr scale;

    std::atomic<bool> discoverDirty { false };
    std::atomic<bool> variationsDirty { false };
    std::atomic<bool> offsetsDirty { false };
    std::atomic<bool> offsetsResetPending { false };
    std::atomic<bool> currentChordChanged { false };

    /** Raises a flag and wakes the timer. Any thread. */
    void raise(std::atomic<bool>& flag);
    bool isPanelOpen() const;
    bool hasWorkDue() const;

    /** Wakes the timer when the panel opens, for the work that waited for it. */
    struct PanelListener final : ParameterManager::Listener
    {
        explicit PanelListener(Model& m) : model(m) {}
        void parameterChanged(const juce::String&, float) override { model.wake(); }
        Model& model;
    };
    PanelListener panelListener { *this };

    JUCE_DECLARE_NON_COPYABLE(Model)
};
} // namespace Orvanta::Suggest
