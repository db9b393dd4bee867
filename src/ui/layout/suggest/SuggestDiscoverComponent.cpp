/*
 * Shows the suggested chords as bubbles and copies them into section C on request.
 * refreshBubbles() builds the bubbles for the current suggestion track and rebuilds them when that
 * track is another object, while unload() drops them before the model is replaced. "Replace" and
 * "Fill" both take the suggested clips, shuffle them and write copies within one undo transaction.
 * The filter's visibility follows the model's current chord, and setEditMode() hides the controls
 * that do not fit the panel's state.
 */
#include "ui/layout/suggest/SuggestDiscoverComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterSet.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

#include <random>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;

// Index into the suggest parameter set, whose record gives the toggle its parameter id and its
// text.
constexpr int minimizeMovementEntry = 2;

constexpr auto bindTooltip = "Bind Incoming MIDI notes to the Discover chords";

const juce::Rectangle<int> filterBounds { 49, 186, 104, 152 };
constexpr int diceTop = 126;
constexpr int diceWidth = 52;
constexpr int diceHeight = 44;
const juce::Rectangle<int> minimizeMovementBounds { 96, 470, 145, 24 };
constexpr int pillTop = 468;
constexpr int pillWidth = 144;
constexpr int pillHeight = 28;
constexpr int pillMargin = 24;
constexpr int pillGap = 8;
// Counted from the left edge of the centred design width, not from the page's own edge.
constexpr int bubblesLeft = 196;
constexpr int bubblesTop = 40;
constexpr int bubblesWidth = 928;
constexpr int bubblesHeight = 404;
constexpr int sideImageInset = 84;
// The x of 0 is a placeholder: resized() sets it from the page's width.
const juce::Rectangle<int> sideImageBox { 0, 120, 10, 244 };
constexpr int bindInset = 96;
constexpr int bindTop = 220;
constexpr int bindSize = 44;

constexpr double ticksPerQuarterNote = 960.0;

std::shared_ptr<Track> masterOf(const std::shared_ptr<Arrangement>& arrangement)
{
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}
} // namespace

SuggestDiscoverComponent::SuggestDiscoverComponent(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse),
      filter(processorToUse),
      bindToggle(processorToUse, Bind::Zone::suggestDiscover),
      selectionObservation(*this, selection),
      modelObservation(*this, processorToUse.getSuggestModel())
{
    // Without an arrangement the page starts with no bubbles; visibilityChanged() tries again
    // later.
    if (processor.getSuggestArrangement() != nullptr)
        refreshBubbles();

    addAndMakeVisible(filter);
    addAndMakeVisible(dice);
    dice.setWantsKeyboardFocus(false);

    // The button keeps its own copies of the drawable, so the picture may go at the end of this
    // block.
    if (const auto picture = juce::Drawable::createFromImageData(Resources::Artwork::discover_dice_svg,
                                                                 Resources::Artwork::discover_dice_svgSize))
        dice.setImages(picture.get());

    dice.onClick = [this]
    {
        // The shared selection is emptied before the model clears its suggestions, so that no clip
        // stays selected across the change.
        processor.getClipSelection().clearSelection(Utility::SelectionGesture::finished);
        processor.getSuggestModel().clearDiscover();
    };

    addAndMakeVisible(replaceButton);
    replaceButton.onClick = [this] { replaceAllChords(); };
    addAndMakeVisible(fillButton);
    fillButton.onClick = [this] { fillEmptyChords(); };

    sideImage.setImage(juce::ImageCache::getFromMemory(Resources::Artwork::explore_lines_png,
                                                       Resources::Artwork::explore_lines_pngSize),
                       juce::RectanglePlacement::stretchToFit);
    addAndMakeVisible(sideImage);
    bindToggle.setTooltip(bindTooltip);
    addAndMakeVisible(bindToggle);

    const auto& minimizeRecord = processor.getSuggestParamSet().getParamData(minimizeMovementEntry);
    addAndMakeVisible(minimizeMovement);
    minimizeMovementAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(
        processor.getParameterManager(), minimizeRecord.id, minimizeMovement);
    minimizeMovement.setButtonText(minimizeRecord.name);

    // discoverUpdated() reports later changes; the state at construction has to be asked for.
    updateFilterVisibility();
}

SuggestDiscoverComponent::~SuggestDiscoverComponent()
{
    // The bubbles were given pointers to selection and hover, so they go before the members are
    // destroyed, whatever the order of declaration.
    bubbles.reset();
}

//======================================================================================================================
void SuggestDiscoverComponent::visibilityChanged()
{
    // Runs on hiding as well as showing, and the panel's load() calls it directly, so it must work
    // with no change in visibility.
    refreshBubbles();
    filter.updateScaleLabel();
    updateFilterVisibility();
}

void SuggestDiscoverComponent::discoverUpdated(const Core::MusicTheory::ChordPtr& currentChord,
                                               const Core::MusicTheory::ScalePtr&)
{
    filter.setVisible(currentChord != nullptr);
}

void SuggestDiscoverComponent::updateFilterVisibility()
{
    filter.setVisible(processor.getSuggestModel().getCurrentChord() != nullptr);
}

void SuggestDiscoverComponent::setEditMode(bool editing, bool mainTrackSelected)
{
    minimizeMovement.setVisible(!editing);
    // Writing needs a track other than the main one. With no edit and the main track selected,
    // "Minimize Movement" is shown but "Replace" and "Fill" are not.
    const auto canWrite = !editing && !mainTrackSelected;
    replaceButton.setVisible(canWrite);
    fillButton.setVisible(canWrite);
}

void SuggestDiscoverComponent::unload()
{
    // The hover is cleared while the bubbles it may refer to still exist; the selection follows
    // once they are gone.
    hover.setHoverItem({});
    bubbles.reset();
    selection.clearSelection(Utility::SelectionGesture::finished);
}

void SuggestDiscoverComponent::refreshBubbles()
{
    const auto track = masterOf(processor.getSuggestArrangement());

    // Compared by identity: the same track keeps its bubbles. With no track at all, existing
    // bubbles also stay, and unload() is what removes them.
    if (track == nullptr || (bubbles != nullptr && bubbles->getTrack() == track))
        return;

    // Destroyed first, as plain assignment would build the new bubbles while the old ones were
    // still attached to the same selection and hover.
    bubbles.reset();
    bubbles = std::make_unique<SuggestBubblesComponent>(processor, track, &selection, &hover);
    // Index 0 places the bubbles at the back, beneath the filter and the buttons, even when they
    // are rebuilt after those.
    addAndMakeVisible(*bubbles, 0);
    // A new component has no bounds until the layout runs.
    resized();
}

//======================================================================================================================
SuggestDiscoverComponent::ClipList SuggestDiscoverComponent::getSuggestedClips() const
{
    ClipList clips;
    const auto arrangement = processor.getSuggestArrangement();
    const auto track = masterOf(arrangement);

    if (track == nullptr)
        return clips;

    // Goes by start time and leaves out uids that the arrangement does not resolve, so the list
    // can be shorter than the track.
    for (const auto uid : track->getClipUidsSortedByStart())
        if (auto clip = arrangement->getClip(uid))
            clips.push_back(std::move(clip));

    return clips;
}

void SuggestDiscoverComponent::shuffleClips(ClipList& clips)
{
    // One engine serves all instances and is seeded once. Each shuffle changes its state, hence
    // the lock.
    static std::mt19937 engine { std::random_device {}() };
    static std::mutex engineLock;
    const std::scoped_lock lock(engineLock);
    std::shuffle(clips.begin(), clips.end(), engine);
}

void SuggestDiscoverComponent::replaceAllChords()
{
    auto suggestions = getSuggestedClips();

    // Returns before the transaction opens, so that a click with nothing to place opens none.
    if (suggestions.empty())
        return;

    shuffleClips(suggestions);
    const auto target = processor.getSectionCArrangement();
    const auto track = masterOf(target);

    if (track == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                     "SuggestDiscoverComponent::replaceAllChords");
    // Taken once before the loop, because each replacement changes the uids on the track.
    const auto positions = track->getClipUidsSortedByStart();

    for (size_t position = 0; position < positions.size(); ++position)
    {
        // Suggestions are reused in turn when there are too few: three for five positions gives 0,
        // 1, 2, 0, 1.
        const auto copy = target->copyClip(suggestions[position % suggestions.size()], ActionContext::userEdit());

        // If the copy fails, the old chord keeps its place.
        if (copy != noUid)
            track->replaceClip(positions[position], copy, Track::ReplacedClip::deleteFromArrangement,
                               ActionContext::userEdit());
    }
}

// Appends chords after the last one until the track holds fillLimit of them; gaps between earlier
// chords stay open.
void SuggestDiscoverComponent::fillEmptyChords()
{
    const auto target = processor.getSectionCArrangement();
    const auto track = masterOf(target);

    if (track == nullptr)
        return;

    auto suggestions = getSuggestedClips();

    if (suggestions.empty())
        return;

    shuffleClips(suggestions);
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(),
                                                     "SuggestDiscoverComponent::fillEmptyChords");
    // Quarter notes to ticks: a duration of 4 gives 3840. Each added chord gets this length,
    // whatever the suggestion's own.
    const auto length = processor.getChordDurationInPpq() * ticksPerQuarterNote;
    const auto placed = static_cast<int>(track->getClipUidsSortedByStart().size());
    // Whichever is fewer, suggestions or free places: five suggestions with two places left give
    // two. A track already over the limit gives 0, not a negative count.
    const auto count = std::min(static_cast<int>(suggestions.size()), std::max(0, fillLimit - placed));

    for (int index = 0; index < count; ++index)
    {
        const auto copy = target->copyClip(suggestions[static_cast<size_t>(index)], ActionContext::userEdit());

        // A failed copy uses up its turn, so fewer chords than count may be added.
        if (copy == noUid)
            continue;

        // Read again on each pass, since the chord just attached moves the end: a last clip at
        // 3840 with length 1920 puts the next at 5760. An empty track starts at 0.
        const auto uids = track->getClipUidsSortedByStart();
        const auto start = uids.empty() ? 0.0 : track->getClipStart(uids.back()) + track->getClipLength(uids.back());
        track->attachClip(copy, start, length, ActionContext::userEdit());
    }
}

//======================================================================================================================
juce::Rectangle<int> SuggestDiscoverComponent::getBubblesBounds() const
{
    // The design area is centred: a page 100 pixels wider than designWidth puts the bubbles at 50
    // + 196 = 246.
    return { (getWidth() - designWidth) / 2 + bubblesLeft, bubblesTop, bubblesWidth, bubblesHeight };
}

void SuggestDiscoverComponent::resized()
{
    const auto width = getWidth();

    if (bubbles != nullptr)
        bubbles->setBounds(getBubblesBounds());

    filter.setBounds(filterBounds);
    // Centred over the filter: 49 + 52 - 26 = 75.
    dice.setBounds(filterBounds.getX() + filterBounds.getWidth() / 2 - diceWidth / 2, diceTop, diceWidth, diceHeight);
    // Never narrower than its text, which the layout's width cuts off at this typeface.
    minimizeMovement.setBounds(minimizeMovementBounds.withWidth(
        std::max(minimizeMovementBounds.getWidth(), minimizeMovement.getIdealWidth())));

    // Cut from the right: at a width of 1200 "Fill" spans 1032 to 1176 and "Replace" 880 to 1024.
    // On a narrow page "Replace" shrinks first, down to 0, as it takes what is left.
    auto pills = juce::Rectangle<int>(0, pillTop, width, pillHeight);
    pills.removeFromRight(std::min(pillMargin, pills.getWidth()));
    fillButton.setBounds(pills.removeFromRight(std::min(pillWidth, pills.getWidth())));
    pills.removeFromRight(std::min(pillGap, pills.getWidth()));
    replaceButton.setBounds(pills.removeFromRight(std::min(pillWidth, pills.getWidth())));

    sideImage.setBounds(sideImageBox.withX(width - sideImageInset));
    bindToggle.setBounds(width - bindInset, bindTop, bindSize, bindSize);
}
} // namespace Orvanta::UI::Layout
