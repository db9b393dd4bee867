/*
 * Turns a choice in the genre or mood box into a chord set uuid and writes it to the Create state;
 * when a set is reported back, exploreChordSetChanged brings the boxes in line and selects the
 * first chord. A selected or played chord goes through updateDynamicScale, which shows the best
 * scale and may apply it to the track. Changes of the two lock parameters meet in updateLocks,
 * where lastScaleLock decides whether the row is built again. currentEntry holds the set last
 * chosen or reported. Genres and strip exist only if the constructor finds an arrangement manager.
 */
#include "ui/layout/create/explore/ExploreComponent.h"

#include "core/data/chord_sets/ChordSets.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/clips/Chord.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/browse/Browse.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/base/PopupMenus.h"
#include "ui/layout/create/rows/ToolStyle.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Resources::Artwork;
using Components::HighlightCombo;

namespace Tips
{
const juce::String genre { "Select a genre of Explore chords" };
const juce::String mood { "Select a mood of Explore chords" };
const juce::String dynamicScale { "Enable/disable dynamic scale" };
const juce::String link { "Bind Incoming MIDI notes to the row of chords" };
const juce::String lock { "Lock Explore chords to Current Scale" };
const juce::String transpose { "Transpose Explore chords up or down in semitones" };
} // namespace Tips

const juce::String defaultScaleName { "C Major" };

constexpr int dynamicScaleIconSize = 12;
constexpr int lockIconSize = 50;
constexpr int transposeIconSize = 24;

/** Where the controls sit, before the content offset moves them down. */
/** The dark-to-light scale stands between the constellation and the bind toggle, clear of both. */
const juce::Rectangle<int> pictureArea { 816, 134, 10, 244 };
const juce::Rectangle<int> genreBoxArea { 178, 222, 161, 31 };
const juce::Rectangle<int> genreLabelArea { 124, 221, 55, 29 };
const juce::Rectangle<int> moodBoxArea { 178, 263, 161, 31 };
const juce::Rectangle<int> moodLabelArea { 124, 262, 55, 29 };
const juce::Rectangle<int> dynamicScaleToggleArea { 53, 304, 24, 27 };
const juce::Rectangle<int> dynamicScaleLabelArea { 69, 303, 110, 29 };
const juce::Rectangle<int> scaleBoxArea { 178, 304, 161, 31 };
const juce::Rectangle<int> linkToggleArea { 839, 235, 44, 44 };
const juce::Rectangle<int> lockToggleArea { 890, 239, 35, 35 };
const juce::Rectangle<int> semiLabelArea { 918, 241, 55, 29 };
const juce::Rectangle<int> transposeDownArea { 960, 243, 24, 27 };
const juce::Rectangle<int> transposeUpArea { 985, 243, 24, 27 };

/** These stay where they are whatever the offset; the side labels count from the bottom. The constellation's centre is
    that of a 391 px square at (409, 64); the strip reaches four pixels further each way, so that the pads at the top
    and the bottom of the outer circle are not cut off. */
const juce::Rectangle<int> stripArea = juce::Rectangle<int> { 409, 64, 391, 391 }.expanded(4);
constexpr int sideLabelsAboveBottom = 100;
// The y of 0 is never used: resized replaces it with the height less 100, so that a tool 500
// pixels high has both labels at 400.
const juce::Rectangle<int> darkSideArea { 379, 0, 65, 19 };
const juce::Rectangle<int> lightSideArea { 770, 0, 65, 19 };

// Compares without regard to case, so "BRIGHT" gives Bright; text that is neither bright nor dark,
// even an empty one, gives Neutral.
ExploreComponent::Mood moodOf(const juce::String& text)
{
    const auto lowered = text.toLowerCase();

    if (lowered == "bright")
        return ExploreComponent::Mood::Bright;

    if (lowered == "dark")
        return ExploreComponent::Mood::Dark;

    return ExploreComponent::Mood::Neutral;
}

// Parameter values are floats; a switch counts as on for any value but zero.
bool isOn(const ParameterManager& parameters, juce::StringRef id)
{
    return parameters.getValue(id) != 0.0f;
}
} // namespace

juce::String ExploreComponent::getMoodName(Mood mood)
{
    switch (mood)
    {
        case Mood::Bright:
            return "Bright";
        case Mood::Dark:
            return "Dark";
        case Mood::Neutral:
            return "Neutral";
    }

    // Reached only by a value cast from outside the enum, since each enumerator returns above.
    return {};
}

// Listens to both lock parameters in any case, but adds the lock toggle and the transpose buttons,
// fills the genres and makes the strip only if there is an arrangement manager. Without one, the
// genre and mood boxes are visible but have no actions.
ExploreComponent::ExploreComponent(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse),
      createRegistration(*this, processorToUse.getCreate()),
      genreBox(HighlightCombo::Background::standard, HighlightCombo::Arrows::shown),
      moodBox(HighlightCombo::Background::standard, HighlightCombo::Arrows::shown),
      scaleBox(HighlightCombo::Background::standard, HighlightCombo::Arrows::none),
      dynamicScaleToggle(Components::makeIconImages(dynamicScaleIconSize, dynamicScaleIconSize, radio_on_icon_png,
                                                    radio_on_icon_pngSize, radio_off_icon_png, radio_off_icon_pngSize)),
      lockToggle(Components::makeIconImages(lockIconSize, lockIconSize, lock_on_icon_png, lock_on_icon_pngSize,
                                            lock_off_icon_png, lock_off_icon_pngSize)),
      linkToggle(processorToUse, Bind::Zone::createExplore),
      transposeDownButton(Components::makeIconImages(transposeIconSize, transposeIconSize, minus_on_icon_png,
                                                     minus_on_icon_pngSize, minus_off_icon_png,
                                                     minus_off_icon_pngSize)),
      transposeUpButton(Components::makeIconImages(transposeIconSize, transposeIconSize, plus_on_icon_png,
                                                   plus_on_icon_pngSize, plus_off_icon_png, plus_off_icon_pngSize)),
      liveRegistration(*this, processorToUse.getLivePlaybackEngine())
{
    auto& parameters = processor.getParameterManager();
    parameters.addListener(ParameterIds::exploreDynamicScaleLock, this);
    parameters.addListener(ParameterIds::exploreScaleLock, this);

    // The workspace state already follows the lock as it stands: a reopened editor must pass on its first change,
    // not take it for the state that the chords already have.
    lastScaleLock = isOn(parameters, ParameterIds::exploreScaleLock);

    buildControls();

    if (const auto manager = processor.getCreateArrangementManager())
    {
        addAndMakeVisible(lockToggle);
        lockToggle.setTooltip(Tips::lock);
        lockAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(
            parameters, ParameterIds::exploreScaleLock, lockToggle);

        CreateRows::addRowLabel(*this, semiLabel, "Semi");
        semiLabel.setJustificationType(juce::Justification::centredLeft);
        addAndMakeVisible(transposeDownButton);
        addAndMakeVisible(transposeUpButton);
        transposeDownButton.setTooltip(Tips::transpose);
        transposeUpButton.setTooltip(Tips::transpose);

        loadGenres();

        if (!genres.isEmpty())
        {
            // loadGenres gives each listed genre at least one entry, so front() is valid. These
            // are only opening texts: currentEntry stays empty until a set is chosen or reported.
            genreBox.setText(genres[0]);
            moodBox.setText(getMoodName(genreMap[genres[0]].front().mood));
        }

        setBoxActions();

        // The state may already hold a set, so its uuid is passed by hand to the method that
        // otherwise handles changes. This has to come after loadGenres, which fills the map
        // searched there.
        if (const auto& uuid = processor.getCreate().getExploreChordSetUuid(); !uuid.isNull())
            exploreChordSetChanged(uuid);

        if (const auto arrangement = getExploreArrangement())
        {
            strip = std::make_unique<Components::ExploreTrackViewComponent>(processor, arrangement->getMasterTrack(),
                                                                            &selection);
            addAndMakeVisible(*strip);
            // The second argument asks for the events of nested children too, so that mouseMove
            // also hears moves over the pads and not just over the strip's bare area.
            strip->addMouseListener(this, true);
        }

        // The tool begins to observe its selection only here, after exploreChordSetChanged has had
        // its chance to make the opening selection.
        selectionRegistration =
            std::make_unique<Core::Sequencer::ScopedObserver<ExploreComponent, Utility::ClipSelection>>(*this,
                                                                                                        selection);
    }
}

// Takes back the listener registrations that no member object looks after. The mouse listener has
// to be removed while the strip still exists, hence before the reset.
ExploreComponent::~ExploreComponent()
{
    cancelPendingUpdate();
    auto& parameters = processor.getParameterManager();
    parameters.removeListener(ParameterIds::exploreDynamicScaleLock, this);
    parameters.removeListener(ParameterIds::exploreScaleLock, this);

    if (strip != nullptr)
        strip->removeMouseListener(this);

    strip.reset();
}

void ExploreComponent::buildControls()
{
    CreateRows::addRowLabel(*this, darkSideLabel, "Dark Side");
    CreateRows::addRowLabel(*this, lightSideLabel, "Light Side");
    // Both side labels start hidden; mouseMove shows them while the pointer is over the strip.
    darkSideLabel.setVisible(false);
    lightSideLabel.setVisible(false);

    // The picture is drawn at twice the size it is shown.
    addAndMakeVisible(picture);
    picture.setImage(juce::ImageCache::getFromMemory(explore_lines_png, explore_lines_pngSize),
                     juce::RectanglePlacement::stretchToFit);
    // Clicks go through the picture to whatever lies beneath it.
    picture.setInterceptsMouseClicks(false, false);

    addAndMakeVisible(genreBox);
    genreBox.setTooltip(Tips::genre);
    CreateRows::addRowLabel(*this, genreLabel, "Genre");
    addAndMakeVisible(moodBox);
    moodBox.setTooltip(Tips::mood);
    CreateRows::addRowLabel(*this, moodLabel, "Mood");
    addAndMakeVisible(scaleBox);
    CreateRows::addRowLabel(*this, dynamicScaleLabel, "Dynamic Scale");
    addAndMakeVisible(dynamicScaleToggle);
    dynamicScaleToggle.setTooltip(Tips::dynamicScale);

    const auto browseScale = processor.getBrowse().getSelectedScale();
    // Sets the text only and applies no scale; updateDynamicScale later overwrites it with the
    // scale found for a chord.
    scaleBox.setText(browseScale != nullptr ? juce::String(browseScale->getName()) : defaultScaleName);

    dynamicScaleAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(
        processor.getParameterManager(), ParameterIds::exploreDynamicScaleLock, dynamicScaleToggle);
    addAndMakeVisible(linkToggle);
    linkToggle.setTooltip(Tips::link);
}

// Groups the Explore sets by subcategory. Within a genre the entries keep the order of the
// catalogue, and chooseGenre and chooseMoodItem depend on that order when they take the first set
// or the set at a position.
void ExploreComponent::loadGenres()
{
    juce::StringArray distinct;

    for (const auto& set : processor.getChordSetLibrary().getCatalogue().getExploreSets())
    {
        distinct.addIfNotAlreadyThere(set->subcategory);
        genreMap[set->subcategory].push_back({ set->uuid, moodOf(set->type), set->subcategory });
    }

    // Natural order reads digits as numbers, so "Style 2" would come before "Style 10". The menu
    // ids and the arrows both count in this sorted list, not in the order of the map.
    distinct.sortNatural();
    genres = distinct;
}

void ExploreComponent::setBoxActions()
{
    // Wraps an action so that it does nothing once the tool has been deleted: the weak reference
    // then yields null. The action receives the tool as an argument and needs no captured pointer.
    const auto safe = [this](auto action)
    {
        return [weak = juce::WeakReference<ExploreComponent>(this), action]
        {
            if (auto* tool = weak.get())
                action(*tool);
        };
    };

    genreBox.onClick = [this](const juce::MouseEvent&) { showGenreMenu(); };
    genreBox.onPrevious = safe([](ExploreComponent& tool) { tool.stepGenre(-1); });
    genreBox.onNext = safe([](ExploreComponent& tool) { tool.stepGenre(1); });
    moodBox.onClick = [this](const juce::MouseEvent&) { showMoodMenu(); };
    moodBox.onPrevious = safe([](ExploreComponent& tool) { tool.stepMood(-1); });
    moodBox.onNext = safe([](ExploreComponent& tool) { tool.stepMood(1); });
    transposeDownButton.onClick = safe([](ExploreComponent& tool) { tool.transpose(-1); });
    transposeUpButton.onClick = safe([](ExploreComponent& tool) { tool.transpose(1); });
}

// A fresh currentEntry has a null uuid, which is held back here and not written to the state.
void ExploreComponent::applySelection()
{
    if (!currentEntry.uuid.isNull())
        processor.getCreate().setExploreChordSetUuid(currentEntry.uuid);
}

// Uses find because operator[] would add an empty genre to the map for an unknown name. The
// returned pointer stays valid since the map is filled only during construction. A result that is
// not null has at least one entry, so callers may use front() or take a remainder by its size.
const std::vector<ExploreComponent::ChordSetEntry>* ExploreComponent::findGenre(const juce::String& genre) const
{
    const auto found = genreMap.find(genre);
    return found != genreMap.end() && !found->second.empty() ? &found->second : nullptr;
}

//======================================================================================================================
void ExploreComponent::showMenu(juce::PopupMenu menu, Box box)
{
    shownMenu = std::move(menu);
    shownMenu.setLookAndFeel(&getLookAndFeel());
    auto& target = box == Box::genre ? genreBox : moodBox;

    // The answer arrives in a callback that can run after the tool is gone, hence the weak
    // reference. JUCE reports a menu closed without a choice as item 0, so the items are numbered
    // from 1 and item 3 stands for genres[2].
    Utility::showPopupMenuInEditor(shownMenu, processor.getActiveEditor(),
                                   juce::PopupMenu::Options().withTargetComponent(&target),
                                   [weak = juce::WeakReference<ExploreComponent>(this), box](int itemId)
                                   {
                                       auto* tool = weak.get();

                                       if (tool == nullptr || itemId == 0)
                                           return;

                                       if (box == Box::genre)
                                           tool->chooseGenre(tool->genres[itemId - 1]);
                                       else
                                           tool->chooseMoodItem(itemId);
                                   });
}

void ExploreComponent::showGenreMenu()
{
    juce::PopupMenu menu;

    for (int index = 0; index < genres.size(); ++index)
        menu.addItem(index + 1, genres[index]);

    showMenu(std::move(menu), Box::genre);
}

// Takes the first set of the genre and that set's mood with it, so the mood box can change too. A
// genre without entries leaves the current choice as it was.
void ExploreComponent::chooseGenre(const juce::String& genre)
{
    const auto* entries = findGenre(genre);

    if (entries == nullptr)
        return;

    currentEntry = { entries->front().uuid, entries->front().mood, genre };
    moodBox.setText(getMoodName(currentEntry.mood));
    applySelection();
}

void ExploreComponent::stepGenre(int step)
{
    // The place comes from the text in the box, not from currentEntry, so the arrows also work
    // from the opening genre before a set has been chosen. With no genres the index is -1, and the
    // return below keeps the remainder from dividing by zero.
    const auto index = genres.indexOf(genreBox.getText());

    if (index < 0)
        return;

    // Adding the size keeps the sum from going negative: with 5 genres, a step back from index 0
    // gives (0 - 1 + 5) % 5 = 4, and a step forward from index 4 gives (4 + 1 + 5) % 5 = 0.
    const auto& genre = genres[(index + step + genres.size()) % genres.size()];
    genreBox.setText(genre);
    chooseGenre(genre);
}

void ExploreComponent::showMoodMenu()
{
    juce::PopupMenu menu;

    // The menu lists the same three names for each genre; the ids 1 to 3 reach chooseMoodItem as
    // positions.
    for (int index = 0; index < moodNames.size(); ++index)
        menu.addItem(index + 1, moodNames[index]);

    showMenu(std::move(menu), Box::mood);
}

void ExploreComponent::chooseMoodItem(int position)
{
    // The items pick the genre's sets by their place in the library, whatever mood each of them has.
    const auto* entries = currentEntry.genre.isEmpty() ? nullptr : findGenre(currentEntry.genre);

    // In a genre with two sets, positions 1 and 2 choose one, while position 3 returns here and
    // changes nothing.
    if (entries == nullptr || position < 1 || position > static_cast<int>(entries->size()))
        return;

    const auto& chosen = (*entries)[static_cast<std::size_t>(position - 1)];
    currentEntry.uuid = chosen.uuid;
    currentEntry.mood = chosen.mood;
    applySelection();
}

void ExploreComponent::stepMood(int step)
{
    const auto* entries = currentEntry.genre.isEmpty() ? nullptr : findGenre(currentEntry.genre);

    if (entries == nullptr)
        return;

    // The step starts from the first set whose mood name stands in the box; if no set of the genre
    // matches, nothing changes.
    const auto shown =
        std::find_if(entries->begin(), entries->end(),
                     [this](const ChordSetEntry& entry) { return getMoodName(entry.mood) == moodBox.getText(); });

    if (shown == entries->end())
        return;

    const auto count = static_cast<int>(entries->size());
    // Wraps at both ends as in stepGenre: with 3 sets, index 2 and a step of 1 give (2 + 1 + 3) %
    // 3 = 0. The count cannot be zero, because findGenre returns null for an empty genre.
    const auto index = (static_cast<int>(shown - entries->begin()) + step + count) % count;
    const auto& chosen = (*entries)[static_cast<std::size_t>(index)];
    currentEntry.uuid = chosen.uuid;
    currentEntry.mood = chosen.mood;
    moodBox.setText(getMoodName(chosen.mood));
    applySelection();
}

//======================================================================================================================
void ExploreComponent::exploreChordSetChanged(const juce::Uuid& uuid)
{
    if (uuid.isNull())
        return;

    // The lambda is called on the spot so that its return leaves both loops at once while
    // selectFirstChord below still runs. If no genre holds the uuid, the boxes and currentEntry
    // keep what they had, but the first chord is selected all the same.
    [&]
    {
        for (const auto& [genre, entries] : genreMap)
            for (const auto& entry : entries)
                if (entry.uuid == uuid)
                {
                    currentEntry = { uuid, entry.mood, genre };
                    genreBox.setText(genre);
                    moodBox.setText(getMoodName(entry.mood));
                    return;
                }
    }();

    selectFirstChord();
}

// Locks the track on each call and does not store it, so the tool itself does not keep an old
// arrangement alive. The result is null without a manager or once the track has gone, and callers
// have to test for that.
std::shared_ptr<Core::Sequencer::Arrangement> ExploreComponent::getExploreArrangement() const
{
    const auto manager = processor.getCreateArrangementManager();
    return manager != nullptr ? manager->getExploreTrack().lock() : nullptr;
}

void ExploreComponent::selectFirstChord()
{
    // Cleared before the checks, so that no chord of an earlier row stays selected when there is
    // no track or the track is empty.
    selection.clearSelection(Utility::SelectionGesture::finished);
    const auto arrangement = getExploreArrangement();
    const auto track = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

    if (track == nullptr)
        return;

    const auto uids = track->getClipUidsSortedByStart();

    if (uids.empty())
        return;

    if (auto first = arrangement->getClip(uids.front()))
        selection.addItem(std::move(first), Utility::SelectionGesture::finished);
}

// Called for a newly selected pad and for live playback. The clip must belong to the Explore
// arrangement, which is checked by uid. If it yields no chord, or the analysis yields no scale,
// both the box and the track stay as they are.
void ExploreComponent::updateDynamicScale(const ClipPtr& clip)
{
    const auto arrangement = getExploreArrangement();

    if (clip == nullptr || arrangement == nullptr || clip->getArrangement().getUid() != arrangement->getUid())
        return;

    const auto* sequence = clip->getNoteSequence();
    const auto transformed = sequence != nullptr ? sequence->getTransformedChord() : nullptr;
    const auto chord = transformed != nullptr ? transformed->getChord(true) : nullptr;

    if (chord == nullptr)
        return;

    // The analyser is given this one chord alone, so the other chords of the row have no influence
    // on the scale. The first result is the one used.
    Core::MusicTheory::ScaleAnalyser analyser;
    analyser.setChords({ chord });
    analyser.analyse();
    const auto results = analyser.getResults();

    if (results == nullptr || results->empty() || results->front().scale == nullptr)
        return;

    const auto& best = results->front().scale;
    // The box shows the scale even when the dynamic scale is off; the switch decides only whether
    // the track receives it.
    scaleBox.setText(best->getName());

    if (isOn(processor.getParameterManager(), ParameterIds::exploreDynamicScaleLock))
        if (const auto manager = processor.getCreateArrangementManager())
            manager->applyScaleToExploreTrack(best);
}

void ExploreComponent::onSelectedItemsChanged(const ClipPtr& clip, bool selected)
{
    const auto arrangement = getExploreArrangement();

    // Deselected items are reported here as well and are passed over. Looking the clip up by its
    // uid and comparing the pointers makes sure that it is the very clip the Explore arrangement
    // holds.
    if (!selected || clip == nullptr || arrangement == nullptr || arrangement->getClip(clip->getUid()) != clip)
        return;

    // exchange stores the new uid and returns the old one in a single step. If uid 7 was handled
    // last, another selection of 7 is skipped, while 8 is analysed and remembered.
    if (std::exchange(lastHandledUid, clip->getUid()) != clip->getUid())
        updateDynamicScale(clip);
}

void ExploreComponent::livePlaybackChanged(Uid arrangementUid, Uid, Uid clipUid, Playback::RequestKind)
{
    // This path does not consult lastHandledUid, so playing the same pad twice analyses it twice.
    // Playback in other arrangements is ignored.
    if (const auto arrangement = getExploreArrangement();
        arrangement != nullptr && arrangement->getUid() == arrangementUid)
        updateDynamicScale(arrangement->getClip(clipUid));
}

//======================================================================================================================
void ExploreComponent::parameterChanged(const juce::String& id, float)
{
    if (id != ParameterIds::exploreDynamicScaleLock && id != ParameterIds::exploreScaleLock)
        return;

    // updateLocks touches state that belongs to the message thread, so a change from another
    // thread has to wait for handleAsyncUpdate. It reads the parameters afresh and not the value
    // passed here, so a delayed update still works with the current settings.
    if (juce::MessageManager::existsAndIsCurrentThread())
        updateLocks();
    else
        triggerAsyncUpdate();
}

void ExploreComponent::handleAsyncUpdate()
{
    updateLocks();
}

void ExploreComponent::updateLocks()
{
    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return;

    auto& parameters = processor.getParameterManager();
    // With the dynamic scale off, the row goes back to the browse scale. This comes before the
    // possible rebuild and also happens when only the scale lock has changed.
    if (!isOn(parameters, ParameterIds::exploreDynamicScaleLock))
        manager->applyBrowseScaleToExploreTrack();

    // A change of the dynamic scale leads here too; without the comparison it would also build the
    // row again and discard a transposition.
    if (const auto scaleLock = isOn(parameters, ParameterIds::exploreScaleLock); scaleLock != lastScaleLock)
    {
        manager->buildExploreTrack(scaleLock);
        lastScaleLock = scaleLock;
    }
}

void ExploreComponent::transpose(int semitones)
{
    const auto manager = processor.getCreateArrangementManager();

    if (manager == nullptr)
        return;

    // The chords are moved first, while the row is still the one on show; only then is the lock
    // released.
    manager->applyToExploreChords(semitones);

    // Unlocking by the toggle would build the row again from the chord set and lose the step just taken: the shown
    // chords, moved, become the unlocked row.
    processor.getCreate().setExploreScaleLock(false);
    // Must be false before the toggle sends its change: updateLocks, called because of the
    // parameter, then finds no difference and does not rebuild the row.
    lastScaleLock = false;
    lockToggle.setToggleState(false, juce::sendNotification);
}

//======================================================================================================================
void ExploreComponent::setContentOffset(int offset)
{
    // The offset replaces the former one and is not added to it, because resized starts from the
    // fixed areas each time: two calls with 20 move the controls down by 20 pixels, not 40.
    contentOffset = offset;
    resized();
}

void ExploreComponent::mouseMove(const juce::MouseEvent& event)
{
    // The event can come from the tool or from a part of the strip, each with its own coordinates,
    // so it is converted before being compared with the strip's bounds.
    const auto position = event.getEventRelativeTo(this).getPosition();
    const auto overStrip = strip != nullptr && strip->getBounds().contains(position);
    darkSideLabel.setVisible(overStrip);
    lightSideLabel.setVisible(overStrip);
}

void ExploreComponent::paint(juce::Graphics& g)
{
    CreateRows::paintToolBackground(g, *this);
}

void ExploreComponent::resized()
{
    // Shifts the y only: with an offset of 20, the genre box moves from 222 to 242 and keeps its x
    // and size.
    const auto moved = [this](juce::Rectangle<int> area) { return area.translated(0, contentOffset); };

    picture.setBounds(moved(pictureArea));
    genreBox.setBounds(moved(genreBoxArea));
    genreLabel.setBounds(moved(genreLabelArea));
    moodBox.setBounds(moved(moodBoxArea));
    moodLabel.setBounds(moved(moodLabelArea));
    dynamicScaleToggle.setBounds(moved(dynamicScaleToggleArea));
    dynamicScaleLabel.setBounds(moved(dynamicScaleLabelArea));
    scaleBox.setBounds(moved(scaleBoxArea));
    linkToggle.setBounds(moved(linkToggleArea));
    lockToggle.setBounds(moved(lockToggleArea));
    semiLabel.setBounds(moved(semiLabelArea));
    transposeDownButton.setBounds(moved(transposeDownArea));
    transposeUpButton.setBounds(moved(transposeUpArea));

    // The strip is missing if the constructor found no Explore arrangement. Its area is used
    // without the shift.
    if (strip != nullptr)
        strip->setBounds(stripArea);

    const auto sideLabelsTop = getHeight() - sideLabelsAboveBottom;
    darkSideLabel.setBounds(darkSideArea.withY(sideLabelsTop));
    lightSideLabel.setBounds(lightSideArea.withY(sideLabelsTop));
}
} // namespace Orvanta::UI::Layout
