#pragma once

#include "state/create/Create.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/layout/create/rows/ChordRow.h"

namespace Orvanta::UI::Layout
{
/** The mediants tool of the modulation panel: four rows that walk from chord to chord by mediant relations, the first
    holding the chords of the Browse page's scale, and a fifth row with every chord played in them. Selecting a chord
    fills the row below with its mediants and marks which chord led there. The rows are the Create page's; this only
    asks for them to be filled. Message thread only. */
class MediantsComponent final : public juce::Component,
                                public Utility::ClipSelection::Observer,
                                public State::Create::Observer
{
public:
    using Strip = Base::TrackViewComponent;
    using Clip = Core::Sequencer::Clip;

    static constexpr int numRows = State::CreateArrangementManager::numMediantRows;

    MediantsComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~MediantsComponent() override;

    /** Every y of the layout is measured from this. */
    void setContentOffset(int offset);

    CreateRows::ChordRow<Strip>& getRow(int index) { return *mediantRows[static_cast<std::size_t>(index)]; }

    /** Null when the row did not exist when the tool was made. */
    Strip* getLastPlayedStrip() const { return lastPlayedStrip.get(); }
    Components::ClearButton& getClearButton() { return clearButton; }

    void onSelectedItemsChanged(const std::shared_ptr<Clip>& clip, bool selected) override;
    void mediantsSelectedRowChanged(int mediantRow, int position) override;

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void chordSelected(const Clip& clip);
    void clearAll();
    void makeRows(Utility::ClipSelection* selection);

    Plugin::PluginAudioProcessor& processor;
    Core::Sequencer::ScopedObserver<MediantsComponent, State::Create> createObserver;
    juce::Label mainScaleLabel;
    juce::Label lastPlayedLabel;
    std::vector<std::unique_ptr<CreateRows::ChordRow<Strip>>> mediantRows;
    std::unique_ptr<Strip> lastPlayedStrip;
    Components::ClearButton clearButton;
    juce::Label clearLabel;
    int contentOffset = 0;
    CreateRows::HandledClip handled;
    std::optional<Core::Sequencer::ScopedObserver<MediantsComponent, Utility::ClipSelection>> selectionObserver;

    JUCE_DECLARE_NON_COPYABLE(MediantsComponent)
};
} // namespace Orvanta::UI::Layout
