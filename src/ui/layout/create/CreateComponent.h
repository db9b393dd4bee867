#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "ui/base/tracks/LassoCombiner.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/utility/ClipSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <map>
#include <memory>
#include <optional>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Base
{
class TrackViewComponent;
}

namespace Orvanta::UI::Components
{
class LeftMenuComponent;
}

namespace Orvanta::UI::Layout
{
class CircleFifthsComponent;
class ColoursComponent;
class ExploreComponent;
class ModulationComponent;
class CurrentScaleComponent;
class SketchComponent;

/** The Create page: the "Current Scale" header with a strip of the scale's chords over its middle, the menu of the
    five tools down the left, and the one tool that "create_mode" chooses. A lasso over the chord cells of the shown
    tool's strips selects their chords. While the circle of fifths shows, exactly one chord stays selected. Each tool
    is made when it first shows, and made afresh after a reload.

    The editor calls load() after making the page and again after each restore, and unload() before a restore replaces
    the model. Message thread only, except for the parameter callback. */
class CreateComponent final : public juce::Component,
                              private ParameterManager::Listener,
                              private Orvanta::Core::PolledAsyncUpdater,
                              public Utility::ClipSelection::Observer,
                              public juce::LassoSource<Components::ClipComponent*>,
                              private juce::ChangeListener
{
public:
    using Cell = Components::ClipComponent;

    /** The values of "create_mode". */
    enum class Tool
    {
        circleOfFifths = 0,
        modulation = 1,
        explore = 2,
        colours = 3,
        sketch = 4
    };

    static constexpr int numTools = 5;

    CreateComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* clipSelection);
    ~CreateComponent() override;

    void load();
    void unload();

    /** Null until the tool first shows, and for a tool that this build does not have. */
    juce::Component* getTool(Tool tool) const { return tools[static_cast<size_t>(tool)]; }
    CircleFifthsComponent* getCircleOfFifths() const { return circleOfFifths.get(); }
    ModulationComponent* getModulation() const { return modulation.get(); }
    ExploreComponent* getExplore() const { return explore.get(); }
    ColoursComponent* getColours() const { return colours.get(); }
    SketchComponent* getSketch() const { return sketch.get(); }
    Components::LeftMenuComponent* getLeftMenu() const { return leftMenu.get(); }
    CurrentScaleComponent* getCurrentScale() const { return currentScale.get(); }
    Base::TrackViewComponent* getScaleStrip() const { return scaleStrip.get(); }

    void resized() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void onSelectedItemsChanged(const std::shared_ptr<Core::Sequencer::Clip>&, bool) override { repaint(); }

    void findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Cell*>& getLassoSelection() override { return lassoSelection; }

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    /** Makes the tool of this mode if it is not there yet; null for a mode without a tool. */
    juce::Component* ensureTool(int mode);
    void addParameterListeners();
    void removeParameterListeners();
    void setContentOffset(int offset);
    void keepOneChordSelected();
    bool startsLasso(const juce::MouseEvent& event) const;
    void endLasso();
    bool addCellsOfTool(juce::Component& tool, const juce::Rectangle<int>& area, juce::Array<Cell*>& results);

    Plugin::PluginAudioProcessor& processor;
    Utility::ClipSelection* clipSelection;
    std::optional<Core::Sequencer::ScopedObserver<CreateComponent, Utility::ClipSelection>> selectionObserver;

    std::unique_ptr<CircleFifthsComponent> circleOfFifths;
    std::unique_ptr<ModulationComponent> modulation;
    std::unique_ptr<ExploreComponent> explore;
    std::unique_ptr<ColoursComponent> colours;
    std::unique_ptr<SketchComponent> sketch;
    std::array<juce::Component*, numTools> tools {};

    std::unique_ptr<Components::LeftMenuComponent> leftMenu;
    std::unique_ptr<CurrentScaleComponent> currentScale;
    std::unique_ptr<Base::TrackViewComponent> scaleStrip;

    juce::LassoComponent<Cell*> lasso;
    juce::SelectedItemSet<Cell*> lassoSelection;
    /** Cells die with their clips, and the selection changes arrive later: only live cells count. */
    Base::LassoCombiner::FoundCells lassoedCells;
    Base::LassoCombiner lassoCombiner;
    bool lassoActive = false;
    bool listening = false;
    bool loaded = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CreateComponent)
};
} // namespace Orvanta::UI::Layout
