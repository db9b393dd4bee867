/*
 * Draws the header of one arranger lane and turns mouse input on it into track actions. The
 * constructor makes the header a mouse listener of its toggles, so the mouse handlers have to tell
 * events by their source and convert positions to header coordinates. Painting and actions lock
 * the weak track handle anew and cope with null. For a detached track a timer polls the recorder
 * and sets the arm toggle, the blinking and the playback prompt from its state, while a click or
 * the end of playback goes through toggleRecordArm().
 */
#include "ui/layout/arrange/timeline/TrackHeader.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/engines/EngineKeys.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/recording/MidiSequenceRecorder.h"
#include "plugin/PluginAudioProcessor.h"
#include "sync/SyncManager.h"
#include "ui/base/OwnGestures.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"
#include "ui/utility/clips/ClipActions.h"
#include "ui/utility/clips/RenameTrackDialog.h"
#include "ui/utility/timeline/DraggedItemInfo.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace
{
namespace Artwork = Resources::Artwork;
namespace Palette = Style::Palette;
namespace Tips = Tooltips::Arrange;
using Core::Sequencer::ActionContext;
using Core::Sequencer::UndoManager;
using RecorderState = MidiSequenceRecorder::State;

constexpr int controlSize = 30;
constexpr int masterRowY = 33;
constexpr int otherRowY = 21;
constexpr int masterMenuY = 1;
constexpr int otherMenuY = -3;
constexpr int refreshesPerRepaint = 10;
constexpr int recorderPollMs = 10;
// Has to be exceeded: at a distance of 5 mouseDrag() still waits, at 6 it starts the track drag.
constexpr int dragThreshold = 5;
constexpr float blinkDimAlpha = 0.3f;
constexpr float nameHeight = 12.0f;
// Counted leftwards from the menu button's centre. With the button at x 134 and 30 wide the centre
// is 149, so a name ends at 143 and not at the name area's right edge of 170.
constexpr int menuDotsClearance = 6;

const juce::Rectangle<int> masterNameArea { 20, 12, 150, 10 };
const juce::Rectangle<int> syncRoleArea { 90, 12, 150, 10 };

// Pastes Size onto both image names, so each image needs its data symbol and a matching size
// symbol in the artwork resources.
#define ORVANTA_ICON(width, height, on, off)                                                                           \
    Components::makeIconImages(height, width, Artwork::on, Artwork::on##Size, Artwork::off, Artwork::off##Size)

// Picks what the toggle binds to. A missing track, or one outside the main arrangement, gets no
// zone; the main arrangement's master track has a zone of its own; the others are bound by their
// uid. The arrangement is tested first, so the later cases can rely on a non-null track and main
// arrangement.
Components::LinkToggle makeLinkToggle(Plugin::PluginAudioProcessor& processor, const TrackHeader::TrackPtr& track)
{
    const auto main = processor.getMainArrangement();

    if (track == nullptr || main == nullptr || &track->getArrangement() != main)
        return Components::LinkToggle(processor, Bind::Zone::none);

    if (track == main->getMasterTrack())
        return Components::LinkToggle(processor, Bind::Zone::mainTrack);

    return Components::LinkToggle(processor, track->getUid());
}
} // namespace

// A null track is accepted: the header then hides its link toggle, observes no track, has no solo
// or mute attachment and paints only its frame.
TrackHeader::TrackHeader(Plugin::PluginAudioProcessor& processorToUse, const TrackPtr& shownTrack,
                         Utility::SelectedItem<TrackPtr>* trackSelection, Utility::HoveredItem<TrackPtr>* trackHover,
                         Utility::ClipSelection* clipSelectionToUse)
    : SyncedSelectable(trackSelection, shownTrack, { .leftButtonOnly = false }),
      SyncedHoverable(trackHover, shownTrack),
      processor(processorToUse),
      track(shownTrack),
      linkToggle(makeLinkToggle(processorToUse, shownTrack)),
      soloToggle(ORVANTA_ICON(controlSize, controlSize, solo_on_icon_png, solo_off_icon_png)),
      muteToggle(ORVANTA_ICON(controlSize, controlSize, mute_on_icon_png, mute_off_icon_png)),
      recordArmToggle(ORVANTA_ICON(16, 16, rec_on_icon_png, rec_off_icon_png)),
      startPlaybackPrompt(ORVANTA_ICON(20, 15, rec_prompt_on_icon_png, rec_prompt_off_icon_png)),
      menuButton(ORVANTA_ICON(controlSize, controlSize, menu_on_icon_png, menu_off_icon_png)),
      clipSelection(clipSelectionToUse),
      transportRegistration(*this, processorToUse.getTransport()),
      vBlank(this,
             [this]
             {
                 // Nothing here observes the sync manager, so this regular repaint is what brings
                 // a changed leader or follower role onto the screen. With the limit of 10 the
                 // eleventh callback repaints and restarts the count.
                 if (++refreshCount > refreshesPerRepaint)
                 {
                     repaint();
                     refreshCount = 0;
                 }
             })
{
    // As a mouse listener the header also gets presses, drags and releases made on these toggles.
    // That lets a drag begin on a toggle, and it is why the handlers check eventComponent where
    // only the header itself counts.
    for (auto* child : std::initializer_list<juce::Component*> { &linkToggle, &soloToggle, &muteToggle })
    {
        addAndMakeVisible(child);
        child->addMouseListener(this, true);
    }

    linkToggle.setTooltip(Tooltips::Create::bindMainTrack);
    soloToggle.setTooltip(Tips::solo);
    muteToggle.setTooltip(Tips::mute);
    linkToggle.setVisible(false);

    if (shownTrack != nullptr)
    {
        trackRegistration = std::make_unique<Core::Sequencer::ScopedObserver<TrackHeader, Track>>(*this, *shownTrack);

        // The arm toggle, the prompt, their blinkers and the recorder timer exist as a set for
        // detached tracks only. On other headers the two buttons stay without a parent and the
        // blinker pointers stay null.
        if (shownTrack->isDetached())
        {
            addAndMakeVisible(recordArmToggle);
            recordArmToggle.addMouseListener(this, true);
            recordArmToggle.setTooltip(Tips::armTrack);
            recordArmToggle.onClick = [this] { toggleRecordArm(); };
            recordArmBlink = std::make_unique<Components::BlinkAnimator>(&recordArmToggle, blinkDimAlpha);

            // Added hidden; timerCallback() shows it while the recorder is armed for this track.
            addChildComponent(startPlaybackPrompt);
            startPlaybackPrompt.addMouseListener(this, true);
            startPlaybackPrompt.setTooltip(Tips::startRecording);
            // The prompt is a toggle by type but acts as a plain button, so a click must not flip
            // its state.
            startPlaybackPrompt.setClickingTogglesState(false);
            startPlaybackPrompt.onClick = [this] { processor.startPlayback(); };
            promptBlink = std::make_unique<Components::BlinkAnimator>(&startPlaybackPrompt, blinkDimAlpha);

            // Set up after both blinkers, because timerCallback() uses them without a null check.
            timerWhileShowing.emplace(static_cast<juce::Component&>(*this), static_cast<juce::Timer&>(*this),
                                      recorderPollMs);
        }
    }

    addAndMakeVisible(menuButton);
    menuButton.setTooltip(Tooltips::MainTrack::trackMenu);
    menuButton.setWantsKeyboardFocus(false);
    menuButton.onClick = [this]
    {
        // Locked at the time of the click, since the track may have gone after the header was
        // built.
        if (const auto shown = getTrack())
            createPopUpMenu(shown->isMaster());
    };

    if (shownTrack != nullptr)
    {
        linkToggle.setVisible(true);

        // Both attachments need the track's engine and the parameter itself; where either is
        // missing, the toggle stays without an attachment.
        if (auto* engine = findEngine())
        {
            using Keys = Playback::EngineKeys;

            if (auto solo = engine->getParameter(Keys::getParamId(Keys::ParamType::solo)))
                soloAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(solo, soloToggle);

            if (auto mute = engine->getParameter(Keys::getParamId(Keys::ParamType::mute)))
                muteAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(mute, muteToggle);
        }
    }
}

TrackHeader::~TrackHeader()
{
    // The list also names the arm toggle and the prompt, which are listened to for detached tracks
    // only. Removing a listener that was never added does nothing in JUCE, so no case is needed
    // here.
    for (auto* child : getListenedChildren())
        child->removeMouseListener(this);
}

// Has to cover every child that the constructor passes to addMouseListener(). The menu button is
// not listened to and is therefore absent.
std::vector<juce::Component*> TrackHeader::getListenedChildren()
{
    return { &linkToggle, &soloToggle, &muteToggle, &recordArmToggle, &startPlaybackPrompt };
}

bool TrackHeader::isDetachedTrack() const
{
    const auto shown = getTrack();
    return shown != nullptr && shown->isDetached();
}

// Compares with the main arrangement's own master track, so the master track of another
// arrangement does not count.
bool TrackHeader::isMasterOfMain() const
{
    const auto shown = getTrack();
    const auto main = processor.getMainArrangement();
    return shown != nullptr && main != nullptr && shown == main->getMasterTrack();
}

// Looked up afresh for each use and not kept, so callers must expect null: the track, the engine
// manager or the track's engine may be absent.
Playback::PlaybackEngine* TrackHeader::findEngine() const
{
    const auto shown = getTrack();
    const auto engines = processor.getPlaybackEngineManager();
    return shown != nullptr && engines != nullptr ? engines->findEngineForTrack(shown->getUid()) : nullptr;
}

//======================================================================================================================
void TrackHeader::resized()
{
    const auto master = isMasterOfMain();
    const auto y = master ? masterRowY : otherRowY;

    linkToggle.setBounds(14, y, controlSize, controlSize);
    startPlaybackPrompt.setBounds(44, y, controlSize, controlSize);
    recordArmToggle.setBounds(74, y, controlSize, controlSize);
    soloToggle.setBounds(104, y, controlSize, controlSize);
    muteToggle.setBounds(134, y, controlSize, controlSize);
    // Shares its column with the mute toggle. On a normal header the button covers y -3 to 27 and
    // the toggle 21 to 51, so they overlap by 6 pixels, where the button lies in front because it
    // was added last.
    menuButton.setBounds(134, master ? masterMenuY : otherMenuY, controlSize, controlSize);
}

void TrackHeader::paint(juce::Graphics& g)
{
    const auto shown = getTrack();

    if (shown != nullptr && shown->isMaster())
        paintMaster(g, *shown);
    else
        paintOther(g, shown != nullptr ? shown.get() : nullptr);
}

void TrackHeader::paintMaster(juce::Graphics& g, const Track& shown)
{
    g.setFont(Style::getMediumTypeface().withHeight(nameHeight));
    g.setColour(Palette::whiteAt90);
    g.drawText(shown.getName(), masterNameArea, juce::Justification::bottomLeft, true);

    // An idle sync manager has no role to show, so the master header then carries the name alone.
    const auto& sync = processor.getSyncManager();

    if (sync.isIdle())
        return;

    const auto leads = sync.isLeader();
    g.setColour(leads ? Palette::orangeF4B45F : Palette::teal5EADB2);
    g.drawText(leads ? "Leader" : "Follower", syncRoleArea, juce::Justification::bottomLeft, true);
}

void TrackHeader::paintOther(juce::Graphics& g, const Track* shown)
{
    const auto bounds = getLocalBounds();

    if (isSelected() || isHovered())
    {
        // Leaves out the last pixel row, which belongs to the separating line below.
        g.setColour(Palette::whiteAt5);
        g.fillRect(bounds.withTrimmedBottom(1));
    }

    if (isSelected())
    {
        g.setColour(Palette::teal396B6E);
        g.fillRect(bounds.withHeight(1));
        g.fillRect(bounds.withTop(bounds.getBottom() - 1));
        g.setColour(Palette::teal5EADB2);
        g.fillRect(bounds.withWidth(6));
    }

    g.setColour(Palette::black);
    g.fillRect(bounds.withLeft(bounds.getRight() - 1));

    // A selected header has its teal line in this row, and the black one would paint over it.
    if (!isSelected())
        g.fillRect(bounds.withTop(bounds.getBottom() - 1));

    if (shown == nullptr)
        return;

    g.setFont(Style::getMediumTypeface().withHeight(nameHeight));
    g.setColour(Palette::whiteAt45);
    // A long name ends before the menu button's dots, which stand inside the name's area.
    const auto textRight = std::min(getNameArea().getRight(), menuButton.getBounds().getCentreX() - menuDotsClearance);
    g.drawText(shown->getName(), getNameArea().withRight(textRight), juce::Justification::bottomLeft, true);
}

//======================================================================================================================
void TrackHeader::hoveredItemChanged(const TrackPtr& hoveredItem)
{
    // The base class has to take in the new item first, as paintOther() asks isHovered() for the
    // highlight.
    SyncedHoverable::hoveredItemChanged(hoveredItem);
    repaint();
}

void TrackHeader::onTrackPropertyChanged(Track&, const std::string& key, const std::any&,
                                         const std::optional<std::any>&)
{
    if (key == Track::Keys::name)
        repaint();
}

void TrackHeader::mouseMove(const juce::MouseEvent& event)
{
    if (!isDetachedTrack())
    {
        setTooltip({});
        return;
    }

    // Converted because the event may come from a toggle, with coordinates that start at the
    // toggle's corner.
    const auto position = event.getEventRelativeTo(this).getPosition();
    // Hidden controls do not count, so the place of the hidden playback prompt still shows the
    // header's own tip.
    const auto overControl = std::ranges::any_of(
        std::initializer_list<juce::Component*> { &linkToggle, &startPlaybackPrompt, &recordArmToggle, &soloToggle,
                                                  &muteToggle, &menuButton },
        [position](const juce::Component* control)
        { return control->isVisible() && control->getBounds().contains(position); });

    setTooltip(overControl ? juce::String() : Tips::monitorTrack);
}

void TrackHeader::mouseEnter(const juce::MouseEvent& event)
{
    SyncedHoverable::mouseEnter(event);
}

void TrackHeader::mouseExit(const juce::MouseEvent& event)
{
    SyncedHoverable::mouseExit(event);
}

void TrackHeader::mouseDown(const juce::MouseEvent& event)
{
    // Kept in header coordinates for the drag and the double-click. A press at (5, 5) on the mute
    // toggle of a normal header, which stands at (134, 21), is stored as (139, 26).
    mouseDownPosition = event.getEventRelativeTo(this).getMouseDownPosition();
    dragStarted = false;
}

void TrackHeader::mouseDrag(const juce::MouseEvent& event)
{
    const auto shown = getTrack();

    if (dragStarted || event.getDistanceFromDragStart() <= dragThreshold || shown == nullptr || shown->isMaster())
        return;

    // Holds until the next press or release, so the further drag events of one gesture do not
    // start a second track drag.
    dragStarted = true;
    // An image needs at least one pixel each way, hence the lower limit for a header without a
    // size.
    juce::Image image(juce::Image::ARGB, juce::jmax(1, getWidth()), juce::jmax(1, getHeight()), true);
    {
        // The inner block ends the graphics context before the image is handed over. Calling
        // paint() directly draws the header's own content without its child buttons.
        juce::Graphics g(image);
        paint(g);
    }

    Utility::DraggedTrackInfo::startTrackDrag(shown, {}, this, mouseDownPosition, juce::ScaledImage(image, 1.0));
}

void TrackHeader::mouseUp(const juce::MouseEvent& event)
{
    if (dynamic_cast<Components::ClipComponent*>(event.eventComponent) != nullptr)
        return;

    const auto dragged = event.mouseWasDraggedSinceMouseDown();

    // A plain click on a toggle clears the clip selection as well; Shift or Ctrl keeps it, and so
    // does a drag.
    if (!dragged && !event.mods.isShiftDown() && !event.mods.isCtrlDown() && clipSelection != nullptr)
        clipSelection->clearSelection(Utility::SelectionGesture::finished);

    // Only a click on the header itself picks the live input. A click on solo or mute arrives here
    // too, but with the toggle as its eventComponent.
    if (const auto shown = getTrack(); !dragged && event.eventComponent == this && shown != nullptr)
        processor.setLiveInputTrack(shown->getUid());

    dragStarted = false;
}

void TrackHeader::mouseDoubleClick(const juce::MouseEvent& event)
{
    const auto shown = getTrack();

    // Tests the position stored by mouseDown(), so it is the last press that must lie in the name
    // area. Double-clicks on a toggle are turned away by their eventComponent.
    if (shown == nullptr || shown->isMaster() || event.eventComponent != this || event.mods.isRightButtonDown()
        || !getNameArea().contains(mouseDownPosition))
        return;

    Utility::showRenameTrackDialog(processor, shown);
}

void TrackHeader::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Utility::passOnOwnWheel(*this, event, wheel);
}

void TrackHeader::mouseMagnify(const juce::MouseEvent& event, float scale)
{
    Utility::passOnOwnPinch(*this, event, scale);
}

//======================================================================================================================
// Record arming. The recorder takes one track at a time, and only while idle: the toggle shows what it took.

bool TrackHeader::isArmedHere() const
{
    const auto shown = getTrack();
    const auto& recorder = processor.getRecorder();
    const auto state = recorder.getState();
    // The recorder's mode holds the uid of the track it records. It counts only outside the idle
    // and stopping states, so a recorder that is winding down already reads as not armed.
    return shown != nullptr && state != RecorderState::idle && state != RecorderState::stopping
           && recorder.getMode() == shown->getUid();
}

void TrackHeader::toggleRecordArm()
{
    const auto shown = getTrack();

    if (shown == nullptr || !shown->isDetached())
        return;

    // JUCE flips the toggle before it calls onClick, so the state read here is the one the user
    // asked for. Switching off stops the recorder only if it works for this track, which leaves
    // another track's recording alone.
    if (recordArmToggle.getToggleState())
        processor.armRecorder(shown->getUid());
    else if (isArmedHere())
        processor.stopRecording();

    // Shows what the recorder really did: if it did not take the track, the toggle falls back to
    // off. Without notification, as a notified change would call onClick and enter this method
    // again.
    recordArmToggle.setToggleState(isArmedHere(), juce::dontSendNotification);
}

void TrackHeader::playingStateChanged(bool isPlaying)
{
    // The notification is needed here: it runs onClick and so toggleRecordArm(), which stops the
    // recorder. A silent change would only switch off the light.
    if (!isPlaying && recordArmToggle.getToggleState())
        recordArmToggle.setToggleState(false, juce::sendNotificationSync);
}

void TrackHeader::timerCallback()
{
    if (!isDetachedTrack())
        return;

    const auto armedHere = isArmedHere();
    const auto state = processor.getRecorder().getState();

    if (recordArmToggle.getToggleState() != armedHere)
        recordArmToggle.setToggleState(armedHere, juce::dontSendNotification);

    // The states split the two signals: armed shows the blinking prompt beside a steady arm
    // toggle, while count-in and recording hide the prompt and make the arm toggle blink.
    recordArmBlink->update(armedHere
                           && (state == RecorderState::waitingForCountIn || state == RecorderState::recording));

    const auto waiting = armedHere && state == RecorderState::armed;
    startPlaybackPrompt.setVisible(waiting);
    promptBlink->update(waiting);
}

//======================================================================================================================
void TrackHeader::clearMainTrack(Plugin::PluginAudioProcessor& processor)
{
    const auto main = processor.getMainArrangement();
    const auto master = main != nullptr ? main->getMasterTrack() : nullptr;

    if (master == nullptr)
        return;

    // Opened before the first change so that the deletion and the scene cleanup share one undo
    // step. The clips go first, because their scenes become empty only then.
    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "Clear Track");
    Utility::ClipActions::deleteAllClips(*master, &processor.getClipSelection());
    main->cleanupEmptyScenes(ActionContext::userEdit());
}

bool TrackHeader::hasEmptySpaces() const
{
    const auto shown = getTrack();

    if (shown == nullptr)
        return false;

    const auto& placed = shown->getPlacedClips();
    // Counts the clips at whose end no other clip starts. Each clip is compared with all of them,
    // so their order does not matter.
    const auto unfollowed = std::ranges::count_if(placed,
                                                  [&placed](const auto& clip)
                                                  {
                                                      const auto end = clip.getEnd();
                                                      return std::ranges::none_of(placed, [end](const auto& other)
                                                                                  { return other.start == end; });
                                                  });

    // The last clip has no follower, so one is normal. Clips at 0 to 4 and 4 to 8 count 1 and give
    // false; 0 to 4 and 8 to 12 count 2 and give true. Space before the first clip is not seen,
    // and a track without clips counts 0.
    return unfollowed > 1;
}

void TrackHeader::setMidiOutputChannel(int channel)
{
    if (auto* engine = findEngine())
        engine->setOutputChannel(channel);
}

void TrackHeader::setMidiOutputDevice(const juce::String& identifier)
{
    if (auto* engine = findEngine())
        engine->setMidiOutputName(identifier);
}
} // namespace Orvanta::UI::Layout
