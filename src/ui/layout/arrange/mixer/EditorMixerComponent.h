/*
 * Declares the component that joins the clip inspector, the piano roll and the mixer, and that
 * listens to the arrangement, both selections and the edit mode parameter. The selections and the
 * processor are held by reference and must outlive it, while the views and the observations belong
 * to it. The parameter is the source of the mode, and editMode is a copy refreshed by
 * updateEditMode.
 */
#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "ui/layout/arrange/mixer/MixersComponent.h"
#include "ui/layout/arrange/pianoroll/MIDIEditorComponent.h"
#include "ui/utility/ClipSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <cstdint>
#include <memory>
#include <set>

namespace Orvanta::UI::Components
{
// Only declared here, so the unique_ptr members need a destructor defined where the full types are
// known, in the .cpp file.
class ViewportWithScrollbar;
}

namespace Orvanta::UI::Layout
{
class ArrangeSidebar;

/** The clip-editor and mixer area below its header: the inspector of the selected clips on the left, two tabs, and the
    piano roll or the mixer on the right, as "arrange_edit_mode" says. It keeps the mixer's strips in step with the
    main arrangement's tracks and hands the inspector the selected clips. Message thread only. */
class EditorMixerComponent final : public juce::Component,
                                   public ParameterManager::Listener,
                                   private Orvanta::Core::PolledAsyncUpdater,
                                   public Core::Sequencer::Arrangement::Observer,
                                   public Utility::SelectedItem<std::shared_ptr<Core::Sequencer::Track>>::Observer,
                                   public Utility::ClipSelection::Observer
{
public:
    using Track = Core::Sequencer::Track;
    using TrackSelection = MixersComponent::TrackSelection;

    // The values serve as parameter values and as indices into the tab arrays, so their order must
    // match the order of the tabs and icons.
    enum EditMode
    {
        pianoRoll,
        mixer
    };

    EditorMixerComponent(Plugin::PluginAudioProcessor& processor, TrackSelection& trackSelection,
                         Utility::ClipSelection& clipSelection, Components::NoteSelection& noteSelection);
    ~EditorMixerComponent() override;

    // May be left empty; a request to delete a track from the mixer then does nothing here.
    std::function<void()> deleteTrackCallback;

    ArrangeSidebar& getSidebar() { return *sidebar; }
    MixersComponent& getMixer() { return *mixers; }
    MIDIEditorComponent& getPianoRoll() { return midiEditor; }
    juce::Viewport& getMixerScroller();
    juce::Viewport& getSidebarScroller();
    int getEditMode() const { return editMode; }

    // Reads the mode from the parameter and shows the matching view and tab. Message thread only,
    // as it changes visibility.
    void updateEditMode();

    void resized() override;
    void paint(juce::Graphics&) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void parameterChanged(const juce::String& id, float value) override;

    void onClipRemoved(Core::Sequencer::Arrangement&, const std::shared_ptr<Core::Sequencer::Clip>&) override;
    void onTrackAdded(Core::Sequencer::Arrangement&, Core::Sequencer::Uid) override;
    void onTrackDeleted(Core::Sequencer::Arrangement&, const std::shared_ptr<Track>& track) override;
    void onTrackReordered(Core::Sequencer::Arrangement&, Core::Sequencer::Uid) override;
    void onArrangementDeserialized(Core::Sequencer::Arrangement&) override;

    void selectedItemChanged(const std::shared_ptr<Track>&) override;
    // Left empty because the inspector waits for selectionGestureFinished.
    void onSelectedItemsChanged(const std::shared_ptr<Core::Sequencer::Clip>&, bool) override {}
    void selectionGestureFinished() override;

private:
    // Finishes on the message thread what parameterChanged received on another one.
    void handleAsyncUpdate() override { updateEditMode(); }
    void rebuildMixer();

    /** The selected clips that the sidebar inspects: all of them when they belong to the main arrangement, else none.
     */
    std::set<std::uint32_t> inspectedClipUids() const;

    Plugin::PluginAudioProcessor& processor;
    std::unique_ptr<Core::Sequencer::ScopedObserver<EditorMixerComponent, Core::Sequencer::Arrangement>>
        arrangementObservation;
    TrackSelection& trackSelection;
    Utility::ClipSelection& clipSelection;

    juce::ImageComponent sidebarBackground;
    // Refers to the sidebar without owning it. Members are destroyed in reverse order, which would
    // remove the sidebar first, so the destructor resets the viewport explicitly before it. The
    // same holds for mixerScroller and mixers.
    std::unique_ptr<Components::ViewportWithScrollbar> sidebarScroller;
    std::unique_ptr<ArrangeSidebar> sidebar;

    juce::ImageComponent tabColumn;
    std::array<juce::ImageComponent, 2> unselectedTabs;
    std::array<juce::ImageComponent, 2> selectedTabs;
    // Clickable areas in this component's coordinates; they are empty until resized has run, and
    // no click matches before that.
    std::array<juce::Rectangle<int>, 2> tabAreas;

    MIDIEditorComponent midiEditor;

    std::unique_ptr<Components::ViewportWithScrollbar> mixerScroller;
    std::unique_ptr<MixersComponent> mixers;

    // Kept as an int for comparison with tab indices; updateEditMode stores only pianoRoll or
    // mixer in it.
    int editMode = pianoRoll;

    std::unique_ptr<Core::Sequencer::ScopedObserver<EditorMixerComponent, TrackSelection>> trackSelectionObservation;
    std::unique_ptr<Core::Sequencer::ScopedObserver<EditorMixerComponent, Utility::ClipSelection>>
        clipSelectionObservation;

    JUCE_DECLARE_NON_COPYABLE(EditorMixerComponent)
};
} // namespace Orvanta::UI::Layout
