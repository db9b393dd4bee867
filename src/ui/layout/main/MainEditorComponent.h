#pragma once

#include "analysis/midi/MidiAnalyser.h"
#include "core/parameters/ParameterManager.h"
#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/base/WakingTimer.h"
#include "playback/live/LivePlaybackEngine.h"
#include "playback/transport/Transport.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/horizontal/HorizontalSlider.h"
#include "ui/components/horizontal/SliderAttachedLabel.h"
#include "ui/components/meters/OutputMeterComponent.h"
#include "ui/components/onboarding/OnboardingComponent.h"
#include "ui/components/presets/PresetCombo.h"
#include "ui/components/recording/RecordingComponent.h"
#include "ui/components/switches/ThreeWayToggle.h"
#include "ui/components/tooltips/TooltipWindowComponent.h"
#include "ui/components/transport/TransportDisplays.h"
#include "ui/layout/main/MidiDragExport.h"
#include "ui/utility/CapturedMidiHolder.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/PollerWaker.h"

#include <array>
#include <functional>
#include <optional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
class PopUpManager;

/** The whole interface inside the editor window, always laid out 855 logical pixels high: the header with the
    transport and the global controls, the pages that the parameters choose, and above them the pop-up panels. It is
    also the editor's drag container and the target of files dropped from outside. Message thread only, except for
    the parameter callback. */
class MainEditorComponent final : public juce::Component,
                                  private ParameterManager::Listener,
                                  private Orvanta::Core::PolledAsyncUpdater,
                                  public Playback::Transport::Observer,
                                  private Core::WakingTimer,
                                  private juce::ChangeListener,
                                  public Utility::PollerWaker,
                                  public juce::DragAndDropContainer,
                                  public Core::Analysis::MidiAnalyser::Observer,
                                  public Playback::LivePlaybackEngine::Observer,
                                  public juce::FileDragAndDropTarget,
                                  public Utility::CapturedMidiHolder
{
public:
    using Uid = Core::Sequencer::Uid;

    enum class Page
    {
        browse,
        create,
        arrange,
        suggest,
        mainTrack,
        keyboard
    };

    static constexpr int numPages = 6;

    /** What a page is made with. */
    struct PageContext
    {
        Plugin::PluginAudioProcessor& processor;
        Utility::ClipSelection& clipSelection;
        /** Only the first Browse page after the editor opened is told. */
        bool firstLoad = false;
    };

    /** How one page is made, and readied for a state restore. */
    struct PageRow
    {
        std::function<std::unique_ptr<juce::Component>(const PageContext&)> make;
        std::function<void(juce::Component&)> load;
        std::function<void(juce::Component&)> unload;
    };

    /** One row per page; an empty row is a page that this build does not have. */
    using PageTable = std::array<PageRow, numPages>;

    static PageTable standardPages();

    /** The volume row of the metronome menu, which lives as long as the layout. */
    class MetronomeVolumeItem final : public juce::Component
    {
    public:
        static constexpr int labelWidth = 60;
        static constexpr int sliderInset = 10;

        explicit MetronomeVolumeItem(Plugin::PluginAudioProcessor& processor);

        Components::HorizontalSlider& getSlider() { return slider; }
        const Components::SliderAttachedLabel& getLabel() const { return label; }

        void resized() override;

    private:
        Components::HorizontalSlider slider;
        Components::SliderAttachedLabel label;
    };

    static constexpr int headerHeight = 48;
    static constexpr int mainTrackHeight = 76;
    static constexpr int collapsedKeyboardHeight = 48;
    static constexpr int openKeyboardHeight = 144;
    static constexpr int timerIntervalMs = 33;
    /** How long the header keeps polling after the last sign of activity, in ticks: about a second. */
    static constexpr int lingerTicks = 30;
    static constexpr int tooltipDelayMs = 250;
    /** How long after the first picture the Arrange page is made while another page shows: after the messages that
        the opening posted, and before a hand can reach the tab. */
    static constexpr int arrangeAheadDelayMs = 100;

    MainEditorComponent(Plugin::PluginAudioProcessor& processor, PopUpManager& popUpManager,
                        PageTable pages = standardPages());
    ~MainEditorComponent() override;

    /** Makes the pages for the current model, or marks them to be made when they first show. */
    void load();

    /** Lets every page go, before a restore replaces the model. */
    void unload();

    juce::Component* getPage(Page page) const { return pages[static_cast<size_t>(page)].get(); }

    /** Has the recording window drop the captured MIDI, once a lane has taken it. */
    void clearCapturedMidi() override;

    void showChordInLabel(const Core::MusicTheory::ChordPtr& chord);
    void clearChordLabel();
    const juce::Label& getChordLabel() const { return chordLabel; }

    // Menus and prompts.

    void showSettingsMenu();
    void showMetronomeMenu();
    void showDawSyncMenu();

    /** The menus as they would open now; each item carries its action. */
    juce::PopupMenu createSettingsMenu();
    juce::PopupMenu createMetronomeMenu();
    juce::PopupMenu createDawSyncMenu();
    void startNewSession();
    void confirmLoadPreset(std::function<void()> proceed);

    /** Hides the tutorial, and asks whether it shall be shown when the program starts. */
    void askTutorialOnStartup();

    /** Shows the tutorial over everything, with the keyboard focus, or hides it. */
    void showOnboarding(bool show);
    Components::OnboardingComponent& getOnboarding() { return onboarding; }

    /** Whether files dragged in from outside could be analysed. */
    static bool isDroppableFile(const juce::StringArray& files);

    /** The folder of our own, in the product's temporary folder, where the files for drags out of the window are made.
        That is the system's temporary folder unless a home of its own is set, so that programs with different homes
        never overwrite or delete each other's files. */
    static juce::File tempExportFolder();

    /** A fresh file for a drag out of the window, in tempExportFolder(), which it creates. Empty when none could be
        made. */
    static juce::File makeTempExportFile(const juce::String& name, const juce::String& extension);

    void analyseDroppedFile(const juce::StringArray& files);
    void hideFileDropOverlay();
    bool isShowingFileDropOverlay() const { return fileDragHover; }

    void resized() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void mouseDown(const juce::MouseEvent& e) override;
    void mouseUp(const juce::MouseEvent& e) override;
    bool keyPressed(const juce::KeyPress& key) override;

    bool isInterestedInFileDrag(const juce::StringArray& files) override;
    void fileDragEnter(const juce::StringArray& files, int x, int y) override;
    void fileDragExit(const juce::StringArray& files) override;
    void filesDropped(const juce::StringArray& files, int x, int y) override;

    bool shouldDropFilesWhenDraggedExternally(const juce::DragAndDropTarget::SourceDetails& details,
                                              juce::StringArray& files, bool& canMoveFiles) override;
    void dragOperationStarted(const juce::DragAndDropTarget::SourceDetails& details) override;
    void dragOperationEnded(const juce::DragAndDropTarget::SourceDetails& details) override;

    /** Writes the MIDI file of these clips for the drag that starts now, which carries it out of the window. False,
        and the drag carries nothing, when there is nothing to write, a file is still pending or writing failed. */
    bool prepareDragOutFile(const std::vector<MidiDragExport::Entry>& entries);

    // The header's controls, for tests and for the pages.
    Components::IconToggle& getPlayToggle() { return playToggle; }
    Components::IconToggle& getDetectToggle() { return detectToggle; }
    Components::PresetCombo& getPresetCombo() { return presetCombo; }
    Components::RecordingComponent& getRecordingWindow() { return recordingWindow; }
    Components::IconToggle& getMetronomeToggle() { return metronomeToggle; }
    Components::IconToggle& getSettingsToggle() { return settingsToggle; }
    Components::IconToggle& getUnsoloToggle() { return unsoloToggle; }
    Components::IconButton& getUndoButton() { return undoButton; }
    Components::IconButton& getRedoButton() { return redoButton; }
    juce::ImageComponent& getLogo() { return logo; }
    const Components::TransportLabelComponent& getTransportLabel() const { return transportLabel; }
    MetronomeVolumeItem& getMetronomeVolumeItem() { return metronomeVolumeItem; }

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void timerCallback() override;
    bool hasHeaderWork() const;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    void stoppedPositionChanged(double quarterNotes) override;

public:
    /** Polls the header for a while: something may change that it shows. */
    void wakePollers() override;

    /** Whether the tooltip window exists: only while the pointer is over the editor. */
    bool hasTooltipWindow() const { return tooltipWindow.has_value(); }

private:
    void pointerEntered();
    void pointerMayHaveLeft();
    void showTooltipWindow();

    void playingStateChanged(bool isPlaying) override;
    void timeSignatureChanged(Playback::Transport::TimeSignature) override;
    void bpmChanged(double bpm) override;
    void loopingChanged(bool isLooping) override;

    void chordDetected(const Core::MusicTheory::ChordPtr& chord) override;
    void livePlaybackChanged(Uid arrangementUid, Uid trackUid, Uid clipUid, Playback::RequestKind state) override;

    void setUpHeader();
    void loadOnboarding();
    void requestOnboarding();
    void takeOnboardingRequest();
    void bringOnboardingToFront(bool withFocus);
    void setTimeSignatureAndTempoFromTransport();
    bool shouldShow(Page page) const;
    juce::Component* ensurePage(Page page);
    void deletePage(Page page);
    void layOutPages(juce::Rectangle<int> area);
    /** Posts, once per load, the making of the Arrange page while another page shows. */
    void makeArrangePageAhead();
    /** Where a clip dragged over the main track's shown lane would land, in quarter notes; none without a valid
        preview. */
    std::optional<double> dropPreviewQuarterNotes() const;
    bool isAnyTrackSoloed() const;
    void unsoloAllTracks();
    void selectAnalysisMode(int mode);
    void togglePlayback();

    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::ScopedObserver<MainEditorComponent, Playback::Transport> transportObservation;
    PopUpManager& popUpManager;
    const PageTable pageTable;

    juce::ImageComponent logo;
    Components::ThreeWayToggle pageSelector;
    Components::PresetCombo presetCombo;
    Components::IconButton rewindButton;
    Components::IconToggle playToggle;
    Components::IconToggle detectToggle;
    Components::IconToggle loopToggle;
    Components::IconToggle metronomeToggle;
    Components::IconButton panicButton;
    Components::IconButton exportButton;
    Components::IconButton undoButton;
    Components::IconButton redoButton;
    Components::IconToggle settingsToggle;
    Components::IconToggle unsoloToggle;
    Core::Parameters::ButtonAttachment detectAttachment;
    Core::Parameters::ButtonAttachment metronomeAttachment;
    MetronomeVolumeItem metronomeVolumeItem;
    Components::BlinkAnimator playBlinker;

    Core::Sequencer::ScopedObserver<MainEditorComponent, Core::Analysis::MidiAnalyser> analyserObservation;
    juce::Label chordLabel;
    Core::Sequencer::ScopedObserver<MainEditorComponent, Playback::LivePlaybackEngine> livePlaybackObservation;
    bool chordLabelShowsLivePlayback = false;

    Components::TransportLabelComponent transportLabel;
    Components::TimeSigDoubleSlider timeSignatureSlider;
    Components::BpmLabelSlider bpmSlider;
    Components::OutputMeterComponent outputMeter;
    Utility::ClipSelection& clipSelection;

    std::array<std::unique_ptr<juce::Component>, numPages> pages;
    int keyboardPanelHeight = collapsedKeyboardHeight;
    Components::RecordingComponent recordingWindow;
    /** Made while the pointer is over the editor, as it polls the pointer and keeps the desktop polling it too. */
    std::optional<Components::TooltipWindowComponent> tooltipWindow;
    Components::OnboardingComponent onboarding;

    /** Hears every mouse event inside the editor, which may change what the header shows, and whether the pointer is
        over the editor. */
    struct ActivityListener final : juce::MouseListener
    {
        explicit ActivityListener(MainEditorComponent& editor) : layout(editor) {}
        void mouseEnter(const juce::MouseEvent&) override { layout.pointerEntered(); }
        void mouseExit(const juce::MouseEvent&) override { layout.pointerMayHaveLeft(); }
        void mouseMove(const juce::MouseEvent&) override { layout.wakePollers(); }
        void mouseDown(const juce::MouseEvent&) override { layout.wakePollers(); }
        void mouseDrag(const juce::MouseEvent&) override { layout.wakePollers(); }
        void mouseUp(const juce::MouseEvent&) override { layout.wakePollers(); }
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { layout.wakePollers(); }
        MainEditorComponent& layout;
    };
    ActivityListener activityListener { *this };
    int idleTicks = 0;

    /** Makes the Arrange page ahead once its delay has passed. A member, so that it goes with the editor: a timer left
        behind would run in a library that the host may have unloaded. */
    struct ArrangeAhead final : juce::Timer
    {
        explicit ArrangeAhead(MainEditorComponent& owner) : layout(owner) {}
        void timerCallback() override;
        MainEditorComponent& layout;
    };

    bool pagesLoaded = false;
    bool arrangeAheadPosted = false;
    ArrangeAhead arrangeAhead { *this };
    bool firstLoadPending = false;
    bool tutorialPending = false;
    bool onboardingRequested = false;
    bool fileDragHover = false;

    struct ExportDragFile
    {
        juce::String path;
        bool ready = false;
    } exportDragFile;

    const std::array<juce::String, 6> listenedParameters;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MainEditorComponent)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainEditorComponent)
};
} // namespace Orvanta::UI::Layout
