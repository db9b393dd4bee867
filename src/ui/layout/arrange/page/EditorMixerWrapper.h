#pragma once

#include "core/parameters/IAttachment.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/UndoManager.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/headers/EdgeResizer.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/layout/arrange/mixer/EditorMixerComponent.h"
#include "ui/layout/arrange/page/ArrangeComponent.h"
#include "ui/layout/arrange/pianoroll/MIDIEditorComponent.h"

#include <array>

namespace Orvanta::Core::Parameters
{
class ButtonAttachment;
}

namespace Orvanta::Core::Sequencer
{
class NoteSequence;
}

namespace Orvanta::UI::Components
{
class PopUpComboBox;
class SmallTextSlider;
class HorizontalSlider;
} // namespace Orvanta::UI::Components

namespace Orvanta::UI::Layout
{
/** The bottom area of the Arrange page: a bar with the title of what is selected, the piano roll's tools and the
    controls that depend on the selected clips (keyboard view, velocity, humanize), over the piano roll; the user drags
    its top edge to share the page's height with the timeline. The controls that belong to the selected clips are made
    again whenever the clips or the notes chosen in the roll change, but never while one of them is being dragged.
    Message thread only; "arrange_edit_mode" news from another thread is carried over to it. */
class ArrangeComponent::EditorMixerWrapper final : public juce::Component,
                                                   private ParameterManager::Listener,
                                                   private Orvanta::Core::PolledAsyncUpdater,
                                                   public Components::NoteSelection::Observer,
                                                   public Core::Parameters::IAttachment::Observer,
                                                   private juce::Slider::Listener
{
public:
    using Clip = Core::Sequencer::Clip;
    using ClipPtr = std::shared_ptr<Clip>;

    static constexpr int headerHeight = 53;
    static constexpr int contentTop = 48;
    static constexpr int toolGroup = 1618;

    /** The values of "arrange_edit_mode". */
    enum class EditMode
    {
        midiEditor = 0,
        mixer = 1
    };

    EditorMixerWrapper(Plugin::PluginAudioProcessor& processor, Utility::SelectedItem<TrackPtr>* trackSelection,
                       Utility::ClipSelection* clipSelection);
    ~EditorMixerWrapper() override;

    /** Set by the page: a mixer strip asks for its track to go, and a double-click resets the split. */
    void setOnDeleteTrack(std::function<void()> callback);
    void setOnResetSplit(std::function<void()> callback);

    void updateTitle();
    void rebuildClipDependentControls();
    void updateChordNotesToggle();
    void updateHumanizeControls();
    void updateEditMode();

    /** Remembers whether the single selected clip is detached, so that the velocity slider knows a fresh detach. */
    void storeDetachedState() { detached = isSingleSelectedSequenceDetached(); }

    /** A clip of the main arrangement joined or left the selection. A selection of thousands of clips announces each
        one, and the area's title and controls take all of them: they follow once the gesture is finished, or once the
        message loop comes round, whichever is first. */
    void selectedClipsChanged();

    /** The same for the title alone, which names the selected track when no clip is selected. */
    void selectedTrackChanged();

    void refreshIfSelectionChanged();

    /** How often the controls have followed the selection. */
    int getNumSelectionRefreshes() const { return numSelectionRefreshes; }

    Core::Sequencer::NoteSequence* getSingleSelectedSequence() const;
    bool isSingleSelectedSequenceDetached() const;

    /** The title of one clip: its track's kind, its motion's name or what its content is. */
    juce::String getClipTitle(const Clip& clip) const;

    juce::ComponentBoundsConstrainer& getConstrainer() { return constrainer; }
    Components::EdgeResizer& getResizer() { return resizer; }
    MIDIEditorComponent& getPianoRoll() { return editorMixer.getPianoRoll(); }
    EditorMixerComponent& getEditorMixer() { return editorMixer; }
    Components::NoteSelection& getNoteSelection() { return noteSelection; }
    juce::Label& getTitleLabel() { return title; }
    juce::Button& getToolToggle(NoteTool tool) { return *toolToggles[static_cast<size_t>(tool)]; }
    juce::Button& getNotePreviewToggle() { return notePreview; }
    juce::Button& getChordNotesToggle() { return chordNotes; }
    Components::PopUpComboBox* getHumanizeModeCombo() const { return humanizeMode.get(); }
    Components::PopUpComboBox* getResolutionCombo() const { return resolution.get(); }
    Components::SmallTextSlider* getDepthSlider() const { return depth.get(); }
    Components::HorizontalSlider* getVelocitySlider() const { return velocitySlider.get(); }
    bool isNoteVelocitySlider() const { return noteVelocity; }
    bool isEditorMode() const { return editorMode; }

    void onSelectedItemsChanged(const std::shared_ptr<Components::NoteComponent>&, bool) override;
    void selectionGestureFinished() override {}

    void onAttachmentParameterChanged(Core::Parameters::IAttachment&, float, bool) override;
    void onAttachmentParameterBigValueChanged(Core::Parameters::IAttachment&,
                                              const Core::Parameters::IdValue&) override;
    void onAttachmentGestureBegan(Core::Parameters::IAttachment&) override;
    void onAttachmentGestureEnded(Core::Parameters::IAttachment&) override;

    void resized() override;
    void mouseUp(const juce::MouseEvent& event) override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;

private:
    using Attachments = std::vector<std::shared_ptr<Core::Parameters::IAttachment>>;

    /** Hears the selected clips' own settings change. */
    struct OwnSettingsListener final : Core::Parameters::IAttachment::Observer
    {
        std::function<void()> onChange;

        void onAttachmentParameterChanged(Core::Parameters::IAttachment&, float, bool) override { notify(); }
        void onAttachmentParameterBigValueChanged(Core::Parameters::IAttachment&,
                                                  const Core::Parameters::IdValue&) override
        {
            notify();
        }

        void notify() const
        {
            if (onChange)
                onChange();
        }
    };

    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;

    void sliderValueChanged(juce::Slider* slider) override;
    void sliderDragStarted(juce::Slider* slider) override;
    void sliderDragEnded(juce::Slider* slider) override;

    std::vector<ClipPtr> selectedMainClips() const;
    void removeClipDependentControls();
    void makeHumanizeControls(const Attachments& attachments);
    void makeVelocityScaleSlider(const Attachments& attachments);
    void makeNoteVelocitySlider();
    void observe(const std::shared_ptr<Core::Parameters::IAttachment>& attachment);
    void layOutHumanizeGroup();
    void finishGesture();
    int getHumanizeModeValue() const;
    void followOwnAttachments(const std::vector<Core::Sequencer::NoteSequence*>& sequences);

    std::function<void()> onDeleteTrack;
    std::function<void()> onResetSplit;

    Plugin::PluginAudioProcessor& processor;
    Utility::SelectedItem<TrackPtr>* trackSelection;
    Utility::ClipSelection* clipSelection;

    Components::NoteSelection noteSelection;
    std::optional<Core::Sequencer::ScopedObserver<EditorMixerWrapper, Components::NoteSelection>> noteObservation;
    std::vector<std::unique_ptr<Core::Sequencer::ScopedObserver<EditorMixerWrapper, Core::Parameters::IAttachment>>>
        attachmentObservations;
    Attachments boundAttachments;
    OwnSettingsListener ownSettingsListener;
    std::vector<std::unique_ptr<Core::Sequencer::ScopedObserver<OwnSettingsListener, Core::Parameters::IAttachment>>>
        ownAttachmentObservations;

    juce::ComponentBoundsConstrainer constrainer;
    Components::EdgeResizer resizer { this, &constrainer, juce::ResizableEdgeComponent::topEdge };

    EditorMixerComponent editorMixer;

    Components::ExtensibleHeader headerBar;
    juce::Label title;
    juce::Label keyboardViewLabel;
    std::unique_ptr<Components::PopUpComboBox> keyboardView;
    Components::IconToggle notePreview;
    std::array<std::unique_ptr<Components::IconToggle>, 5> toolToggles;
    Components::IconToggle chordNotes;
    std::unique_ptr<Core::Parameters::ButtonAttachment> chordNotesAttachment;

    juce::Label velocityLabel;
    std::unique_ptr<Components::HorizontalSlider> velocitySlider;
    bool noteVelocity = false;
    std::vector<std::pair<std::weak_ptr<Components::NoteComponent>, int>> referenceVelocities;
    std::optional<Core::Sequencer::UndoManager::ScopedTransaction> velocityDrag;

    std::unique_ptr<Components::PopUpComboBox> humanizeMode;
    std::shared_ptr<Core::Parameters::IAttachment> humanizeModeAttachment;
    std::unique_ptr<Components::PopUpComboBox> resolution;
    std::unique_ptr<Components::SmallTextSlider> depth;
    juce::Label humanizeLabel;
    juce::Label resolutionLabel;
    juce::Label depthLabel;

    bool detached = false;
    juce::Array<juce::Component*> editorModeControls;
    bool editorMode = true;

    bool gestureActive = false;
    bool rebuildAfterGesture = false;
    bool rebuildRunning = false;
    bool rebuildQueued = false;
    bool controlsRefreshPending = false;
    bool titleRefreshPending = false;
    int numSelectionRefreshes = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(EditorMixerWrapper)
};
} // namespace Orvanta::UI::Layout
