/*
 * Keeps the Suggest panel in step with the parameters, the shared clip selection and the
 * chord-edit manager. The page and close buttons just write parameters, and "Done" and "Cancel"
 * call the manager; changes come back through listeners and observers to handleAsyncUpdate(),
 * which works out the visible page, the edit controls and the Live binding afresh from current
 * state. Presses on the scale panel and the chord strip arrive through mouse listeners and drive a
 * lasso, whose cells a combiner joins with the clip selection. The layout hangs from the bottom
 * edge of the current-scale panel.
 */
#include "ui/layout/suggest/SuggestComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterSet.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/bind/Model.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
namespace Palette = Style::Palette;

// Index into the suggest parameter set; the record there supplies both the parameter id and the
// text of the Live toggle.
constexpr int liveEntry = 1;

constexpr auto hintText = "Edit the chord by playing or clicking notes";

constexpr float pageButtonPointHeight = 20.0f;
constexpr float pageButtonKerning = -0.04f;
constexpr float smallPointHeight = 12.0f;

// While a drag is held still, mouseDrag() is repeated at this interval, about 30 times a second,
// so that the strip goes on scrolling.
constexpr int autoRepeatMs = 33;
// The distance in pixels from the viewport's edge at which auto-scrolling sets in.
constexpr int autoScrollBorder = 20;
constexpr int autoScrollSpeed = 8;

// The layout, at the design size; T is the bottom of the current-scale panel.
constexpr int stripLeft = 442;
constexpr int stripTop = 8;
// Taken from the panel's width to give the strip's width, not its right edge: at a panel width of
// 1200 the strip is 475 wide and runs from 442 to 917.
constexpr int stripRightInset = 725;
constexpr int stripHeight = 60;
constexpr int pageButtonTop = 19;
const juce::Rectangle<int> discoverButtonBox { 24, 0, 95, 24 };
const juce::Rectangle<int> variationsButtonBox { 122, 0, 95, 24 };
// Measured from the panel's right edge to the button's left edge, so a button 28 wide leaves 21
// pixels free beside it.
constexpr int closeInset = 49;
constexpr int closeTop = 88;
constexpr int closeSize = 28;
const juce::Rectangle<int> liveBox { 24, 470, 52, 24 };
constexpr int editRowTop = 468;
constexpr int editRowHeight = 28;
constexpr int hintTop = 436;
constexpr int hintWidth = 300;
constexpr int hintHeight = 16;

/** Horizontal places of the edit row, from the panel's centre. */
struct RowSlot
{
    // From the panel's centre to the control's left edge; negative is to the left of the centre.
    int offset;
    int width;
};

// Centred, as the offset is minus half the width. It shares its place with the edit buttons, which
// are shown during an edit, when this one is hidden.
constexpr RowSlot editChordSlot { -72, 144 };
// The four slots of the edit state run from -174 to 175 round the centre: -174 to -66, -58 to 50,
// the line at 58, then 67 to 175. A change to one width or offset has to be carried through the
// others to keep the 8 pixel gaps.
constexpr RowSlot doneSlot { -174, 108 };
constexpr RowSlot cancelSlot { -58, 108 };
constexpr RowSlot separatorSlot { 58, 1 };
constexpr RowSlot clearNotesSlot { 67, 108 };

// Passes a missing arrangement on as a null track, so that callers have one test to make.
std::shared_ptr<Track> masterOf(const Arrangement* arrangement)
{
    return arrangement != nullptr ? arrangement->getMasterTrack() : nullptr;
}
} // namespace

//======================================================================================================================
void SuggestComponent::PageButton::paintButton(juce::Graphics& g, bool isHighlighted, bool)
{
    g.setColour(getToggleState() || isHighlighted ? Palette::whiteAt90 : Palette::whiteAt52);
    g.setFont(
        Style::getMediumTypeface().withPointHeight(pageButtonPointHeight).withExtraKerningFactor(pageButtonKerning));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centredLeft, true);
}

void SuggestComponent::EditSeparator::paint(juce::Graphics& g)
{
    g.fillAll(Palette::blackAt60);
}

//======================================================================================================================
SuggestComponent::SuggestComponent(Plugin::PluginAudioProcessor& processorToUse, Utility::ClipSelection* selection)
    : processor(processorToUse),
      clipSelection(selection),
      selectionObservation(*this, *selection),
      currentScale(processorToUse, false),
      discoverPage(processorToUse),
      variationsPage(processorToUse),
      background(juce::ImageCache::getFromMemory(Resources::Artwork::discover_page_background_png,
                                                 Resources::Artwork::discover_page_background_pngSize))
{
    auto& parameters = processor.getParameterManager();

    // The strip is made here or not at all: without a scale chord track the pointer stays null,
    // and each later use tests it.
    if (const auto strip = masterOf(processor.getScaleChordSetArrangement()))
        scaleStrip = std::make_unique<Base::TrackViewComponent>(processor, strip, clipSelection, 0.0f, true);

    // The values written match the Page enumerators, 0 and 1. The lambda refers to the parameter
    // manager itself, not to the local name, so it stays valid after the constructor returns.
    discoverButton.onClick = [&parameters] { parameters.setValue(ParameterIds::suggestPage, 0.0f); };
    variationsButton.onClick = [&parameters] { parameters.setValue(ParameterIds::suggestPage, 1.0f); };
    closeButton.onClick = [&parameters] { parameters.setValue(ParameterIds::suggestOpen, 0.0f); };
    // The panel listens for the page and track selection parameters but not for the Live one, so
    // the click refreshes the binding directly.
    liveToggle.onClick = [this] { updateLiveBinding(); };
    doneButton.onClick = [this]
    {
        // Nothing is refreshed here: the manager reports the end to editStopped(), which queues
        // the update that swaps the controls back.
        processor.getEditChordManager().stopChordEdit(State::EditChordManager::Ending::commit,
                                                      State::EditChordManager::ModeParameter::reset);
    };
    cancelButton.onClick = [this]
    {
        processor.getEditChordManager().stopChordEdit(State::EditChordManager::Ending::cancel,
                                                      State::EditChordManager::ModeParameter::reset);
    };
    clearNotesButton.onClick = [this] { clearEditedNotes(); };

    const auto& liveRecord = processor.getSuggestParamSet().getParamData(liveEntry);
    liveAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(parameters, liveRecord.id, liveToggle);
    liveToggle.setButtonText(liveRecord.name);

    // A toggle, so that a click flips the state which the attachment ties to the edit mode
    // parameter; there is no onClick for it.
    editChordButton.setClickingTogglesState(true);
    editChordAttachment =
        std::make_unique<Core::Parameters::ButtonAttachment>(parameters, ParameterIds::editChordMode, editChordButton);

    doneButton.setColours(Palette::teal5EADB2, Palette::teal5EADB2, Palette::black.withAlpha(0.9f));
    doneButton.setFontHeight(smallPointHeight);

    hintLabel.setText(hintText, juce::dontSendNotification);
    hintLabel.setFont(Style::getMediumTypeface().withPointHeight(smallPointHeight));
    hintLabel.setColour(juce::Label::textColourId, Palette::whiteAt52);
    hintLabel.setJustificationType(juce::Justification::centred);
    // Clicks pass through the hint to the page beneath it.
    hintLabel.setInterceptsMouseClicks(false, false);

    // Added without being shown; handleAsyncUpdate() decides on that at the end. The two pages
    // come first because later children lie above earlier ones, and the pages cover the area in
    // which the buttons sit.
    for (juce::Component* hidden :
         std::initializer_list<juce::Component*> { &discoverPage, &variationsPage, &editChordButton, &doneButton,
                                                   &cancelButton, &clearNotesButton, &separator, &hintLabel })
        addChildComponent(hidden);

    for (juce::Component* shown :
         std::initializer_list<juce::Component*> { &discoverButton, &variationsButton, &closeButton, &liveToggle })
    {
        addAndMakeVisible(shown);
        // A click on these leaves the keyboard focus where it was.
        shown->setWantsKeyboardFocus(false);
    }

    addAndMakeVisible(currentScale);
    // With true, events from nested children come too; event.originalComponent then tells
    // isLassoPress() where the press landed.
    currentScale.addMouseListener(this, true);

    if (scaleStrip != nullptr)
    {
        scaleStrip->setShowScrollbarsOnHover(false);
        addAndMakeVisible(*scaleStrip);
        scaleStrip->addMouseListener(this, true);
    }

    // Added last, so that the lasso's frame is drawn above the strip and the scale panel.
    addChildComponent(lasso);
    lassoSelection.addChangeListener(this);

    parameters.addListener(ParameterIds::suggestPage, this);
    parameters.addListener(ParameterIds::sectionCTrackSelection, this);

    editObservation = std::make_unique<ScopedObserver<SuggestComponent, State::EditChordManager>>(
        *this, processor.getEditChordManager());

    // Called directly rather than queued, so that the controls have their right states before the
    // first paint.
    handleAsyncUpdate();
}

SuggestComponent::~SuggestComponent()
{
    // Deleted mid-lasso, as the editor's unload before a restore does: the lasso's gesture ends with it.
    endLasso();
    // Follows endLasso(), which still works on lassoSelection.
    lassoSelection.removeChangeListener(this);
    processor.getParameterManager().removeListener(ParameterIds::suggestPage, this);
    processor.getParameterManager().removeListener(ParameterIds::sectionCTrackSelection, this);
    // Comes after the parameter listeners are removed, as a parameter change could otherwise queue
    // another update behind the cancelled one.
    cancelPendingUpdate();

    // The binding follows a panel that is there and shown.
    processor.getBindModel().setSuggestionsAppended(false);
}

void SuggestComponent::load()
{
    // Nothing has been shown or hidden at this point: the handler is called because it is where
    // the Discover page looks for a new track.
    discoverPage.visibilityChanged();
    variationsPage.visibilityChanged();
}

void SuggestComponent::unload()
{
    discoverPage.unload();
    variationsPage.unload();
}

//======================================================================================================================
void SuggestComponent::parameterChanged(const juce::String&, float)
{
    // Parameter changes can arrive on other threads, where components must not be touched, so
    // those are queued. Id and value are ignored, since the refresh reads the parameters itself.
    if (juce::MessageManager::existsAndIsCurrentThread())
        handleAsyncUpdate();
    else
        triggerAsyncUpdate();
}

void SuggestComponent::visibilityChanged()
{
    // Both the pages' visibility and the Live binding depend on isVisible(), so opening or closing
    // the panel needs the full refresh.
    handleAsyncUpdate();
}

void SuggestComponent::onSelectedItemsChanged(const std::shared_ptr<Clip>&, bool)
{
    // The button follows the selection at once, while the rest of the refresh is queued, so that a
    // run of selection changes can share one update.
    updateEditChordButton();
    triggerAsyncUpdate();
}

void SuggestComponent::handleAsyncUpdate()
{
    auto& parameters = processor.getParameterManager();
    const auto page = parameters.getInt(ParameterIds::suggestPage);

    // Without a notification, as these states merely mirror the parameter and must not run
    // onClick, which would write it again.
    discoverButton.setToggleState(page == static_cast<int>(Page::discover), juce::dontSendNotification);
    variationsButton.setToggleState(page == static_cast<int>(Page::variations), juce::dontSendNotification);
    // Includes the panel's own visibility, so that opening the panel changes the page's flag too
    // and runs its visibilityChanged(), which picks up a changed track.
    discoverPage.setVisible(isVisible() && page == static_cast<int>(Page::discover));
    variationsPage.setVisible(isVisible() && page == static_cast<int>(Page::variations));

    const auto editing = processor.getEditChordManager().isEditing();
    updateEditChordButton();
    liveToggle.setVisible(!editing);

    for (juce::Component* control : std::initializer_list<juce::Component*> {
             &doneButton, &cancelButton, &clearNotesButton, &separator, &hintLabel })
        control->setVisible(editing);

    // Below 0.5 the main track counts as selected: 0.0 passes true and hides "Replace" and "Fill"
    // on the Discover page, 1.0 passes false and allows them outside an edit.
    discoverPage.setEditMode(editing, parameters.getValue(ParameterIds::sectionCTrackSelection) < 0.5f);
    variationsPage.setEditMode(editing);
    updateLiveBinding();
}

// Shows "Edit Chord" while no edit runs, the Variations page is chosen and exactly one clip,
// belonging to section C, is selected.
void SuggestComponent::updateEditChordButton()
{
    const auto page = processor.getParameterManager().getInt(ParameterIds::suggestPage);
    auto shown = !processor.getEditChordManager().isEditing() && clipSelection->size() == 1
                 && page == static_cast<int>(Page::variations);

    if (shown)
    {
        // begin() may be dereferenced here because shown already implies a selection of one.
        const auto& clip = *clipSelection->begin();
        shown = clip != nullptr && processor.isSectionCArrangement(clip->getArrangement().getUid());
    }

    if (editChordButton.isVisible() != shown)
        editChordButton.setVisible(shown);
}

void SuggestComponent::updateLiveBinding()
{
    // Both conditions count: a hidden panel gives up the binding even if Live stays switched on.
    processor.getBindModel().setSuggestionsAppended(isVisible() && liveToggle.getToggleState());
}

void SuggestComponent::clearEditedNotes()
{
    const auto clip = processor.getEditChordManager().getEditedClip();
    auto* sequence = clip != nullptr ? clip->getNoteSequence() : nullptr;

    // Covers three cases that leave nothing to clear: no clip under edit, a clip without a note
    // sequence, and a sequence that is not a chord.
    if (sequence == nullptr || !sequence->isChord())
        return;

    const UndoManager::ScopedSuspend suspended(processor.getUndoManager());
    const auto notes = sequence->getSlaveChordNotes();
    sequence->deleteChordNotes(notes, ActionContext::userEdit());
}

//======================================================================================================================
void SuggestComponent::paint(juce::Graphics& g)
{
    g.fillAll(Palette::grey1F);
    const auto top = currentScale.getBottom();
    const juce::Rectangle<int> area { 0, top, getWidth(), std::max(0, getHeight() - top) };

    // With no room below the scale panel, or no picture, the plain fill above is what stays.
    if (area.isEmpty() || !background.isValid())
        return;

    // The cached image is sized in physical pixels: an area of 1200 by 500 at scale 2 needs 2400
    // by 1000. Moving to a display with another scale therefore also renews it.
    const auto scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto width = juce::roundToInt(static_cast<float>(area.getWidth()) * scale);
    const auto height = juce::roundToInt(static_cast<float>(area.getHeight()) * scale);

    if (stretchedBackground.getWidth() != width || stretchedBackground.getHeight() != height)
        stretchedBackground = background.rescaled(width, height, juce::Graphics::highResamplingQuality);

    // Drawn into the logical area, where the cached pixels fall one to one on those of the
    // display.
    g.drawImage(stretchedBackground, area.toFloat());
}

void SuggestComponent::resized()
{
    const auto width = getWidth();
    const auto centre = width / 2;

    currentScale.setBounds(0, 0, width, scaleHeaderHeight);
    const auto top = currentScale.getBottom();

    if (scaleStrip != nullptr)
        scaleStrip->setBounds(stripLeft, stripTop, std::max(0, width - stripRightInset), stripHeight);

    // withY() replaces the box's own y of 0: 81 + 19 puts the tabs at 100. The Live box below is
    // translated instead, so its 470 is added to and it lands at 551.
    discoverButton.setBounds(discoverButtonBox.withY(top + pageButtonTop));
    variationsButton.setBounds(variationsButtonBox.withY(top + pageButtonTop));
    closeButton.setBounds(width - closeInset, closeTop, closeSize, closeSize);
    liveToggle.setBounds(liveBox.translated(0, top));

    // Turns a slot's centre offset into panel coordinates for the whole edit row.
    const auto placeInRow = [centre, top](juce::Component& control, RowSlot slot)
    { control.setBounds(centre + slot.offset, top + editRowTop, slot.width, editRowHeight); };

    placeInRow(editChordButton, editChordSlot);
    placeInRow(doneButton, doneSlot);
    placeInRow(cancelButton, cancelSlot);
    placeInRow(separator, separatorSlot);
    placeInRow(clearNotesButton, clearNotesSlot);
    hintLabel.setBounds(centre - hintWidth / 2, top + hintTop, hintWidth, hintHeight);

    // Both pages get the same area, as one at most is visible. The height is held at 0 or more for
    // a panel shorter than the scale panel.
    const juce::Rectangle<int> pageArea { 0, top, width, std::max(0, getHeight() - top) };
    discoverPage.setBounds(pageArea);
    variationsPage.setBounds(pageArea);
}

//======================================================================================================================
bool SuggestComponent::isLassoPress(const juce::MouseEvent& event) const
{
    // The component where the event began, which a mouse listener needs because its own callback
    // also runs for the children's events.
    const auto* component = event.originalComponent;

    // The viewed component is the empty space of the strip's viewport; it is recognised by
    // identity, not by type.
    if (scaleStrip != nullptr && component == scaleStrip->getViewport().getViewedComponent())
        return true;

    // These types count as background. A press on another kind of component starts no lasso and is
    // left to that component.
    return dynamic_cast<const juce::ImageComponent*>(component) != nullptr
           || dynamic_cast<const Base::TrackComponent*>(component) != nullptr
           || dynamic_cast<const Base::TrackViewComponent*>(component) != nullptr
           || dynamic_cast<const Components::ExtensibleHeader*>(component) != nullptr;
}

void SuggestComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!isLassoPress(event))
        return;

    // The lasso's set holds the cells in its area alone: the selected clips that it combines with are kept apart.
    lassoCombiner.begin(clipSelection, event.mods, lassoSelection, *this, lassoedCells);
    // Events come in the coordinates of the child that was pressed, but the lasso is a child of
    // the panel, so they are converted. This follows the combiner's begin(), since the lasso takes
    // its starting set from lassoSelection here.
    lasso.beginLasso(event.getEventRelativeTo(this), this);
    lassoActive = true;
    // Gives endLasso() a second way to run besides mouseUp().
    lassoCombiner.endWhenPressIsLost(event, *this, [this] { endLasso(); });
}

void SuggestComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (!lassoActive || !isLassoPress(event) || !event.mouseWasDraggedSinceMouseDown())
        return;

    beginDragAutoRepeat(autoRepeatMs);
    // Must come before dragLasso(), which collects the cells in the new area and changes
    // lassoSelection.
    lassoCombiner.beginStep(event.mods, lassoSelection);
    lasso.dragLasso(event.getEventRelativeTo(this));

    if (scaleStrip != nullptr)
    {
        // autoScroll() expects a position relative to the viewport. The scroll comes after the
        // lasso step, so cells brought into view are picked up by the next repeated drag.
        const auto mouse = event.getEventRelativeTo(&scaleStrip->getViewport()).getPosition();
        scaleStrip->getViewport().autoScroll(mouse.x, mouse.y, autoScrollBorder, autoScrollSpeed);
    }
}

void SuggestComponent::mouseUp(const juce::MouseEvent& event)
{
    if (isLassoPress(event))
        endLasso();
}

void SuggestComponent::endLasso()
{
    // The flag lets the combiner finish once per press, although the release, a lost press and the
    // destructor can all lead here.
    if (lassoActive)
        lassoCombiner.finish(lasso, lassoSelection, *this, clipSelection, lassoedCells);

    lasso.setVisible(false);
    lassoActive = false;
}

// Called by the lasso with its area in panel coordinates; adds each strip cell that the area
// touches.
void SuggestComponent::findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area)
{
    if (scaleStrip == nullptr || area.isEmpty())
        return;

    auto& lane = scaleStrip->getLane();

    for (int index = 0; index < lane.getNumClipComponents(); ++index)
    {
        auto* cell = lane.getClipComponent(index);

        // The lasso may hand over a list that already has entries, and a cell must not be in it
        // twice.
        if (cell == nullptr || results.contains(cell))
            continue;

        // Converted to panel coordinates, which takes in how far the strip is scrolled.
        const auto bounds = getLocalArea(cell, cell->getLocalBounds());

        // An overlap is enough: an area from 450 to 500 catches a cell from 490 to 560 if their
        // heights overlap too.
        if (!bounds.isEmpty() && bounds.intersects(area))
        {
            results.add(cell);
            // Noted for the combiner as well, which gets this map along with lassoSelection.
            lassoedCells[cell] = cell;
        }
    }
}

void SuggestComponent::changeListenerCallback(juce::ChangeBroadcaster*)
{
    // The sender needs no check, as lassoSelection is the one broadcaster that the panel registers
    // with.
    lassoCombiner.follow(*clipSelection, lassoSelection, lassoedCells);
}
} // namespace Orvanta::UI::Layout
