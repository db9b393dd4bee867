/*
 * Shows the notes of the selected main-arrangement clips, one grid per clip and all from a single
 * track, under a ruler and beside a column of keys that scroll with them. A change of the
 * selection, or of a shown clip in the observed track, asks for handleAsyncUpdate, which finds the
 * track again, hands the clips to grids, lays everything out and fits the view. Layouts asked for
 * by the timeline meanwhile are counted against layoutsHeld: while it is above zero only the
 * request and the view's place are kept, and the release that brings it to zero lays out once. A
 * timer places the playhead from the transport and scrolls after it during playback.
 */
#include "ui/layout/arrange/pianoroll/MIDIEditorComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/utility/timeline/WheelZoom.h"

namespace Orvanta::UI::Layout
{
namespace
{
using namespace Core::Sequencer;

/** Behind the keys, and where no clip is shown. */
const juce::Colour emptyAreaColour { 0xFF121212 };

// The smallest part of the content's height that dragging the vertical scrollbar can leave in
// view: at 0.15 the content is about 6.7 times as high as the component.
constexpr float minimumVerticalFraction = 0.15f;
constexpr int playheadWidth = 9;
// Half of the width without its centre pixel: 4 + 1 + 4 = 9. Change both together, or the playhead
// stands beside its position.
constexpr int playheadHalf = 4;
constexpr int scrollbarMargin = 4;
// A reset divides this many bars by the content's length and never goes below 1: a two-bar content
// gives 4 / 2 = 2, a sixteen-bar one 0.25, which becomes 1.
constexpr int barsAtResetZoom = 4;

/** Clip edges closer together than this are drawn as one line: thousands of clips fitted into the view would
    otherwise paint it white. */
constexpr int minimumEdgeSpacing = 12;

// Equality up to rounding, with a tolerance that grows with the larger value: near 1000 it is
// about 2.2e-13. A NaN on either side counts as a different position, as both tests fail.
bool samePosition(double a, double b)
{
    return std::abs(a - b) <= std::numeric_limits<double>::min()
           || std::abs(a - b) <= std::numeric_limits<double>::epsilon() * std::max(std::abs(a), std::abs(b));
}
} // namespace

//======================================================================================================================
MIDIEditorComponent::SelectedMidiComponents::SelectedMidiComponents(Plugin::PluginAudioProcessor& owner,
                                                                    Utility::ClipSelection* clips,
                                                                    MIDIEditorComponent& pianoRoll,
                                                                    Components::NoteSelection* notes,
                                                                    MIDIKeysComponent* keysColumn)
    : processor(owner),
      clipSelection(clips),
      roll(pianoRoll),
      timeline(&pianoRoll),
      noteSelection(notes),
      keys(keysColumn)
{
}

// The track is looked up afresh in the clip's own arrangement, so the result is null for an
// emptied grid and can become null once the clip has left its track.
std::shared_ptr<Track> MIDIEditorComponent::SelectedMidiComponents::trackOf(const MIDINotesComponent& grid) const
{
    const auto& clip = grid.getClip();

    if (clip == nullptr)
        return {};

    auto& arrangement = clip->getArrangement();
    return arrangement.getTrack(arrangement.getTrackUidOfClip(clip->getUid()));
}

// Grids are matched to clips by place, not by identity: the grid at index i is given the clip at
// index i, and grids are made or dropped only at the end. Which grid shows a clip can therefore
// change with every call.
void MIDIEditorComponent::SelectedMidiComponents::updateClips()
{
    // Declared first so that it is released last: placing and filling the grids can ask for many
    // layouts, and they become one after the whole rebuild.
    const HeldLayouts layoutsAfterwards(roll);
    std::vector<std::shared_ptr<Clip>> accepted;
    bool trackChosen = false;

    for (const auto& clip : selectMainArrangementClips(processor, clipSelection))
    {
        const auto clipTrack = clip->getArrangement().getTrackUidOfClip(clip->getUid());

        // Zero is taken as no track; such a clip has no place on the timeline and must not choose
        // the track either.
        if (clipTrack == 0)
            continue;

        // The first clip that has a track chooses it for all, and clips of other tracks are
        // dropped: tracks 3, 3, 5 in this order show two clips. The set is ordered by pointer, so
        // "first" says nothing about time.
        if (!trackChosen)
        {
            trackChosen = true;

            if (clipTrack != trackUid)
            {
                // Selected notes belong to the former track, so they are let go before the uid
                // changes. With no accepted clip the uid stays, and choosing a clip of the same
                // track again does not clear here.
                noteSelection->clearSelection(Utility::SelectionGesture::finished);
                trackUid = clipTrack;
            }
        }
        else if (clipTrack != trackUid)
            continue;

        accepted.push_back(clip);
    }

    // The grids are about to be given other clips, so no old entry may outlive this point.
    gridsByClip.clear();

    for (std::size_t index = 0; index < accepted.size(); ++index)
    {
        if (index < grids.size())
        {
            grids[index]->setClip(accepted[index], true);
            grids[index]->setVisible(true);
        }
        else
        {
            auto grid = std::make_unique<MIDINotesComponent>(processor, keys, timeline, clipSelection, noteSelection);

            // Taken up only where a grid stood at this place before: its length was stored when it
            // stopped showing a clip.
            if (index < pencilLengths.size())
                grid->setNewNoteLength(pencilLengths[index]);

            grid->setClip(accepted[index], false);
            addAndMakeVisible(*grid);
            grids.push_back(std::move(grid));
        }

        gridsByClip.try_emplace(accepted[index]->getUid(), grids[index].get());
    }

    // A grid whose clip is no longer shown goes, and its watch of the note selection with it: kept, the grids of every
    // clip ever shown would each hear every later change. One that holds the keys or a button stays, hidden, until a
    // later change lets it go. It goes hidden: JUCE asks the display whether a showing component is minimised as it
    // leaves its parent, once for each of thousands. The pencil length of its place stays, for the grid made there
    // next.
    const auto mayGo = [](const auto& grid) { return !grid->hasKeyboardFocus(true) && !grid->isMouseButtonDown(true); };
    // Only ever grows, so a length outlasts its grid: going from five clips to two stores places 2
    // to 4, and a later selection of four makes grids at 2 and 3 with those lengths.
    pencilLengths.resize(std::max(pencilLengths.size(), grids.size()));

    for (auto index = accepted.size(); index < grids.size(); ++index)
    {
        pencilLengths[index] = grids[index]->getNewNoteLength();

        if (mayGo(grids[index]))
            grids[index]->setVisible(false);
    }

    // The first loop left at least one grid for each accepted clip, so this stays within the
    // vector. The grids that must stay are moved down to stand right behind the shown ones, where
    // the next loop finds them.
    const auto unshown = grids.begin() + static_cast<std::ptrdiff_t>(accepted.size());
    grids.erase(std::remove_if(unshown, grids.end(), mayGo), grids.end());

    // What is left here holds the keys or a mouse button. It is emptied as well as hidden, so that
    // searches by clip and the end-of-track lookup pass it over.
    for (auto index = accepted.size(); index < grids.size(); ++index)
    {
        auto& grid = *grids[index];
        grid.setClip(nullptr, false);
        grid.updateNoteComponents();
        grid.updateTimelinePosition();
        grid.setVisible(false);
    }

    // A selected note whose grid no longer shows it would be edited by nobody.
    for (const auto& cell : std::set(noteSelection->getItems()))
    {
        // The walk is over a copy of the selection, because removing a cell changes the items. A
        // hidden grid does not count as holding a cell.
        const auto held =
            std::any_of(grids.begin(), grids.end(),
                        [&cell](const auto& grid) { return grid->isVisible() && grid->holdsCell(cell.get()); });

        if (!held)
            noteSelection->removeItem(cell, Utility::SelectionGesture::finished);
    }

    Core::Sequencer::TransformedNotes shownNotes;

    for (const auto& grid : grids)
    {
        // Grids without a sequence have no notes to add to the keys or to lay out.
        if (grid->getSequence() == nullptr)
            continue;

        const auto& source = grid->getSourceNotes();
        shownNotes.insert(shownNotes.end(), source.begin(), source.end());
        grid->updateNoteComponents();
        grid->updateTimelinePosition();
    }

    keys->setNotes(shownNotes);
    keys->repaint();
    // Grids made in this call have not been told the current tool yet.
    setEditMode(editMode);
}

void MIDIEditorComponent::SelectedMidiComponents::chordNotesSwitched()
{
    for (const auto& grid : grids)
    {
        grid->resized();
        grid->repaint();
    }
}

// The tool is kept as well as passed on, because updateClips hands it to grids that do not exist
// yet.
void MIDIEditorComponent::SelectedMidiComponents::setEditMode(int tool)
{
    editMode = tool;

    for (const auto& grid : grids)
        grid->setEditMode(tool);
}

// The pointers are borrowed from the grids vector and hold only until the next updateClips, which
// may delete their grids.
std::vector<MIDINotesComponent*> MIDIEditorComponent::SelectedMidiComponents::getVisibleGrids() const
{
    std::vector<MIDINotesComponent*> visible;

    for (const auto& grid : grids)
        if (grid->isVisible() && grid->getClip() != nullptr)
            visible.push_back(grid.get());

    return visible;
}

MIDINotesComponent* MIDIEditorComponent::SelectedMidiComponents::findGridOf(Uid clipUid) const
{
    const auto found = gridsByClip.find(clipUid);

    if (found == gridsByClip.end())
        return nullptr;

    auto* grid = found->second;
    // The map alone is not enough: the grid it names may have been hidden, emptied or given
    // another clip since, so it is asked again before it is returned.
    return grid->isVisible() && grid->getClip() != nullptr && grid->getClip()->getUid() == clipUid ? grid : nullptr;
}

// Gives a grid the clip's start and length in pixels and the full content height. A grid without a
// sequence, or whose clip no longer has a track, keeps its bounds.
void MIDIEditorComponent::SelectedMidiComponents::placeGrid(MIDINotesComponent& grid)
{
    if (grid.getSequence() == nullptr)
        return;

    const auto track = trackOf(grid);

    if (track == nullptr)
        return;

    // A clip shorter than a pixel at this zoom, as a chord of a long song fitted into the view, is a pixel wide, so
    // that its notes show as a note shorter than a pixel does.
    const auto uid = grid.getClip()->getUid();
    const auto length = track->getClipLength(uid);
    // The cast drops the fraction: a length of 10.8 pixels is 10 wide, and one of 0.4 would be 0
    // and is raised to 1 below. A clip of no length stays without width.
    const auto width = static_cast<int>(timeline->ticksToPixels(length));
    const juce::Rectangle<int> bounds { static_cast<int>(timeline->ticksToPixels(track->getClipStart(uid))), 0,
                                        length > 0.0 ? std::max(1, width) : width, getHeight() };

    // Leaves before the hiding and showing below, which would otherwise be paid for every grid on
    // every layout.
    if (grid.getBounds() == bounds)
        return;

    // JUCE asks the display whether the window is minimised for every showing component that moves: thousands of
    // grids move hidden instead, except the one that has the keys, which hiding would take them from.
    if (!grid.isVisible() || grid.hasKeyboardFocus(true) || grid.isMouseButtonDown(true))
    {
        grid.setBounds(bounds);
        return;
    }

    grid.setVisible(false);
    grid.setBounds(bounds);
    grid.setVisible(true);
}

void MIDIEditorComponent::SelectedMidiComponents::resized()
{
    // Moving a grid can ask the timeline for a layout; held, the requests of all the grids become
    // one.
    const HeldLayouts held(roll);

    for (auto* grid : getVisibleGrids())
        placeGrid(*grid);
}

void MIDIEditorComponent::SelectedMidiComponents::paint(juce::Graphics& g)
{
    g.fillAll(emptyAreaColour);
}

// Asks the track only for clips near the given pixels, so a paint of a small part does not walk
// thousands of grids. Clips that are not shown have no grid and are skipped. Where two clips meet,
// the same x appears twice.
std::vector<int> MIDIEditorComponent::SelectedMidiComponents::edgesWithin(juce::Range<int> pixels) const
{
    auto* main = processor.getMainArrangement();
    const auto track = main != nullptr ? main->getTrack(trackUid) : nullptr;

    if (track == nullptr)
        return {};

    // A pixel more on either side for the rounding of the grids' bounds: the edges themselves are tested exactly.
    const auto start = timeline->pixelsToTicks(pixels.getStart() - 1);
    const auto end = timeline->pixelsToTicks(pixels.getEnd() + 1);
    std::vector<int> edges;

    for (const auto uid : track->getClipUidsInInterval(start, end - start))
        if (auto* grid = findGridOf(uid))
            for (const auto x : { grid->getX(), grid->getRight() })
                if (pixels.contains(x))
                    edges.push_back(x);

    // Clips may overlap, so their edges do not come in order; paintOverChildren compares each edge
    // only with the last line and relies on the sorting.
    std::sort(edges.begin(), edges.end());
    return edges;
}

/** The content is cut into stretches as wide as the spacing, from its start. Each stretch that holds edges has a line
    at its first; that of an even stretch is always drawn, that of an odd one unless a line beside it is closer than
    the spacing. The lines stand at least the spacing apart, a lone edge keeps its own, and what is drawn at a pixel
    depends on the edges within two stretches of it alone: a paint of a part draws there what a paint of the whole
    draws, whatever the part. */
void MIDIEditorComponent::SelectedMidiComponents::paintOverChildren(juce::Graphics& g)
{
    if (gridsByClip.size() < 2)
        return;

    const auto area = g.getClipBounds();

    if (area.isEmpty())
        return;

    // Division rounded down instead of toward zero, so that the stretches go on evenly left of the
    // start: 0 to 11 give 0, -1 and -12 give -1, and -13 gives -2.
    const auto stretchOf = [](int x)
    { return x >= 0 ? x / minimumEdgeSpacing : -((minimumEdgeSpacing - 1 - x) / minimumEdgeSpacing); };
    // One stretch more on either side, since whether an odd line is drawn depends on its
    // neighbours. An area from 30 up to 50 covers stretches 2 to 4, so edges from 12 up to 72 are
    // fetched.
    const auto firstStretch = stretchOf(area.getX()) - 1;
    const auto lastStretch = stretchOf(area.getRight() - 1) + 1;
    const auto edges = edgesWithin({ firstStretch * minimumEdgeSpacing, (lastStretch + 1) * minimumEdgeSpacing });

    struct Line
    {
        int stretch;
        int x;
    };

    std::vector<Line> lines;

    for (const auto x : edges)
        if (lines.empty() || lines.back().stretch != stretchOf(x))
            lines.push_back({ stretchOf(x), x });

    const auto tooClose = [&lines](std::size_t index, std::size_t other)
    {
        // For the first line, index - 1 wraps round to the largest value and fails the size test,
        // so a missing neighbour on either side is never too close.
        return other < lines.size() && std::abs(lines[other].stretch - lines[index].stretch) == 1
               && std::abs(lines[other].x - lines[index].x) < minimumEdgeSpacing;
    };

    g.setColour(juce::Colours::white);

    for (std::size_t index = 0; index < lines.size(); ++index)
    {
        const auto [stretch, x] = lines[index];
        const auto odd = (stretch & 1) != 0;

        // Edges at 10, 14 and 30 lie in stretches 0, 1 and 2: 10 and 30 are drawn, while 14 is odd
        // and 4 pixels from 10 and is left out. Without the edge at 10 it would be drawn, being 16
        // away from 30.
        if (x < area.getX() || x >= area.getRight()
            || (odd && (tooClose(index, index - 1) || tooClose(index, index + 1))))
            continue;

        g.fillRect(x, 0, 1, getHeight());
    }
}

// The end is that of the whole track, not of the shown clips, in whole ticks and never negative.
// It is also the content length from which zoom limits are worked out. Emptied grids at the back
// have no track and are passed over.
int MIDIEditorComponent::SelectedMidiComponents::getClipsEndTicks() const
{
    // All the grids show clips of one track: the last grid on a track gives its end.
    for (auto grid = grids.rbegin(); grid != grids.rend(); ++grid)
        if (const auto track = trackOf(**grid))
            return static_cast<int>(std::max(0.0, track->getEndTime()));

    return 0;
}

// The left edge to which zoomToClips scrolls: the earliest start among the visible grids, or 0
// when none has a track.
int MIDIEditorComponent::SelectedMidiComponents::getClipsStartPixels() const
{
    std::optional<double> first;

    for (auto* grid : getVisibleGrids())
        if (const auto track = trackOf(*grid))
            first = std::min(first.value_or(std::numeric_limits<double>::max()),
                             track->getClipStart(grid->getClip()->getUid()));

    return first ? timeline->ticksToPixelsRounded(*first) : 0;
}

// The distance from the earliest start to the latest end, gaps between the clips included. Zero
// means there is nothing to fit, and the caller then keeps its zoom.
int MIDIEditorComponent::SelectedMidiComponents::getClipsSpanPixels() const
{
    std::optional<double> first;
    std::optional<double> last;

    for (auto* grid : getVisibleGrids())
        if (const auto track = trackOf(*grid))
        {
            const auto uid = grid->getClip()->getUid();
            const auto start = track->getClipStart(uid);
            first = std::min(first.value_or(start), start);
            last = std::max(last.value_or(start), start + track->getClipLength(uid));
        }

    // The test of first also guards last: the two are set together.
    if (!first || *last - *first <= 0.0)
        return 0;

    // Each end is rounded by itself, so the span agrees with the rounded start from
    // getClipsStartPixels.
    return timeline->ticksToPixelsRounded(*last) - timeline->ticksToPixelsRounded(*first);
}

//======================================================================================================================
MIDIEditorComponent::MIDIEditorComponent(Plugin::PluginAudioProcessor& owner, Utility::ClipSelection* clips,
                                         Components::NoteSelection* notes)
    : ITimeline(owner, barWidth, 0.0f, false),
      ruler(owner, this),
      keys(owner),
      clipsContent(owner, clips, *this, notes, &keys),
      clipSelection(clips)
{
    if (clipSelection != nullptr)
        clipObservation.emplace(*this, *clipSelection);

    owner.getParameterManager().addListener(ParameterIds::displayChordNotes, this);

    rulerViewport.setShowScrollbarsOnHover(false);
    keysViewport.setShowScrollbarsOnHover(false);
    addAndMakeVisible(rulerViewport);
    addAndMakeVisible(keysViewport);
    // False leaves the ruler owned by this component; the viewport must not delete a member. The
    // same holds for the keys and the clips' content.
    rulerViewport.setViewedComponent(&ruler, false);
    keysViewport.setViewedComponent(&keys, false);

    // The ruler passes on only its x and the keys only their y, while the grid viewport drives
    // both. This does not go round for ever, because a JUCE viewport reports its visible area only
    // when it has changed.
    rulerViewport.onVisibleAreaChanged = [this](int x, int)
    { gridViewport.setViewPosition(x, gridViewport.getViewPositionY()); };
    keysViewport.onVisibleAreaChanged = [this](int, int y)
    { gridViewport.setViewPosition(gridViewport.getViewPositionX(), y); };

    gridViewport.addMouseListener(this, true);
    addAndMakeVisible(gridViewport);
    gridViewport.setViewedComponent(&clipsContent, false);
    gridViewport.onVisibleAreaChanged = [this](int x, int y)
    {
        keysViewport.setViewPosition(0, y);
        rulerViewport.setViewPosition(x, 0);
        // The playhead is placed relative to the view, so a scroll moves it even while the
        // transport stands still and the timer sees no new position.
        playheadNeedsPlacing = true;
        cellsReleased.ask();
    };
    gridViewport.onScrollbarResize = [this](float fraction, bool fromStart, bool horizontal)
    { applyZoom(fraction, fromStart, horizontal); };
    gridViewport.onScrollbarDoubleClick = [this](bool vertical) { resetZoom(vertical); };
    gridViewport.setScrollbarsAutoHide(false);
    setZoom(1.0f);
    gridViewport.setLargeScrollbars(true);
    gridViewport.setScrollbarMarginEnabled(true);
    gridViewport.setScrollbarMargin(scrollbarMargin);

    addAndMakeVisible(playhead);
    updateObservedTrack();
    clipsContent.updateClips();
    // There is no size yet to fit the clips into; the first layout that gives the grid viewport an
    // area asks for the fit.
    fitWhenSized = !clipsContent.getVisibleGrids().empty();
    timerWhileShowing.emplace(static_cast<juce::Component&>(*this), static_cast<juce::Timer&>(*this), timerMs);
}

MIDIEditorComponent::~MIDIEditorComponent()
{
    gridViewport.removeMouseListener(this);
    processor.getParameterManager().removeListener(ParameterIds::displayChordNotes, this);
}

// No grid is touched in this call, whatever thread it comes on: the switch is carried out by an
// asynchronous update.
void MIDIEditorComponent::parameterChanged(const juce::String& id, float)
{
    if (id == ParameterIds::displayChordNotes)
        chordNotesSwitch.triggerAsyncUpdate();
}

void MIDIEditorComponent::paint(juce::Graphics& g)
{
    g.fillAll(emptyAreaColour);
}

void MIDIEditorComponent::setEditMode(int tool)
{
    clipsContent.setEditMode(tool);
}

// Clips of other arrangements and null entries are left out, and without a selection or a main
// arrangement the set is empty. The set holds shared pointers, so the clips live at least as long
// as the result.
std::set<std::shared_ptr<Clip>> MIDIEditorComponent::selectMainArrangementClips(Plugin::PluginAudioProcessor& owner,
                                                                                Utility::ClipSelection* clips)
{
    std::set<std::shared_ptr<Clip>> selected;
    auto* main = owner.getMainArrangement();

    if (clips == nullptr || main == nullptr)
        return selected;

    for (const auto& clip : *clips)
        if (clip != nullptr && &clip->getArrangement() == main)
            selected.insert(clip);

    return selected;
}

// A large selection announces its clips one by one; asking for an update gathers them into one
// rebuild instead of one for each.
void MIDIEditorComponent::onSelectedItemsChanged(const std::shared_ptr<Clip>&, bool)
{
    triggerAsyncUpdate();
}

MIDIEditorComponent::HeldLayouts::HeldLayouts(MIDIEditorComponent& owner) : roll(owner)
{
    // A count rather than a flag, so that holds may be nested: only the release of the outermost
    // one lays out.
    ++roll.layoutsHeld;
}

MIDIEditorComponent::HeldLayouts::~HeldLayouts()
{
    // A layout asked for within an edit waits for its end, or the next message while it stays open, as one asked
    // outside a hold does: an edit that resizes every clip would otherwise lay the roll out once for each of them.
    if (--roll.layoutsHeld == 0 && roll.layoutAsked && !roll.holdsLayoutsForEdit())
    {
        // Cleared before laying out, so that a request made during the layout counts as a new one.
        roll.layoutAsked = false;
        roll.layOutAt(roll.fractionsWhenAsked);
    }
}

/** Only the clip that changed moves: the others keep their places until the rebuild that follows. */
void MIDIEditorComponent::replaceGridOf(Uid clipUid, bool contentMoved)
{
    // Clips of the observed track that are not shown end here and cause no rebuild.
    if (auto* grid = clipsContent.findGridOf(clipUid))
    {
        const HeldLayouts held(*this);

        // The cells are made again only when the notes have shifted within the clip; for a move or
        // a resize, placing the grid is enough.
        if (contentMoved)
            grid->updateNoteComponents();

        grid->updateTimelinePosition();
        clipsContent.placeGrid(*grid);
        triggerAsyncUpdate();
    }
}

void MIDIEditorComponent::onClipAttached(Track&, Uid clipUid)
{
    replaceGridOf(clipUid, false);
}

void MIDIEditorComponent::onClipMoved(Track&, Uid clipUid)
{
    replaceGridOf(clipUid, false);
}

void MIDIEditorComponent::onClipResized(Track&, Uid clipUid)
{
    replaceGridOf(clipUid, false);
}

void MIDIEditorComponent::onClipContentOffsetChanged(Track&, Uid clipUid)
{
    replaceGridOf(clipUid, true);
}

void MIDIEditorComponent::handleAsyncUpdate()
{
    {
        // The hold ends with this block, before zoomToClips measures the content, so that outside
        // an open edit the fit sees the finished layout.
        const HeldLayouts held(*this);
        updateObservedTrack();
        clipsContent.updateClips();
        // A hold delays only timelineLayoutChanged; direct calls such as this run at once. It
        // sizes the content first, because the grids take their height from it. The content's own
        // resized is then called as well, since JUCE skips it when the bounds stay the same.
        resized();

        // New grids get their bounds, and their cells their rows, before the view is fitted to the cells.
        clipsContent.resized();
    }

    zoomToClips();
}

double MIDIEditorComponent::getContentLengthTicks() const
{
    return clipsContent.getClipsEndTicks();
}

// Only the grids are placed again here; the viewports and the total width are left as they are.
void MIDIEditorComponent::timelineChanged(bool)
{
    clipsContent.resized();
}

void MIDIEditorComponent::timelineLayoutChanged()
{
    // The count is tested first, so the edit's own hold is taken only when no other hold is open.
    if (layoutsHeld == 0 && !holdsLayoutsForEdit())
    {
        layOutAt(viewFractions());
        return;
    }

    // The view's place is taken at the first request, against the content it was in: by the time the hold ends, the
    // content may have been laid out at a new zoom with the old pixel position kept.
    if (!std::exchange(layoutAsked, true))
        fractionsWhenAsked = viewFractions();
}

// More than a question: the first call during an edit takes a hold and schedules its release.
// Later calls find it scheduled and add nothing, so an edit counts once however many layouts it
// asks for.
bool MIDIEditorComponent::holdsLayoutsForEdit()
{
    auto& undoManager = processor.getUndoManager();

    if (!undoManager.isEditInProgress())
        return false;

    if (editHoldEnd.isScheduled())
        return true;

    ++layoutsHeld;
    editHoldEnd.schedule(undoManager);
    return true;
}

// Gives back the one hold taken for the edit. If a HeldLayouts is still open, the request stays
// marked and that one's release carries it out.
void MIDIEditorComponent::endEditHold()
{
    if (--layoutsHeld == 0 && std::exchange(layoutAsked, false))
        layOutAt(fractionsWhenAsked);
}

// The place as a share of the distance that can be scrolled, the form
// setViewPositionProportionately takes: at x 750 in a content of 2000 with a view of 500 it is 750
// / 1500 = 0.5. Where everything fits it is 0.
juce::Point<double> MIDIEditorComponent::viewFractions() const
{
    const auto area = gridViewport.getViewArea();
    const auto spareX = clipsContent.getWidth() - area.getWidth();
    const auto spareY = clipsContent.getHeight() - area.getHeight();
    return { spareX > 0 ? static_cast<double>(area.getX()) / spareX : 0.0,
             spareY > 0 ? static_cast<double>(area.getY()) / spareY : 0.0 };
}

void MIDIEditorComponent::layOutAt(juce::Point<double> fractions)
{
    // The content must have its new size before the fractions are turned back into pixels.
    resized();
    gridViewport.setViewPositionProportionately(fractions.x, fractions.y);
    repaint();
}

void MIDIEditorComponent::resized()
{
    ++numLayouts;
    const auto width = getWidth();
    const auto height = getHeight();
    const auto rulerHigh = std::min(rulerHeight, height);
    const auto keysWide = std::min(keysWidth, width);
    const auto contentHeight = static_cast<int>(verticalZoom * contentHeightAtZoom1);
    totalWidth = static_cast<int>(getTotalWidth(static_cast<float>(width - keysWide)));

    // Each viewport's position is read before its bounds change and set again afterwards, so a
    // resize keeps the same pixels in view as far as the new size allows. Keeping the same share
    // of the content is left to layOutAt.
    const auto rulerPosition = rulerViewport.getViewPosition();
    ruler.setBounds(0, 0, totalWidth, rulerHigh);
    rulerViewport.setBounds(keysWidth, 0, std::max(0, width - keysWidth), rulerHigh);
    rulerViewport.setViewPosition(rulerPosition);

    const auto keysPosition = keysViewport.getViewPosition();
    keys.setBounds(0, 0, keysWide, contentHeight);
    keysViewport.setBounds(0, rulerHigh, keysWide, height - rulerHigh);
    keysViewport.setViewPosition(keysPosition);

    const auto gridPosition = gridViewport.getViewPosition();
    // The content is as wide as the ruler and as high as the keys; the viewports exchange plain
    // pixel positions, which mean the same place only while these sizes agree.
    clipsContent.setBounds(0, 0, totalWidth, contentHeight);
    gridViewport.setBounds(keysWide, rulerHigh, width - keysWide, height - rulerHigh);
    gridViewport.setViewPosition(gridPosition);

    playheadNeedsPlacing = true;

    // Happens once, for clips that were selected before there was any area. The flag is cleared,
    // so later resizes leave the user's zoom alone.
    if (fitWhenSized && !gridViewport.getBounds().isEmpty())
    {
        fitWhenSized = false;
        triggerAsyncUpdate();
    }
}

void MIDIEditorComponent::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel)
{
    // A wheel over the grids reaches this twice: as the grid viewport's listener, and again when the viewport passes
    // the event it does not use up to its parent. The second copy is the one that also comes from the keys and ruler.
    if (event.eventComponent != this)
        return;

    const auto modifiers = juce::ModifierKeys::currentModifiers;

    if (!modifiers.isCtrlDown() && !modifiers.isAltDown())
        return;

    // Taken only after the modifier test, so plain scrolling leaves the remainder of the zoom
    // steps untouched.
    const auto step = Utility::takeWheelZoomStep(wheelRemainder, wheel.deltaY);

    // Both places of the pointer are noted before the zoom: its share of the content, and its
    // distance from the view's corner. Together they keep the same spot under the pointer
    // afterwards.
    const auto inContent = event.getEventRelativeTo(&clipsContent).position;
    const auto inView = event.getEventRelativeTo(&gridViewport).position;
    const auto fractionX = clipsContent.getWidth() > 0 ? inContent.x / clipsContent.getWidth() : 0.0f;
    const auto fractionY = clipsContent.getHeight() > 0 ? inContent.y / clipsContent.getHeight() : 0.0f;
    auto viewX = gridViewport.getViewPositionX();
    auto viewY = gridViewport.getViewPositionY();

    // With both keys down Alt wins, and the zoom is vertical.
    if (!modifiers.isAltDown())
    {
        {
            const HeldLayouts held(*this);
            setZoom(juce::jlimit(minimumZoom, maximumZoom, getZoom() + step));
            resized();
        }

        // With the pointer at 400 of 1000 and 100 into the view, the share is 0.4; a content grown
        // to 1500 puts that spot at 600, so the view starts at 500. Read after the hold has ended,
        // when the width is the new one.
        viewX = juce::roundToInt(clipsContent.getWidth() * fractionX - inView.x);
    }
    else
    {
        {
            const HeldLayouts held(*this);
            verticalZoom = juce::jlimit(minimumZoom, maximumZoom, verticalZoom + step);
            resized();
            clipsContent.resized();
        }

        viewY = juce::roundToInt(clipsContent.getHeight() * fractionY - inView.y);
    }

    gridViewport.setViewPosition(viewX, viewY);
    repaint();
}

// The fraction is the part of the content that should fill the view after a scrollbar end was
// dragged; the end that was not dragged stays at its place in the content.
void MIDIEditorComponent::applyZoom(float fraction, bool startEndDragged, bool horizontal)
{
    std::optional<HeldLayouts> held;
    // Optional, so that the hold can be given up halfway, before the new size is read.
    held.emplace(*this);
    const auto area = gridViewport.getViewArea().toFloat();
    const auto contentWidth = static_cast<float>(juce::jmax(1, clipsContent.getWidth()));
    const auto contentHeight = static_cast<float>(juce::jmax(1, clipsContent.getHeight()));
    const juce::Point<float> startFraction { area.getX() / contentWidth, area.getY() / contentHeight };
    const juce::Point<float> endFraction { area.getRight() / contentWidth, area.getBottom() / contentHeight };

    if (horizontal)
    {
        const auto length = std::floor(getContentLengthTicks());
        // At least one bar stays in view: for eight bars the fraction is 0.125 or more. For a
        // content of half a bar this gives 2, and the limits below become 1 and 2, which keeps
        // them in the order jlimit needs.
        const auto minFraction = static_cast<float>(getTicksPerBar() / std::max(1.0, length));
        fraction = juce::jlimit(std::min(minFraction, 1.0f), std::max(minFraction, 1.0f), fraction);
        zoomToFit(fraction > 0.0f ? gridViewport.getWidth() / fraction : 0.0f);
        resized();
    }
    else
    {
        fraction = juce::jlimit(minimumVerticalFraction, 1.0f, fraction);
        // The inverse of the height worked out in resized: a component 600 high with a fraction of
        // 0.5 gets a content 1200 high.
        verticalZoom = static_cast<float>(getHeight()) / fraction / contentHeightAtZoom1;
        resized();
    }

    clipsContent.resized();
    held.reset();
    const auto newWidth = static_cast<float>(clipsContent.getWidth());
    const auto newHeight = static_cast<float>(clipsContent.getHeight());

    // A view from 200 to 600 of 1000 ends at 0.6; when the content doubles and the start was
    // dragged, the view starts at 1200 - 400 = 800 and still ends at 0.6.
    if (startEndDragged)
        gridViewport.setViewPosition(juce::roundToInt(endFraction.x * newWidth - area.getWidth()),
                                     juce::roundToInt(endFraction.y * newHeight - area.getHeight()));
    else
        gridViewport.setViewPosition(juce::roundToInt(newWidth * startFraction.x),
                                     juce::roundToInt(newHeight * startFraction.y));
}

void MIDIEditorComponent::resetZoom(bool vertical)
{
    if (vertical)
    {
        verticalZoom = initialVerticalZoom;
        resized();
        return;
    }

    const auto length = getContentLengthTicks();

    // Without content there is nothing to divide by, and the zoom stays as it is.
    if (length <= 0.0)
        return;

    const HeldLayouts held(*this);
    auto zoom = std::max(1.0, getTicksPerBar() * barsAtResetZoom / length);

    // An infinite bar length would pass through the max above, so it is caught before it reaches
    // the zoom.
    if (!std::isfinite(zoom))
        zoom = 1.0;

    setZoom(static_cast<float>(zoom));
    resized();
    clipsContent.resized();
}

void MIDIEditorComponent::zoomToClips()
{
    // The starting values also serve a roll without notes: with a content of 1200 and a view of
    // 400 the last line gives 1200 - (400 + 1200) / 2 = 400, the middle of the content.
    auto minY = clipsContent.getHeight();
    auto maxY = 0;

    for (auto* grid : clipsContent.getVisibleGrids())
        if (const auto extent = grid->getShownNotesExtent(); !extent.isEmpty())
        {
            minY = std::min(minY, extent.getStart());
            maxY = std::max(maxY, extent.getEnd());
        }

    if (const auto span = clipsContent.getClipsSpanPixels(); span > 0)
    {
        // The whole timeline is scaled so that the clips fill the view: 1000 pixels in all, a span
        // of 250 and a view of 800 ask for 3200, which makes the span 800. The hold ends before
        // the clips' start is read at the new zoom.
        const HeldLayouts held(*this);

        // The timeline's own width, not the content's: the content is never narrower than the view.
        zoomToFit(getTotalWidth(0.0f) / static_cast<float>(span) * static_cast<float>(gridViewport.getWidth()));
        resized();
        clipsContent.resized();
    }

    if (gridViewport.getViewedComponent() != nullptr)
        gridViewport.setViewPosition(clipsContent.getClipsStartPixels(),
                                     minY - (gridViewport.getHeight() - (maxY - minY)) / 2);
}

// In this component's coordinates, at its full height. The result is empty without a size, without
// a usable time signature, or while the content is shorter than one bar; the bar length is tested
// before it divides.
juce::Rectangle<int> MIDIEditorComponent::playheadBoundsAt(double quarterNotes) const
{
    const auto ticksPerBar = getTicksPerBar();

    if (getWidth() == 0 || getHeight() == 0 || ticksPerBar <= 0.0
        || static_cast<long>(getContentLengthTicks() / ticksPerBar) == 0
        || processor.getTransport().getTimeSignature().numerator == 0)
        return {};

    // At 500.7 in the content, with the view scrolled by 200 and the grid starting at 60, this
    // gives 360.2, so 360; less the half width the left edge is 356 and the centre 360.
    const auto x = juce::roundToInt(ticksToPixels(quarterNotes * ticksPerQuarterNote) - 0.5f
                                    - static_cast<float>(gridViewport.getViewPositionX())
                                    + static_cast<float>(gridViewport.getX()))
                   - playheadHalf;
    return { x, 0, playheadWidth, std::max(0, getHeight()) };
}

void MIDIEditorComponent::timerCallback()
{
    auto& transport = processor.getTransport();
    const auto position = transport.getPositionInQuarterNotes();
    const auto playing = transport.isPlaying();
    const auto loopEnd = static_cast<double>(transport.getLoopPointsInQuarterNotes().end);

    // A loop end beyond the content has the total width measured again, but not under a pressed
    // mouse button. It is remembered only once handled, so one put off by a button is taken up at
    // a later tick.
    if (loopEnd * ticksPerQuarterNote > getContentLengthTicks() && !samePosition(loopEnd, lastLoopEnd)
        && !juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown())
    {
        lastLoopEnd = loopEnd;
        resized();
    }

    // The flag is read and cleared first, so it is used up at every tick, even when the position
    // has moved too.
    if (!std::exchange(playheadNeedsPlacing, false) && samePosition(position, lastPosition))
    {
        // Kept up to date even when nothing moves, since the start of playback is recognised by it
        // below.
        wasPlaying = playing;
        return;
    }

    const auto centreOf = [](juce::Rectangle<int> bounds)
    { return juce::Point<int>(bounds.getX() + playheadHalf, bounds.getY() + 1); };
    // Worked out before the last position is overwritten, and against the present view, so that a
    // playhead the user has scrolled away from counts as not visible.
    const auto wasVisible = rulerViewport.getBounds().contains(centreOf(playheadBoundsAt(lastPosition)));
    lastPosition = position;
    const auto bounds = playheadBoundsAt(position);
    const auto centre = centreOf(bounds);
    const auto outside = !rulerViewport.getBounds().contains(centre);
    playhead.setBounds(bounds);

    // The view follows when the playhead runs out of sight, unless the pointer is on the
    // horizontal scrollbar, or when playback starts with the playhead out of sight. The clip count
    // comes last, so the selection is walked only when needed.
    if (playing
        && ((outside && !gridViewport.isMouseOverHorizontalScrollbar() && wasVisible) || (!wasPlaying && !wasVisible))
        && selectsSeveralMainArrangementClips())
    {
        // Moving the ruler takes the grids along through its callback and brings the playhead to
        // the left edge where the range allows. Its bounds depend on the scroll position, so they
        // are worked out again.
        rulerViewport.setViewPosition(juce::roundToInt(ticksToPixels(position * ticksPerQuarterNote)), 0);
        playhead.setBounds(playheadBoundsAt(position));
    }

    // The ruler's width decides, so that the playhead is not drawn over the keys.
    playhead.setVisible(rulerViewport.getBounds().contains(centreOf(playhead.getBounds())));
    wasPlaying = playing;
    repaint();
}

bool MIDIEditorComponent::selectsSeveralMainArrangementClips() const
{
    auto* main = processor.getMainArrangement();

    if (clipSelection == nullptr || main == nullptr)
        return false;

    auto found = 0;

    // Stops at the second match, which spares the timer a walk through a selection of thousands.
    for (const auto& clip : *clipSelection)
        if (clip != nullptr && &clip->getArrangement() == main && ++found == 2)
            return true;

    return false;
}

// Takes the track of the first selected clip that the main arrangement can find one for. With
// none, nothing is observed until a later update.
void MIDIEditorComponent::updateObservedTrack()
{
    std::shared_ptr<Track> track;
    auto* main = processor.getMainArrangement();

    if (clipSelection != nullptr && main != nullptr)
        for (const auto& clip : *clipSelection)
            if (clip != nullptr && &clip->getArrangement() == main)
                if (auto holder = main->getTrack(main->getTrackUidOfClip(clip->getUid())))
                {
                    track = std::move(holder);
                    break;
                }

    // The same track keeps its observer, so a change of selection within a track does not register
    // again.
    if (track == observedTrack)
        return;

    // The observation goes before the pointer is replaced, because observedTrack may be the last
    // owner of the track it refers to.
    trackObservation.reset();
    observedTrack = std::move(track);

    if (observedTrack != nullptr)
        trackObservation = std::make_unique<ScopedObserver<MIDIEditorComponent, Track>>(*this, *observedTrack);
}
} // namespace Orvanta::UI::Layout
