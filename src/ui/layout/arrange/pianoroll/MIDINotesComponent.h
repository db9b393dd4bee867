#pragma once

#include "core/sequencer/base/UndoManager.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "ui/layout/arrange/pianoroll/NoteComponent.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/timeline/ITimeline.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace Orvanta::UI::Layout
{
class MIDIKeysComponent;

/** The tools of the piano roll. */
enum class NoteTool
{
    select = 0,
    erase = 1,
    draw = 2,
    cut = 3,
    glue = 4
};

/** The note grid of one clip in the piano roll: 97 pitch rows (120 at the top, 24 at the bottom) with bar and beat
    lines and the notes of the clip, kept in step with the clip's note sequence. It edits the notes with the piano
    roll's tools, each gesture one undo step (MIDINotesComponentTools.cpp).

    What it costs follows the notes in view, not those of the clip: it draws the notes itself, from their starts, and
    makes a NoteComponent only for a note that the pointer is on, that is selected or that a gesture moves. A press on
    a note without a cell makes one and hands it the gesture. Cells out of view that nothing holds go again when the
    view moves. Message thread only. */
class MIDINotesComponent final : public juce::Component,
                                 public Utility::ITimelineItem,
                                 public Core::Sequencer::NoteSequence::Observer,
                                 public Components::NoteSelection::Observer
{
public:
    using Clip = Core::Sequencer::Clip;
    using NoteSequence = Core::Sequencer::NoteSequence;
    using TransformedNote = Core::Sequencer::TransformedNote;
    using TransformedNotes = Core::Sequencer::TransformedNotes;
    using NoteComponent = Components::NoteComponent;
    using NoteComponentPtr = std::shared_ptr<NoteComponent>;

    static constexpr int numRows = 97;
    static constexpr int topPitch = 120;
    static constexpr int lowestPlaceablePitch = 24;
    static constexpr int highestPlaceablePitch = 108;

    /** Every tool places and moves notes on sixteenths, whatever the user's snap setting. */
    static constexpr double gridTicks = 240.0;

    MIDINotesComponent(Plugin::PluginAudioProcessor& processor, MIDIKeysComponent* keys, Utility::ITimeline* timeline,
                       Utility::ClipSelection* clipSelection, Components::NoteSelection* noteSelection);
    ~MIDINotesComponent() override;

    Plugin::PluginAudioProcessor& getProcessor() const { return processor; }

    void setClip(std::shared_ptr<Clip> clip, bool update);
    const std::shared_ptr<Clip>& getClip() const { return clip; }

    /** The clip's sequence; null without a clip that holds one. */
    NoteSequence* getSequence() const;

    void updateNoteComponents();
    void removeAllNoteComponents();

    /** A cell for every note shown, in the order of the notes, made now for those that have none: for callers that
        walk all the notes, such as tests. The grid itself makes cells only where they are needed. */
    std::vector<NoteComponentPtr> getVisibleCells();
    bool holdsCell(const NoteComponent* cell) const;
    const std::vector<NoteComponentPtr>& getNoteCells() const { return noteCells; }

    double getContentOffset() const;
    std::uint8_t yToPitch(int y) const;
    juce::Rectangle<int> boundsOf(const TransformedNote& note) const;
    /** The boxes of the chords behind the notes while "display_chord_notes" is on: one per source note. */
    std::vector<juce::Rectangle<int>> getChordNoteBoxes() const;

    /** The notes shown, sorted by start. */
    const TransformedNotes& getShownNotes() const { return shownNotes; }

    /** The rows from the top of the highest note shown to the bottom of the lowest; empty without notes. */
    juce::Range<int> getShownNotesExtent() const;

    /** Lets go of the cells out of view that nothing holds. The roll calls it for all its grids at once, when the
        view has settled after a move or a zoom. */
    void releaseCellsOutOfView();
    const TransformedNotes& getSourceNotes() const { return sourceNotes; }

    void setEditMode(int tool);
    int getEditMode() const { return editMode; }
    float getNewNoteLength() const { return newNoteLength; }
    void setNewNoteLength(float ticks) { newNoteLength = ticks; }

    // ITimelineItem
    double getTimeRange() const override;
    void updateTimelinePosition(bool relayout = false) override;

    // NoteSequence::Observer
    void onNoteSequenceChanged(NoteSequence&) override;
    void onNoteSequencePropertyChanged(NoteSequence&, const std::string& key, const std::any& value,
                                       const std::optional<std::any>& previous) override;

    void onSelectedItemsChanged(const NoteComponentPtr& item, bool selected) override;

    /** Lays the notes out again; the roll calls it, among others, when "display_chord_notes" changes. */
    void resized() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseMove(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    bool keyPressed(const juce::KeyPress& key) override;

    // What the cells hand over.
    void mouseDownNoteComponent(const juce::MouseEvent& event, const NoteComponentPtr& cell);
    void mouseDragNoteComponent(const juce::MouseEvent& event, const NoteComponentPtr& cell);
    void mouseUpNoteComponent(const juce::MouseEvent& event, const NoteComponentPtr& cell);
    void mouseDoubleClickNoteComponent(const juce::MouseEvent& event, const NoteComponentPtr& cell);
    void edgeDragNotes(const NoteComponentPtr& cell);
    juce::Rectangle<int> constrainEdgeDrag(juce::Rectangle<int> proposed, juce::Rectangle<int> previous,
                                           bool stretchingLeft, bool stretchingRight, NoteComponent& cell);
    void endEdgeDrag(const NoteComponentPtr& cell);

    TransformedNotes getSelectedNotes() const;

    /** Moves the selected notes in one step, by as much of the deltas as keeps every note on a MIDI key and at or after
        the start of the clip's content. False when nothing was asked of the document. */
    bool changeSelectedNotes(int pitchDelta, int velocityDelta, double startDelta, double lengthDelta);

    /** The length of a note as it sounds in a preview: a chord's notes last as long as their clip. */
    double previewLengthOf(const TransformedNote& note) const;

private:
    using ScopedTransaction = Core::Sequencer::UndoManager::ScopedTransaction;

    TransformedNotes getDisplayNotes() const;
    void refreshSourceNotes();
    void updateKeysNotes(bool relayout);
    NoteComponentPtr createNoteComponent(const TransformedNote& note);

    /** The cell of the note shown at that index, made if it has none. */
    NoteComponentPtr cellFor(std::size_t index);
    std::optional<std::size_t> findUnclaimed(const TransformedNote& note, const std::vector<bool>& claimed) const;

    /** The indices of the notes shown that may reach into the ticks from..to: [first, last). */
    std::pair<std::size_t, std::size_t> shownIndicesBetween(double fromTicks, double toTicks) const;
    std::pair<std::size_t, std::size_t> shownIndicesIn(juce::Rectangle<int> area) const;

    /** The topmost note shown under a point. */
    std::optional<std::size_t> noteIndexAt(juce::Point<int> point) const;

    /** Makes the cell of the note under a press and hands it the press: true when there was one. */
    bool forwardPressToNote(const juce::MouseEvent& event);
    juce::Rectangle<int> boundsOf(const TransformedNote& note, double offset, bool chordClip) const;
    void positionNoteComponent(const TransformedNote& note, NoteComponent& cell, bool chordClip);
    void placeCell(NoteComponent& cell, juce::Rectangle<int> bounds);
    void paintShownNotes(juce::Graphics& g);
    void paintChordNoteBoxes(juce::Graphics& g);
    juce::Rectangle<int> visibleArea() const;
    bool isHeld(const NoteComponentPtr& cell) const;
    void syncNoteComponents(const TransformedNotes& notes);
    void syncDetachedByUid(const TransformedNotes& notes);
    void adoptDetachedNotes(const TransformedNotes& notes);
    void applyCursors();
    juce::MouseCursor toolCursor() const;
    std::vector<NoteComponentPtr> ownSelectedCells() const;
    bool selectionIsOwn() const;
    void select(const NoteComponentPtr& cell);

    bool isLeftButtonOnly(const juce::MouseEvent& event) const;
    bool startedOnGrid(const juce::MouseEvent& event) const;
    NoteTool tool() const { return static_cast<NoteTool>(editMode); }

    void openTransaction(const juce::String& name);
    void endTransaction();
    void detachIfNeeded();
    std::shared_ptr<Core::Sequencer::Note> createNoteAt(int x, int y);
    void changeNote(NoteComponent& cell, int pitchDelta, int velocityDelta, double startDelta, double lengthDelta);
    void deleteNotes(const TransformedNotes& notes);
    void previewNote(const NoteComponentPtr& cell);
    void showDragTip(const juce::MouseEvent& event, NoteComponent& cell);
    void hideDragTip();
    void releasePencilSelection();
    void makeCopyCells();
    void deleteCopyCells();
    void highlightDraggedPitches();
    void placeMovedCells(const std::vector<NoteComponentPtr>& cells, const NoteComponent& grabbed);
    double mouseTicks(float x) const;

    /** The selected cells' notes as the document holds them: as they were when the present gesture began, if any. */
    static TransformedNotes modelNotesOf(const std::vector<NoteComponentPtr>& cells);

    /** The largest part of the deltas that keeps every one of the notes within 0..127 and at or after `earliest`. */
    static std::pair<int, double> limitDeltas(const std::vector<TransformedNote>& notes, int pitchDelta,
                                              double startDelta, double earliest);

    Plugin::PluginAudioProcessor& processor;
    MIDIKeysComponent* keys;
    std::vector<NoteComponentPtr> noteCells;
    std::unordered_map<Core::Sequencer::Uid, std::weak_ptr<NoteComponent>> cellsByUid;
    Utility::ClipSelection* clipSelection;
    TransformedNotes sourceNotes;

    /** The source notes sorted by start, and the longest of them, which the chord boxes in view are found by. */
    TransformedNotes sourceNotesByStart;
    double longestSourceNote = 0.0;

    /** The notes shown, sorted by start, the cell of each where it has one, and the longest note. */
    TransformedNotes shownNotes;
    std::vector<NoteComponentPtr> cellOfShown;
    double longestShownNote = 0.0;

    /** The cell, or one of its edges, that a press on the grid was handed to, for the rest of that gesture. */
    juce::Component::SafePointer<juce::Component> forwardedPress;
    Components::NoteSelection* noteSelection;
    std::shared_ptr<Clip> clip;
    std::unique_ptr<Core::Sequencer::ScopedObserver<MIDINotesComponent, NoteSequence>> sequenceObservation;
    std::optional<Core::Sequencer::ScopedObserver<MIDINotesComponent, Components::NoteSelection>>
        noteSelectionObservation;
    float newNoteLength = 480.0f;
    float rowHeight = 0.0f;
    std::unique_ptr<ScopedTransaction> pendingTransaction;
    std::weak_ptr<NoteComponent> lastPreviewed;
    std::uint8_t lastPreviewedPitch = 0;
    bool wasDetached = false;
    bool rubberBanding = false;
    bool draggingNotes = false;
    bool updatingModel = false;
    juce::Rectangle<int> dragStartBounds;
    juce::Point<int> grabOffset;
    std::vector<std::unique_ptr<NoteComponent>> copyCells;
    std::vector<juce::Rectangle<int>> dragShadows;
    std::set<NoteComponentPtr> dragSnapshot;
    std::shared_ptr<Core::Sequencer::Note> drawnNote;
    juce::Point<int> drawPressPosition;
    juce::Rectangle<float> rubberBand;
    int editMode = 0;

    /** While set, nothing joins the note selection: the draw, cut and glue tools select nothing, except that a
        pencil press on a note selects it for the length of its drag. */
    bool selectionLocked = false;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MIDINotesComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MIDINotesComponent)
};
} // namespace Orvanta::UI::Layout
