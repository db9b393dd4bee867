#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "playback/keyboard/KeyboardStateManager.h"
#include "playback/live/LivePlaybackEngine.h"
#include "ui/components/cells/ClipComponent.h"

namespace Orvanta::Platform
{
class FileChooser;
}

namespace Orvanta::UI::Components
{
/** A chord pad: the cell of a chord clip on a master track. It names the chord and its degree, is coloured by how the
    chord fits the scale, fills up while its chord plays and shows its keys on the keyboard while hovered, until the
    mouse leaves or the pad goes. Its size class picks its shape (0 a rounded rectangle, 1-4 circles, 5-7 large rounded
    rectangles) and font.
    Message thread only. */
class ChordComponent final : public ClipComponent,
                             public Playback::LivePlaybackEngine::Observer,
                             public Playback::Transport::Observer,
                             public juce::SettableTooltipClient,
                             public ParameterManager::Listener,
                             private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Uid = Core::Sequencer::Uid;

    /** The pad does not drag before the mouse has moved this far, so that a slightly moving click still plays. */
    static constexpr int dragThreshold = 15;

    ChordComponent(Plugin::PluginAudioProcessor& processor, const ClipPtr& clip, Selection* selection, Hover* hover,
                   bool keepVisibleWhileDragging);
    ~ChordComponent() override;

    void setOnMainTrack(bool onMainTrack);
    void setInEditableLane(bool editable);
    void setCellSizeClass(int sizeClass);

    bool isOnMainTrack() const { return onMainTrack; }
    bool isInEditableLane() const { return inEditableLane; }
    int getCellSizeClass() const { return cellSizeClass; }
    int getScaleFit() const { return scaleFit; }
    float getPlayProgress() const { return playProgress; }
    bool isHighlighted() const { return isPreviewHighlight || isPlayheadHighlight; }
    juce::String getNameText() const { return nameLabel.getText(); }
    const ScrollableLabel& getNameLabel() const { return nameLabel; }
    juce::String getDegreeText() const { return degreeText; }

    /** The pad's colour for a scale fit, brighter on the main track. */
    static juce::Colour padColour(int scaleFit, bool onMainTrack);

    /** A spelling such as "C#/Db maj" shows one of its two names. */
    static juce::String shortenName(const juce::String& name, bool preferSecondEnharmonic);

    /** The ids of the context menu. The sketch rows take the ids from firstSketch on, one for each row. */
    enum MenuItem
    {
        selectAll = 1,
        detect = 2,
        editChord = 3,
        insertAtPlayhead = 6,
        replaceAtPlayhead = 7,
        unselectAll = 8,
        deleteChord = 9,
        addToNewScene = 10,
        appendToMain = 11,
        firstSketch = 12,
        lastSketch = 19,
        removeEmptySpaces = 20,
        extractVoicing = 21,
        applyExtractedVoicing = 22,
        saveAsUserChordSet = 23,
        removeDuplicateChords = 24,
        doubleLength = 25,
        halfLength = 26,
        moveSceneToPlayhead = 27,
        duplicateSceneAtPlayhead = 28
    };

    /** Builds the context menu from the current selection and shows it; returns at once. */
    void createPopUpMenu();

    /** The menu that createPopUpMenu() shows. */
    juce::PopupMenu buildPopUpMenu() const;

    /** Carries out a menu item. Does nothing for 0, unknown ids, a gone clip or a pad without a selection. May
        destroy this pad. */
    void handleMenu(int itemId);

    bool isInAnalyseArrangement() const;

    /** Every selected clip lies on the master track of this pad's arrangement. */
    bool isSelectionOnMasterTrack() const;

    /** All selected clips lie on this pad's track, and more than one of them is not followed directly by another. */
    bool selectionHasGaps() const;

    std::optional<Uid> getSceneOfClip() const;

    /** Moves the later chords of the detection track left, then deletes as every cell does. */
    void deleteButtonPressed() override;
    int getDragThreshold() const override { return dragThreshold; }

    void resized() override;
    bool hitTest(int x, int y) override;
    void paint(juce::Graphics&) override;
    void paintOverChildren(juce::Graphics&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;

    void livePlaybackChanged(Uid arrangementUid, Uid trackUid, Uid clipUid, Playback::RequestKind state) override;
    void playingStateChanged(bool isPlaying) override;
    void parameterChanged(const juce::String& id, float value) override;

    void onSlaveChordChanged(Core::Sequencer::NoteSequence&) override;
    void onTransformedChordChanged(Core::Sequencer::NoteSequence&) override;
    void onClipContentChanged(Core::Sequencer::Clip&) override;

    /** One step of the highlight; the pads' shared timer calls it. */
    void tick();

    /** The shared timer steps this pad now: its chord or the song plays, and the pad shows. */
    bool isTicking() const;

private:
    class Ticker;

    void styleLabel(ScrollableLabel& label, juce::Colour colour);
    void updateChordDisplay();
    void setChordNameText(const juce::String& name);
    void handleAsyncUpdate() override;
    void readBassInversion();
    void startTicking();
    void stopTicking();
    void resetProgress();
    juce::Path getShape(juce::Rectangle<float> area) const;
    bool isRound() const { return cellSizeClass >= 1 && cellSizeClass <= 4; }
    bool hasGradient() const { return cellSizeClass >= 2 && cellSizeClass <= 7; }

    std::vector<Uid> selectedUidsOnTrackSorted(const Core::Sequencer::Track& track) const;
    void addSelectionToNewScene();
    void removeSelectionGaps(Core::Sequencer::Track& track);
    void extractVoicingOf(const Clip& shown);
    void saveAsChordSet(const Clip& shown);
    void removeDuplicatesOfDetection();
    void doubleSelectionLength(Core::Sequencer::Track& track);
    void halveSelectionLength(Core::Sequencer::Track& track);
    void moveOrDuplicateScene(const Clip& shown, bool duplicate);

    bool onMainTrack = false;
    bool inEditableLane = false;

    /** The look of the size class has been applied once. */
    bool styled = false;
    int cellSizeClass = 0;
    int scaleFit = 0;
    bool isPreviewHighlight = false;
    bool isTransportPlaying = false;
    bool isPlayheadHighlight = false;
    float playProgress = 0.0f;
    bool isPadHovered = false;
    bool showBassInversion = false;
    bool preferSecondEnharmonic = false;
    juce::String chordName;
    juce::String degreeText;
    ScrollableLabel degreeLabel;

    // Kept while a save dialog of the menu is open.
    std::unique_ptr<Platform::FileChooser> fileChooser;

    KeyboardStateManager::HoveredChord hoveredChord;
    juce::SharedResourcePointer<Ticker> ticker;
    Core::Sequencer::ScopedObserver<ChordComponent, Playback::LivePlaybackEngine> liveObserver;
    Core::Sequencer::ScopedObserver<ChordComponent, Playback::Transport> transportObserver;
};
} // namespace Orvanta::UI::Components
