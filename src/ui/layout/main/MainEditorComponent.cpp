/*
 * Builds the editor's header, makes and places the pages below it, and keeps both in step with the
 * parameters, the transport and the recorder. Page changes meet in handleAsyncUpdate, which asks
 * shouldShow about each page, has ensurePage make what is missing, lays everything out and then
 * shows it. Values that move by themselves, such as the play position, are polled in
 * timerCallback, which wakePollers starts and which goes to sleep after a spell without work. load
 * must set pagesLoaded before a page can be made; unload deletes the pages and clears it.
 */
#include "ui/layout/main/MainEditorComponent.h"

#include "core/AppConstants.h"
#include "core/music_theory/Chord.h"
#include "core/music_theory/Scale.h"
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "playback/engines/EngineKeys.h"
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/recording/MidiSequenceRecorder.h"
#include "plugin/PluginAudioProcessor.h"
#include "plugin/preferences/FavoritesManager.h"
#include "plugin/preferences/Preferences.h"
#include "plugin/presets/PresetManager.h"
#include "state/browse/Browse.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/layout/arrange/page/ArrangeComponent.h"
#include "ui/layout/browse/BrowseComponent.h"
#include "ui/layout/create/CreateComponent.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/layout/main/keyboard/KeyboardComponent.h"
#include "ui/layout/main/maintrack/MainTrackComponent.h"
#include "ui/layout/suggest/SuggestComponent.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

#include <array>

namespace Orvanta::UI::Layout
{
namespace Palette = Style::Palette;
namespace Artwork = Resources::Artwork;
namespace Tips = Tooltips::Header;

namespace
{
// The image cache hands out the same decoded picture for the same data, so asking again for
// artwork that is still cached does not decode it a second time.
juce::Image picture(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

/** An icon drawn at this size from its on and off pictures. */
Components::IconImages icon(int width, int height, const void* on, int onSize, const void* off, int offSize)
{
    return { height, width, picture(on, onSize), picture(off, offSize) };
}

// The size constant's name is pasted together from the picture's, so rewind_on_icon_png brings
// rewind_on_icon_pngSize with it and a picture cannot be paired with another one's byte count.
#define ORVANTA_ICON(width, height, on, off)                                                                           \
    icon(width, height, Artwork::on, Artwork::on##Size, Artwork::off, Artwork::off##Size)

constexpr float blinkDimAlpha = 0.3f;
constexpr float chordLabelPointHeight = 15.0f;

/** Where the header's controls sit, in logical pixels; the right-hand ones from the right edge. */
struct HeaderSlot
{
    int x, y, width, height;
    bool fromRight = false;
};

constexpr HeaderSlot logoSlot { 17, 12, 110, 25 };
constexpr HeaderSlot pageSelectorSlot { 134, 8, 146, 43 };
constexpr HeaderSlot presetComboSlot { 305, 0, 236, 48 };
constexpr HeaderSlot unsoloSlot { 279, 11, 30, 30 };
constexpr HeaderSlot rewindSlot { 563, 11, 28, 28 };
constexpr HeaderSlot playSlot { 595, 11, 28, 28 };
constexpr HeaderSlot detectSlot { 627, 11, 28, 28 };
constexpr HeaderSlot loopSlot { 659, 11, 28, 28 };
constexpr HeaderSlot transportLabelSlot { 731, 9, 73, 31 };
constexpr HeaderSlot timeSignatureSlot { 790, 9, 50, 31 };
constexpr HeaderSlot metronomeSlot { 846, 11, 28, 28 };
constexpr HeaderSlot bpmSlot { 864, 9, 69, 31 };
constexpr HeaderSlot panicSlot { 337, 11, 28, 28, true };
constexpr HeaderSlot exportSlot { 287, 11, 28, 28, true };
constexpr HeaderSlot undoSlot { 247, 11, 28, 28, true };
constexpr HeaderSlot redoSlot { 219, 11, 28, 28, true };
constexpr HeaderSlot outputMeterSlot { 153, 16, 72, 16, true };
constexpr HeaderSlot settingsSlot { 36, 11, 28, 28, true };

// For a slot from the right, x is the distance from the right edge to the control's left side. In
// an area 1000 wide, settingsSlot, with x 36 and width 28, runs from 964 to 992.
juce::Rectangle<int> place(const HeaderSlot& slot, int areaWidth)
{
    return { slot.fromRight ? areaWidth - slot.x : slot.x, slot.y, slot.width, slot.height };
}
} // namespace

// Each row is stored at its page's enum value. The load and unload functions cast without a check,
// which holds because ensurePage passes a row the component that the same row's make returned. The
// main track and the keyboard have neither function, so callers test for them first.
MainEditorComponent::PageTable MainEditorComponent::standardPages()
{
    // The Browse, Create, Arrange and Suggest pages add their rows with their milestones.
    PageTable table;

    table[static_cast<size_t>(Page::browse)] = {
        .make = [](const PageContext& context) -> std::unique_ptr<juce::Component>
        { return std::make_unique<BrowseComponent>(context.processor, &context.clipSelection, context.firstLoad); },
        .load = [](juce::Component& page) { static_cast<BrowseComponent&>(page).load(); },
        .unload = [](juce::Component& page) { static_cast<BrowseComponent&>(page).unload(); },
    };

    table[static_cast<size_t>(Page::create)] = {
        .make = [](const PageContext& context) -> std::unique_ptr<juce::Component>
        { return std::make_unique<CreateComponent>(context.processor, &context.clipSelection); },
        .load = [](juce::Component& page) { static_cast<CreateComponent&>(page).load(); },
        .unload = [](juce::Component& page) { static_cast<CreateComponent&>(page).unload(); },
    };

    table[static_cast<size_t>(Page::arrange)] = {
        .make = [](const PageContext& context) -> std::unique_ptr<juce::Component>
        { return std::make_unique<ArrangeComponent>(context.processor); },
        .load = [](juce::Component& page) { static_cast<ArrangeComponent&>(page).load(); },
        .unload = [](juce::Component& page) { static_cast<ArrangeComponent&>(page).unload(); },
    };

    table[static_cast<size_t>(Page::suggest)] = {
        .make = [](const PageContext& context) -> std::unique_ptr<juce::Component>
        { return std::make_unique<SuggestComponent>(context.processor, &context.clipSelection); },
        .load = [](juce::Component& page) { static_cast<SuggestComponent&>(page).load(); },
        .unload = [](juce::Component& page) { static_cast<SuggestComponent&>(page).unload(); },
    };

    table[static_cast<size_t>(Page::mainTrack)].make =
        [](const PageContext& context) -> std::unique_ptr<juce::Component>
    {
        const auto* arrangement = context.processor.getMainArrangement();
        const auto master = arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;

        // Returning null leaves the page's slot empty, and ensurePage tries again at the next
        // update that wants the page, by which time a master track may exist.
        if (master == nullptr)
            return nullptr;

        return std::make_unique<MainTrackComponent>(context.processor, master, &context.clipSelection);
    };

    table[static_cast<size_t>(Page::keyboard)].make = [](const PageContext& context)
    {
        auto keyboard = std::make_unique<KeyboardComponent>(context.processor);
        auto& guitarTools = keyboard->getGuitarSettings();
        auto& owner = context.processor;

        // The context lasts no longer than the call that makes the page, so the callbacks keep the
        // processor instead. They look up the pop-up manager at the time of the click and do
        // nothing when there is none.
        guitarTools.onShowChordCharts = [&owner]
        {
            if (auto* manager = PopUpManager::of(owner))
                manager->showPopUp(PopUpManager::GuitarChords);
        };
        guitarTools.onShowFretboardTools = [&owner]
        {
            if (auto* manager = PopUpManager::of(owner))
                manager->showPopUp(PopUpManager::GuitarSettings);
        };

        return keyboard;
    };

    return table;
}

MainEditorComponent::MainEditorComponent(Plugin::PluginAudioProcessor& owner, PopUpManager& manager, PageTable table)
    : WakingTimer(timerIntervalMs),
      processor(owner),
      transportObservation(*this, owner.getTransport()),
      popUpManager(manager),
      pageTable(std::move(table)),
      pageSelector(owner.getParameterManager(), ParameterIds::mainTabs),
      presetCombo(owner.getPresetManager(), owner.getFavoritePresets()),
      rewindButton(ORVANTA_ICON(14, 14, rewind_on_icon_png, rewind_off_icon_png)),
      playToggle(ORVANTA_ICON(15, 18, main_play_on_icon_png, main_play_off_icon_png)),
      detectToggle(ORVANTA_ICON(16, 16, record_detection_on_png, record_detection_off_png)),
      loopToggle(ORVANTA_ICON(28, 28, loop_on_icon_png, loop_off_icon_png)),
      metronomeToggle(ORVANTA_ICON(16, 16, metro_on_icon_png, metro_off_icon_png)),
      panicButton(ORVANTA_ICON(28, 28, panic_on_icon_png, panic_off_icon_png)),
      exportButton(ORVANTA_ICON(28, 28, export_on_icon_png, export_off_icon_png)),
      undoButton(ORVANTA_ICON(16, 16, undo_on_icon_png, undo_off_icon_png)),
      redoButton(ORVANTA_ICON(16, 16, redo_on_icon_png, redo_off_icon_png)),
      settingsToggle(ORVANTA_ICON(14, 14, menu_on_icon_png, menu_off_icon_png)),
      unsoloToggle(ORVANTA_ICON(30, 30, solo_on_icon_png, solo_off_icon_png)),
      detectAttachment(owner.getParameterManager(), ParameterIds::recordingComponentOpen, detectToggle),
      metronomeAttachment(owner.getParameterManager(), ParameterIds::metronomeEnabled, metronomeToggle),
      metronomeVolumeItem(owner),
      playBlinker(&playToggle, blinkDimAlpha),
      analyserObservation(*this, owner.getMidiAnalyser()),
      livePlaybackObservation(*this, owner.getLivePlaybackEngine()),
      transportLabel(owner),
      timeSignatureSlider(owner.getParameterManager(), ParameterIds::timeSignatureNumerator,
                          ParameterIds::timeSignatureDenominator),
      bpmSlider(owner.getParameterManager(), ParameterIds::bpm),
      outputMeter(owner),
      clipSelection(owner.getClipSelection()),
      recordingWindow(owner),
      onboarding(owner),
      listenedParameters { ParameterIds::mainTabs,
                           ParameterIds::suggestOpen,
                           ParameterIds::keyFretMode,
                           ParameterIds::showTooltips,
                           ParameterIds::browseScaleComponentY,
                           Plugin::PluginAudioProcessor::getSyncToDawParamId() }
{
    setWantsKeyboardFocus(true);
    // The second argument makes the listener hear the mouse events of nested children as well, so
    // activity over a page or a header control counts too.
    addMouseListener(&activityListener, true);
    processor.getUndoManager().addChangeListener(this);

    chordLabel.setJustificationType(juce::Justification::centred);
    chordLabel.setColour(juce::Label::textColourId, Palette::whiteAt40);
    chordLabel.setFont(Style::getMediumTypeface().withPointHeight(chordLabelPointHeight));
    chordLabel.setInterceptsMouseClicks(false, false);
    addChildComponent(chordLabel);

    // These ids share one handler that ignores which of them changed and works out the whole page
    // state again. The destructor walks the same list, so an id added to it is also removed.
    for (const auto& id : listenedParameters)
        processor.getParameterManager().addListener(id, this);

    setUpHeader();

    popUpManager.setHost(this);

    addChildComponent(recordingWindow);
    recordingWindow.setAlwaysOnTop(true);
    // Sending no notification matters here: a notified change would run the toggle's click
    // handler, which would call close on the recording window again.
    recordingWindow.onClose = [this] { detectToggle.setToggleState(false, juce::dontSendNotification); };
    recordingWindow.makeDragOutFile = [] { return makeTempExportFile(AppConstants::FileNames::draggedMidi, ".mid"); };

    // The tooltip window is otherwise made in pointerEntered. An editor that opens beneath a
    // resting pointer makes it here.
    if (isMouseOver(true))
        showTooltipWindow();

    // Set before load, because load may make the Browse page, and ensurePage hands this flag to
    // that page as it is made.
    firstLoadPending = processor.isOnboardingPending();
    load();
    // If load has already left tutorialPending set, this second pass shows the tutorial now
    // instead of with the queued update.
    handleAsyncUpdate();
    wakePollers();

    // The preset manager belongs to the processor and can outlive the editor, so the handler
    // refers to the layout weakly.
    processor.getPresetManager().onConfirmLoad =
        [layout = juce::WeakReference<MainEditorComponent>(this)](std::function<void()> proceed)
    {
        if (layout != nullptr)
            layout->confirmLoadPreset(std::move(proceed));
    };
}

MainEditorComponent::~MainEditorComponent()
{
    // A preset load asked for after the editor closed goes ahead unconfirmed, as with no editor at all.
    processor.getPresetManager().onConfirmLoad = nullptr;

    for (const auto& id : listenedParameters)
        processor.getParameterManager().removeListener(id, this);

    // Comes after the parameter listeners are removed. A parameter change on another thread
    // triggers an update, and one that arrived after the cancel would be queued for a layout being
    // destroyed.
    cancelPendingUpdate();
    sleep();
    processor.getUndoManager().removeChangeListener(this);
    removeMouseListener(&activityListener);
    popUpManager.setHost(nullptr);

    // A prompt inside the window goes with it, unanswered: deleting it ends its modal state, and its answer finds the
    // layout gone and does nothing.
    for (auto* child : juce::Array<juce::Component*>(getChildren()))
        if (dynamic_cast<juce::AlertWindow*>(child) != nullptr)
            delete child;

    // Deleting the pages in the destructor's body lets each one leave its parent while the layout
    // and its members are still whole, instead of leaving that to the order in which the members
    // are destroyed.
    for (const auto page :
         { Page::keyboard, Page::mainTrack, Page::suggest, Page::arrange, Page::create, Page::browse })
        deletePage(page);
}

void MainEditorComponent::setUpHeader()
{
    auto& transport = processor.getTransport();

    logo.setImage(picture(Artwork::orvanta_3_logo_png, Artwork::orvanta_3_logo_pngSize),
                  juce::RectanglePlacement::centred);
    addAndMakeVisible(logo);
    // The logo has no click handler of its own: its events come to the layout's mouseDown, which
    // recognises them by eventComponent.
    logo.addMouseListener(this, true);

    addAndMakeVisible(rewindButton);
    rewindButton.setTooltip(Tips::rewind);
    rewindButton.onClick = [this] { processor.getTransport().rewindToStart(); };

    addAndMakeVisible(playToggle);
    // A click does not flip the button by itself. The click arrives in mouseUp, which tells left
    // from right and asks the transport to start or stop, and playingStateChanged then sets the
    // state. A start that does not happen therefore leaves the button off.
    playToggle.setClickingTogglesState(false);
    playToggle.addMouseListener(this, false);
    playToggle.setTooltip(Tips::play);
    // The observer methods report changes, so a transport that is already playing when the editor
    // opens has to be read once here.
    playToggle.setToggleState(transport.isPlaying(), juce::dontSendNotification);

    addAndMakeVisible(presetCombo);
    presetCombo.onClick = [this] { popUpManager.showPopUp(PopUpManager::MainPresets); };

    addAndMakeVisible(detectToggle);
    detectToggle.setTooltip(Tips::detectWindow);

    // Opening the window is the user's request for a new capture; anything else that shows it keeps the last one.
    detectToggle.onClick = [this]
    {
        // Only the user's own click starts a capture: a restored or loaded value shows or hides the strip by itself.
        if (detectAttachment.isUpdating())
            return;

        if (detectToggle.getToggleState())
            recordingWindow.openByUser();
        else
            recordingWindow.close();
    };

    addAndMakeVisible(loopToggle);
    loopToggle.setTooltip(Tips::loopRegion);
    loopToggle.setToggleState(transport.isLooping(), juce::dontSendNotification);
    // The new state goes to the transport, whose answer comes back through loopingChanged. That
    // sets the toggle without a notification, so the two do not call each other in a circle.
    loopToggle.onClick = [this] { processor.getTransport().setIsLooping(loopToggle.getToggleState()); };

    addAndMakeVisible(metronomeToggle);
    // As with the play button, mouseUp handles the click: the left button writes the opposite
    // value to the parameter, and the attachment brings the toggle's picture into line. The right
    // button opens a menu instead.
    metronomeToggle.setClickingTogglesState(false);
    metronomeToggle.addMouseListener(this, false);
    metronomeToggle.setTooltip(Tips::metronome);

    addAndMakeVisible(exportButton);
    exportButton.setTooltip(Tips::exportWindow);
    exportButton.onClick = [this] { popUpManager.showPopUp(PopUpManager::Export); };

    addAndMakeVisible(panicButton);
    panicButton.setTooltip(Tips::panic);
    panicButton.onClick = [this] { processor.requestAllNotesOff(); };

    addAndMakeVisible(undoButton);
    undoButton.setTooltip(Tips::undo);
    undoButton.onClick = [this] { processor.getUndoManager().undo(); };

    addAndMakeVisible(redoButton);
    redoButton.setTooltip(Tips::redo);
    redoButton.onClick = [this] { processor.getUndoManager().redo(); };

    addAndMakeVisible(settingsToggle);
    settingsToggle.setTooltip(Tips::settingsMenu);
    settingsToggle.onClick = [this]
    {
        // The button opens a menu and has no lasting on state, so the toggle that the click made
        // is undone at once.
        settingsToggle.setToggleState(false, juce::dontSendNotification);
        // The menu opens in a later message, once the button has finished handling its click. The
        // editor may be closed before that message arrives, hence the weak reference.
        juce::MessageManager::callAsync(
            [layout = juce::WeakReference<MainEditorComponent>(this)]
            {
                if (layout != nullptr)
                    layout->showSettingsMenu();
            });
    };

    // Added hidden; timerCallback shows it as long as some track is soloed.
    addChildComponent(unsoloToggle);
    unsoloToggle.setTooltip(Tips::unsoloAll);
    unsoloToggle.onClick = [this] { unsoloAllTracks(); };

    transportLabel.setPosition(0.0f);
    transportLabel.setTooltip(Tips::position);
    addAndMakeVisible(transportLabel);

    // In a host the parameters take over the transport's values before the sliders appear. In the
    // standalone program they are left as they are.
    if (!processor.isStandalone())
        setTimeSignatureAndTempoFromTransport();

    timeSignatureSlider.setTooltip(Tips::timeSignature);
    bpmSlider.setTooltip(Tips::tempo);
    outputMeter.setTooltip(Tips::outputLevel);
    addAndMakeVisible(timeSignatureSlider);
    addAndMakeVisible(bpmSlider);
    addAndMakeVisible(outputMeter);
    addAndMakeVisible(pageSelector);
}

// The denominator parameter holds a position in its list of choices, not the number itself. If the
// choices were 2, 4 and 8, a signature of 6/8 would store 6 for the numerator and 2 for the
// denominator. When the transport's denominator is not in the list, nothing is written, the tempo
// included.
void MainEditorComponent::setTimeSignatureAndTempoFromTransport()
{
    auto& parameters = processor.getParameterManager();
    const auto signature = processor.getTransport().getTimeSignature();
    const auto& denominators = parameters.getParamData(ParameterIds::timeSignatureDenominator).choices;

    for (int index = 0; index < denominators.size(); ++index)
    {
        if (denominators[index].getIntValue() == signature.denominator)
        {
            parameters.setValue(ParameterIds::timeSignatureNumerator, static_cast<float>(signature.numerator));
            parameters.setValue(ParameterIds::timeSignatureDenominator, static_cast<float>(index));

            // Without a tempo from the host the transport plays by the parameter's, which is the one to show.
            if (const auto bpm = processor.getHostTempo())
                parameters.setValue(ParameterIds::bpm, static_cast<float>(*bpm));

            return;
        }
    }
}

//======================================================================================================================
// Pages

bool MainEditorComponent::shouldShow(Page page) const
{
    // The pages do not exclude one another. With tab 1 and Suggest open, this is true for create,
    // suggest, mainTrack and keyboard; with tab 2 and Suggest closed, for arrange and keyboard
    // alone.
    const auto tab = processor.getParameterManager().getInt(ParameterIds::mainTabs);
    const auto suggestOpen = processor.getParameterManager().getValue(ParameterIds::suggestOpen) > 0.5f;

    switch (page)
    {
        case Page::browse:
            return tab == 0;
        case Page::create:
            return tab == 1;
        case Page::arrange:
            return tab == 2;
        case Page::suggest:
            return suggestOpen;
        case Page::mainTrack:
            return tab == 0 || tab == 1 || suggestOpen;
        case Page::keyboard:
            return true;
    }

    return false;
}

// Returns the page, making it on first use. The result is null when the table has no maker for it,
// when the pages are unloaded, or when the maker itself returned null, so callers must check it.
juce::Component* MainEditorComponent::ensurePage(Page page)
{
    auto& slot = pages[static_cast<size_t>(page)];
    const auto& row = pageTable[static_cast<size_t>(page)];

    if (slot != nullptr || !row.make || !pagesLoaded)
        return slot.get();

    // The comparison comes first, so the pending flag is taken only while the Browse page is being
    // made. Another page made earlier gets false and leaves the flag for Browse; a Browse page
    // made again after an unload gets false as well.
    const PageContext context { processor, clipSelection,
                                page == Page::browse && std::exchange(firstLoadPending, false) };
    slot = row.make(context);

    if (slot == nullptr)
        return nullptr;

    // The page is loaded before it becomes a child, and it is added hidden. handleAsyncUpdate
    // shows it after the layout, so no half-built page is painted.
    if (row.load)
        row.load(*slot);

    addChildComponent(*slot);

    // The Suggest panel lies over the pages, whichever of them was made first.
    if (auto* suggest = getPage(Page::suggest); suggest != nullptr && suggest != slot.get())
        suggest->toFront(false);

    // The header's tabs and the panels stay above the pages, and the tutorial above all.
    pageSelector.toFront(false);
    // Adding a child puts it in front of its siblings, so the stacking order has to be restored
    // after a page is made. The calls run from the lowest layer to the highest, since each one
    // puts its component above those before it.
    popUpManager.bringPopUpsToFront();

    if (onboarding.isVisible())
        bringOnboardingToFront(false);

    return slot.get();
}

void MainEditorComponent::deletePage(Page page)
{
    auto& slot = pages[static_cast<size_t>(page)];

    if (slot == nullptr)
        return;

    removeChildComponent(slot.get());
    slot.reset();
}

// Also usable after unload to build the pages again. The flag has to be set first, because
// ensurePage makes nothing without it. Clearing arrangeAheadPosted lets the next paint prepare a
// new Arrange page ahead of time.
void MainEditorComponent::load()
{
    pagesLoaded = true;
    arrangeAheadPosted = false;
    handleAsyncUpdate();
    popUpManager.bringPopUpsToFront();
    loadOnboarding();
}

void MainEditorComponent::loadOnboarding()
{
    // A restore builds the pages again under a hidden tutorial, which keeps its page for the next showing.
    onboarding.setVisible(false);
    addChildComponent(onboarding);
    onboarding.setBounds(getLocalBounds().reduced(1));
    // Leaving the tutorial leads to the question whether to show it at startup;
    // takeOnboardingRequest reads the stored preference on later starts.
    onboarding.onExit = [this] { askTutorialOnStartup(); };
    requestOnboarding();
}

// Several requests before the callback runs collapse into one: the flag stays set until
// takeOnboardingRequest clears it.
void MainEditorComponent::requestOnboarding()
{
    // A state on its way says whether this instance has shown the tutorial: the request is taken once it has been
    // applied, or found damaged, and the pages have been built again, never while a hosted load runs the loop.
    if (std::exchange(onboardingRequested, true))
        return;

    processor.callWhenRestored(
        [layout = juce::WeakReference<MainEditorComponent>(this)]
        {
            if (layout != nullptr)
                layout->takeOnboardingRequest();
        });
}

void MainEditorComponent::takeOnboardingRequest()
{
    // Cleared first, so that a load after this point can ask again.
    onboardingRequested = false;

    // A first start has no answer yet: it shows the tutorial, and the answer to the question at its end is kept.
    const auto wanted = processor.getPreferences().withTree(
        [](juce::ValueTree& preferences)
        {
            // The stored value is read as "show it at startup". With no value yet, false is
            // written and true returned, so the tutorial appears this once and stays away on later
            // starts unless something sets the preference to true.
            const auto& key = AppConstants::PreferenceKeys::onboardingShown;

            if (!preferences.hasProperty(key))
            {
                preferences.setProperty(key, false, nullptr);
                return true;
            }

            return static_cast<bool>(preferences[key]);
        });

    // Asked on every load, so that a later one, after a restore, does not show it again.
    if (processor.takeOnboardingRequest() && wanted)
    {
        // Showing is left to handleAsyncUpdate, which does it after the pages have been made and
        // laid out, so the tutorial lands on top of them.
        tutorialPending = true;
        triggerAsyncUpdate();
    }
}

void MainEditorComponent::showOnboarding(bool show)
{
    if (!show)
    {
        onboarding.setVisible(false);
        return;
    }

    onboarding.setVisible(true);
    bringOnboardingToFront(true);
}

void MainEditorComponent::bringOnboardingToFront(bool withFocus)
{
    onboarding.toFront(withFocus);

    // A box that waits for an answer, as a notice kept while the window was closed, stays above it: from the lowest.
    auto& modal = *juce::ModalComponentManager::getInstance();

    // JUCE counts modal components from the front, with 0 the topmost. With three boxes the loop
    // raises 2, then 1, then 0, so they end up in the order they had. Boxes whose parent is not
    // this layout are left alone.
    for (int index = modal.getNumModalComponents(); --index >= 0;)
        if (auto* box = modal.getModalComponent(index); box != nullptr && box->getParentComponent() == this)
            box->toFront(withFocus);
}

// Runs the pages' own unload functions before a single page is deleted, so a page that is
// unloading can still find the others. The tutorial is a member and is merely taken off the
// layout, which keeps its state for loadOnboarding.
void MainEditorComponent::unload()
{
    for (const auto page : { Page::browse, Page::create, Page::arrange, Page::suggest })
        if (auto* component = getPage(page); component != nullptr && pageTable[static_cast<size_t>(page)].unload)
            pageTable[static_cast<size_t>(page)].unload(*component);

    removeChildComponent(&onboarding);

    for (const auto page :
         { Page::mainTrack, Page::keyboard, Page::suggest, Page::arrange, Page::create, Page::browse })
        deletePage(page);

    // From here until the next load, a parameter change still runs handleAsyncUpdate, but
    // ensurePage returns null and no page comes back.
    pagesLoaded = false;
}

void MainEditorComponent::parameterChanged(const juce::String&, float)
{
    // On the message thread the pages switch within the call that changed the parameter.
    // Components cannot be touched from another thread, so there the work is queued.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void MainEditorComponent::handleAsyncUpdate()
{
    // The pages to show are laid out before they show: JUCE asks the display about each showing component whose
    // bounds change, and a page just made lays out hundreds.
    std::array<juce::Component*, numPages> shown {};

    for (int index = 0; index < numPages; ++index)
    {
        const auto page = static_cast<Page>(index);

        // Pages to show are collected and stay as they are for now; pages to hide disappear at
        // once. A page that does not exist is not made just to be hidden.
        if (shouldShow(page))
            shown[static_cast<size_t>(index)] = ensurePage(page);
        else if (auto* component = getPage(page))
            component->setVisible(false);
    }

    // While the plugin is synced to its host, the tempo comes from there, so the slider takes no
    // clicks.
    bpmSlider.setInterceptsMouseClicks(processor.isStandalone() || !processor.isSyncToDawEnabled(), false);

    // Must be set before resized, since layOutPages reads it to divide the height.
    keyboardPanelHeight = processor.getParameterManager().getValue(ParameterIds::keyFretMode) > 0.0f
                              ? openKeyboardHeight
                              : collapsedKeyboardHeight;
    // Called directly, because the layout's own size has not changed and JUCE would not call it,
    // yet new pages need bounds and the keyboard may have a new height.
    resized();

    for (auto* component : shown)
        if (component != nullptr)
            component->setVisible(true);

    if (tooltipWindow)
        tooltipWindow->setShowTooltips(processor.getParameterManager().getValue(ParameterIds::showTooltips) != 0.0f);

    // Comes last, so that the tutorial is raised above pages made in this same pass. Taking the
    // flag keeps a later parameter change from showing it again.
    if (std::exchange(tutorialPending, false))
        showOnboarding(true);
}

void MainEditorComponent::clearCapturedMidi()
{
    recordingWindow.clearCapture();
}

//======================================================================================================================
// Layout and painting

void MainEditorComponent::resized()
{
    // Leaves out the one-pixel frame that paintOverChildren draws around the editor.
    const auto area = getLocalBounds().reduced(1);
    const auto width = area.getWidth();

    popUpManager.setPopUpBounds(area);
    onboarding.setBounds(area);

    logo.setBounds(place(logoSlot, width));
    pageSelector.setBounds(place(pageSelectorSlot, width));
    presetCombo.setBounds(place(presetComboSlot, width));
    unsoloToggle.setBounds(place(unsoloSlot, width));
    rewindButton.setBounds(place(rewindSlot, width));
    playToggle.setBounds(place(playSlot, width));
    detectToggle.setBounds(place(detectSlot, width));
    loopToggle.setBounds(place(loopSlot, width));
    transportLabel.setBounds(place(transportLabelSlot, width));
    timeSignatureSlider.setBounds(place(timeSignatureSlot, width));
    metronomeToggle.setBounds(place(metronomeSlot, width));
    bpmSlider.setBounds(place(bpmSlot, width));
    // The chord label lies over the controls it replaces, from the position at x 731 to the
    // tempo's right edge at 933. showChordInLabel shows either the label or those controls.
    chordLabel.setBounds(transportLabel.getBounds().getUnion(bpmSlider.getBounds()));
    panicButton.setBounds(place(panicSlot, width));
    exportButton.setBounds(place(exportSlot, width));
    undoButton.setBounds(place(undoSlot, width));
    redoButton.setBounds(place(redoSlot, width));
    outputMeter.setBounds(place(outputMeterSlot, width));
    settingsToggle.setBounds(place(settingsSlot, width));

    // The preset box and the loop button together span x 305 to 687 and y 0 to 48. The recording
    // window therefore sits at x 302 and y 6, 290 wide and 38 high, and moves along if those slots
    // change.
    const auto recordingArea = presetCombo.getBounds().getUnion(loopToggle.getBounds());
    recordingWindow.setBounds(recordingArea.getX() - 3, recordingArea.getY() + 6, 290,
                              std::max(0, recordingArea.getHeight() - 10));

    layOutPages(area);
}

// Cuts the area up in a fixed order: the keyboard from the bottom, then the header from the top.
// Each cut is limited to the height that is left, so a very small editor gives empty pages and no
// negative sizes.
void MainEditorComponent::layOutPages(juce::Rectangle<int> area)
{
    auto rest = area;

    if (auto* keyboard = getPage(Page::keyboard))
        keyboard->setBounds(rest.removeFromBottom(std::min(keyboardPanelHeight, rest.getHeight())));

    auto pageArea = rest.withTrimmedTop(std::min(headerHeight, rest.getHeight()));

    // The Arrange page gets the area before the main track's strip is cut from it, so it reaches
    // down to the keyboard. Browse, Create and Suggest get what remains above the strip.
    if (auto* arrange = getPage(Page::arrange))
        arrange->setBounds(pageArea);

    // The strip's height is taken off in both branches, so the other pages keep their size whether
    // or not the main track has been made.
    if (auto* mainTrack = getPage(Page::mainTrack))
        mainTrack->setBounds(pageArea.removeFromBottom(std::min(pageArea.getHeight(), mainTrackHeight)));
    else
        pageArea.removeFromBottom(std::min(pageArea.getHeight(), mainTrackHeight));

    for (const auto page : { Page::browse, Page::create, Page::suggest })
        if (auto* component = getPage(page))
            component->setBounds(pageArea);
}

void MainEditorComponent::makeArrangePageAhead()
{
    // The Arrange page takes longer to make than a turn may: it is made hidden a little after the first picture, in a
    // message of its own, so that the first turn to it only shows it. A turn before then makes it as it shows.
    if (std::exchange(arrangeAheadPosted, true) || !pagesLoaded || getPage(Page::arrange) != nullptr)
        return;

    arrangeAhead.startTimer(arrangeAheadDelayMs);
}

void MainEditorComponent::ArrangeAhead::timerCallback()
{
    // One shot per start. The tests are repeated because, during the delay, the user may have
    // opened the Arrange page or the pages may have been unloaded.
    stopTimer();

    if (!layout.pagesLoaded || layout.getPage(Page::arrange) != nullptr)
        return;

    // The page stays hidden but gets its bounds now, so that the first turn to it need not lay it
    // out. The header is not affected, hence layOutPages and not resized.
    if (layout.ensurePage(Page::arrange) != nullptr)
        layout.layOutPages(layout.getLocalBounds().reduced(1));
}

void MainEditorComponent::paint(juce::Graphics& g)
{
    static constexpr int headerBandHeight = 59;
    // The first paint is the sign that the editor is on screen, which starts the delay for the
    // Arrange page. Later calls return at once.
    makeArrangePageAhead();
    g.setColour(Palette::grey1C);
    g.fillRect(2, 2, std::max(0, getWidth() - 4), headerBandHeight);
}

// Drawn after the children, so the frame and the message shown during a file drag cover the pages
// as well.
void MainEditorComponent::paintOverChildren(juce::Graphics& g)
{
    static constexpr float dropOverlayPointHeight = 18.0f;

    g.setColour(juce::Colours::black.withAlpha(0.8f));
    g.drawRect(getLocalBounds().reduced(1), 1);

    if (!fileDragHover)
        return;

    g.fillAll(juce::Colours::black.withAlpha(0.7f));
    g.setColour(Palette::whiteAt90);
    g.setFont(Style::getSemiBoldTypeface().withPointHeight(dropOverlayPointHeight));
    g.drawText("Drop audio or MIDI file here", getLocalBounds(), juce::Justification::centred, true);
}

//======================================================================================================================
// Mouse and keys

void MainEditorComponent::mouseDown(const juce::MouseEvent& e)
{
    if (e.eventComponent == &logo && !e.mods.isRightButtonDown())
        popUpManager.showPopUp(PopUpManager::About);
}

void MainEditorComponent::mouseUp(const juce::MouseEvent& e)
{
    // A press that turned into a drag is no click and changes nothing. The events that matter here
    // come from the play and metronome buttons, on which the layout is registered as a listener.
    if (!e.mouseWasClicked())
        return;

    if (e.eventComponent == &playToggle)
    {
        if (e.mods.isRightButtonDown())
            showDawSyncMenu();
        else
            togglePlayback();
    }
    else if (e.eventComponent == &metronomeToggle)
    {
        if (e.mods.isRightButtonDown())
            showMetronomeMenu();
        else
            processor.getParameterManager().setValue(ParameterIds::metronomeEnabled,
                                                     metronomeToggle.getToggleState() ? 0.0f : 1.0f);
    }
}

void MainEditorComponent::togglePlayback()
{
    // Goes by the button and not by the transport, so a click does the opposite of what the user
    // sees.
    if (playToggle.getToggleState())
        processor.getTransport().stop(Playback::Transport::StopSource::user);
    else
        processor.startPlayback();
}

// Returning false passes the key on, so in a host the space bar and Return are left for the host
// to use. The pollers wake in either case.
bool MainEditorComponent::keyPressed(const juce::KeyPress& key)
{
    wakePollers();

    // Keys that a prompt in front of the layout leaves unused reach the layout too: they must not act behind it.
    if (!processor.isStandalone() || isCurrentlyBlockedByAnotherModalComponent())
        return false;

    if (key.getKeyCode() == juce::KeyPress::spaceKey)
    {
        if (processor.getTransport().isPlaying())
            processor.getTransport().stop(Playback::Transport::StopSource::user);
        else
            processor.startPlayback();

        return true;
    }

    if (key.getKeyCode() == juce::KeyPress::returnKey)
    {
        processor.getTransport().rewindToStart();
        return true;
    }

    return false;
}

//======================================================================================================================
// What the header follows

void MainEditorComponent::playingStateChanged(bool isPlaying)
{
    wakePollers();
    playToggle.setToggleState(isPlaying, juce::dontSendNotification);
}

void MainEditorComponent::timeSignatureChanged(Playback::Transport::TimeSignature)
{
    processor.updateTimeSignatureParameters();
}

void MainEditorComponent::bpmChanged(double bpm)
{
    // The tempo is copied into the parameter only when a synced host dictates it. In the other
    // cases the parameter is left as the user set it.
    if (!processor.isStandalone() && processor.isSyncToDawEnabled())
        processor.getParameterManager().setValue(ParameterIds::bpm, static_cast<float>(bpm));
}

void MainEditorComponent::loopingChanged(bool isLooping)
{
    loopToggle.setToggleState(isLooping, juce::dontSendNotification);
}

// Null and a rest both mean that there is no chord to show: the label disappears and the four
// controls beneath it return. With a scale selected, the chord's name is formed in relation to
// that scale.
void MainEditorComponent::showChordInLabel(const Core::MusicTheory::ChordPtr& chord)
{
    const auto isRealChord = chord != nullptr && !chord->isRest();

    if (isRealChord)
    {
        const auto scale = processor.getBrowse().getSelectedScale();
        chordLabel.setText(scale != nullptr ? chord->getName(scale, Core::MusicTheory::SlashBass::shown)
                                            : chord->getName(Core::MusicTheory::SlashBass::shown),
                           juce::sendNotification);
    }

    chordLabel.setVisible(isRealChord);

    for (auto* control : std::initializer_list<juce::Component*> { &bpmSlider, &transportLabel, &metronomeToggle,
                                                                   &timeSignatureSlider })
        control->setVisible(!isRealChord);
}

// Clears the label only if live playback put its chord there. A chord that the analyser detected
// stays, because its own chordDetected call governs it.
void MainEditorComponent::clearChordLabel()
{
    if (std::exchange(chordLabelShowsLivePlayback, false))
        showChordInLabel(nullptr);
}

void MainEditorComponent::chordDetected(const Core::MusicTheory::ChordPtr& chord)
{
    // A chord from live playback has priority: detected chords are ignored until clearChordLabel
    // resets the flag.
    if (!chordLabelShowsLivePlayback)
        showChordInLabel(chord);
}

// Shows the chord of a clip that a bound key or a preview is sounding, provided the transport is
// stopped. Every other case, such as a clip that no longer exists or holds no chord, falls through
// to the end and removes an earlier live chord.
void MainEditorComponent::livePlaybackChanged(Uid arrangementUid, Uid, Uid clipUid, Playback::RequestKind state)
{
    wakePollers();

    const auto fromDocument = state == Playback::RequestKind::boundKey || state == Playback::RequestKind::preview;

    if (fromDocument && clipUid != Core::Sequencer::noUid && !processor.getTransport().isPlaying())
    {
        if (const auto clip = processor.getProject().getClip(arrangementUid, clipUid))
        {
            if (const auto* notes = clip->getNoteSequence(); notes != nullptr && notes->isChord())
            {
                chordLabelShowsLivePlayback = true;
                showChordInLabel(notes->getChord() != nullptr ? notes->getChord()->getChord(true) : nullptr);
                return;
            }
        }
    }

    clearChordLabel();
}

void MainEditorComponent::wakePollers()
{
    // Resetting the count gives the timer its full lingering time again, even if it was about to
    // sleep.
    idleTicks = 0;
    wake();
}

void MainEditorComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // An edit, an undo or a redo: a track's solo may have changed.
    wakePollers();
}

void MainEditorComponent::stoppedPositionChanged(double)
{
    wakePollers();
}

/** What the header follows while it changes by itself: the position while playing or previewing a drop, the live
    chord until it ends, the blink of an armed recorder. */
bool MainEditorComponent::hasHeaderWork() const
{
    return processor.getTransport().isPlaying() || chordLabelShowsLivePlayback || dropPreviewQuarterNotes().has_value()
           || processor.getRecorder().getState() == MidiSequenceRecorder::State::armed;
}

void MainEditorComponent::pointerEntered()
{
    wakePollers();

    if (!tooltipWindow)
        showTooltipWindow();
}

void MainEditorComponent::pointerMayHaveLeft()
{
    wakePollers();

    // The pointer may only have moved onto another child; that one has heard of it once this message is done.
    juce::MessageManager::callAsync(
        [layout = juce::Component::SafePointer<MainEditorComponent>(this)]
        {
            if (layout == nullptr || !layout->tooltipWindow)
                return;

            // The tooltip window is kept as long as one mouse or touch source is over the layout
            // or something inside it; otherwise it is deleted until pointerEntered makes another.
            for (const auto& source : juce::Desktop::getInstance().getMouseSources())
                if (auto* under = source.getComponentUnderMouse();
                    under != nullptr && (under == layout.getComponent() || layout->isParentOf(under)))
                    return;

            layout->tooltipWindow.reset();
        });
}

void MainEditorComponent::showTooltipWindow()
{
    tooltipWindow.emplace();
    tooltipWindow->setMillisecondsBeforeTipAppears(tooltipDelayMs);
    // handleAsyncUpdate passes this setting on only to a window that exists, so a new one has to
    // read it for itself.
    tooltipWindow->setShowTooltips(processor.getParameterManager().getValue(ParameterIds::showTooltips) != 0.0f);
    addAndMakeVisible(*tooltipWindow);
}

// Refreshes the parts of the header that are polled. Whatever can change them while the timer
// sleeps has to call wakePollers, or the header keeps its old state.
void MainEditorComponent::timerCallback()
{
    // The live chord ends when its engine reports a negative progress or when the transport starts
    // to play.
    if (chordLabelShowsLivePlayback
        && (processor.getLivePlaybackEngine().getPlaybackProgress() < 0.0f || processor.getTransport().isPlaying()))
        clearChordLabel();

    // During a drag over the main track the label shows where the drop would land; without one, it
    // shows the transport's position.
    transportLabel.setPosition(
        static_cast<float>(dropPreviewQuarterNotes().value_or(processor.getTransport().getPositionInQuarterNotes())));

    const auto soloed = isAnyTrackSoloed();
    unsoloToggle.setToggleState(soloed, juce::dontSendNotification);
    unsoloToggle.setVisible(soloed);

    playBlinker.update(processor.getRecorder().getState() == MidiSequenceRecorder::State::armed);

    // Work sets the count back on each tick, so the timer stays awake while it lasts. If
    // lingerTicks were 3, the fourth tick after a wake without work would put it to sleep.
    if (hasHeaderWork())
        idleTicks = 0;

    if (++idleTicks > lingerTicks)
        sleep();
}

std::optional<double> MainEditorComponent::dropPreviewQuarterNotes() const
{
    // The cast gives null when the main track page has not been made, and the method then reports
    // no preview.
    auto* strip = dynamic_cast<MainTrackComponent*>(getPage(Page::mainTrack));
    const auto* lane = strip != nullptr ? strip->getContent().getShownLane() : nullptr;

    if (lane == nullptr || !lane->isDragOver())
        return std::nullopt;

    const auto tick = lane->getLastPreviewTick();

    // A missing or negative tick counts as no preview, so the label falls back to the transport
    // instead of showing a position before the start.
    if (!tick.has_value() || *tick < 0.0)
        return std::nullopt;

    return *tick / Utility::ITimeline::ticksPerQuarterNote;
}

bool MainEditorComponent::isAnyTrackSoloed() const
{
    const auto engines = processor.getPlaybackEngineManager();
    const auto* arrangement = processor.getMainArrangement();

    // Without an engine manager or an arrangement nothing counts as soloed, which keeps the unsolo
    // button hidden.
    if (engines == nullptr || arrangement == nullptr)
        return false;

    for (const auto& track : arrangement->getTracks())
        if (const auto* engine = engines->findEngineForTrack(track->getUid()); engine != nullptr && engine->isSoloed())
            return true;

    return false;
}

// Writes 0 to the solo parameter of each track that has an engine, whether or not it was soloed.
// The button is not touched here: timerCallback finds no solo left and hides it.
void MainEditorComponent::unsoloAllTracks()
{
    const auto engines = processor.getPlaybackEngineManager();
    const auto* arrangement = processor.getMainArrangement();

    if (engines == nullptr || arrangement == nullptr)
        return;

    const auto soloId = Playback::EngineKeys::getParamId(Playback::EngineKeys::ParamType::solo);

    for (const auto& track : arrangement->getTracks())
        if (const auto* engine = engines->findEngineForTrack(track->getUid()))
            if (const auto solo = engine->getParameter(soloId))
                solo->setValue(0.0f);
}
} // namespace Orvanta::UI::Layout
