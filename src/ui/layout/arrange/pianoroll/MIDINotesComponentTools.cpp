// The editing tools of the note grid: what each mouse gesture and key does under each tool, one undo step a gesture.

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Project.h"
#include "core/sequencer/arrangement/Track.h"
#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/tooltips/TooltipWindowComponent.h"
#include "ui/layout/arrange/pianoroll/MIDIKeysComponent.h"
#include "ui/layout/arrange/pianoroll/MIDINotesComponent.h"
#include "ui/style/Cursors.h"

#include <map>

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;
using Utility::SelectionGesture;

// The names under which this file opens its undo transactions. Drawing, moving and resizing keep
// theirs open in pendingTransaction from one mouse event to the next; the other three belong to
// transactions that end within a single handler.
constexpr auto drawnNoteTransaction = "MIDINotesComponent::drawnNote";
constexpr auto draggingNotesTransaction = "MIDINotesComponent::draggingNotes";
constexpr auto edgeDragTransaction = "MIDINotesComponent::edgeDragNotes";
constexpr auto keyPressedTransaction = "MIDINotesComponent::keyPressed";
constexpr auto deleteNoteTransaction = "MIDIEditor::deleteNote";
constexpr auto deleteNotesTransaction = "MIDIEditor::deleteNotes";

constexpr int previewChannel = 1;
// Doubles as the highest velocity wherever a velocity is clamped.
constexpr int highestKey = 127;

// JUCE's default tolerance is close to an exact comparison, so a delta of 0.001 ticks still counts
// as a change.
bool isAboutZero(double value)
{
    return juce::approximatelyEqual(value, 0.0);
}

// Clamps before narrowing, because a plain cast would wrap: 200 would turn into -56, while here it
// becomes 127.
std::int8_t toDelta(int value)
{
    return static_cast<std::int8_t>(juce::jlimit(-128, 127, value));
}

bool holdsKey(const NoteSequence& sequence, std::uint8_t key)
{
    const auto notes = sequence.getSortedNotes();
    return std::any_of(notes.begin(), notes.end(), [key](const auto& note) { return note->key == key; });
}

/** The notes of a chord that repeat a key another of its notes holds. Of each such pair the one that moved goes, so
    that a note moved onto a key the chord has becomes that note. */
NoteList repeatedKeysOf(const NoteSequence& sequence, const TransformedNotes& moved)
{
    // Matches by uid, since `moved` holds the notes as they were before the change and their keys
    // no longer agree with the sequence.
    const auto wasMoved = [&](const Note& note) {
        return std::any_of(moved.begin(), moved.end(),
                           [&](const auto& each) { return each.sourceUid == note.getUid(); });
    };

    // The one note that stays on each key. If A sits on 60 and B was moved onto 60, B is the one
    // reported, whichever comes first in the sorted notes. If both moved or neither did, the later
    // one is reported.
    std::map<std::uint8_t, std::shared_ptr<Note>> keptByKey;
    NoteList repeated;

    for (auto note : sequence.getSortedNotes())
    {
        // A reference into the map, so the swap below also replaces the note that is kept. The
        // loop variable is a copy of the pointer for the same reason: the swap writes to it.
        auto& kept = keptByKey[note->key];

        if (kept == nullptr)
        {
            kept = note;
            continue;
        }

        if (wasMoved(*kept) && !wasMoved(*note))
            std::swap(kept, note);

        repeated.push_back(note);
    }

    return repeated;
}

// Climbs from the component towards the root and looks at the direct children of each ancestor, so
// the nearest window wins. Null when no ancestor has one.
Components::TooltipWindowComponent* findTooltipWindow(juce::Component& from)
{
    for (auto* parent = from.getParentComponent(); parent != nullptr; parent = parent->getParentComponent())
        for (auto* child : parent->getChildren())
            if (auto* window = dynamic_cast<Components::TooltipWindowComponent*>(child))
                return window;

    return nullptr;
}
} // namespace

juce::MouseCursor MIDINotesComponent::toolCursor() const
{
    switch (tool())
    {
        case NoteTool::erase:
            return Style::getEraserCursor();
        case NoteTool::draw:
            return Style::getPencilCursor();
        case NoteTool::cut:
            return Style::getScissorsCursor();
        case NoteTool::glue:
            return Style::getGlueCursor();
        case NoteTool::select:
        default:
            return juce::MouseCursor::NormalCursor;
    }
}

void MIDINotesComponent::setEditMode(int newTool)
{
    editMode = newTool;
    // Set before anything else can select. The erase tool is left unlocked, so a press with it can
    // still select the note it lands on.
    selectionLocked = tool() == NoteTool::draw || tool() == NoteTool::cut || tool() == NoteTool::glue;

    // The roll sets the tool of every grid at once: an empty selection is not announced again by each of them.
    if (!noteSelection->empty())
        noteSelection->clearSelection(SelectionGesture::finished);
    setMouseCursor(toolCursor());
    applyCursors();
}

// Does nothing while the selection is locked. Callers that clear the selection and then select a
// cell therefore end with an empty selection under the cut and glue tools.
void MIDINotesComponent::select(const NoteComponentPtr& cell)
{
    if (!selectionLocked && cell != nullptr)
        noteSelection->addItem(cell, SelectionGesture::finished);
}

// The selection is shared with the other grids of the roll, so cells that this grid does not hold
// are left out. The result is a copy, which lets callers remove items from the selection while
// they walk it.
std::vector<MIDINotesComponent::NoteComponentPtr> MIDINotesComponent::ownSelectedCells() const
{
    std::vector<NoteComponentPtr> cells;

    for (const auto& cell : *noteSelection)
        if (holdsCell(cell.get()))
            cells.push_back(cell);

    return cells;
}

// True for an empty selection as well, so callers that need something selected test for that
// separately.
bool MIDINotesComponent::selectionIsOwn() const
{
    return std::all_of(noteSelection->begin(), noteSelection->end(),
                       [this](const auto& cell) { return holdsCell(cell.get()); });
}

// The notes as the cells show them now, which in the middle of a drag is ahead of the sequence.
// modelNotesOf gives the state the sequence still holds.
TransformedNotes MIDINotesComponent::getSelectedNotes() const
{
    TransformedNotes notes;

    for (const auto& cell : ownSelectedCells())
        notes.push_back(cell->getNote());

    return notes;
}

// Works on release too: JUCE's mouse-up events report the buttons that were down just before they
// were let go.
bool MIDINotesComponent::isLeftButtonOnly(const juce::MouseEvent& event) const
{
    return event.mods.isLeftButtonDown() && !event.mods.isRightButtonDown() && !event.mods.isMiddleButtonDown();
}

// JUCE keeps originalComponent when an event is converted to another component's coordinates, so
// this tells a press on the bare grid from one that began on a cell.
bool MIDINotesComponent::startedOnGrid(const juce::MouseEvent& event) const
{
    return event.originalComponent == this;
}

// Adds the content offset to reach the ticks that note starts are counted in. Needs a timeline;
// callers check for one first.
double MIDINotesComponent::mouseTicks(float x) const
{
    return timeline->pixelsToTicks(x) + getContentOffset();
}

void MIDINotesComponent::openTransaction(const juce::String& name)
{
    // The old transaction has to end first. With the assignment alone, the new one would be
    // constructed while the old one was still open.
    pendingTransaction.reset();
    pendingTransaction = std::make_unique<ScopedTransaction>(processor.getUndoManager(), name);
}

void MIDINotesComponent::endTransaction()
{
    pendingTransaction.reset();
}

// Called before each edit of the notes, inside the caller's transaction, so that detaching and
// editing are undone together. A chord clip or one already detached is left as it is, which makes
// repeated calls harmless.
void MIDINotesComponent::detachIfNeeded()
{
    // The flag is true for everything that runs inside detachClip and returns to its earlier value
    // afterwards, even if it was already set.
    const juce::ScopedValueSetter<bool> guard(updatingModel, true);

    if (auto* sequence = getSequence(); sequence != nullptr && !sequence->isDetached() && !sequence->isChord())
        sequence->detachClip(true, ActionContext::userEdit());
}

// Makes a note at a point of the grid and returns it, or null without a sequence or timeline or
// when the sequence made none. The caller opens the transaction.
std::shared_ptr<Note> MIDINotesComponent::createNoteAt(int x, int y)
{
    auto* sequence = getSequence();

    if (sequence == nullptr || timeline == nullptr)
        return {};

    detachIfNeeded();
    const auto chordClip = sequence->isChord();
    const auto velocity = static_cast<int>(processor.getProject().getDefaultVelocity() * 127.0f);
    // A chord's notes start at 0 and carry the length -1, which previewLengthOf reads as lasting
    // the whole clip. In other clips the position is snapped first and the content offset added
    // afterwards.
    const auto start =
        chordClip ? 0.0
                  : Utility::ITimeline::snapToMultiple(timeline->pixelsToTicks(x), gridTicks) + getContentOffset();
    // The velocity is at least 1, because MIDI treats a note-on with velocity 0 as a note-off.
    const NoteData data { .key = yToPitch(y),
                          .velocity = static_cast<std::uint8_t>(juce::jlimit(1, highestKey, velocity)),
                          .start = start,
                          .length = chordClip ? -1.0 : static_cast<double>(newNoteLength) };
    return sequence->createNote(data, ActionContext::userEdit()).lock();
}

// Limits the notes as a group, so the intervals and distances between them survive. With keys 60
// and 125, a pitch delta of 5 becomes 2 for both; with the earliest start at 480 and a limit of 0,
// a start delta of -600 becomes -480.
std::pair<int, double> MIDINotesComponent::limitDeltas(const std::vector<TransformedNote>& notes, int pitchDelta,
                                                       double startDelta, double earliest)
{
    if (notes.empty())
        return { pitchDelta, startDelta };

    int lowest = highestKey;
    int highest = 0;
    auto first = notes.front().start;

    for (const auto& note : notes)
    {
        lowest = std::min(lowest, static_cast<int>(note.key));
        highest = std::max(highest, static_cast<int>(note.key));
        first = std::min(first, note.start);
    }

    return { juce::jlimit(-lowest, highestKey - highest, pitchDelta), std::max(startDelta, earliest - first) };
}

// One note per cell in the same order, which changeSelectedNotes relies on when it pairs the two
// lists by index.
TransformedNotes MIDINotesComponent::modelNotesOf(const std::vector<NoteComponentPtr>& cells)
{
    TransformedNotes notes;

    for (const auto& cell : cells)
        notes.push_back(cell->getDragStartNote() ? *cell->getDragStartNote() : cell->getNote());

    return notes;
}

// Sets the cells and the sequence to the same result, counted from the notes the sequence holds.
// Callers open the transaction and detach the clip beforehand, and must not pass a length delta
// that would use up a note, as lengths are not limited here.
bool MIDINotesComponent::changeSelectedNotes(int pitchDelta, int velocityDelta, double startDelta, double lengthDelta)
{
    auto* sequence = getSequence();

    // Refuses a selection that reaches into another grid, rather than moving only this grid's part
    // of it.
    if (sequence == nullptr || noteSelection->empty() || !selectionIsOwn())
        return false;

    // A chord's notes have no start or length of their own, so only key and velocity can change.
    if (sequence->isChord())
        startDelta = lengthDelta = 0.0;

    const auto cells = ownSelectedCells();
    const auto modelNotes = modelNotesOf(cells);
    // Limits against the model notes because a drag has already moved the cells. A note dragged
    // from 480 to 960 brings a delta of 480, which must be added to 480 again and not to 960.
    std::tie(pitchDelta, startDelta) = limitDeltas(modelNotes, pitchDelta, startDelta, 0.0);

    // Tested after the limiting, so a move that is blocked entirely, such as up from key 127,
    // leaves the sequence alone.
    if (pitchDelta == 0 && velocityDelta == 0 && isAboutZero(startDelta) && isAboutZero(lengthDelta))
        return false;

    for (std::size_t index = 0; index < cells.size(); ++index)
    {
        auto moved = modelNotes[index];
        moved.key = static_cast<std::uint8_t>(moved.key + pitchDelta);
        // Velocities are clamped note by note, unlike keys and starts: 120 and 60 raised by 10
        // become 127 and 70.
        moved.velocity = static_cast<std::uint8_t>(juce::jlimit(1, highestKey, moved.velocity + velocityDelta));
        moved.start += startDelta;
        moved.length += lengthDelta;
        cells[index]->setNote(moved);
    }

    // Gets the notes as they were before the change together with the delta. The search for
    // repeated keys has to come after it, because it reads the new keys from the sequence.
    sequence->changeDelta(modelNotes,
                          NoteDelta { .key = toDelta(pitchDelta),
                                      .velocity = toDelta(velocityDelta),
                                      .start = startDelta,
                                      .length = lengthDelta },
                          ActionContext::userEdit());

    // A chord holds each of its keys once.
    if (const auto repeated = sequence->isChord() ? repeatedKeysOf(*sequence, modelNotes) : NoteList {};
        !repeated.empty())
        sequence->deleteSelection(repeated, ActionContext::userEdit());

    return true;
}

// Changes one note at once in its cell and in the sequence, for the cut, glue and edge gestures.
// It does not keep the key within range; those gestures pass a pitch delta of 0.
void MIDINotesComponent::changeNote(NoteComponent& cell, int pitchDelta, int velocityDelta, double startDelta,
                                    double lengthDelta)
{
    auto* sequence = getSequence();

    if (sequence == nullptr)
        return;

    // Has to be a copy taken before editNote, since the sequence is given the note as it was and
    // the cell's note is overwritten below.
    const auto before = cell.getNote();
    auto& note = cell.editNote();
    note.key = static_cast<std::uint8_t>(note.key + pitchDelta);
    note.velocity = static_cast<std::uint8_t>(juce::jlimit(1, highestKey, note.velocity + velocityDelta));
    note.start += startDelta;
    note.length += lengthDelta;
    sequence->changeDelta(TransformedNotes { before },
                          NoteDelta { .key = toDelta(pitchDelta),
                                      .velocity = toDelta(velocityDelta),
                                      .start = startDelta,
                                      .length = lengthDelta },
                          ActionContext::userEdit());
}

// Leaves opening the transaction and detaching the clip to the caller. An empty list does nothing.
void MIDINotesComponent::deleteNotes(const TransformedNotes& notes)
{
    if (auto* sequence = getSequence(); sequence != nullptr && !notes.empty())
        sequence->deleteChordNotes(notes, ActionContext::userEdit());
}

double MIDINotesComponent::previewLengthOf(const TransformedNote& note) const
{
    // A note's own length comes first, then the length of the clip on its track, and one quarter
    // note when no track or clip length can be found.
    if (note.length > 0.0)
        return note.length;

    if (clip != nullptr)
        if (const auto track =
                clip->getArrangement().getTrack(clip->getArrangement().getTrackUidOfClip(clip->getUid())))
            if (const auto clipLength = track->getClipLength(clip->getUid()); clipLength > 0.0)
                return clipLength;

    return Utility::ITimeline::ticksPerQuarterNote;
}

// Plays the cell's note through the engine of the clip's track, as one buffer that holds both the
// note-on and its note-off. Stays silent when the preview parameter is off, nothing is selected in
// the clip selection or no engine is found.
void MIDINotesComponent::previewNote(const NoteComponentPtr& cell)
{
    if (processor.getParameterManager().getValue(ParameterIds::midiNotePreview) <= 0.5f || cell == nullptr
        || clipSelection == nullptr || clipSelection->empty() || clip == nullptr)
        return;

    // The grid's own clip names the track: the selection may hold clips of other pages, whose uids count apart.
    auto* main = processor.getMainArrangement();

    if (main == nullptr || &clip->getArrangement() != main)
        return;

    const auto engines = processor.getPlaybackEngineManager();
    auto* engine = engines != nullptr ? engines->findEngineForTrack(main->getTrackUidOfClip(clip->getUid())) : nullptr;
    const auto sampleRate = processor.getSampleRate();

    // Without a real sample rate the position of the note-off could not be worked out.
    if (engine == nullptr || sampleRate <= 1.0)
        return;

    const auto& note = cell->getNote();
    const auto bpm = juce::jmax(1.0, processor.getTransport().getBpm());
    // Half a quarter note at 48000 Hz and 120 bpm gives 48000 * 0.5 / 120 * 60 = 12000 samples.
    // The minimum of 2 keeps the note-off behind the note-on at sample 1, and the floor on the
    // tempo avoids a division by zero.
    const auto offSample =
        juce::jmax(2, static_cast<int>(sampleRate * (previewLengthOf(note) / Utility::ITimeline::ticksPerQuarterNote)
                                       / bpm * 60.0));
    juce::MidiBuffer midi;

    // A cell dragged to another key may still be sounding on the old one, so that key is ended at
    // sample 0, before the new one starts.
    if (lastPreviewed.lock() == cell && lastPreviewedPitch != note.key)
        midi.addEvent(juce::MidiMessage::noteOff(previewChannel, lastPreviewedPitch, 1.0f), 0);

    midi.addEvent(juce::MidiMessage::noteOn(previewChannel, note.key, note.velocity), 1);
    midi.addEvent(juce::MidiMessage::noteOff(previewChannel, note.key, 1.0f), offSample);
    engine->queueMidi(midi);
    // Held weakly, so a preview does not keep a cell alive after the grid lets it go.
    lastPreviewed = cell;
    lastPreviewedPitch = note.key;
}

void MIDINotesComponent::showDragTip(const juce::MouseEvent& event, NoteComponent& cell)
{
    if (auto* window = findTooltipWindow(*this))
        window->displayTip(event.getScreenPosition(), cell.getTooltip());
}

void MIDINotesComponent::hideDragTip()
{
    if (auto* window = findTooltipWindow(*this))
        window->hideTip();
}

// Ends the selection that a pencil press was allowed for its drag. The start notes are cleared
// first, because once the selection is empty these cells can no longer be found through it.
void MIDINotesComponent::releasePencilSelection()
{
    for (const auto& cell : ownSelectedCells())
        cell->clearDragStartNote();

    selectionLocked = true;
    noteSelection->clearSelection(SelectionGesture::finished);
}

// Puts a hidden copy where each selected note was when the gesture began. The drag shows the
// copies while Alt is down, and the release creates notes from them.
void MIDINotesComponent::makeCopyCells()
{
    for (const auto& cell : ownSelectedCells())
    {
        const auto& original = cell->getDragStartNote() ? *cell->getDragStartNote() : cell->getNote();
        auto copy = std::make_unique<NoteComponent>(*this, original, *noteSelection);
        // Lets the pointer through to whatever lies beneath, so a copy never takes over the
        // gesture.
        copy->setInterceptsMouseClicks(false, false);
        copy->setDetached(cell->isDetached());
        copy->setBounds(boundsOf(original));
        // Adds the copy without showing it; it stays invisible until a drag event with Alt down.
        addChildComponent(*copy);
        copy->toBack();
        copyCells.push_back(std::move(copy));
    }
}

void MIDINotesComponent::deleteCopyCells()
{
    // Destroying the copies also takes them off the grid, as a JUCE component leaves its parent in
    // its destructor.
    copyCells.clear();
}

/** JUCE asks the window whether it is minimised for every showing component that moves: a round trip to the display
    server for each of thousands of dragged notes. Hidden while they move, they only ask to be repainted. */
void MIDINotesComponent::placeMovedCells(const std::vector<NoteComponentPtr>& cells, const NoteComponent& grabbed)
{
    const auto* sequence = getSequence();
    const auto chordClip = sequence != nullptr && sequence->isChord();

    // The grabbed cell, which the pointer is holding, stays showing through the move.
    for (const auto& moved : cells)
        if (moved.get() != &grabbed)
            moved->setVisible(false);

    for (const auto& moved : cells)
        positionNoteComponent(moved->getNote(), *moved, chordClip);

    // Every cell in the list ends up visible, whatever it was before the call.
    for (const auto& moved : cells)
        moved->setVisible(true);
}

void MIDINotesComponent::highlightDraggedPitches()
{
    if (keys == nullptr)
        return;

    // A set, so notes that share a pitch light one key.
    std::set<std::uint8_t> pitches;

    for (const auto& cell : ownSelectedCells())
        pitches.insert(cell->getNote().key);

    keys->highlightedPitches = std::move(pitches);
    keys->repaint();
}

//======================================================================================================================
// Presses on the empty grid.

void MIDINotesComponent::mouseMove(const juce::MouseEvent& event)
{
    // The pointer is on a note that the grid draws: its cell takes over, with its tip, cursor and edges.
    if (startedOnGrid(event))
        if (const auto index = noteIndexAt(event.getPosition()))
            cellFor(*index);
}

void MIDINotesComponent::mouseDown(const juce::MouseEvent& event)
{
    if (!startedOnGrid(event))
        return;

    // Still holds the cell of the last gesture, which mouseUp keeps for a double-click. Left in
    // place, it would receive the drags of this new press.
    forwardedPress = nullptr;

    // A press that came before the cell under it could take the pointer.
    if (forwardPressToNote(event) || !isLeftButtonOnly(event))
        return;

    noteSelection->clearSelection(SelectionGesture::finished);

    if (tool() != NoteTool::draw)
        return;

    // Stays open until mouseUp, so drawing the note and dragging out its length are undone as one
    // step.
    openTransaction(drawnNoteTransaction);
    drawnNote = createNoteAt(event.x, event.y);

    // Finds the new note by uid among the notes shown, which must already include it at this
    // point. If it is not shown, there is no cell and no preview.
    if (drawnNote != nullptr)
        for (std::size_t index = 0; index < shownNotes.size(); ++index)
            if (shownNotes[index].sourceUid == drawnNote->getUid())
            {
                previewNote(cellFor(index));
                break;
            }
}

void MIDINotesComponent::mouseDoubleClick(const juce::MouseEvent& event)
{
    if (startedOnGrid(event) && forwardedPress != nullptr)
        forwardedPress->mouseDoubleClick(event.getEventRelativeTo(forwardedPress));
}

void MIDINotesComponent::mouseDrag(const juce::MouseEvent& event)
{
    if (startedOnGrid(event) && forwardedPress != nullptr)
    {
        // The event is converted because the cell or edge expects positions in its own
        // coordinates.
        forwardedPress->mouseDrag(event.getEventRelativeTo(forwardedPress));
        return;
    }

    if (!isLeftButtonOnly(event) || !startedOnGrid(event) || timeline == nullptr)
        return;

    auto* sequence = getSequence();

    switch (tool())
    {
        case NoteTool::select:
        {
            rubberBanding = true;
            const auto from = event.getMouseDownPosition();
            const auto to = event.getPosition();
            // Built from two opposite corners in either order, so the band can be dragged in any
            // direction.
            const auto area = juce::Rectangle<int>(from, to);
            rubberBand = area.toFloat();

            // A band without width or height catches nothing, so a perfectly level drag selects no
            // notes.
            const auto inBand = [&area](juce::Rectangle<int> bounds)
            { return !area.isEmpty() && !bounds.isEmpty() && area.intersects(bounds); };

            // Notes that the band has left are dropped before new ones join, so the selection
            // follows the band as it shrinks too.
            for (const auto& cell : ownSelectedCells())
                if (!cell->isVisible() || !inBand(cell->getBounds()))
                    noteSelection->removeItem(cell, SelectionGesture::finished);

            if (selectionLocked || sequence == nullptr)
                break;

            // Only the notes under the band get cells.
            const auto chordClip = sequence->isChord();
            const auto offset = getContentOffset();
            // The range narrows the notes by time only; the rows are checked by inBand for each
            // note.
            const auto [first, last] = shownIndicesIn(area);

            for (auto index = first; index < last; ++index)
            {
                const auto& note = shownNotes[index];
                const auto& cell = cellOfShown[index];
                // A cell's own bounds are used where there is one, otherwise they are worked out.
                // Outside chords, a note without a positive length gets an empty rectangle, which
                // the band never catches.
                const auto bounds = cell != nullptr                  ? cell->getBounds()
                                    : chordClip || note.length > 0.0 ? boundsOf(note, offset, chordClip)
                                                                     : juce::Rectangle<int>();

                if (inBand(bounds) && (cell == nullptr || cell->isVisible()))
                    select(cellFor(index));
            }
            break;
        }
        case NoteTool::erase:
        {
            if (sequence == nullptr)
                break;

            // Cells are tried before the notes that the grid draws itself. The note is returned by
            // value, because deleting it can change the lists it was found in.
            const auto swept = [&]() -> std::optional<TransformedNote>
            {
                for (const auto& cell : noteCells)
                    if (cell->isVisible() && cell->getBounds().contains(event.getPosition()))
                        return cell->getNote();

                if (const auto index = noteIndexAt(event.getPosition()))
                    return shownNotes[*index];

                return std::nullopt;
            }();

            if (swept)
            {
                // A press on the empty grid opens a transaction only for the draw tool, so erasing
                // needs its own here.
                const ScopedTransaction transaction(processor.getUndoManager(), deleteNotesTransaction);
                detachIfNeeded();
                deleteNotes({ *swept });
            }
            break;
        }
        case NoteTool::draw:
        {
            // The slight movement of a plain click does not count, so a click leaves the note at
            // the length it was made with.
            if (drawnNote == nullptr || sequence == nullptr || !event.mouseWasDraggedSinceMouseDown())
                break;

            const auto end = Utility::ITimeline::snapToMultiple(mouseTicks(event.position.x), gridTicks);

            // A pointer at or before the start is ignored, which keeps the length above zero. For
            // a note at 480 with length 480, a pointer at 1440 gives a delta of 1440 - 960 = 480
            // and so a length of 960.
            if (end > drawnNote->start)
            {
                const auto delta = end - (drawnNote->start + drawnNote->length);

                if (!isAboutZero(delta))
                {
                    sequence->changeDelta(NoteList { drawnNote }, NoteDelta { .length = delta },
                                          ActionContext::userEdit());
                    // Read after the change, when the note carries its new length; the next note
                    // drawn starts out with it.
                    newNoteLength = static_cast<float>(drawnNote->length);
                }
            }
            break;
        }
        // These two act on the press on a note, so dragging over the grid does nothing.
        case NoteTool::cut:
        case NoteTool::glue:
        default:
            break;
    }

    repaint();
}

void MIDINotesComponent::mouseUp(const juce::MouseEvent& event)
{
    if (!startedOnGrid(event))
        return;

    // Kept for a double-click, which comes after the release.
    if (forwardedPress != nullptr)
    {
        forwardedPress->mouseUp(event.getEventRelativeTo(forwardedPress));
        return;
    }

    if (tool() == NoteTool::select || tool() == NoteTool::draw)
        rubberBanding = false;

    drawnNote.reset();
    rubberBand = {};
    // Closes what a pencil press opened; without an open transaction it has no effect.
    endTransaction();
    repaint();
}

// Drawn here and not in paint, so that the cells do not cover the band.
void MIDINotesComponent::paintOverChildren(juce::Graphics& g)
{
    if (!rubberBanding)
        return;

    g.setColour(juce::Colours::white.withAlpha(0.1f));
    g.fillRoundedRectangle(rubberBand, 1.0f);
    g.setColour(juce::Colours::white.withAlpha(0.7f));
    g.drawRoundedRectangle(rubberBand, 1.0f, 1.0f);
}

bool MIDINotesComponent::keyPressed(const juce::KeyPress& key)
{
    // Declared before any change, so that detaching the clip and the edit that follows share one
    // undo step.
    const ScopedTransaction transaction(processor.getUndoManager(), keyPressedTransaction);
    const auto keyCode = key.getKeyCode();
    // False when cells of another grid are selected too; the keys below then change nothing here.
    const auto hasOwnSelection = getSequence() != nullptr && !noteSelection->empty() && selectionIsOwn();

    if (keyCode == juce::KeyPress::deleteKey || keyCode == juce::KeyPress::backspaceKey)
    {
        if (hasOwnSelection)
        {
            detachIfNeeded();
            // The notes are read after the detach, so they are the ones the cells hold once the
            // clip stands on its own.
            deleteNotes(getSelectedNotes());
            noteSelection->clearSelection(SelectionGesture::finished);
        }
        // The key counts as handled even with nothing to delete, so JUCE does not pass it on to
        // the parent components.
        return true;
    }

    if (keyCode == juce::KeyPress::upKey || keyCode == juce::KeyPress::downKey)
    {
        const auto pitchDelta = keyCode == juce::KeyPress::upKey ? 1 : -1;

        // At the top or bottom key nothing moves, and a clip that follows the master track goes on following it.
        if (hasOwnSelection && limitDeltas(modelNotesOf(ownSelectedCells()), pitchDelta, 0.0, 0.0).first != 0)
        {
            detachIfNeeded();
            changeSelectedNotes(pitchDelta, 0, 0.0, 0.0);
        }
        return true;
    }

    return false;
}

//======================================================================================================================
// Gestures that begin on a note.

void MIDINotesComponent::mouseDownNoteComponent(const juce::MouseEvent& event, const NoteComponentPtr& cell)
{
    // Prepares what a drag or the release will need, and carries out the erase, cut and glue tools
    // at once.
    if (!isLeftButtonOnly(event))
        return;

    previewNote(cell);

    if (tool() == NoteTool::draw)
    {
        // The second press of a double-click opens no transaction and selects nothing;
        // mouseDoubleClickNoteComponent deletes the note.
        if (event.getNumberOfClicks() > 1)
            return;

        // Lifts the pencil's lock so that this note can be selected and dragged.
        // releasePencilSelection sets it again on release.
        selectionLocked = false;
        noteSelection->clearSelection(SelectionGesture::finished);
    }

    openTransaction(draggingNotesTransaction);

    // A press on a note that is already selected keeps the whole selection, so a group can be
    // dragged by any of its notes.
    if (!noteSelection->contains(cell))
    {
        noteSelection->clearSelection(SelectionGesture::finished);
        select(cell);
    }

    // The selection to restore once a drag has ended.
    dragSnapshot = noteSelection->getItems();

    // Records each note before it moves. The release measures the drag against these, and
    // modelNotesOf treats them as the state of the sequence.
    for (const auto& selected : ownSelectedCells())
        selected->setDragStartNote();

    auto* sequence = getSequence();

    if (sequence == nullptr || timeline == nullptr)
        return;

    switch (tool())
    {
        case NoteTool::erase:
            noteSelection->clearSelection(SelectionGesture::finished);
            select(cell);
            detachIfNeeded();
            // Only the pressed note goes, even when it was part of a larger selection.
            deleteNotes({ cell->getNote() });
            break;

        case NoteTool::cut:
        {
            // A chord's notes last the whole chord and have no length of their own to cut.
            if (sequence->isChord())
                break;

            const auto at =
                Utility::ITimeline::snapToMultiple(mouseTicks(event.getEventRelativeTo(this).position.x), gridTicks);
            const auto& note = cell->getNote();

            // Both comparisons are strict, so neither half can come out empty.
            if (note.start < at && at < note.getEnd())
            {
                detachIfNeeded();
                const auto pressed = cell->getNote();
                // For a note from 480 to 1440 cut at 960, the new note runs from 960 for 480
                // ticks, and the pressed one changes by 960 - 1440 = -480. Both use the copy, as
                // changeNote alters the cell's note.
                sequence->createNote(
                    { .key = pressed.key, .velocity = pressed.velocity, .start = at, .length = pressed.getEnd() - at },
                    ActionContext::userEdit());
                changeNote(*cell, 0, 0, 0.0, at - pressed.getEnd());
                noteSelection->clearSelection(SelectionGesture::finished);
                select(cell);
            }
            break;
        }

        case NoteTool::glue:
        {
            if (sequence->isChord())
                break;

            detachIfNeeded();
            const auto pressed = cell->getNote();
            const auto end = pressed.getEnd();
            const auto& played = sequence->getTransformedNotes();
            // Looks for a different note on the same key that starts where this one ends. The
            // comparison is approximate because an end is a sum of two doubles.
            const auto next = std::find_if(played.begin(), played.end(),
                                           [&](const auto& note)
                                           {
                                               return juce::approximatelyEqual(note.start, end)
                                                      && note.key == pressed.key && note.sourceUid != pressed.sourceUid;
                                           });

            if (next != played.end())
            {
                // Copied before the deletion, which can change the list that `next` points into.
                // Gluing 0 to 480 with 480 to 960 deletes the second note and lengthens the first
                // by 960 - 480 = 480.
                const auto other = *next;
                deleteNotes({ other });
                changeNote(*cell, 0, 0, 0.0, other.getEnd() - end);
            }

            noteSelection->clearSelection(SelectionGesture::finished);
            select(cell);
            break;
        }

        case NoteTool::select:
        case NoteTool::draw:
        default:
            break;
    }
}

void MIDINotesComponent::mouseDoubleClickNoteComponent(const juce::MouseEvent&, const NoteComponentPtr& cell)
{
    if (tool() != NoteTool::draw || getSequence() == nullptr)
        return;

    // Closes any open gesture first, so the deletion is an undo step of its own.
    endTransaction();
    const ScopedTransaction transaction(processor.getUndoManager(), deleteNoteTransaction);
    detachIfNeeded();
    deleteNotes({ cell->getNote() });
}

void MIDINotesComponent::mouseUpNoteComponent(const juce::MouseEvent& event, const NoteComponentPtr& cell)
{
    juce::ignoreUnused(cell);

    if (!isLeftButtonOnly(event))
        return;

    // The second release of a double-click only clears up; the deletion follows in the
    // double-click handler.
    if (tool() == NoteTool::draw && event.getNumberOfClicks() > 1)
    {
        releasePencilSelection();
        endTransaction();
        return;
    }

    if (draggingNotes)
    {
        draggingNotes = false;
        hideDragTip();
        dragShadows.clear();

        if (keys != nullptr)
        {
            keys->highlightedPitches.clear();
            keys->repaint();
        }

        const auto cells = ownSelectedCells();

        if (getSequence() != nullptr && !cells.empty())
        {
            // A drag moves all selected notes by the same deltas, so the first one speaks for all
            // of them. If it went from key 60 to 64, each selected note is raised by 4 from its
            // start note.
            const auto& first = cells.front();

            if (const auto& start = first->getDragStartNote())
            {
                const auto& now = first->getNote();
                changeSelectedNotes(now.key - start->key, now.velocity - start->velocity, now.start - start->start,
                                    now.length - start->length);
            }
        }

        // The originals have moved by now, so creating the copies fills the places they left. Alt
        // counts if it is down in the event or at this moment.
        if (auto* sequence = getSequence();
            sequence != nullptr && (event.mods.isAltDown() || juce::ModifierKeys::currentModifiers.isAltDown()))
            for (const auto& copy : copyCells)
            {
                const auto& note = copy->getNote();

                // Where a chord's note stayed on its key, the chord has the copy already.
                if (sequence->isChord() && holdsKey(*sequence, note.key))
                    continue;

                sequence->createNote(
                    { .key = note.key, .velocity = note.velocity, .start = note.start, .length = note.length },
                    ActionContext::userEdit());
            }

        deleteCopyCells();

        // Restores the selection after this event has been dealt with. The grid may be gone by
        // then, hence the weak reference.
        juce::MessageManager::callAsync(
            [grid = juce::WeakReference<MIDINotesComponent>(this)]
            {
                if (grid == nullptr)
                    return;

                grid->noteSelection->clearSelection(SelectionGesture::finished);

                // Takes the snapshot out of the grid, so it no longer keeps the cells alive. Under
                // the pencil the lock is back on by now, and nothing is selected again.
                for (const auto& kept : std::exchange(grid->dragSnapshot, {}))
                    if (grid->holdsCell(kept.get()) && kept->isVisible())
                        grid->select(kept);
            });
    }

    // Only after changeSelectedNotes, which needs the start notes to work from.
    for (const auto& selected : ownSelectedCells())
        selected->clearDragStartNote();

    if (tool() == NoteTool::draw)
        releasePencilSelection();

    // Comes last, so the move, the removal of repeated chord keys and the Alt copies are one undo
    // step.
    endTransaction();
    repaint();
}

// Moves the selected cells with the pointer. The sequence keeps the old positions until
// mouseUpNoteComponent passes on the total move.
void MIDINotesComponent::mouseDragNoteComponent(const juce::MouseEvent& event, const NoteComponentPtr& cell)
{
    if (!isLeftButtonOnly(event) || (tool() != NoteTool::select && tool() != NoteTool::draw) || noteSelection->empty()
        || timeline == nullptr)
        return;

    auto* sequence = getSequence();
    const auto position = event.getEventRelativeTo(this).getPosition();

    // The first drag event only records where things stand; cells begin to move with the next one.
    if (!draggingNotes)
    {
        draggingNotes = true;
        dragStartBounds = cell->getBounds();
        grabOffset = position - dragStartBounds.getCentre();
        deleteCopyCells();
        dragShadows.clear();

        for (const auto& selected : ownSelectedCells())
            dragShadows.push_back(selected->getBounds());

        // A clip still to be detached gets its copies later, once the first real move has detached
        // it.
        if (sequence != nullptr && (sequence->isDetached() || sequence->isChord()))
            makeCopyCells();
    }
    else
    {
        if (tool() != NoteTool::draw)
            for (const auto& copy : copyCells)
                copy->setVisible(event.mods.isAltDown());

        const auto chordClip = sequence != nullptr && sequence->isChord();
        // The left edge the cell would have with the pointer holding the same spot. For a cell at
        // x 100, 40 wide and grabbed at 110, the offset from the centre is -10; a pointer at 150
        // gives 150 + 10 - 20 = 140.
        const auto left = position.x - grabOffset.x - dragStartBounds.getWidth() / 2;
        const auto at =
            Utility::ITimeline::snapToMultiple(timeline->pixelsToTicks(left), gridTicks) + getContentOffset();
        // Counted from where the cell is now and not from where the drag began, since each event
        // moves it on.
        auto timeDelta = chordClip ? 0.0 : at - cell->getNote().start;
        auto pitchDelta = static_cast<int>(yToPitch(position.y)) - static_cast<int>(cell->getNote().key);

        if (isAboutZero(timeDelta) && pitchDelta == 0)
        {
            showDragTip(event, *cell);
            return;
        }

        // Waits until a note really changes place, so that merely nudging the pointer does not
        // detach the clip.
        if (sequence != nullptr && !sequence->isDetached() && !chordClip)
        {
            detachIfNeeded();

            if (copyCells.empty())
                makeCopyCells();
        }

        const auto cells = ownSelectedCells();
        TransformedNotes shown;

        for (const auto& selected : cells)
            shown.push_back(selected->getNote());

        // The notes are limited together, so the whole group stops when one of them reaches tick 0
        // or the last key.
        std::tie(pitchDelta, timeDelta) = limitDeltas(shown, pitchDelta, timeDelta, 0.0);

        for (const auto& selected : cells)
        {
            auto& note = selected->editNote();
            note.key = static_cast<std::uint8_t>(note.key + pitchDelta);
            note.start += timeDelta;
        }

        placeMovedCells(cells, *cell);
        updateTimelinePosition();

        // Plays the grabbed note only when its pitch changes, not while it slides along the time
        // axis.
        if (pitchDelta != 0)
            previewNote(cell);

        repaint();
    }

    highlightDraggedPitches();

    if (draggingNotes)
        showDragTip(event, *cell);
}

//======================================================================================================================
// Resizing a note by one of its edges.

void MIDINotesComponent::edgeDragNotes(const NoteComponentPtr& cell)
{
    // Remains open over all the resize steps until endEdgeDrag.
    openTransaction(edgeDragTransaction);

    if (!noteSelection->contains(cell))
    {
        noteSelection->clearSelection(SelectionGesture::finished);
        select(cell);
    }
}

// Turns the bounds proposed for a dragged edge into snapped ticks, applies them to the note and
// returns the matching pixels. Unlike a move, each step goes to the sequence straight away. Row
// and height pass through unchanged.
juce::Rectangle<int> MIDINotesComponent::constrainEdgeDrag(juce::Rectangle<int> proposed, juce::Rectangle<int>,
                                                           bool stretchingLeft, bool, NoteComponent& cell)
{
    if (timeline == nullptr)
        return proposed;

    const auto offset = getContentOffset();
    auto start = timeline->pixelsToTicks(proposed.getX()) + offset;
    auto end = timeline->pixelsToTicks(proposed.getRight()) + offset;
    const auto note = cell.getNote();

    // The dragged edge stops one grid step from the other. For a note from 480 to 1440, the left
    // edge gets no further than 1200 and the right edge no nearer than 720.
    if (stretchingLeft)
        start = std::min(start, note.start + note.length - gridTicks);
    else
        end = std::max(end, note.start + gridTicks);

    start = Utility::ITimeline::snapToMultiple(start, gridTicks);
    end = Utility::ITimeline::snapToMultiple(end, gridTicks);

    // The other selected notes move their starts with this one's, and none of them may start before tick 0.
    TransformedNotes moved { note };

    for (const auto& other : ownSelectedCells())
        moved.push_back(other->getNote());

    // With this note at 960 and another selected at 240, dragging the start to 480 asks for -480
    // but is held to -240, so the start becomes 720.
    start = note.start + limitDeltas(moved, 0, start - note.start, 0.0).second;
    const auto xs = timeline->ticksToPixels(start - offset);
    const auto xe = timeline->ticksToPixels(end - offset);

    if (getSequence() != nullptr)
    {
        const auto startDelta = start - note.start;
        const auto lengthDelta = std::max(gridTicks, end - start) - note.length;

        if (!isAboutZero(startDelta) || !isAboutZero(lengthDelta))
        {
            detachIfNeeded();
            changeNote(cell, 0, 0, startDelta, lengthDelta);

            // The length reached here also becomes that of the next note drawn.
            if (!isAboutZero(lengthDelta))
                newNoteLength = static_cast<float>(cell.getNote().length);

            // The others change by the same amount, but end no shorter than newNoteLength. When
            // this note grows from 480 to 960, one of 240 becomes 960 and one of 1200 becomes
            // 1680.
            for (const auto& other : ownSelectedCells())
                if (other.get() != &cell)
                    changeNote(*other, 0, 0, startDelta,
                               std::max(static_cast<double>(newNoteLength) - other->getNote().length, lengthDelta));
        }
    }

    // Rounds both edges and takes the width from them, so the right edge lands on its own nearest
    // pixel. Edges at 10.4 and 20.6 give x 10 and width 11, where rounding the width of 10.2 would
    // end a pixel short.
    const auto x = juce::roundToInt(std::min(xs, xe));
    const auto width = juce::roundToInt(std::min(xs, xe) + std::max(xe - xs, 0.0f)) - x;
    return { x, proposed.getY(), width, proposed.getHeight() };
}

void MIDINotesComponent::endEdgeDrag(const NoteComponentPtr&)
{
    endTransaction();
}
} // namespace Orvanta::UI::Layout
