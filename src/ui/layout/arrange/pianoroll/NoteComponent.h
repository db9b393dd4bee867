#pragma once

#include "core/sequencer/clips/TransformedNote.h"
#include "ui/components/headers/EdgeResizer.h"
#include "ui/components/tooltips/TooltipWindowComponent.h"
#include "ui/utility/MultiSelectedItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Orvanta::UI::Layout
{
class MIDINotesComponent;
}

namespace Orvanta::UI::Utility
{
/** A bounds constrainer that hands its checks to whoever owns the resized component. */
class CustomConstrainer final : public juce::ComponentBoundsConstrainer
{
public:
    std::function<juce::Rectangle<int>(juce::Rectangle<int> proposed, juce::Rectangle<int> previous,
                                       bool stretchingLeft, bool stretchingRight)>
        onCheckBounds;
    std::function<void()> onResizeStart;
    std::function<void()> onResizeEnd;

    void checkBounds(juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                     const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                     bool isStretchingBottom, bool isStretchingRight) override;
    void resizeStart() override;
    void resizeEnd() override;
};
} // namespace Orvanta::UI::Utility

namespace Orvanta::UI::Components
{
class NoteComponent;
using NoteSelection = Utility::MultiSelectedItem<std::shared_ptr<NoteComponent>>;

/** One note on a note grid. It draws the note and its velocity, and hands every mouse event and every resize of its
    edges to its grid, which decides what they do. Notes of a chord cannot be resized. A grid makes cells only for
    the notes that the pointer, a selection or a gesture needs, and draws the others as their cells would look.
    Message thread only. */
class NoteComponent final : public juce::Component,
                            public std::enable_shared_from_this<NoteComponent>,
                            public juce::TooltipClient,
                            public AlwaysOnTooltipClient
{
public:
    using Note = Core::Sequencer::TransformedNote;

    static constexpr int minimumWidth = 4;

    NoteComponent(Layout::MIDINotesComponent& grid, const Note& note, NoteSelection& selection);
    ~NoteComponent() override;

    Layout::MIDINotesComponent& getGrid() const { return grid; }
    const Note& getNote() const { return note; }
    void setNote(const Note& newNote) { note = newNote; }

    /** Where the note moves to while it is dragged; the document changes only at the release. */
    Note& editNote() { return note; }

    void setDetached(bool isDetached) { detached = isDetached; }
    bool isDetached() const { return detached; }
    bool isSelected() const { return selected; }

    /** The note as it was when the present gesture began. */
    void setDragStartNote() { dragStartNote = note; }
    void clearDragStartNote() { dragStartNote.reset(); }
    const std::optional<Note>& getDragStartNote() const { return dragStartNote; }

    juce::Colour getFillColour() const;
    static juce::Colour fillColourOf(bool isDetached);

    /** Draws a note as a cell shows it, for the grids, which draw the notes that have no cell. */
    static void paintNote(juce::Graphics& g, juce::Rectangle<float> bounds, int velocity, juce::Colour fill,
                          bool isSelected);

    Utility::CustomConstrainer& getConstrainer() { return constrainer; }
    EdgeResizer& getLeftHandle() { return leftHandle; }
    EdgeResizer& getRightHandle() { return rightHandle; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    juce::String getTooltip() override;

    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

    /** Told by its grid, which observes the selection for all its cells: one call per change, not one per cell. */
    void selectionChanged(bool isSelected);

private:
    Layout::MIDINotesComponent& grid;
    Note note;
    std::optional<Note> dragStartNote;
    bool detached = false;
    bool selected = false;
    Utility::CustomConstrainer constrainer;
    EdgeResizer leftHandle { this, &constrainer, juce::ResizableEdgeComponent::leftEdge };
    EdgeResizer rightHandle { this, &constrainer, juce::ResizableEdgeComponent::rightEdge };
    NoteSelection& selection;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(NoteComponent)
};
} // namespace Orvanta::UI::Components
