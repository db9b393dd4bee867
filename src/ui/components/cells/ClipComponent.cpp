/*
 * Shows one clip of an arrangement as a cell in a lane, and turns presses, drags and clicks on it
 * into previews, clip moves or copies, mute changes and deletions. A content change records the
 * range of keys and drops the written MIDI; the next paint writes the MIDI near the visible ticks
 * and lays it out as rectangles. A drag runs from press to release through flags, an image and two
 * offsets, which the release resets. Clip, selection and hover callbacks keep the label, the close
 * button and the notes in step with the model.
 */
#include "ui/components/cells/ClipComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/transforms/motions/MotionTransform.h"
#include "playback/live/LivePlaybackEngine.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/OwnGestures.h"
#include "ui/components/cells/ClipSelectionComponent.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/timeline/ClipDropTarget.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
using namespace Core::Sequencer;
namespace Palette = Style::Palette;

// Interval at which drag events repeat while the pointer rests, about 30 a second, so the parent
// goes on receiving them without any movement.
constexpr int dragRepeatMs = 33;
// Pixels per unit of the cell's own snapshot. The same factor goes to the ScaledImage, so the
// picture is sharper but keeps the size of the cell.
constexpr float snapshotScale = 2.0f;
constexpr float dragImageAlpha = 0.7f;

/** A release after a drag this long is no click, and toggles no mute. */
constexpr int longestMuteClick = 25;

/** A press this far into a running drag starts no preview. */
constexpr int stillDraggingDistance = 24;

constexpr int resizerWidth = 5;
constexpr int closeButtonSize = 16;
constexpr float closeImageSize = 7.0f;
constexpr float cornerSize = 4.0f;

juce::Image artwork(const char* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

juce::Image translucentCopy(juce::Image image)
{
    // Scaling the alphas needs an alpha channel, which a snapshot in another format may lack.
    image = image.convertedToFormat(juce::Image::ARGB);
    image.multiplyAllAlphas(dragImageAlpha);
    return image;
}

/** The part of the component that its parents leave showing, in its own coordinates. */
juce::Rectangle<int> shownPartOf(const juce::Component& component)
{
    auto area = component.getLocalBounds();

    // Each parent's bounds are brought into the component's own coordinates before they cut the
    // area, so offsets of nested parents add up correctly. A component scrolled wholly out of view
    // ends with an empty area.
    for (auto* parent = component.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        area = area.getIntersection(component.getLocalArea(parent, parent->getLocalBounds()));

    return area;
}

/** What a drag image of the component takes in: the part in view, and as much again on either side, so that the
    image stays whole as it is carried across the view. A clip over a long song is far wider than any view of it. */
juce::Rectangle<int> pictureAreaOf(const juce::Component& component)
{
    const auto shown = shownPartOf(component);
    // In a cell 1000 wide that shows 300 to 500, the shown width of 200 is added on both sides,
    // giving 100 to 700. The last intersection stops the area at the edges of the cell.
    return shown.expanded(shown.getWidth(), 0).getIntersection(component.getLocalBounds());
}

/** Deletes the clips and closes the gaps of the detection track. Takes everything it needs by value, because the
    first deletion makes the lane destroy the cell that asked for it. */
void deleteClips(UndoManager& undoManager, const std::shared_ptr<Arrangement>& arrangement,
                 const std::vector<Uid>& clipUids, Uid trackUid, bool closeGaps)
{
    // Spans the deletions and the moves that close the gaps, so that both belong to one
    // transaction.
    const UndoManager::ScopedTransaction transaction(undoManager, "ClipComponent::deleteButtonPressed");

    for (const auto uid : clipUids)
        arrangement->deleteClip(uid, ActionContext::userEdit());

    if (!closeGaps)
        return;

    // Looked up after the deletions, so the list below holds just the clips that remain.
    if (const auto track = arrangement->getTrack(trackUid))
    {
        auto start = 0.0;

        for (const auto uid : track->getClipUidsSortedByStart())
        {
            // Each clip starts where the one before it ends: lengths of 4, 2 and 3 get starts of
            // 0, 4 and 6. The first remaining clip moves to 0.
            const auto length = track->getClipLength(uid);
            track->setClipStart(uid, start, ActionContext::userEdit());
            start += length;
        }
    }
}
} // namespace

ClipComponent::ChordCloseButton::ChordCloseButton()
    : juce::Button("close"),
      offImage(artwork(Resources::Artwork::chord_close_off_icon_png, Resources::Artwork::chord_close_off_icon_pngSize)),
      onImage(artwork(Resources::Artwork::chord_close_on_icon_png, Resources::Artwork::chord_close_on_icon_pngSize))
{
}

void ClipComponent::ChordCloseButton::paintButton(juce::Graphics& g, bool isMouseOver, bool)
{
    // The top right and bottom left corners are rounded and the other two square, so the button
    // fits into the top right corner of the cell, where resized() puts it.
    const auto bounds = getLocalBounds().toFloat();
    juce::Path shape;
    shape.addRoundedRectangle(bounds.getX(), bounds.getY(), bounds.getWidth(), bounds.getHeight(), cornerSize,
                              cornerSize, false, true, true, false);
    g.setColour(Palette::blackAt25);
    g.fillPath(shape);
    // The image is drawn with the current opacity, which would otherwise still be that of the
    // background colour.
    g.setOpacity(1.0f);
    g.drawImage(isMouseOver ? onImage : offImage,
                juce::Rectangle<float>(closeImageSize, closeImageSize).withCentre(bounds.getCentre()));
}

//======================================================================================================================
ClipComponent::ClipComponent(Plugin::PluginAudioProcessor& processorToUse, const ClipPtr& clipToShow,
                             Selection* selectionToUse, Hover* hover, bool shouldShowName)
    : SyncedMultiSelectable(selectionToUse, clipToShow,
                            { .leftButtonOnly = false, .wantsEventsForAllNestedChildComponents = true }),
      SyncedHoverable(hover, clipToShow),
      processor(processorToUse),
      clip(clipToShow),
      selection(selectionToUse),
      showName(shouldShowName),
      heldPreview(processorToUse.getLivePlaybackEngine())
{
    // A cell may be built without a clip. It then observes nothing, and the methods that need a
    // clip return early.
    if (clipToShow != nullptr)
    {
        clipObserver.emplace(*this, *clipToShow);

        if (auto* sequence = clipToShow->getNoteSequence())
            sequenceObserver.emplace(*this, *sequence);
    }

    setRepaintsOnMouseActivity(true);
    // A promise to draw inside the cell's own bounds, which lets JUCE skip the clipping. New
    // drawing code in paint() has to keep it.
    setPaintingIsUnclipped(true);

    if (showName)
    {
        nameLabel.setJustificationType(juce::Justification::centredLeft);
        nameLabel.setFont(Style::getMediumTypeface().withPointHeight(11.0f));
        nameLabel.setColour(juce::Label::textColourId, Palette::whiteAt90);
        // Clicks on the name go through to the cell, so a press there can start a preview or a
        // drag like any other.
        nameLabel.setInterceptsMouseClicks(false, false);
        addChildComponent(nameLabel);
        updateNameLabel();
        nameLabel.setVisible(isSelected());
    }

    addAndMakeVisible(leftResizer);
    addAndMakeVisible(rightResizer);
    addChildComponent(closeButton);
    // Moving onto the button counts as leaving the cell. Hearing the button's events lets
    // mouseEnter() set the hover again, without which the button would hide under the pointer. It
    // also means that the cell's mouse handlers receive the button's presses.
    closeButton.addMouseListener(this, false);
    closeButton.onClick = [this] { deleteButtonPressed(); };

    // Finds the key range and the detached state only. The cell has no size yet, so the MIDI and
    // the rectangles wait for the first paint.
    refreshNotes();
}

ClipComponent::~ClipComponent()
{
    closeButton.removeMouseListener(this);
}

Track* ClipComponent::findTrack() const
{
    const auto shown = getClip();

    if (shown == nullptr)
        return nullptr;

    // The result is a plain pointer that keeps nothing alive: the shared pointer it comes from
    // ends with this statement. Use it at once and don't store it.
    auto& arrangement = shown->getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(shown->getUid())).get();
}

// Returns 0 when there is no clip or no track, which the layout methods take as nothing to draw. A
// track that was found implies a clip, so getClip() needs no second check.
double ClipComponent::getClipLength() const
{
    const auto* track = findTrack();
    return track != nullptr ? track->getClipLength(getClip()->getUid()) : 0.0;
}

void ClipComponent::setEditTool(int tool)
{
    editTool = tool;
}

void ClipComponent::refreshContent()
{
    // The order matters: refreshNotes() empties the MIDI, layoutNotes() then drops the old
    // rectangles, and the repaint writes and lays out the new notes.
    refreshNotes();
    layoutNotes();
    repaint();
}

void ClipComponent::updateNameLabel()
{
    const auto shown = getClip();

    if (shown == nullptr)
        return;

    auto text = juce::String(shown->getName());

    if (shown->isMuted())
        text << " (muted)";

    nameLabel.setText(text, juce::dontSendNotification);
}

void ClipComponent::refreshNotes()
{
    // Clearing the notes and the rendered range together makes the next paint write the MIDI
    // again, even if the same part of the clip is in view.
    notes.clear();
    renderedTicks = {};
    keyRange.reset();
    const auto shown = getClip();
    const auto* track = findTrack();

    if (shown == nullptr || track == nullptr)
        return;

    const auto* sequence = shown->getNoteSequence();

    if (sequence == nullptr)
        return;

    // Kept for the colour in paint() and for onNoteSequencePropertyChanged(), which compares
    // against it to see whether the state has changed.
    isDetached = sequence->isDetached();

    // The keys of the notes that the clip plays, as its MIDI has them, without writing the MIDI of the whole clip: a
    // clip that spans a long song renders only the part that shows.
    const auto length = track->getClipLength(shown->getUid());
    // Note times count from the start of the sequence, and the offset turns them into clip times.
    // With an offset of 4 and a length of 4, a note from 5 to 9 becomes 1 to 4, cut at the end of
    // the clip.
    const auto offset = track->getClipContentOffset(shown->getUid());

    for (const auto& note : sequence->getTransformedNotes())
    {
        const auto on = note.start - offset;
        const auto off = note.isOpenEnded() ? length : std::min(note.getEnd() - offset, length);

        // Leaves out keys beyond the MIDI range, notes that begin before the clip, even if they
        // last into it, and notes with no length left inside it.
        if (note.key > 127 || on < 0.0 || on >= off)
            continue;

        const auto key = static_cast<int>(note.key);
        // The ranges have no length, so the end of the union is the highest key itself: keys 60
        // and 67 give 60 to 67. A single key gives an empty range, which is why an optional, not
        // emptiness, tells whether there are notes.
        keyRange = keyRange.has_value() ? keyRange->getUnionWith(juce::Range<int>::withStartAndLength(key, 0))
                                        : juce::Range<int>::withStartAndLength(key, 0);
    }
}

void ClipComponent::renderNotesIn(juce::Range<double> ticks)
{
    notes.clear();
    // Noted before the early return, so that it describes the contents of notes even when nothing
    // is written.
    renderedTicks = ticks;
    const auto shown = getClip();

    if (shown == nullptr || !keyRange.has_value() || ticks.isEmpty())
        return;

    shown->renderToMidiSequence(notes, Track::ownVelocities, ticks.getStart(), ticks.getLength());
    // Moves the events by the start of the window, so that layoutNotes() can read their times as
    // ticks from the start of the clip.
    notes.addTimeToMessages(ticks.getStart());
}

void ClipComponent::renderNotesShownIn(juce::Rectangle<int> area)
{
    const auto length = getClipLength();
    const auto fb = getFloatBounds();
    // Leaves a margin of one unit on each side. This and the conversion below must match
    // layoutNotes(), or the ticks written would not be those in view.
    const auto width = std::max(fb.getWidth() - 2.0f, 0.0f);

    if (length <= 0.0 || width <= 0.0f || !keyRange.has_value())
        return;

    // The reverse of the x position in layoutNotes(). With bounds from 0 to 202 and a length of
    // 16, x = 51 gives 50 / 200 * 16 = 4. Positions in the margins are held to the ends of the
    // clip.
    const auto toTicks = [&](float x)
    { return juce::jlimit(0.0, length, static_cast<double>((x - fb.getX() - 1.0f) / width) * length); };
    const auto shownArea = area.toFloat().getIntersection(fb);
    const juce::Range<double> shownTicks { toTicks(shownArea.getX()), toTicks(shownArea.getRight()) };

    // The part in view and as much again on either side, so that a short scroll finds its notes written.
    const auto margin = std::max(shownTicks.getLength(), length / 64.0);
    // With a length of 64 and ticks 16 to 24 in view, the margin is the larger of 8 and 1, so 8 to
    // 32 is written. The floor of a 64th of the clip keeps a narrow repaint from writing a tiny
    // window.
    const juce::Range<double> wanted { std::max(0.0, shownTicks.getStart() - margin),
                                       std::min(length, shownTicks.getEnd() + margin) };

    // What a view of the whole clip wrote is written again for a closer one, whose zooms would lay it all out.
    if (!renderedTicks.isEmpty() && renderedTicks.contains(shownTicks)
        && renderedTicks.getLength() <= 2.0 * wanted.getLength())
        return;

    // After writing 8 to 32, a scroll to 20 to 28 is still covered and returns above. A zoom to 20
    // to 22 wants just 18 to 24, and as 24 ticks are more than twice 6, the notes are written
    // again.
    renderNotesIn(wanted);
    // The rectangles must follow the new notes at once, because paint() fills them right after
    // this method returns.
    layoutNotes();
}

// Turns the written MIDI into rectangles in the cell's coordinates. They depend on the size as
// well as on the notes, so resized() calls this too.
void ClipComponent::layoutNotes()
{
    noteRects.clear();
    const auto length = getClipLength();
    const auto fb = getFloatBounds();

    if (length == 0.0 || notes.getNumEvents() == 0 || !keyRange.has_value())
        return;

    const auto lo = keyRange->getStart();
    const auto hi = keyRange->getEnd();

    const auto height = std::max(fb.getHeight() - 10.0f, 0.0f);
    // At least 1, so that a clip with a single key does not divide by zero.
    const auto range = hi - lo < 2 ? 1.0f : static_cast<float>(hi - lo);
    // A note is at most a twelfth of the height, so that a clip with few keys has no thick bars.
    // At height 48, keys 60 to 64 give min(4, 12) = 4, and a span of 24 keys gives 2.
    const auto noteHeight = std::min(height / 12.0f, height / range);
    const auto width = std::max(fb.getWidth() - 2.0f, 0.0f);

    for (int i = 0; i < notes.getNumEvents(); ++i)
    {
        const auto& message = notes.getEventPointer(i)->message;

        // A note without a matching note-off has no end to draw to.
        if (!message.isNoteOn() || notes.getIndexOfMatchingKeyUp(i) < 0)
            continue;

        const auto start = message.getTimeStamp();
        const auto end = std::min(notes.getTimeOfMatchingKeyUp(i), length);

        if (start >= length || start >= end)
            continue;

        const auto x = fb.getX() + 1.0f + static_cast<float>(start / length) * width;
        // The top edge of the note, higher keys being further up. With height 48, keys 60 to 64
        // and bounds from 0, key 64 lies at 5 and key 61 at 41. The lowest key is counted as one
        // step up and shares that row, as it would otherwise begin at the bottom edge and hang
        // below the note area.
        const auto y =
            fb.getY() + 5.0f + height - static_cast<float>(std::max(message.getNoteNumber() - lo, 1)) * height / range;
        noteRects.addWithoutMerging({ x, y, static_cast<float>((end - start) * width / length), noteHeight });
    }
}

void ClipComponent::resized()
{
    const auto fb = getFloatBounds();
    const auto x = juce::roundToInt(fb.getX());
    const auto y = juce::roundToInt(fb.getY());
    const auto w = juce::roundToInt(fb.getWidth());
    const auto h = juce::roundToInt(fb.getHeight());
    // Leaves 4 units free above and below the resizer. A cell lower than 9 gets a height of 0
    // instead of a negative one.
    const auto resizerHeight = h < 9 ? 0 : h - 8;
    const auto leftWidth = std::min(w, resizerWidth);
    // The right resizer gets what the left one leaves, so they don't overlap in a narrow cell: a
    // width of 7 is split into 5 and 2.
    const auto rightWidth = std::min(w - leftWidth, resizerWidth);

    nameLabel.setBounds(4, 2, w - 8, 14);
    leftResizer.setBounds(x, y + 4, leftWidth, resizerHeight);
    rightResizer.setBounds(x + w - rightWidth, y + 4, rightWidth, resizerHeight);
    layoutNotes();
    closeButton.setBounds(w - closeButtonSize, 0, closeButtonSize, closeButtonSize);
}

void ClipComponent::paint(juce::Graphics& g)
{
    const auto fb = getFloatBounds();
    const auto shown = getClip();
    const auto muted = shown != nullptr && shown->isMuted();
    auto colour = isDetached ? Palette::redD42D09 : Palette::blue377CD9;

    if (muted)
        colour = colour.withMultipliedAlpha(0.3f);

    // Done while painting, because the clip bounds tell which part is wanted. It has to come
    // before the rectangles are filled.
    renderNotesShownIn(g.getClipBounds());

    // Asks for the key range and not for the rectangles: a clip whose notes all lie outside the
    // part in view is not empty.
    if (!keyRange.has_value())
    {
        g.setColour(Palette::whiteAt45);
        g.setFont(Style::getMediumTypeface().withPointHeight(15.0f));
        g.drawText("Empty", fb, juce::Justification::centred, false);
    }
    else
    {
        g.setColour(colour);
        g.fillRectList(noteRects);
    }

    if (muted)
    {
        g.setColour(Palette::blackAt40);
        g.drawRoundedRectangle(fb, cornerSize, 1.0f);
    }
    else if (isSelected())
    {
        g.setColour(Palette::teal5EADB2At15);
        g.fillRoundedRectangle(fb, cornerSize);
    }
}

void ClipComponent::paintOverChildren(juce::Graphics& g)
{
    // Drawn after the children, so that the frame lies over the name, the resizers and the close
    // button. It marks a muted clip as selected too, which gets no tint in paint().
    if (!isSelected())
        return;

    const auto fb = getFloatBounds();
    g.setColour(Palette::whiteAt90);
    g.drawRoundedRectangle(fb.getX() + 1.0f, fb.getY() + 1.0f, std::max(fb.getWidth() - 2.0f, 0.0f),
                           std::max(fb.getHeight() - 2.0f, 0.0f), cornerSize, 1.0f);
}

//======================================================================================================================
void ClipComponent::mouseDown(const juce::MouseEvent& event)
{
    // The button's presses arrive here through the listener added in the constructor, and deleting
    // a clip should not sound it.
    if (event.eventComponent == &closeButton)
        return;

    const auto shown = getClip();

    if (isDragging && event.getDistanceFromDragStart() > stillDraggingDistance)
        return;

    // The picture of a drag is made when one begins: a pad is played far more often than dragged.
    if (shown != nullptr)
        heldPreview.start(shown->getArrangement().getUid(), shown->getUid());
}

void ClipComponent::takePictureOfCell()
{
    // The fallback picture, of this cell alone, used when beginDrag() can't draw the whole
    // selection.
    const auto area = pictureAreaOf(*this).withHeight(rowHeight);
    dragImage = juce::ScaledImage(translucentCopy(createComponentSnapshot(area, true, snapshotScale)), snapshotScale);
    // Where the cell's corner lies in the image. If the picture begins 100 units into the cell,
    // the corner is at -100, left of the image.
    dragImageOffset = -area.getPosition().toFloat();
    dragPictureStart = {};
}

void ClipComponent::beginDrag()
{
    beginDragAutoRepeat(dragRepeatMs);
    isDragging = true;
    toFront(false);

    const auto shown = getClip();
    auto* track = findTrack();
    auto* parent = getParentComponent();
    auto* lane = dynamic_cast<Utility::ClipDropTarget*>(parent);

    if (shown == nullptr || track == nullptr || lane == nullptr || lane->getTimeline() == nullptr)
    {
        takePictureOfCell();
        return;
    }

    // Works on a copy of the selection. The pressed clip is added in case it isn't selected; if it
    // is, the set holds it once.
    auto clips = selection != nullptr ? selection->getItems() : std::set<ClipPtr> {};
    clips.insert(shown);

    const auto& arrangement = shown->getArrangement();
    const auto isSuggestion = &arrangement == processor.getSuggestArrangement().get()
                              || &arrangement == processor.getVariationsArrangement().get();
    Utility::ClipSelectionComponent picture(processor, lane->getTimeline(), track->shared_from_this(), clips, rowHeight,
                                            !isSuggestion);

    if (picture.getWidth() == 0 || picture.getHeight() == 0)
    {
        takePictureOfCell();
        return;
    }

    // The selection's picture lies with this cell where the cell lies in the lane; of it, the part that the lane
    // shows is taken, with as much again on either side, over all of the selection's rows.
    const auto cellInPicture = picture.getCellPosition(shown);
    // Where the picture's corner lies in the lane. A cell at (300, 40) in the lane and (120, 20)
    // in the picture puts it at (180, 20). Taking this from the lane's visible area on the next
    // line gives that area in picture coordinates.
    const auto pictureOrigin = getPosition() - cellInPicture.roundToInt();
    const auto inLane = pictureAreaOf(*parent) - pictureOrigin;
    const auto area = inLane.withY(0).withHeight(picture.getHeight());
    dragImage = juce::ScaledImage(translucentCopy(picture.createSnapshot(area)), 1.0);
    // Two different offsets: this one is the cell's place in the cropped image, the next its place
    // in the whole picture. With the cell at 120 and the crop beginning at 20, they are 100 and
    // 120.
    dragImageOffset = cellInPicture - area.getPosition().toFloat();
    dragPictureStart = cellInPicture;
}

// Works in steps over several events: the first one past the threshold takes the picture and
// returns, the next one starts the drag and drop, and from then on the events also go to the
// parent.
void ClipComponent::mouseDrag(const juce::MouseEvent& event)
{
    const auto shown = getClip();

    if (shown == nullptr)
        return;

    if (!isDragging)
    {
        if (event.getDistanceFromDragStart() < getDragThreshold())
            return;

        if (event.mouseWasDraggedSinceMouseDown())
        {
            beginDrag();
            repaint();
            return;
        }
    }
    else if (getParentComponent() != nullptr)
    {
        if (!dragStarted)
        {
            dragStarted = true;
            // From the pointer to the image's corner, hence negative. A press 30 into a cell that
            // lies 100 into the image gives -130; if the cell lies 120 into the whole picture, the
            // picture's start is -150.
            const juce::Point<int> offset {
                -(static_cast<int>(event.mouseDownPosition.x) + static_cast<int>(dragImageOffset.x)),
                -static_cast<int>(event.mouseDownPosition.y) - static_cast<int>(dragImageOffset.y)
            };
            // The targets place the dragged clips by the left edge of the whole selection, wherever the image begins.
            const auto pictureStart =
                -(static_cast<int>(event.mouseDownPosition.x) + static_cast<int>(dragPictureStart.x));
            const auto selected = selection != nullptr ? selection->getItems() : std::set<ClipPtr> {};
            Utility::DraggedItemInfo::startClipDrag(shown, selected, *this, offset, dragImage, false,
                                                    static_cast<float>(pictureStart));
        }

        if (!keepVisibleWhileDragging)
        {
            // A move hides the dragged cells; Alt makes it a copy, which leaves them. The lane hides the cells that
            // it makes meanwhile, so that only a change of the key has the selection's cells looked for.
            const auto copying = juce::ModifierKeys::currentModifiers.isAltDown();

            // The exchange stores the new state and returns the old one, so the cells are touched
            // only when Alt changes. The flag makes the first pass act even if the stored state
            // already matches.
            if (std::exchange(draggedCellsShown, copying) != copying || !dragCellsSet)
            {
                dragCellsSet = true;
                setVisible(copying);
                setSelectedCellsVisible(copying);
            }
        }
    }

    if (auto* parent = getParentComponent())
    {
        beginDragAutoRepeat(dragRepeatMs);
        // The parent expects positions in its own coordinates, so the event is converted before it
        // is passed on.
        parent->mouseDrag(event.getEventRelativeTo(parent));
    }

    repaint();
}

bool ClipComponent::isMuteGesture() const
{
    return editTool == static_cast<int>(EditTool::mute);
}

void ClipComponent::toggleMuteOfSelection()
{
    const auto shown = getClip();

    if (shown == nullptr)
        return;

    const UndoManager::ScopedTransaction transaction(processor.getUndoManager(), "ClipComponent::muteSelectedClips");
    // Flips each clip by itself instead of giving all the same state: a muted and an unmuted clip
    // swap.
    const auto toggle = [](Clip& each)
    { each.getProperties().set<bool>(Clip::Keys::mute, !each.isMuted(), ActionContext::userEdit()); };

    // The pressed clip is flipped even if it isn't selected. The loop skips it, since a second
    // flip would undo the first.
    toggle(*shown);

    if (selection != nullptr)
        for (const auto& other : selection->getItems())
            if (other != nullptr && other != shown)
                toggle(*other);

    repaint();
}

void ClipComponent::mouseUp(const juce::MouseEvent& event)
{
    // Must run before isDragging is reset below, because that flag decides whether the distance
    // counts.
    if ((!isDragging || event.getDistanceFromDragStart() < longestMuteClick) && isMuteGesture())
        toggleMuteOfSelection();

    // The release also ends what the clip it shows now sounds, as a press of another way may have started it.
    const auto shown = getClip();
    // Asked before the held preview is stopped, so that the comparison is with the clip that the
    // press started.
    const auto alsoShown = shown != nullptr && !heldPreview.isOf(shown->getArrangement().getUid(), shown->getUid());
    heldPreview.stop();

    if (alsoShown)
        processor.getLivePlaybackEngine().stopPreview(shown->getArrangement().getUid(), shown->getUid());

    // Returns all the drag state to its start, so the next press begins afresh, and lets go of the
    // image.
    isDragging = dragStarted = dragCellsSet = false;
    dragImage = {};
    dragImageOffset = dragPictureStart = {};
    // Brings back the cells that a move hid in mouseDrag(). After a plain click they are visible
    // already.
    setVisible(true);
    setSelectedCellsVisible(true);
}

void ClipComponent::mouseDoubleClick(const juce::MouseEvent&)
{
    auto& parameters = processor.getParameterManager();

    // Written only when it differs, so a double click with the mode already at 0 changes no
    // parameter.
    if (parameters.getValue(ParameterIds::arrangeEditMode) != 0.0f)
        parameters.setValue(ParameterIds::arrangeEditMode, 0.0f);
}

void ClipComponent::mouseEnter(const juce::MouseEvent&)
{
    setHovered(true);
    nameLabel.scrollLabelStart();
}

void ClipComponent::mouseExit(const juce::MouseEvent&)
{
    setHovered(false);
    nameLabel.scrollLabelStop();
}

void ClipComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    Utility::passOnOwnWheel(*this, event, wheel);
}

void ClipComponent::mouseMagnify(const juce::MouseEvent& event, float scale)
{
    Utility::passOnOwnPinch(*this, event, scale);
}

void ClipComponent::setSelectedCellsVisible(bool visible)
{
    auto* parent = getParentComponent();

    if (parent == nullptr || selection == nullptr)
        return;

    // Reaches only cells with the same parent. This cell is left out, as the callers set its
    // visibility themselves.
    for (auto* child : parent->getChildren())
        if (auto* cell = dynamic_cast<ClipComponent*>(child); cell != nullptr && cell != this)
            if (const auto shown = cell->getClip(); shown != nullptr && selection->contains(shown))
                cell->setVisible(visible);
}

//======================================================================================================================
void ClipComponent::onSelectedItemsChanged(const ClipPtr& item, bool selected)
{
    // The base class goes first, as the code below and the repaint may rely on its selected state.
    SyncedMultiSelectable::onSelectedItemsChanged(item, selected);

    if (item != getClip())
        return;

    if (showName)
    {
        // A clip that loses its selection under the pointer keeps its name, in the dimmer colour.
        nameLabel.setVisible(selected || isHovered());
        nameLabel.setColour(juce::Label::textColourId, selected ? Palette::whiteAt90 : Palette::whiteAt50);
    }

    repaint();
}

void ClipComponent::hoveredItemChanged(const ClipPtr& item)
{
    SyncedHoverable::hoveredItemChanged(item);
    closeButton.setVisible(isHovered());

    // A selected cell's name stays visible and bright whatever the pointer does, so hovering
    // changes only unselected ones.
    if (showName && !isSelected())
    {
        nameLabel.setVisible(isHovered());
        nameLabel.setColour(juce::Label::textColourId, Palette::whiteAt50);
    }
}

void ClipComponent::onClipPropertyChanged(Clip&, const std::string& key, const std::any&,
                                          const std::optional<std::any>&)
{
    // Mute counts as well as the name, because the label adds a suffix to a muted clip.
    if (showName && (key == Clip::Keys::name || key == Clip::Keys::mute))
        updateNameLabel();

    repaint();
}

void ClipComponent::onNoteSequencePropertyChanged(NoteSequence& sequence, const std::string&, const std::any&,
                                                  const std::optional<std::any>&)
{
    // refreshContent() reads the state again through refreshNotes(), so later changes of other
    // properties don't rebuild the notes.
    if (sequence.isDetached() != isDetached)
        refreshContent();
}

void ClipComponent::onClipContentChanged(Clip& changed)
{
    // A clip takes the name of the motion it was given. The project's global motion plays every chord of the master
    // tracks but was given to none of them, so they keep their own names: a detected chord, that of its chord.
    if (const auto* sequence = changed.getNoteSequence())
        for (const auto& transform : sequence->getAttachedTransformList())
            if (const auto* motion = dynamic_cast<const MotionTransform*>(transform.get());
                motion != nullptr && !motion->isGlobal())
            {
                // Announced, but no undo step of its own: it follows the edit that changed the motion.
                const auto announceOnly = ActionContext { false, true, false, false };
                changed.getProperties().set<std::string>(Clip::Keys::name, motion->getPatternName().toStdString(),
                                                         announceOnly);
                // The first motion in the list that isn't global gives the name, and later ones
                // are ignored.
                break;
            }

    refreshContent();
}

//======================================================================================================================
void ClipComponent::deleteButtonPressed()
{
    deleteSelectedClips();
}

void ClipComponent::deleteSelectedClips()
{
    const auto shown = getClip();

    if (shown == nullptr)
        return;

    // The selection spans arrangements, and uids count only within one: only this arrangement's selected clips go.
    const auto arrangement = shown->getArrangement().shared_from_this();
    // Begins with the clip of this cell, so that it goes even if it isn't selected; the loop
    // therefore skips it.
    std::vector<Uid> clipUids { shown->getUid() };

    if (selection != nullptr)
        for (const auto& other : selection->getItems())
            if (other != nullptr && other != shown && &other->getArrangement() == arrangement.get())
                clipUids.push_back(other->getUid());

    auto& undoManager = processor.getUndoManager();
    // Read while the clip is still in the arrangement, since its uid leads to no track once it is
    // deleted.
    const auto trackUid = arrangement->getTrackUidOfClip(shown->getUid());
    const auto closeGaps = arrangement == processor.getAnalyseArrangement();

    // Cleared before the deletion, so that the selection doesn't go on holding clips that are
    // gone. The uids were collected above for this reason.
    if (selection != nullptr)
        selection->clearSelection(Utility::SelectionGesture::finished);

    // Has to stay the last statement: the cell may no longer exist when it returns, so no member
    // may be used after it.
    deleteClips(undoManager, arrangement, clipUids, trackUid, closeGaps);
}
} // namespace Orvanta::UI::Components
