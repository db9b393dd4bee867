/*
 * Keeps track of the current chord and scale and writes the suggestions for them as chord clips
 * into two scratch arrangements. Events from playback, the selection, the edited clip, the Browse
 * page and the parameters store their new value and raise flags. The timer then lowers each flag
 * and does its work: Discover first, then the reset of the offsets, then Variations or the offsets
 * alone. Clips of the scratch arrangements are refused as a source of the current chord, so the
 * suggestions never feed back into themselves.
 */
#include "suggest/Model.h"

#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ChordsData.h"
#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/PropertyParameters.h"
#include "core/sequencer/arrangement/Project.h"

namespace Orvanta::Suggest
{
using namespace Core::Sequencer;
namespace Ids = ParameterIds;

namespace
{
constexpr int typedChordOctave = 2;

/** What a clip of the suggestions is made with: nothing recorded, and only the last of a batch announced. */
constexpr auto quietEdit = ActionContext::unrecorded().withoutNewTransaction();

/** The chord that a chord clip holds; null for any other clip. */
ChordPtr chordOfClip(const Clip& clip)
{
    const auto* sequence = clip.getNoteSequence();
    const auto chord = sequence != nullptr && sequence->isChord() ? sequence->getChord() : nullptr;
    return chord != nullptr ? chord->getChord(true) : nullptr;
}
} // namespace

// The initialisers run in the order of the members' declaration. The services have to come first,
// since creating the arrangements and starting the observations already use them.
Model::Model(Services servicesToUse)
    : WakingTimer(refreshIntervalMs),
      services(servicesToUse),
      suggestArrangement(createScratchArrangement("suggest", true)),
      variationsArrangement(createScratchArrangement("variations", false)),
      livePlaybackObservation(*this, services.livePlayback),
      selectionObservation(*this, services.clipSelection),
      scale(services.browse.getSelectedScale())
{
    services.browse.addListener(this);
    services.parameters.addListener(Ids::suggestOpen, &panelListener);
    // Called directly instead of by a flag, so that Discover is filled even while the panel is
    // closed. It needs the scale and the arrangement, which are set by now.
    refreshDiscover();
}

Model::~Model()
{
    // The timer stops before anything is taken apart. The two listeners added in the constructor's
    // body are then removed by hand.
    sleep();
    services.parameters.removeListener(Ids::suggestOpen, &panelListener);
    services.browse.removeListener(this);
}

void Model::raise(std::atomic<bool>& flag)
{
    // The flag goes up before the wake; the other way round, a tick could run in between, find
    // nothing due and go back to sleep.
    flag = true;
    wake();
}

bool Model::isPanelOpen() const
{
    return services.parameters.getValue(Ids::suggestOpen) != 0.0f;
}

bool Model::hasWorkDue() const
{
    // This one counts with the panel closed too, since its callback does not depend on the panel.
    // The other flags stay raised until the panel opens.
    if (currentChordChanged)
        return true;

    return isPanelOpen() && (discoverDirty || offsetsResetPending || variationsDirty || offsetsDirty);
}

std::vector<Core::Parameters::ParamData> Model::defineParameters()
{
    using namespace Core::Parameters;

    // The choices must stay in the order of DiscoverFilter, because setDiscoverFilter casts the
    // index to it: 1 is "Diatonic" and diatonic. The defaults here equal the initial values of the
    // model's own fields.
    std::vector records { makeChoiceParameter(Ids::suggestDiscoverFilter, "Discover Filter",
                                              { "All", "Diatonic", "Borrowed", "Adventurous" }, 0),
                          makeSwitchParameter(Ids::suggestLive, "Live", false),
                          makeSwitchParameter(Ids::suggestMinimizeMovement, "Minimize Movement", false) };

    for (auto& record : records)
    {
        record.isHostParameter = false;
        record.isAutomatable = false;
    }

    return records;
}

std::weak_ptr<Arrangement> Model::createScratchArrangement(const char* name, bool applyVoiceGrouping)
{
    // Unrecorded, so that an undo can never take the suggestions away.
    const auto arrangement =
        services.project.createArrangement({ .name = name,
                                             .identifier = name,
                                             .serialize = false,
                                             .applyMotionGlobalTransform = true,
                                             .applyVoiceGroupingGlobalTransform = applyVoiceGrouping },
                                           ActionContext::unrecorded());

    // Suggestions are attached to the master track. Without one, writeChordsToArrangement returns
    // before it writes anything.
    if (arrangement != nullptr)
        arrangement->createTrackAtBegin({ .isMaster = true }, ActionContext::unrecorded());

    return arrangement;
}

//======================================================================================================================
void Model::setDiscoverFilter(float value)
{
    const auto filter = static_cast<DiscoverFilter>(Core::Parameters::truncateToInt(value));

    // The exchange stores the new value and returns the old one in a single step, so setting the
    // same filter again causes no refresh.
    if (discoverFilter.exchange(filter) != filter)
        raise(discoverDirty);
}

void Model::setLive(float value)
{
    // Raises no flag, because the value is only looked at when the next playback event arrives.
    live = value != 0.0f;
}

void Model::setMinimizeMovement(float value)
{
    const auto shouldMinimize = value != 0.0f;

    if (minimizeMovement.exchange(shouldMinimize) != shouldMinimize)
        raise(discoverDirty);
}

void Model::setSuggestParameterValue(int voicing)
{
    if (variationVoicing.exchange(voicing) != voicing)
        raise(variationsDirty);
}

//======================================================================================================================
void Model::setEditedClip(Clip* clip)
{
    // Ends the previous observation first, so at most one clip is followed, and null simply leaves
    // none.
    editedClipObservation.reset();

    if (clip != nullptr)
        editedClipObservation.emplace(*this, *clip);
}

bool Model::isSuggestionArrangement(Uid arrangementUid) const
{
    // An arrangement that no longer exists matches nothing.
    for (const auto* handle : { &suggestArrangement, &variationsArrangement })
        if (const auto arrangement = handle->lock(); arrangement != nullptr && arrangement->getUid() == arrangementUid)
            return true;

    return false;
}

void Model::setCurrentChordFromClip(const std::shared_ptr<Clip>& clip)
{
    // Selecting or previewing a suggestion must not make it the current chord, or the list would
    // be replaced while the user tries it out.
    if (clip == nullptr || suggestArrangement.expired() || isSuggestionArrangement(clip->getArrangement().getUid()))
        return;

    const auto chord = chordOfClip(*clip);

    if (chord == nullptr)
        return;

    // This is the clip's own chord and not a copy, so nothing in the model may alter it.
    currentChord = chord;
    raise(discoverDirty);
    raise(variationsDirty);
    // A chord taken from a clip starts again from the default octave and semitone offsets.
    raise(offsetsResetPending);
    raise(currentChordChanged);
}

void Model::takeClipChord(Uid arrangementUid, Uid trackUid, Uid clipUid)
{
    // The track's uid is only checked; the lookup below goes by arrangement and clip.
    if (arrangementUid == noUid || trackUid == noUid || clipUid == noUid)
        return;

    if (const auto clip = services.project.getClip(arrangementUid, clipUid))
        setCurrentChordFromClip(clip);
}

void Model::setChordFromText(const juce::String& text)
{
    if (text.trim().isEmpty())
        return;

    ChordPtr chord;

    if (const auto found = Core::MusicTheory::ChordsData::getInstance()->searchChords(text, 1, typedChordOctave);
        !found.empty())
        chord = std::make_shared<Core::MusicTheory::Chord>(*found.front());
    else if (const auto triads = scale != nullptr ? scale->getTriads(typedChordOctave) : ChordList {}; !triads.empty())
        chord = triads.front();

    if (chord == nullptr)
        return;

    // Unlike a chord from a clip, a typed one raises neither the reset of the offsets nor the flag
    // behind onCurrentChordChanged.
    currentChord = chord;
    raise(discoverDirty);
    raise(variationsDirty);
}

void Model::clearDiscover()
{
    currentChord.reset();
    // A refresh still due would overwrite the library's chords on the next tick, so it is called
    // off.
    discoverDirty = false;
    writeChordsToArrangement(suggestArrangement, getRandomChordSetChords());
    notifyDiscoverUpdated();
}

void Model::selectedScaleChanged(const ScalePtr& newScale)
{
    scale = newScale;
    raise(discoverDirty);
}

void Model::livePlaybackChanged(Uid arrangementUid, Uid trackUid, Uid clipUid, Playback::RequestKind state)
{
    // A preview counts even with Live switched off; other kinds of playback count only while it is
    // on.
    if (live || state == Playback::RequestKind::preview)
        takeClipChord(arrangementUid, trackUid, clipUid);
}

void Model::onClipContentChanged(Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    // The observer is given a plain reference, while the chord is taken through a shared pointer,
    // so the clip is looked up again by its uids.
    takeClipChord(arrangement.getUid(), arrangement.getTrackUidOfClip(clip.getUid()), clip.getUid());
}

void Model::onSelectedItemsChanged(const std::shared_ptr<Clip>& item, bool selected)
{
    // With several clips selected there is no single current chord, so the present one stays.
    if (selected && item != nullptr && services.clipSelection.size() == 1)
        setCurrentChordFromClip(item);
}

//======================================================================================================================
void Model::timerCallback()
{
    if (isPanelOpen())
    {
        // Each flag is lowered before its work starts. A change that arrives during the work
        // raises it again and is handled on the next tick instead of being lost.
        if (discoverDirty.exchange(false))
        {
            refreshDiscover();
            notifyDiscoverUpdated();
        }

        if (offsetsResetPending.exchange(false))
        {
            // Comes before Variations are rebuilt, so that the rebuild finds the offsets already
            // at their defaults.
            for (const auto* id : { Ids::suggestOctaves, Ids::suggestSemitones })
                services.parameters.setValue(id, services.parameters.getParamData(id).defaultValue);
        }

        if (variationsDirty.exchange(false))
        {
            refreshVariations();
            // A full refresh of Variations takes the place of the separate pass for the offsets,
            // so that one is no longer due.
            offsetsDirty = false;
        }

        if (offsetsDirty.exchange(false))
            applyOctaveAndSemitoneOffsets();
    }

    // The exchange stands to the left of the test for a callback, so the flag is lowered even when
    // none is set. Otherwise hasWorkDue would stay true and the timer would never sleep.
    if (currentChordChanged.exchange(false) && onCurrentChordChanged)
        onCurrentChordChanged();

    sleepUnless([this] { return hasWorkDue(); });
}

void Model::refreshDiscover()
{
    // Either a chord or a scale is enough to compute suggestions; a chord set from the library is
    // offered only when both are missing.
    const auto chords = currentChord != nullptr || scale != nullptr ? computeDiscoverChords(scale, currentChord)
                                                                    : getRandomChordSetChords();
    writeChordsToArrangement(suggestArrangement, chords);
}

void Model::writeChordsToArrangement(const std::weak_ptr<Arrangement>& handle, ChordList chords)
{
    // Empty slots go first: the loop below dereferences every chord, counts on the last one to
    // announce the batch, and places clips by index without gaps.
    std::erase(chords, nullptr);

    const auto arrangement = handle.lock();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    // A copy of the collection, since the loop deletes clips from the arrangement while walking
    // through it.
    const auto oldClips = arrangement->getClips();
    std::size_t deleted = 0;

    // Otherwise a clip would work out its chord again for each modifier that it loses on its way out.
    for (const auto& [uid, clip] : oldClips)
        arrangement->deleteClip(uid, quietEdit.withoutReapply().withNotify(++deleted == oldClips.size()));

    for (std::size_t index = 0; index < chords.size(); ++index)
    {
        const auto& chord = chords[index];
        // Only the last chord notifies. Replacing three clips by two announces the third deletion
        // and the second new clip; with no new chords the last deletion is the only notice.
        const auto context = quietEdit.withNotify(index + 1 == chords.size());
        const auto uid = arrangement->createClip(chord->getName().toStdString(), true, ActionContext::silent());

        arrangement->getNoteSequence(uid)->setChordFromPitches(chord, context);
        // Clips follow each other without gaps: the third, at index 2, starts at 7680.
        track->attachClip(uid, static_cast<double>(index) * suggestionLength, suggestionLength, context);
    }
}

void Model::notifyDiscoverUpdated()
{
    notifyObservers(&Observer::discoverUpdated, currentChord, scale);
}
} // namespace Orvanta::Suggest
