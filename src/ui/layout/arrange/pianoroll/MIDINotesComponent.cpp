/*
 * Shows a clip's notes on pitch rows over a timeline and keeps interactive cells for some of them.
 * updateNoteComponents() rebuilds shownNotes, sorted by start, with the parallel cellOfShown, and
 * updateTimelinePosition() then places the cells. A note without a visible cell is painted by the
 * grid itself; cellFor() makes its cell once a press or a caller needs one, and
 * releaseCellsOutOfView() drops it again. Changes to the note sequence arrive through an observer
 * and take the same path. The binary searches need the sorted lists and their longest note lengths
 * to be refreshed together.
 */
#include "ui/layout/arrange/pianoroll/MIDINotesComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/layout/arrange/pianoroll/MIDIKeysComponent.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;

const juce::Colour backgroundColour { 0xFF121212 };
const juce::Colour whiteRowColour { 0xFF212121 };
const juce::Colour blackRowColour { 0xFF191919 };
const juce::Colour chordNoteBoxColour = juce::Colour(0xFF5592E3).withAlpha(0.2f);
const juce::Colour draggedPitchColour = juce::Colours::white.withAlpha(0.15f);
const juce::Colour barLineColour { 0xFF343A41 };
const juce::Colour beatLineColour = barLineColour.withAlpha(0.5f);

constexpr int numOctaves = 8;

/** Lines closer together than this would hide the rows behind them: where bars are narrower, the grid draws a line
    every second, fourth, ... bar, and beat lines only where a beat is at least this wide. */
constexpr float minimumLineSpacing = 6.0f;

/** A note drawn no wider than this has no room for its rounded ends or its velocity bar. */
constexpr int plainNoteWidth = 2;

bool isBlackKey(int pitchClass)
{
    return pitchClass == 1 || pitchClass == 3 || pitchClass == 6 || pitchClass == 8 || pitchClass == 10;
}

// Takes a copy, so the sequence's own order is untouched. The sort is stable: notes with the same
// start keep their relative order, which settles which one is drawn on top and which one
// findUnclaimed() meets first.
TransformedNotes sortedByStart(TransformedNotes notes)
{
    std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) { return a.start < b.start; });
    return notes;
}

// The clip does not name its track, so the arrangement is asked by uid. The result can be null,
// which getContentOffset() treats as an offset of zero.
std::shared_ptr<Track> trackOf(const Clip& clip)
{
    auto& arrangement = clip.getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(clip.getUid()));
}
} // namespace

MIDINotesComponent::MIDINotesComponent(Plugin::PluginAudioProcessor& owner, MIDIKeysComponent* keysColumn,
                                       Utility::ITimeline* timelineToUse, Utility::ClipSelection* clips,
                                       Components::NoteSelection* notes)
    : ITimelineItem(timelineToUse), processor(owner), keys(keysColumn), clipSelection(clips), noteSelection(notes)
{
    setWantsKeyboardFocus(true);

    if (noteSelection != nullptr)
        noteSelectionObservation.emplace(*this, *noteSelection);

    // No clip is set yet, so this merely leaves the note lists empty, and the placement below
    // returns at once.
    updateNoteComponents();
    updateTimelinePosition();
}

MIDINotesComponent::~MIDINotesComponent()
{
    pendingTransaction.reset();
    copyCells.clear();
    // Observation ends before the cells are deselected below, so that the removals do not call
    // back into a grid that is being destroyed.
    noteSelectionObservation.reset();

    // The selection may outlive the grid: it must not keep cells whose grid is gone.
    if (noteSelection != nullptr)
        for (const auto& cell : noteCells)
            if (noteSelection->contains(cell))
                noteSelection->removeItem(cell, Utility::SelectionGesture::continues);
}

// Null without a clip and for a clip holding another kind of content. The other methods take null
// to mean that there is nothing to show.
NoteSequence* MIDINotesComponent::getSequence() const
{
    return clip != nullptr && clip->getContentType() == Clip::ContentType::noteSequence ? clip->getNoteSequence()
                                                                                        : nullptr;
}

void MIDINotesComponent::setClip(std::shared_ptr<Clip> newClip, bool update)
{
    if (newClip != nullptr)
    {
        // Setting the same clip again keeps its cells and the selection, and only renews the
        // observation and the source notes. For another clip the cells go first, while the old
        // clip is still in place.
        if (newClip != clip)
            removeAllNoteComponents();

        clip = std::move(newClip);
        sequenceObservation.reset();

        if (auto* sequence = getSequence())
        {
            sequenceObservation = std::make_unique<ScopedObserver<MIDINotesComponent, NoteSequence>>(*this, *sequence);
            // The source notes and the key tints are refreshed even when update is false.
            // shownNotes, however, keeps its former content until updateNoteComponents() runs, so
            // a caller passing false has to see to that later.
            updateKeysNotes(update);
        }
    }
    else
    {
        removeAllNoteComponents();
        clip.reset();
        sequenceObservation.reset();
    }

    if (update)
    {
        updateNoteComponents();
        updateTimelinePosition();
    }
}

// The tick position within the clip's content that lies at the grid's left edge. Drawing subtracts
// it from note starts, and hit tests add it to pointer positions.
double MIDINotesComponent::getContentOffset() const
{
    if (clip == nullptr)
        return 0.0;

    const auto track = trackOf(*clip);
    return track != nullptr ? track->getClipContentOffset(clip->getUid()) : 0.0;
}

std::uint8_t MIDINotesComponent::yToPitch(int y) const
{
    // Subtracting half a row before rounding makes a whole row map to one pitch. With rows of 10
    // pixels, y = 14 gives 0.9, so row 1 and pitch 119, while y = 9 gives 0.4 and stays on pitch
    // 120. A grid without height counts as row 0, and the limits catch positions above or below
    // the rows.
    const auto rows = rowHeight > 0.0f ? std::lround((y - rowHeight * 0.5f) / rowHeight) : 0L;
    return static_cast<std::uint8_t>(juce::jlimit<long>(lowestPlaceablePitch, highestPlaceablePitch, topPitch - rows));
}

// Convenience for a single note. Loops use the overload below, so that the track lookup behind the
// content offset is made once and not per note.
juce::Rectangle<int> MIDINotesComponent::boundsOf(const TransformedNote& note) const
{
    const auto* sequence = getSequence();
    return boundsOf(note, getContentOffset(), sequence != nullptr && sequence->isChord());
}

juce::Rectangle<int> MIDINotesComponent::boundsOf(const TransformedNote& note, double offset, bool chordClip) const
{
    if (timeline == nullptr || note.length == 0.0 || note.start < 0.0)
        return {};

    // A note shorter than a pixel at this zoom still shows, as one pixel.
    const auto x = timeline->ticksToPixelsRounded(note.start - offset);
    const auto rounded = timeline->ticksToPixelsRounded(note.length);
    // A chord's notes ignore their own start and length and fill the grid's width. For other
    // notes, a length of 0.3 pixels rounds to 0 and is raised to 1; a negative length is passed
    // through as it is.
    const auto width = chordClip ? getWidth() : (note.length > 0.0 ? std::max(1, rounded) : rounded);
    return { chordClip ? 0 : x, static_cast<int>((topPitch - note.key) * rowHeight), width,
             static_cast<int>(rowHeight) };
}

TransformedNotes MIDINotesComponent::getDisplayNotes() const
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return {};

    auto notes = sortedByStart(sequence->isChord() ? sequence->getSlaveChordNotes() : sequence->getTransformedNotes());

    // A note that begins before the offset is dropped whole, even if it would still sound past it:
    // with an offset of 960, a note from 900 to 1200 is not shown.
    if (const auto offset = getContentOffset(); offset > 0.0)
        std::erase_if(notes, [offset](const auto& note) { return note.start < offset; });

    return notes;
}

// Reads the notes as they are stored, before any transformation, except for a chord, which
// supplies its slave chord notes. sourceNotes keeps the sequence's order for getChordNoteBoxes(),
// while the sorted copy and the longest length serve the search in paintChordNoteBoxes().
void MIDINotesComponent::refreshSourceNotes()
{
    const auto* sequence = getSequence();
    sourceNotes = sequence == nullptr
                      ? TransformedNotes {}
                      : (sequence->isChord() ? sequence->getSlaveChordNotes() : sequence->getBaseNotes());
    sourceNotesByStart = sortedByStart(sourceNotes);
    longestSourceNote = 0.0;

    for (const auto& note : sourceNotesByStart)
        longestSourceNote = std::max(longestSourceNote, note.length);
}

void MIDINotesComponent::updateKeysNotes(bool relayout)
{
    refreshSourceNotes();

    if (keys != nullptr)
    {
        keys->setNotes(sourceNotes);
        keys->repaint();
    }

    if (relayout)
        resized();
}

// The cell is added hidden and without a position; cellFor() places it before showing it.
// noteSelection is dereferenced here, so a grid that makes cells must have been given one. The
// shared pointer in noteCells keeps the cell alive, since JUCE does not own child components added
// by reference.
MIDINotesComponent::NoteComponentPtr MIDINotesComponent::createNoteComponent(const TransformedNote& note)
{
    auto cell = std::make_shared<NoteComponent>(*this, note, *noteSelection);
    addChildComponent(*cell);
    cell->addMouseListener(this, false);
    cell->setMouseCursor(tool() == NoteTool::draw ? juce::MouseCursor::NormalCursor : toolCursor());
    noteCells.push_back(cell);
    return cell;
}

MIDINotesComponent::NoteComponentPtr MIDINotesComponent::cellFor(std::size_t index)
{
    // A reference into cellOfShown, so assigning the new cell below also records it for this
    // index. The index must lie within shownNotes, which has the same length.
    auto& cell = cellOfShown[index];

    if (cell != nullptr)
        return cell;

    const auto* sequence = getSequence();
    const auto& note = shownNotes[index];
    cell = createNoteComponent(note);

    if (sequence != nullptr)
    {
        cell->setDetached(sequence->isDetached());
        positionNoteComponent(note, *cell, sequence->isChord());

        // Uids identify cells only while the sequence is detached and no chord. If one stored note
        // is played several times, the first cell made for it keeps the entry.
        if (sequence->isDetached() && !sequence->isChord())
            cellsByUid.try_emplace(note.sourceUid, cell);
    }

    cell->setVisible(true);
    return cell;
}

void MIDINotesComponent::removeAllNoteComponents()
{
    // Every grid hears of the selection: thousands of grids bound to their clips at once must not each tell all
    // the others that an empty selection stayed empty.
    if (noteSelection != nullptr && !noteSelection->empty())
        noteSelection->clearSelection(Utility::SelectionGesture::finished);

    // Children are detached from the grid before the shared pointers are dropped.
    for (const auto& cell : noteCells)
        removeChildComponent(cell.get());

    noteCells.clear();
    cellsByUid.clear();
    // The list keeps its length and loses its cells, so it still matches shownNotes and the grid
    // paints those notes itself.
    std::fill(cellOfShown.begin(), cellOfShown.end(), nullptr);
    lastPreviewed.reset();
    dragSnapshot.clear();
    // A plain pointer to a cell or a child of one, so it must not outlast the cells cleared above.
    forwardedPress = nullptr;
}

/** JUCE asks the window whether it is minimised for every showing component that moves: a round trip to the display
    server. A cell out of the pointer's way moves hidden, and only asks to be repainted. */
void MIDINotesComponent::placeCell(NoteComponent& cell, juce::Rectangle<int> bounds)
{
    if (cell.getBounds() == bounds)
        return;

    // A hidden cell can be moved directly. One under the pointer or being dragged is moved in
    // view, so that it does not vanish in the middle of a gesture.
    if (!cell.isVisible() || cell.isMouseOverOrDragging())
    {
        cell.setBounds(bounds);
        return;
    }

    cell.setVisible(false);
    cell.setBounds(bounds);
    cell.setVisible(true);
}

void MIDINotesComponent::positionNoteComponent(const TransformedNote& note, NoteComponent& cell, bool chordClip)
{
    // Outside chords, a note without a positive length leaves the cell with its previous note and
    // bounds.
    if (chordClip || note.length > 0.0)
    {
        cell.setNote(note);
        placeCell(cell, boundsOf(note, getContentOffset(), chordClip));
    }
}

void MIDINotesComponent::updateNoteComponents()
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
    {
        for (const auto& cell : noteCells)
            cell->setVisible(false);

        // Both lists are emptied together, as an index into one is used for the other.
        shownNotes.clear();
        cellOfShown.clear();
        longestShownNote = 0.0;
        return;
    }

    const auto detached = sequence->isDetached();
    shownNotes = getDisplayNotes();
    // The cells are forgotten by index here, and the sync chosen below fills in those that still
    // have a note. Entries left null are painted by the grid.
    cellOfShown.assign(shownNotes.size(), nullptr);
    longestShownNote = 0.0;

    for (const auto& note : shownNotes)
        longestShownNote = std::max(longestShownNote, note.length);

    // The way to match cells with notes depends on what stayed the same. Between two detached
    // states the uids persist, so a moved note is found by uid. On becoming detached the uids are
    // new but the places are not, so start and key decide. On leaving the detached state neither
    // is relied on and the cells are discarded. Chords are tested first, as they are matched by
    // place whether detached or not.
    if (sequence->isChord())
        syncNoteComponents(shownNotes);
    else if (detached && wasDetached)
        syncDetachedByUid(shownNotes);
    else if (detached)
        adoptDetachedNotes(shownNotes);
    else if (wasDetached)
        removeAllNoteComponents();
    else
        syncNoteComponents(shownNotes);

    wasDetached = detached;
    applyCursors();
}

// Finds a shown note with exactly this start and key that no cell has taken. The claimed flags
// keep duplicates apart: with two notes at tick 960 on key 60 at indices 4 and 5, the first cell
// takes 4 and the second goes on to 5. The flags must be as long as shownNotes, and the caller
// sets them.
std::optional<std::size_t> MIDINotesComponent::findUnclaimed(const TransformedNote& note,
                                                             const std::vector<bool>& claimed) const
{
    const auto first = std::lower_bound(shownNotes.begin(), shownNotes.end(), note.start,
                                        [](const auto& shown, double start) { return shown.start < start; });

    for (auto found = first; found != shownNotes.end() && found->start == note.start; ++found)
    {
        const auto index = static_cast<std::size_t>(found - shownNotes.begin());

        if (!claimed[index] && found->key == note.key)
            return index;
    }

    return std::nullopt;
}

void MIDINotesComponent::syncDetachedByUid(const TransformedNotes& notes)
{
    std::unordered_map<Uid, std::weak_ptr<NoteComponent>> kept;
    kept.reserve(cellsByUid.size());
    std::set<const NoteComponent*> matched;
    std::set<Uid> seen;

    for (std::size_t index = 0; index < notes.size(); ++index)
    {
        const auto& note = notes[index];

        // A motion may play one stored note several times: the first playing keeps the cell of the note.
        if (!seen.insert(note.sourceUid).second)
            continue;

        const auto found = cellsByUid.find(note.sourceUid);

        // The map holds weak pointers, so an entry whose cell has been destroyed counts as not
        // found and the grid paints that note.
        if (const auto cell = found != cellsByUid.end() ? found->second.lock() : nullptr)
        {
            cell->setNote(note);
            cell->setVisible(true);
            cellOfShown[index] = cell;
            kept.try_emplace(note.sourceUid, cell);
            matched.insert(cell.get());
        }
    }

    // Cells whose note has gone are hidden but stay in noteCells, so one taking part in a gesture
    // is not destroyed here. releaseCellsOutOfView() drops them once nothing holds them.
    for (const auto& cell : noteCells)
        if (cell->isVisible() && !matched.contains(cell.get()))
        {
            cell->setVisible(false);

            if (noteSelection->contains(cell))
                noteSelection->removeItem(cell, Utility::SelectionGesture::continues);
        }

    // Replacing the map also forgets the uids of notes that no longer exist.
    cellsByUid = std::move(kept);
}

/** The sequence has just become detached: its notes are new ones, with new uids, where the played notes were. The
    cells of those notes take them on, so that the selection and a drag in progress keep their cells. */
void MIDINotesComponent::adoptDetachedNotes(const TransformedNotes& notes)
{
    cellsByUid.clear();
    std::vector<bool> claimed(notes.size(), false);

    for (const auto& cell : noteCells)
    {
        // During a drag the cell's own note has already moved, so it would not be found at its
        // stored place. The note from the start of the drag still has the old start and key.
        const auto& shown = cell->getDragStartNote() ? *cell->getDragStartNote() : cell->getNote();
        const auto index = findUnclaimed(shown, claimed);

        if (!index)
        {
            if (noteSelection->contains(cell))
                noteSelection->removeItem(cell, Utility::SelectionGesture::continues);

            cell->setVisible(false);
            continue;
        }

        const auto& note = notes[*index];
        claimed[*index] = true;

        // The note's identity changes. Where a drag has moved the cell, it stays there until the release.
        if (cell->getDragStartNote())
        {
            // The moved position is saved first because the cell has to hold the stored note when
            // setDragStartNote() is called. Putting the moved note back last leaves the cell where
            // the pointer took it, now with the new uid and link.
            auto moved = cell->getNote();
            moved.sourceUid = note.sourceUid;
            moved.link = note.link;
            cell->setNote(note);
            cell->setDragStartNote();
            cell->setNote(moved);
        }
        else
            cell->setNote(note);

        cell->setVisible(true);
        cellOfShown[*index] = cell;
        cellsByUid.try_emplace(note.sourceUid, cell);
    }
}

// Matches by start and key, so a note that has moved loses its cell and is painted by the grid
// until cellFor() makes another. Unlike the detached variants, it removes unmatched cells instead
// of hiding them.
void MIDINotesComponent::syncNoteComponents(const TransformedNotes& notes)
{
    std::vector<bool> claimed(notes.size(), false);

    for (const auto& cell : noteCells)
    {
        if (const auto index = findUnclaimed(cell->getNote(), claimed))
        {
            claimed[*index] = true;
            cell->setNote(notes[*index]);
            cell->setVisible(true);
            cellOfShown[*index] = cell;
            continue;
        }

        if (noteSelection->contains(cell))
            noteSelection->removeItem(cell, Utility::SelectionGesture::finished);

        removeChildComponent(cell.get());
    }

    // Rebuilt from cellOfShown, which leaves exactly the matched cells, now in order of start.
    // This is also where the list lets go of the removed ones.
    noteCells.clear();

    for (const auto& cell : cellOfShown)
        if (cell != nullptr)
            noteCells.push_back(cell);

    cellsByUid.clear();
}

// Makes a cell for every shown note that lacks one, in view or not, so on a long clip this is
// costly. The surplus stays until releaseCellsOutOfView() runs.
std::vector<MIDINotesComponent::NoteComponentPtr> MIDINotesComponent::getVisibleCells()
{
    std::vector<NoteComponentPtr> cells;
    cells.reserve(shownNotes.size());

    for (std::size_t index = 0; index < shownNotes.size(); ++index)
        if (const auto cell = cellFor(index); cell->isVisible())
            cells.push_back(cell);

    return cells;
}

bool MIDINotesComponent::holdsCell(const NoteComponent* cell) const
{
    // Asks the cell for its grid instead of searching noteCells, which keeps the test cheap when a
    // selection change concerns another grid's cell.
    return cell != nullptr && &cell->getGrid() == this;
}

void MIDINotesComponent::applyCursors()
{
    const auto cellCursor =
        tool() == NoteTool::draw ? juce::MouseCursor(juce::MouseCursor::NormalCursor) : toolCursor();

    for (const auto& cell : noteCells)
        cell->setMouseCursor(cellCursor);
}

// Returns a half-open range of indices that may touch the span. Since the notes are sorted by
// start and not by end, the search begins earlier by the longest length: with a longest note of
// 960 and a span from 3840, it begins at 2880 and so finds a note from 3000 to 3900. Notes that
// end before the span can be included, so callers still check the bounds.
std::pair<std::size_t, std::size_t> MIDINotesComponent::shownIndicesBetween(double fromTicks, double toTicks) const
{
    const auto* sequence = getSequence();

    // A chord's notes span its whole clip.
    if (sequence == nullptr || sequence->isChord())
        return { 0, shownNotes.size() };

    const auto startBefore = [](const auto& note, double ticks) { return note.start < ticks; };
    const auto first =
        std::lower_bound(shownNotes.begin(), shownNotes.end(), fromTicks - longestShownNote, startBefore);
    const auto last = std::lower_bound(first, shownNotes.end(), toTicks, startBefore);
    return { static_cast<std::size_t>(first - shownNotes.begin()),
             static_cast<std::size_t>(last - shownNotes.begin()) };
}

std::pair<std::size_t, std::size_t> MIDINotesComponent::shownIndicesIn(juce::Rectangle<int> area) const
{
    if (timeline == nullptr)
        return { 0, 0 };

    // A pixel each side for the rounding of the cells' edges.
    const auto offset = getContentOffset();
    // Pixels count from the grid's left edge, note starts from the beginning of the content, hence
    // the added offset.
    return shownIndicesBetween(timeline->pixelsToTicks(area.getX() - 1) + offset,
                               timeline->pixelsToTicks(area.getRight() + 1) + offset);
}

std::optional<std::size_t> MIDINotesComponent::noteIndexAt(juce::Point<int> point) const
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return std::nullopt;

    const auto chordClip = sequence->isChord();
    const auto offset = getContentOffset();
    const auto [first, last] = shownIndicesIn({ point.x, point.y, 1, 1 });

    // The later of two notes is drawn over the earlier.
    for (auto index = last; index > first; --index)
    {
        const auto& note = shownNotes[index - 1];

        // The index range is a coarse choice by time. This test settles the exact pixels and the
        // row.
        if ((chordClip || note.length > 0.0) && boundsOf(note, offset, chordClip).contains(point))
            return index - 1;
    }

    return std::nullopt;
}

// Lets a press reach a note that so far was only painted. Its cell is made on the spot and
// receives the mouse-down itself, with the position converted to its own coordinates. Returns
// false when the press hit no note, so that the caller can handle it.
bool MIDINotesComponent::forwardPressToNote(const juce::MouseEvent& event)
{
    const auto index = noteIndexAt(event.getPosition());

    if (!index)
        return false;

    const auto cell = cellFor(*index);
    juce::Component* target = cell->getComponentAt(cell->getLocalPoint(this, event.getPosition()));
    // The press may belong to a child of the cell or to the cell itself. isHeld() checks both
    // cases, so the cell is not released while the press is remembered.
    forwardedPress = target != nullptr ? target : cell.get();
    forwardedPress->mouseDown(event.getEventRelativeTo(forwardedPress));
    return true;
}

juce::Range<int> MIDINotesComponent::getShownNotesExtent() const
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return {};

    const auto chordClip = sequence->isChord();
    const auto offset = getContentOffset();
    // Starts without a value because an empty range would count as position 0: joined with a note
    // at 300 to 310, it would give 0 to 310.
    std::optional<juce::Range<int>> extent;

    for (const auto& note : shownNotes)
    {
        if (!chordClip && note.length <= 0.0)
            continue;

        const auto bounds = boundsOf(note, offset, chordClip);

        if (bounds.getWidth() > 0 || bounds.getHeight() > 0)
            extent = extent ? extent->getUnionWith(bounds.getVerticalRange()) : bounds.getVerticalRange();
    }

    return extent.value_or(juce::Range<int>());
}

juce::Rectangle<int> MIDINotesComponent::visibleArea() const
{
    // The viewport's area is converted into the grid's coordinates and cut to its bounds. Without
    // a viewport the whole grid counts as visible.
    if (const auto* viewport = findParentComponentOfClass<juce::Viewport>();
        viewport != nullptr && viewport->getViewedComponent() != nullptr)
        return getLocalArea(viewport->getViewedComponent(), viewport->getViewArea()).getIntersection(getLocalBounds());

    return getLocalBounds();
}

// A cell counts as held while something still refers to it or acts on it: the selection, the
// pointer, a drag, the last preview or a forwarded press. Anything new that keeps a cell across
// events has to be added here, or the cell may be released beneath it.
bool MIDINotesComponent::isHeld(const NoteComponentPtr& cell) const
{
    return noteSelection->contains(cell) || cell->isMouseOverOrDragging() || cell->getDragStartNote().has_value()
           || dragSnapshot.contains(cell) || lastPreviewed.lock() == cell || forwardedPress == cell.get()
           || (forwardedPress != nullptr && forwardedPress->getParentComponent() == cell.get());
}

void MIDINotesComponent::releaseCellsOutOfView()
{
    // During a drag, a rubber band or an open transaction the set of cells stays as it is.
    if (noteCells.empty() || draggingNotes || rubberBanding || pendingTransaction != nullptr)
        return;

    const auto area = visibleArea();
    std::vector<NoteComponentPtr> kept;
    kept.reserve(noteCells.size());

    for (auto& cell : noteCells)
    {
        if ((cell->isVisible() && cell->getBounds().intersects(area)) || isHeld(cell))
        {
            // Moving the pointer out leaves a null entry in noteCells, so both ways out of this
            // method have to put the kept list back.
            kept.push_back(std::move(cell));
            continue;
        }

        // The uid may by now name a different cell, so the entry goes only if it still leads to
        // this one.
        if (const auto named = cellsByUid.find(cell->getNote().sourceUid);
            named != cellsByUid.end() && named->second.lock() == cell)
            cellsByUid.erase(named);

        removeChildComponent(cell.get());
    }

    if (kept.size() == noteCells.size())
    {
        noteCells = std::move(kept);
        return;
    }

    noteCells = std::move(kept);

    // cellOfShown still shares ownership of the released cells. Having lost their parent marks
    // them, and resetting the entry hands the note back to paintShownNotes().
    for (auto& cell : cellOfShown)
        if (cell != nullptr && cell->getParentComponent() != this)
            cell.reset();
}

double MIDINotesComponent::getTimeRange() const
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return 0.0;

    double end = 0.0;

    // The last note to start need not be the last to end: a note from 0 to 1920 outlasts one from
    // 960 to 1440. The content offset is not subtracted.
    for (const auto& note : sequence->getTransformedNotes())
        end = std::max(end, note.start + note.length);

    return end;
}

// Works from the notes the cells already hold, so after a change of the sequence
// updateNoteComponents() has to come first. Hidden cells are skipped, while the copies in
// copyCells are placed regardless. The repaint covers the notes that have no cell.
void MIDINotesComponent::updateTimelinePosition(bool)
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return;

    const auto detached = sequence->isDetached();
    const auto chordClip = sequence->isChord();

    const auto place = [&](NoteComponent& cell)
    {
        positionNoteComponent(cell.getNote(), cell, chordClip);
        cell.setDetached(detached);
    };

    for (const auto& cell : noteCells)
        if (cell->isVisible())
            place(*cell);

    for (const auto& copy : copyCells)
        place(*copy);

    repaint();

    if (timeline != nullptr)
        timeline->timelineLayoutChanged();
}

void MIDINotesComponent::onNoteSequenceChanged(NoteSequence&)
{
    updateNoteComponents();

    if (!updatingModel)
        updateTimelinePosition();

    // Has to precede setNotes(), which is handed the list refreshed here.
    refreshSourceNotes();

    if (keys != nullptr)
    {
        keys->setNotes(sourceNotes);
        keys->repaint();
    }

    resized();
    repaint();
}

void MIDINotesComponent::onNoteSequencePropertyChanged(NoteSequence&, const std::string& key, const std::any&,
                                                       const std::optional<std::any>&)
{
    // The cells take their detached look from updateTimelinePosition(), so no notes are rebuilt
    // for this property.
    if (key == NoteSequence::Keys::detached)
        updateTimelinePosition();
}

void MIDINotesComponent::onSelectedItemsChanged(const NoteComponentPtr& item, bool selected)
{
    // The selection is shared between grids, so an item may belong to another one.
    if (item != nullptr && holdsCell(item.get()))
    {
        item->selectionChanged(selected);
        repaint();
    }
}

void MIDINotesComponent::resized()
{
    // Rows share the height evenly and may be fractional: 970 pixels give rows of 10, 1000 give
    // about 10.3. This must precede the placement below, which reads it.
    rowHeight = static_cast<float>(getHeight()) / numRows;

    // The notes and the cells follow the document through its notifications; a new size only moves them.
    if (getSequence() != nullptr)
        updateTimelinePosition();
}

std::vector<juce::Rectangle<int>> MIDINotesComponent::getChordNoteBoxes() const
{
    std::vector<juce::Rectangle<int>> boxes;
    const auto* sequence = getSequence();

    if (sequence == nullptr || sequence->isChord()
        || processor.getParameterManager().getValue(ParameterIds::displayChordNotes) <= 0.5f)
        return boxes;

    const auto offset = getContentOffset();

    for (const auto& note : sourceNotes)
    {
        // A note that is not drawn still adds an empty box, so box i belongs to sourceNotes[i].
        if (timeline == nullptr || note.length <= 0.0 || note.start < offset)
            boxes.emplace_back();
        else
            boxes.emplace_back(timeline->ticksToPixelsRounded(note.start - offset),
                               static_cast<int>((topPitch - note.key) * rowHeight),
                               timeline->ticksToPixelsRounded(note.length), static_cast<int>(rowHeight));
    }

    return boxes;
}

void MIDINotesComponent::paintChordNoteBoxes(juce::Graphics& g)
{
    const auto* sequence = getSequence();

    if (timeline == nullptr || sequence == nullptr || sequence->isChord()
        || processor.getParameterManager().getValue(ParameterIds::displayChordNotes) <= 0.5f)
        return;

    const auto clipBounds = g.getClipBounds();
    const auto offset = getContentOffset();
    const auto startBefore = [](const auto& note, double ticks) { return note.start < ticks; };
    // Starting earlier by the longest source note catches boxes that begin left of the painted
    // area and reach into it. The extra pixel on each side allows for rounded edges.
    const auto from = timeline->pixelsToTicks(clipBounds.getX() - 1) + offset - longestSourceNote;
    const auto to = timeline->pixelsToTicks(clipBounds.getRight() + 1) + offset;
    g.setColour(chordNoteBoxColour);

    for (auto note = std::lower_bound(sourceNotesByStart.begin(), sourceNotesByStart.end(), from, startBefore);
         note != sourceNotesByStart.end() && note->start < to; ++note)
        if (note->length > 0.0 && note->start >= offset)
            g.fillRect(timeline->ticksToPixelsRounded(note->start - offset),
                       static_cast<int>((topPitch - note->key) * rowHeight),
                       timeline->ticksToPixelsRounded(note->length), static_cast<int>(rowHeight));
}

/** The notes without a cell, as their cells would draw them; a cell draws its own note over the grid. */
void MIDINotesComponent::paintShownNotes(juce::Graphics& g)
{
    const auto* sequence = getSequence();

    if (sequence == nullptr)
        return;

    const auto clipBounds = g.getClipBounds();
    const auto chordClip = sequence->isChord();
    const auto offset = getContentOffset();
    const auto fill = NoteComponent::fillColourOf(sequence->isDetached());
    const auto [first, last] = shownIndicesIn(clipBounds);

    for (auto index = first; index < last; ++index)
    {
        const auto& note = shownNotes[index];

        // A cell that exists but is hidden does not draw its note, so the grid does it.
        if ((cellOfShown[index] != nullptr && cellOfShown[index]->isVisible()) || (!chordClip && note.length <= 0.0))
            continue;

        const auto bounds = boundsOf(note, offset, chordClip);

        if (bounds.isEmpty() || !clipBounds.intersects(bounds))
            continue;

        // Too narrow for a rounded end or a velocity bar, as every note is when a long clip is in view: a plain bar.
        if (bounds.getWidth() <= plainNoteWidth)
        {
            g.setColour(fill);
            g.fillRect(bounds);
        }
        else
            NoteComponent::paintNote(g, bounds.toFloat(), note.velocity, fill, false);
    }
}

void MIDINotesComponent::paint(juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    g.fillAll(backgroundColour);

    // The rows repeat the scheme of the keys column: one C at the top, then eight octaves of
    // twelve, 97 in total. With rows of 10 pixels the first fill spans 1 to 9.5 and the second
    // 10.5 to 19.5, which leaves a line of background between them.
    auto y = bounds.getY() + 1.0f;
    auto remaining = juce::jmax(0.0f, bounds.getHeight() - 1.0f);
    const auto topHeight = juce::jmin(rowHeight - 1.0f, remaining);
    g.setColour(whiteRowColour);
    g.fillRect(bounds.getX(), y, bounds.getWidth(), juce::jmax(0.0f, topHeight - 0.5f));
    y += topHeight;
    remaining -= topHeight;

    for (int octave = 0; octave < numOctaves; ++octave)
        for (int pitchClass = 11; pitchClass >= 0; --pitchClass)
        {
            const auto height = juce::jmin(rowHeight, remaining);
            g.setColour(isBlackKey(pitchClass) ? blackRowColour : whiteRowColour);
            g.fillRect(bounds.getX(), y + 0.5f, bounds.getWidth(), juce::jmax(0.0f, height - 1.0f));
            y += height;
            remaining -= height;
        }

    // From here on the order sets the layers: chord boxes, dragged rows, shadows and grid lines,
    // with the notes on top. JUCE paints the cells, being children, after this method.
    paintChordNoteBoxes(g);

    if (draggingNotes && keys != nullptr)
    {
        g.setColour(draggedPitchColour);

        for (const auto pitch : keys->highlightedPitches)
            g.fillRect(0, static_cast<int>((topPitch - pitch) * rowHeight), getWidth(), static_cast<int>(rowHeight));
    }

    if (draggingNotes && !dragShadows.empty())
    {
        const auto* sequence = getSequence();
        const auto detached = sequence != nullptr && sequence->isDetached();
        g.setColour(juce::Colour(detached ? 0xFFD42D09 : 0xFF377CD9).withAlpha(0.5f));

        for (const auto& shadow : dragShadows)
            g.fillRect(shadow);
    }

    if (timeline != nullptr && timeline->getTicksPerBar() > 0.0)
    {
        // Only the bars in the area being painted.
        const auto clipBounds = g.getClipBounds();
        const auto ticksPerBar = timeline->getTicksPerBar();
        const auto bars = std::lround(std::ceil(timeline->pixelsToTicks(getWidth()) / ticksPerBar));
        // One bar of margin to the left, and lastBar is exclusive: if the painted area ends within
        // bar 5, lastBar is 6 and bar 5 is still drawn.
        const auto firstBar =
            std::max(0L, static_cast<long>(timeline->pixelsToTicks(clipBounds.getX()) / ticksPerBar) - 1);
        const auto lastBar =
            std::min(bars, static_cast<long>(timeline->pixelsToTicks(clipBounds.getRight()) / ticksPerBar) + 1);
        const auto numerator = juce::jmax(1, processor.getTransport().getTimeSignature().numerator);
        // The floor of one pixel guarantees that the doubling below comes to an end.
        const auto barWidth = std::max(1.0f, timeline->getBarWidth());
        // In 4/4, a bar of 24 pixels gives beats of 6 and shows beat lines, one of 20 gives 5 and
        // does not.
        const auto beatLines = barWidth / static_cast<float>(numerator) >= minimumLineSpacing;
        auto barsPerLine = 1L;

        // A bar of 2 pixels goes from 1 to 2 to 4 bars per line, as 4 bars make 8 pixels. Where
        // beat lines are shown, a bar is at least 6 pixels wide and the step stays 1.
        while (static_cast<float>(barsPerLine) * barWidth < minimumLineSpacing)
            barsPerLine *= 2;

        // Rounding down to a multiple of the step keeps the lines on the same bars whichever part
        // is repainted: with firstBar 7 and a step of 4, drawing starts at bar 4.
        for (auto bar = firstBar - firstBar % barsPerLine; bar < lastBar; bar += barsPerLine)
        {
            const auto barTicks = static_cast<double>(bar) * ticksPerBar;
            g.setColour(barLineColour);
            g.fillRect(std::round(timeline->ticksToPixels(barTicks)), 0.0f, 1.0f, bounds.getHeight());
            g.setColour(beatLineColour);

            for (int beat = 1; beatLines && beat < numerator; ++beat)
                g.fillRect(timeline->ticksToPixels(barTicks + beat * ticksPerBar / numerator), 0.0f, 1.0f,
                           bounds.getHeight());
        }
    }

    paintShownNotes(g);
}
} // namespace Orvanta::UI::Layout
