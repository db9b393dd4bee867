#pragma once

#include "core/sequencer/base/WakingTimer.h"
#include "state/browse/AllScalesFilters.h"
#include "ui/components/fields/SearchTextEditor.h"
#include "ui/components/headers/EdgeResizer.h"
#include "ui/layout/browse/BrowseComponent.h"
#include "ui/layout/browse/scales/CurrentScaleComponent.h"
#include "ui/layout/browse/scales/KeysLockChordScaleHeader.h"
#include "ui/layout/browse/scales/ScaleList.h"

namespace Orvanta::UI::Layout
{
/** The lower panel of the Browse page: the current scale with its row of chords, and the table of scales that fit the
    chosen chord set, or of all scales that the filters of the scale browser pass. Its top edge is the split with the
    chord-set list above, which the user drags. Message thread only. */
class BrowseComponent::ScaleComponent final : public juce::Component,
                                              private State::Browse::Listener,
                                              public Utility::ClipSelection::Observer,
                                              public juce::LassoSource<Components::ClipComponent*>,
                                              private juce::ChangeListener,
                                              private juce::TextEditor::Listener
{
public:
    /** Keeps the list of all scales in step with the scale browser's filters and with the Browse analysis, while it
        shows: changes are gathered and applied by a timer, which sleeps while there is none to apply. */
    class AllScalesListManager final : private State::AllScalesFilters::Listener,
                                       private State::Browse::Listener,
                                       private juce::ComponentListener,
                                       private Core::WakingTimer
    {
    public:
        static constexpr int intervalMs = 30;

        AllScalesListManager(ScaleList& list, State::AllScalesFilters& filters, State::Browse& browse);
        ~AllScalesListManager() override;

        /** Fills the list again now. */
        void rebuild();

    private:
        void filteredScalesChanged(const State::AllScalesFilters::ScaleList& scales) override;
        void scaleAnalysisChanged(const State::Browse::ScaleAnalysis& results) override;
        void timerCallback() override;
        void componentVisibilityChanged(juce::Component&) override;
        void markDirty();

        ScaleList& list;
        State::AllScalesFilters& filters;
        State::Browse& browse;
        State::Browse::ScaleAnalysis analysis;
        State::AllScalesFilters::ScaleList filteredScales;
        std::atomic<bool> dirty { false };
    };

    static constexpr int titleBandHeight = 33;
    static constexpr int currentScaleHeight = 81;
    static constexpr float titleFontHeight = 10.0f;

    struct ColumnTitle
    {
        const char* text;
        int x;
    };

    static constexpr std::array columnTitles { ColumnTitle { "SCALE", 55 }, ColumnTitle { "NOTE MATCH", 343 },
                                               ColumnTitle { "CHORD MATCH", 505 }, ColumnTitle { "MODE", 666 },
                                               ColumnTitle { "MOOD", 942 } };

    ScaleComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* clipSelection);
    ~ScaleComponent() override;

    /** A double-click on the top edge; the page puts the split back. */
    std::function<void()> onResizerDoubleClick;

    Components::EdgeResizer& getResizer() { return resizer; }
    juce::ComponentBoundsConstrainer& getConstrainer() { return constrainer; }
    Base::TrackViewComponent* getScaleTrackView() const { return scaleTrackView.get(); }
    ScaleList& getAnalysedList() { return analysedList; }
    ScaleList& getAllScalesList() { return allScalesList; }
    CurrentScaleComponent& getCurrentScale() { return currentScale; }
    Components::SearchTextEditor& getSearchField() { return searchField; }
    Components::KeysLockChordScaleHeader& getKeysLockHeader() { return keysLockHeader; }
    const juce::String& getCurrentScaleName() const { return currentScaleName; }

    /** The list of all scales in place of the analysed one, or back. */
    void showAllScalesList(bool shouldShowAllScales);

    void onSelectedItemsChanged(const std::shared_ptr<Core::Sequencer::Clip>&, bool) override { repaint(); }
    void findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Cell*>& getLassoSelection() override { return lassoSelection; }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    void selectedScaleChanged(const State::Browse::ScalePtr& scale) override;
    void scaleAnalysisChanged(const State::Browse::ScaleAnalysis& results) override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override { closeSearchWhenEmpty(); }
    void textEditorFocusLost(juce::TextEditor&) override { closeSearchWhenEmpty(); }
    void refillAnalysedList(const std::vector<Core::MusicTheory::AnalyseResult>& results);
    void openSearch();
    void closeSearchWhenEmpty();
    void chooseScale(ScaleList& list, int row);

    /** Hears the presses on the panel and on every child, once each. */
    struct PanelMouse final : juce::MouseListener
    {
        explicit PanelMouse(ScaleComponent& panel) : owner(panel) {}
        void mouseDown(const juce::MouseEvent& event) override { owner.pressed(event); }
        void mouseDrag(const juce::MouseEvent& event) override { owner.dragged(event); }
        void mouseUp(const juce::MouseEvent& event) override { owner.released(event); }
        void mouseDoubleClick(const juce::MouseEvent& event) override { owner.doubleClicked(event); }
        ScaleComponent& owner;
    };

    void pressed(const juce::MouseEvent& event);
    void dragged(const juce::MouseEvent& event);
    void released(const juce::MouseEvent& event);
    void doubleClicked(const juce::MouseEvent& event);
    void changeListenerCallback(juce::ChangeBroadcaster*) override;
    bool isLassoPress(const juce::MouseEvent& event) const;
    void endLasso();

    Plugin::PluginAudioProcessor& processor;
    ScaleList analysedList;
    ScaleList allScalesList;
    AllScalesListManager allScalesListManager;
    juce::ComponentBoundsConstrainer constrainer;
    Components::EdgeResizer resizer { this, &constrainer, juce::ResizableEdgeComponent::topEdge };
    juce::String currentScaleName;
    int currentScaleRow = -1;
    CurrentScaleComponent currentScale;
    Components::SearchTextEditor searchField { "Search..." };
    Components::KeysLockChordScaleHeader keysLockHeader;
    std::unique_ptr<Base::TrackViewComponent> scaleTrackView;

    Utility::ClipSelection* clipSelection;
    std::optional<Core::Sequencer::ScopedObserver<ScaleComponent, Utility::ClipSelection>> selectionRegistration;
    juce::LassoComponent<Cell*> lasso;
    juce::SelectedItemSet<Cell*> lassoSelection;
    Base::LassoCombiner::FoundCells lassoedCells;
    Base::LassoCombiner lassoCombiner;
    bool lassoActive = false;
    PanelMouse panelMouse { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ScaleComponent)
};
} // namespace Orvanta::UI::Layout
