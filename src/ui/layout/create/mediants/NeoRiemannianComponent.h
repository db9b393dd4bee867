#pragma once

#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/controls/CircleToggle.h"
#include "ui/layout/create/mediants/NeoRiemannianTrackViewComponent.h"
#include "ui/layout/create/rows/ChordRow.h"

namespace Orvanta::UI::Layout
{
/** The neo-Riemannian tool of the modulation panel: four rows, each a source chord, a gap and the five chords that the
    transformations P, L, R, N and S make of it, named underneath. A chord dropped on a row starts it; with "Select on
    Click" on, selecting a chord of a row starts the next row from it, so that transformations chain. The rows are the
    Create page's; this chooses how they are voiced and asks for them to be filled. Message thread only. */
class NeoRiemannianComponent final : public juce::Component,
                                     public Utility::ClipSelection::Observer,
                                     private ParameterManager::Listener,
                                     private Orvanta::Core::PolledAsyncUpdater
{
public:
    using Strip = Components::NeoRiemannianTrackViewComponent;
    using Clip = Core::Sequencer::Clip;

    static constexpr int numRows = State::CreateArrangementManager::numNeoRiemannianRows;
    static constexpr int numResults = 5;

    /** What a row shows of its source chord. */
    struct RowFlags
    {
        bool filled = false;
        bool sourceIsMinor = false;
    };

    NeoRiemannianComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~NeoRiemannianComponent() override;

    /** Every y of the layout is measured from this. */
    void setContentOffset(int offset);

    /** Reads again what the row's source chord is, after the row has changed. */
    void refreshRow(int index);

    /** What a click on either radio does: each stands for its own voicing, which it chooses. */
    void toggleMinimizeMovement(bool minimizeMovement);

    CreateRows::ChordRow<Strip>& getRow(int index) { return *rows[static_cast<std::size_t>(index)]; }
    RowFlags getRowFlags(int index) const { return flags[static_cast<std::size_t>(index)]; }
    Components::RadioToggle& getMinimizeMovementRadio() { return minimizeMovementRadio; }
    Components::RadioToggle& getTriadsOnlyRadio() { return triadsOnlyRadio; }
    Components::CircleToggle& getSelectOnClickToggle() { return selectOnClickToggle; }
    Components::ClearButton& getClearButton() { return clearButton; }

    /** The names painted under a filled row, for the kind of its source chord. */
    static const std::array<juce::String, numResults>& resultNames(bool sourceIsMinor);

    void onSelectedItemsChanged(const std::shared_ptr<Clip>& clip, bool selected) override;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void voicingChanged();
    void showVoicing();
    void refreshRows();
    void chordSelected(const Clip& clip);
    void clearAll();
    void paintResultNames(juce::Graphics& g, const Strip& strip, const RowFlags& rowFlags) const;

    Plugin::PluginAudioProcessor& processor;
    Components::RadioToggle minimizeMovementRadio;
    juce::Label minimizeMovementLabel;
    Components::RadioToggle triadsOnlyRadio;
    juce::Label triadsOnlyLabel;
    Components::CircleToggle selectOnClickToggle;
    juce::Label selectOnClickLabel;
    std::array<juce::Label, numResults> columnHeads;
    std::vector<std::unique_ptr<CreateRows::ChordRow<Strip>>> rows;
    std::array<RowFlags, numRows> flags {};
    Components::ClearButton clearButton;
    juce::Label clearLabel;
    int contentOffset = 0;
    CreateRows::HandledClip handled;
    std::optional<Core::Sequencer::ScopedObserver<NeoRiemannianComponent, Utility::ClipSelection>> selectionObserver;

    JUCE_DECLARE_NON_COPYABLE(NeoRiemannianComponent)
};
} // namespace Orvanta::UI::Layout
