#pragma once

#include "core/sequencer/arrangement/Track.h"
#include "ui/base/FloatBoundsComponent.h"
#include "ui/components/cells/HeldPreview.h"
#include "ui/components/controls/ScrollableLabel.h"
#include "ui/components/headers/EdgeResizer.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/HoveredItem.h"
#include "ui/utility/selectable/SyncedHoverable.h"
#include "ui/utility/selectable/SyncedMultiSelectable.h"

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The cell of one clip on a lane: a miniature of its notes, its name while hovered or selected, a close button and
    two resizing edges. A press previews the clip, and a drag moves or copies the selected clips. The cell holds only a
    weak handle, so a deleted clip leaves an inert cell until its lane rebuilds. Message thread only. */
class ClipComponent : public Utility::FloatBoundsComponent,
                      public Utility::SyncedMultiSelectable<std::shared_ptr<Core::Sequencer::Clip>>,
                      public Utility::SyncedHoverable<std::shared_ptr<Core::Sequencer::Clip>>,
                      public Core::Sequencer::Clip::Observer,
                      public Core::Sequencer::NoteSequence::Observer
{
public:
    using Clip = Core::Sequencer::Clip;
    using ClipPtr = std::shared_ptr<Clip>;
    using Selection = Utility::ClipSelection;
    using Hover = Utility::HoveredItem<ClipPtr>;

    enum class EditTool
    {
        normal = 0,
        scissors = 1,
        mute = 2
    };

    /** Cells stand 52 pixels high in their lanes and in drag images. */
    static constexpr int rowHeight = 52;

    ClipComponent(Plugin::PluginAudioProcessor& processor, const ClipPtr& clip, Selection* selection, Hover* hover,
                  bool showName);
    ~ClipComponent() override;

    ClipPtr getClip() const { return clip.lock(); }

    void setEditTool(int tool);
    int getEditTool() const { return editTool; }

    /** Renders the notes again, after the part of the content that plays has changed. */
    void refreshContent();

    /** Deletes this clip and the other selected clips of its arrangement. Destroys this cell. */
    virtual void deleteButtonPressed();

    /** How far the mouse moves before a drag begins. */
    virtual int getDragThreshold() const { return 0; }

    /** Shows or hides the cells of the selected clips beside this one in its lane. */
    void setSelectedCellsVisible(bool visible);

    EdgeResizer* getLeftResizer() { return &leftResizer; }
    EdgeResizer* getRightResizer() { return &rightResizer; }
    juce::Button& getCloseButton() { return closeButton; }
    const juce::ScaledImage& getDragImage() const { return dragImage; }
    bool isDraggingClips() const { return isDragging; }

    void resized() override;
    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    /** The cell hears its close button's wheels and pinches as its listener, and passes on only its own. */
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void mouseMagnify(const juce::MouseEvent&, float scale) override;

    void onSelectedItemsChanged(const ClipPtr& item, bool selected) override;
    void hoveredItemChanged(const ClipPtr& item) override;

    void onClipPropertyChanged(Clip&, const std::string& key, const std::any& value,
                               const std::optional<std::any>& previous) override;
    void onClipContentChanged(Clip&) override;
    void onNoteSequencePropertyChanged(Core::Sequencer::NoteSequence&, const std::string& key, const std::any& value,
                                       const std::optional<std::any>& previous) override;

    /** The part of the clip, in ticks, whose notes the miniature last wrote. */
    juce::Range<double> getWrittenTicks() const { return renderedTicks; }

protected:
    /** The deletion itself, after a subclass has done its own part. Touches nothing of the cell once it begins. */
    void deleteSelectedClips();

    /** The clip's length on the track that holds it, 0 when it lies on none. */
    double getClipLength() const;

    Core::Sequencer::Track* findTrack() const;

    Plugin::PluginAudioProcessor& processor;
    const std::weak_ptr<Clip> clip;
    Selection* const selection;
    bool keepVisibleWhileDragging = false;
    ScrollableLabel nameLabel;
    const bool showName;

private:
    class ChordCloseButton final : public juce::Button
    {
    public:
        ChordCloseButton();
        void paintButton(juce::Graphics&, bool isMouseOver, bool isButtonDown) override;

    private:
        juce::Image offImage, onImage;
    };

    void updateNameLabel();
    void refreshNotes();
    void renderNotesIn(juce::Range<double> ticks);
    void renderNotesShownIn(juce::Rectangle<int> area);
    void layoutNotes();
    void beginDrag();

    /** The fallback image of a drag: the part of this cell in view. */
    void takePictureOfCell();
    void toggleMuteOfSelection();
    bool isMuteGesture() const;

    /** Made when a drag begins, of the part in view, and let go at the release. */
    juce::ScaledImage dragImage;

    /** Where this cell lies in the image, and in the picture of the whole selection of which the image shows part. */
    juce::Point<float> dragImageOffset;
    juce::Point<float> dragPictureStart;
    // The edges move nothing themselves: the lane turns their drags into new lengths, and the cell follows the clip.
    juce::Component edgeTarget;
    EdgeResizer leftResizer { &edgeTarget, nullptr, juce::ResizableEdgeComponent::leftEdge };
    EdgeResizer rightResizer { &edgeTarget, nullptr, juce::ResizableEdgeComponent::rightEdge };
    ChordCloseButton closeButton;
    /** The notes of the part of the clip that was last in view, in the clip's time, and that part. */
    juce::MidiMessageSequence notes;
    juce::Range<double> renderedTicks;
    juce::RectangleList<float> noteRects;

    /** The lowest and highest key that the whole clip plays, by which the miniature is scaled; none for no notes. */
    std::optional<juce::Range<int>> keyRange;
    bool isDragging = false;
    bool dragStarted = false;

    /** Whether the dragged cells were last shown or hidden, and whether they have been during this drag. */
    bool draggedCellsShown = true;
    bool dragCellsSet = false;
    bool isDetached = false;

    /** What a press started: a lane that is made again under a held press takes the cell away before the release. */
    HeldPreview heldPreview;
    int editTool = 0;

    std::optional<Core::Sequencer::ScopedObserver<ClipComponent, Clip>> clipObserver;
    std::optional<Core::Sequencer::ScopedObserver<ClipComponent, Core::Sequencer::NoteSequence>> sequenceObserver;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ClipComponent)
};
} // namespace Orvanta::UI::Components
