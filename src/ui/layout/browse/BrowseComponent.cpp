/*
 * Builds the page's children, lays them out and keeps them in step with the parameters and the
 * Browse state. The children exist only between load() and unload(), so methods that can run
 * outside that span test them for null. A parameter change goes through parameterChanged() to
 * handleAsyncUpdate(), which reads all listened values afresh and derives the keyboard inset, the
 * panel's mode and the visible strip from them. A newly chosen chord set switches to its strip and
 * runs setSemitones(), which shifts the chords, ranks the scales from the result and hands the
 * ranking to the Browse state.
 */
#include "ui/layout/browse/BrowseComponent.h"

#include "core/music_theory/analysis/ScaleAnalyser.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/modifiers/Semitones.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/layout/browse/ChordSetComponent.h"
#include "ui/layout/browse/ChordSetList.h"
#include "ui/layout/browse/ScaleComponent.h"

#include <ArtworkResources.h>

#include <set>

namespace Orvanta::UI::Layout
{
namespace
{
using Core::Sequencer::ActionContext;
using Core::Sequencer::Clip;
using Core::Sequencer::UndoManager;

// The values of the recordingModes parameter that count as detecting; with another value,
// handleAsyncUpdate() treats a running recording as no detection.
enum class RecMode
{
    detectMidi = 0,
    detectAudio = 1
};

constexpr int trackViewX = 442;
constexpr int trackViewY = 8;
// Subtracted from the page width to give the strip's width, so it includes the strip's own x. A
// page 1200 wide gives a strip of 1200 - 645 = 555, which ends at 442 + 555 = 997 and leaves 203
// free on the right.
constexpr int trackViewRightInset = 645;
constexpr int trackViewHeight = 60;
const juce::Rectangle<int> trackMenuArea { 152, 24, 30, 30 };
constexpr int listOverlap = 5;
constexpr int listBottomOverlap = 10;

// The constructor and the destructor both walk this list, so an id added here is registered and
// released together. handleAsyncUpdate() must read it as well for a change to have an effect. The
// chord-set lock is absent because setSemitones() reads it when needed.
const std::array listenedParameters { ParameterIds::keyFretMode, ParameterIds::sectionATrackType,
                                      ParameterIds::detectRecording, ParameterIds::recordingModes };

Components::IconImages trackMenuIcon()
{
    using namespace Resources::Artwork;
    return Components::makeIconImages(30, 30, menu_on_icon_png, menu_on_icon_pngSize, menu_off_icon_png,
                                      menu_off_icon_pngSize);
}

// Gives null for a missing track, which is why the users of both strips test them before use.
std::unique_ptr<Base::TrackViewComponent>
makeTrackView(Plugin::PluginAudioProcessor& processor, const std::shared_ptr<Core::Sequencer::Track>& track,
              Utility::ClipSelection* selection, Base::TrackComponent::Cells cells = Base::TrackComponent::Cells::all)
{
    if (track == nullptr)
        return nullptr;

    auto view = std::make_unique<Base::TrackViewComponent>(processor, track, selection, 0.0f, true, cells);
    view->setScrollbarMarginEnabled(false);
    return view;
}

} // namespace

BrowseComponent::BrowseComponent(Plugin::PluginAudioProcessor& processorToUse, Utility::ClipSelection* selection,
                                 bool shouldShowWelcome)
    : processor(processorToUse),
      showWelcome(shouldShowWelcome),
      trackMenuButton(trackMenuIcon()),
      clipSelection(selection)
{
    processor.getBrowse().addListener(this);

    for (const auto* id : listenedParameters)
        processor.getParameterManager().addListener(id, this);

    if (clipSelection != nullptr)
        selectionRegistration.emplace(*this, *clipSelection);

    // Added hidden, unlike the menu button below. load() brings it to the front again, as the
    // children made there are added after it.
    addChildComponent(lasso);
    lassoSelection.addChangeListener(this);

    addAndMakeVisible(trackMenuButton);
    trackMenuButton.setAlwaysOnTop(true);
    trackMenuButton.setTooltip("Track Menu");
    trackMenuButton.onClick = [this] { showTrackMenu(); };
}

BrowseComponent::~BrowseComponent()
{
    processor.getBrowse().removeListener(this);

    for (const auto* id : listenedParameters)
        processor.getParameterManager().removeListener(id, this);

    lassoSelection.removeChangeListener(this);
    // Called while the page is still whole, because ending the lasso and removing the mouse
    // listener need members that would otherwise be destroyed one by one.
    unload();
}

// The order matters: the visibility manager takes references to the list and the scale panel, so
// both must exist first, and the callbacks are set once the children they use are made.
void BrowseComponent::load()
{
    scaleComponent = std::make_unique<ScaleComponent>(processor, clipSelection);

    // A stored split of 0 or less counts as none. The panel then keeps its own position, and
    // resized() falls back to the default if that is not above 0 either.
    if (const auto y = processor.getParameterManager().getValue(ParameterIds::browseScaleComponentY); y > 0.0f)
        scaleComponent->setTopLeftPosition(scaleComponent->getX(), juce::roundToInt(y));

    chordSetComponent = std::make_unique<ChordSetComponent>(processor);
    // The welcome is passed on once: the exchange clears the flag, so a second load() after a
    // restore hands over false.
    chordSetList = std::make_unique<ChordSetList>(processor, std::exchange(showWelcome, false));
    allScalesVisibility = std::make_unique<AllScalesVisibilityManager>(*chordSetList, *scaleComponent);

    chordSetTrackView = makeTrackView(processor, masterOf(processor.getChordSetArrangement()), clipSelection);
    // A recording's detection gives the Detect row thousands of chords: it makes the cells of those in view.
    analyseTrackView = makeTrackView(processor, masterOf(processor.getAnalyseArrangement().get()), clipSelection,
                                     Base::TrackComponent::Cells::inView);

    addAndMakeVisible(*chordSetComponent);
    addAndMakeVisible(*chordSetList);
    addAndMakeVisible(*scaleComponent);

    for (auto* view : { chordSetTrackView.get(), analyseTrackView.get() })
    {
        if (view == nullptr)
            continue;

        addAndMakeVisible(*view);
        // With true, JUCE also reports the events of nested children, so a press on a cell inside
        // the strip reaches this page's mouse methods.
        view->addMouseListener(this, true);
    }

    scaleComponent->addMouseListener(this, true);
    chordSetComponent->addMouseListener(this, true);
    lasso.toFront(false);

    chordSetComponent->setNextChordSetFunction([this] { chordSetList->selectNextChordSet(); });
    chordSetComponent->setPreviousChordSetFunction([this] { chordSetList->selectPreviousChordSet(); });
    // A transposition asked for on the panel keeps the chosen scale, whereas a newly chosen chord
    // set passes false in selectedChordSetChanged().
    chordSetComponent->setSemisChangedFunction([this](int semitones) { setSemitones(semitones, true); });
    chordSetComponent->setDetectionClearedFunction([this] { chordSetList->clearChordSetSelection(); });
    scaleComponent->onResizerDoubleClick = [this] { resetSplit(); };

    // Needed although handleAsyncUpdate() can lay out too: it does so only when keyFretMode
    // differs from the value last seen, and that value survives unload(). After a restore the new
    // children could otherwise stay without bounds.
    resized();
    handleAsyncUpdate();
}

void BrowseComponent::unload()
{
    // Comes first, while the strips and their cells are still there.
    endLasso();

    if (scaleComponent != nullptr)
    {
        scaleComponent->removeMouseListener(this);
        removeChildComponent(scaleComponent.get());
        scaleComponent.reset();
    }

    chordSetTrackView.reset();
    analyseTrackView.reset();
    // Must go before the list, because its destructor removes itself as a listener from the list's
    // viewport.
    allScalesVisibility.reset();
    chordSetList.reset();
    chordSetComponent.reset();
    lassoedCells.clear();
}

//======================================================================================================================
// Layout and the split with the scale panel.

void BrowseComponent::resized()
{
    const auto width = getWidth();
    const auto height = getHeight();

    if (chordSetComponent != nullptr)
        chordSetComponent->setBounds(0, 0, width, chordSetPanelHeight);

    if (scaleComponent != nullptr)
    {
        // The panel's present y is the split, so a resize of the page keeps what the user dragged,
        // and the panel takes the height that remains.
        const auto y = scaleComponent->getY() > 0 ? scaleComponent->getY() : defaultScalePanelY;
        scaleComponent->setBounds(0, y, width, std::max(height - y, 0));

        auto& constrainer = scaleComponent->getConstrainer();
        // Equal minimum and maximum widths leave only the height free to change while the split is
        // dragged.
        constrainer.setMinimumWidth(width);
        constrainer.setMaximumWidth(width);
        constrainer.setMinimumHeight(scalePanelMinimumHeight);
        // The shown keyboard takes its height from the panel's maximum: 605 - 96 = 509, against
        // 605 without it.
        constrainer.setMaximumHeight(scalePanelMaximumHeight - keyboardInsetNow);
    }

    layOutChordSetList();

    for (auto* view : { chordSetTrackView.get(), analyseTrackView.get() })
        if (view != nullptr)
            view->setBounds(trackViewX, trackViewY, std::max(0, width - trackViewRightInset), trackViewHeight);

    trackMenuButton.setBounds(trackMenuArea);
}

// Fits the list between the chord-set panel and the scale panel with a small overlap at both ends.
// With the panel's bottom at 81 and the scales at 294, the list starts at 81 - 5 = 76 and gets a
// visible height of 294 - 81 + 10 = 223. Together they reach 299, 5 past the top edge of the
// scales.
void BrowseComponent::layOutChordSetList()
{
    if (chordSetList == nullptr)
        return;

    const auto chordSetBottom = chordSetComponent != nullptr ? chordSetComponent->getBottom() : chordSetPanelHeight;
    const auto scaleY = scaleComponent != nullptr ? scaleComponent->getY() : getHeight();
    chordSetList->setVisibleHeight(std::max(scaleY - chordSetBottom + listBottomOverlap, 0));
    chordSetList->setBounds(0, chordSetBottom - listOverlap, getWidth(), getHeight());
    // JUCE calls resized() from setBounds() only when the size changes. The list's size follows
    // the page and not the split, so a new visible height would otherwise go without a layout.
    chordSetList->resized();
}

void BrowseComponent::resetSplit()
{
    // The default is stored as well as applied, so the next load() does not bring the dragged
    // split back.
    processor.getParameterManager().setValue(ParameterIds::browseScaleComponentY,
                                             static_cast<float>(defaultScalePanelY));

    if (scaleComponent != nullptr)
        scaleComponent->setTopLeftPosition(scaleComponent->getX(), defaultScalePanelY);

    resized();
}

void BrowseComponent::storeSplit()
{
    if (scaleComponent != nullptr)
        processor.getParameterManager().setValue(ParameterIds::browseScaleComponentY,
                                                 static_cast<float>(scaleComponent->getY()));
}

//======================================================================================================================
// Parameters and the Browse state.

void BrowseComponent::parameterChanged(const juce::String&, float)
{
    // On the message thread the update runs within the callback; from another thread it is only
    // requested, as it touches components.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void BrowseComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();

    // The last mode starts at -1, so the first pass takes over a mode of 0 as a change too. Later
    // passes lay out only when the mode really differs.
    if (const auto mode = parameters.getInt(ParameterIds::keyFretMode); mode != lastKeyFretMode)
    {
        keyboardInsetNow = mode != 0 ? keyboardInset : 0;
        lastKeyFretMode = mode;
        resized();
    }

    const auto analyse = parameters.getInt(ParameterIds::sectionATrackType) != 0;

    if (chordSetComponent != nullptr)
        chordSetComponent->setMode(analyse ? ChordSetComponent::Mode::detection : ChordSetComponent::Mode::chordSet);

    // Read before the visibilities change below, as the lasso test compares it with the strip
    // shown afterwards.
    const auto* shownBefore = getVisibleTrackView();

    if (chordSetTrackView != nullptr)
        chordSetTrackView->setVisible(!analyse);

    if (analyseTrackView != nullptr)
        analyseTrackView->setVisible(analyse);

    // A lasso belongs to the row it was pressed on, as an arrow key that chooses a chord set may change the row under
    // it: it ends with that row, as a release would end it.
    if (lassoActive && getVisibleTrackView() != shownBefore)
        endLasso();

    const auto recMode = parameters.getInt(ParameterIds::recordingModes);
    const auto detecting =
        parameters.getValue(ParameterIds::detectRecording) > 0.5f
        && (recMode == static_cast<int>(RecMode::detectMidi) || recMode == static_cast<int>(RecMode::detectAudio));

    // Acts only on the step from not detecting to detecting. The user can therefore go back to the
    // list of all scales during a recording without being sent away at the next parameter change.
    if (detecting && !lastDetectRecording && chordSetList != nullptr)
        chordSetList->leaveAllScalesView();

    lastDetectRecording = detecting;
}

// Switches to the chord-set strip, then applies the present offset to the new set's chords, so a
// transposition carries over from one set to the next. Passing false lets the first ranked scale
// be chosen unless the lock is on. A null set changes nothing.
void BrowseComponent::selectedChordSetChanged(const State::Browse::ChordSetPtr& chordSet)
{
    if (chordSet == nullptr)
        return;

    auto& parameters = processor.getParameterManager();
    parameters.setValue(ParameterIds::sectionATrackType, 0);
    parameters.setValue(ParameterIds::recordingComponentOpen, 0);
    setSemitones(semitoneOffset, false);
}

void BrowseComponent::scaleAnalysisChanged(const State::Browse::ScaleAnalysis&)
{
    // A lasso takes in all that its view scrolls over: a jump to the row's end under it would take in the whole row.
    if (lassoActive)
        endOfDetectRowWanted = true;
    else
        showTheEndOfTheDetectRow();
}

void BrowseComponent::showTheEndOfTheDetectRow()
{
    if (analyseTrackView != nullptr)
        analyseTrackView->getViewport().setViewPositionProportionately(1.0, 0.0);
}

void BrowseComponent::visibilityChanged()
{
    if (!isVisible() && chordSetList != nullptr)
        chordSetList->hideWelcome();
}

//======================================================================================================================
BrowseComponent::AllScalesVisibilityManager::AllScalesVisibilityManager(ChordSetList& list, ScaleComponent& scales)
    : chordSetList(list), scaleComponent(scales)
{
    chordSetList.getAllScalesViewport().addComponentListener(this);
    // The listener hears only later changes, so the present state is taken over here once.
    update();

    // The callback keeps a reference to the scale panel, so the browser must not report a search
    // text after that panel is gone.
    chordSetList.getAllScalesBrowser().onSearchTextChanged = [&scales](const juce::String& text)
    { scales.getAllScalesList().setFilterText(text); };
}

BrowseComponent::AllScalesVisibilityManager::~AllScalesVisibilityManager()
{
    chordSetList.getAllScalesViewport().removeComponentListener(this);
}

void BrowseComponent::AllScalesVisibilityManager::update()
{
    scaleComponent.showAllScalesList(chordSetList.getAllScalesViewport().isVisible());
}

//======================================================================================================================
// Transposing the chord-set strip.

void BrowseComponent::setSemitones(int semitones, bool keepScale)
{
    // A call that comes back while the steps below run is dropped whole, and its offset is not
    // stored.
    if (settingSemitones)
        return;

    const juce::ScopedValueSetter<bool> running(settingSemitones, true);
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "BrowseComponent::setSemitones");
    const auto locked = processor.getParameterManager().getValue(ParameterIds::chordSetLock) > 0.5f;
    Core::MusicTheory::ChordList chords;

    if (const auto track = getChordSetTrack())
    {
        auto& arrangement = track->getArrangement();

        // Goes through the clips by start, so the analyser gets the chords in the order in which
        // they are played.
        for (const auto uid : track->getClipUidsSortedByStart())
        {
            const auto clip = arrangement.getClip(uid);
            auto* sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

            if (sequence == nullptr)
                continue;

            if (sequence->isChord())
            {
                using Core::Sequencer::TransformType;
                using Core::Sequencer::Transforms::Modifiers::Semitones;

                // Only an existing semitone transform is set; a chord without one stays as it is,
                // but still counts in the analysis.
                if (const auto shift = std::dynamic_pointer_cast<Semitones>(
                        sequence->getTransformOfType(TransformType::semitones).lock()))
                    shift->setSemitones(semitones, ActionContext::partOfEdit());
            }

            // Read after the shift above, so the ranking is made from the transposed chords and
            // not from those of the set as stored.
            if (const auto holder = sequence->getTransformedChord())
                if (auto chord = holder->getChord(true))
                    chords.push_back(std::move(chord));
        }
    }

    Core::MusicTheory::ScaleAnalyser analyser;
    analyser.setChords(std::move(chords));
    analyser.analyse();

    // An analysis without results is not published, so the earlier ranking stays. Either the lock
    // or keepScale is enough to keep the chosen scale; the first one is selected only when both
    // are off.
    if (const auto results = analyser.getResults(); results != nullptr && !results->empty())
        processor.getBrowse().setScaleAnalysis(results, locked || keepScale ? State::Browse::SelectFirstScale::no
                                                                            : State::Browse::SelectFirstScale::yes);

    // Stored even if there was no track or chord to shift, so the next chosen set takes up this
    // offset.
    semitoneOffset = semitones;
}

std::shared_ptr<Core::Sequencer::Track> BrowseComponent::masterOf(const Core::Sequencer::Arrangement* arrangement)
{
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}
} // namespace Orvanta::UI::Layout
