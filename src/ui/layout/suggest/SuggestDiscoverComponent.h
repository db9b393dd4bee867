#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "suggest/Model.h"
#include "ui/components/controls/LinkToggle.h"
#include "ui/components/controls/TextPillButton.h"
#include "ui/layout/suggest/SuggestBubblesComponent.h"
#include "ui/layout/suggest/SuggestToggles.h"
#include "ui/utility/ClipSelection.h"
#include "ui/utility/HoveredItem.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Core::Parameters
{
class ButtonAttachment;
}

namespace Orvanta::UI::Layout
{
/** The Discover page of the Suggest panel: the chords that may follow the current one, as bubbles, with the filter
    that chooses them, a dice for a fresh set, and two buttons that write them into the chosen sketch. The bubbles
    select in the page's own selection, so that picking one does not change the chord they follow. Message thread
    only. */
class SuggestDiscoverComponent final : public juce::Component,
                                       public Utility::ClipSelection::Observer,
                                       public Suggest::Model::Observer
{
public:
    using Clip = Core::Sequencer::Clip;
    using ClipList = std::vector<std::shared_ptr<Clip>>;

    /** The largest number of chords that Fill leaves on a track. */
    static constexpr int fillLimit = 8;

    static constexpr int designWidth = 1292;

    explicit SuggestDiscoverComponent(Plugin::PluginAudioProcessor& processor);
    ~SuggestDiscoverComponent() override;

    /** Both buttons are hidden while a chord is edited or while the main track is the one composed in. */
    void setEditMode(bool editing, bool mainTrackSelected);

    /** Lets go of the lane and the page's selection before a restore replaces the model. */
    void unload();

    /** Each position of the chosen sketch takes a suggestion in turn from a shuffled list: one undo step. */
    void replaceAllChords();

    /** Appends shuffled suggestions after the chosen sketch's last chord, up to eight chords: one undo step. */
    void fillEmptyChords();

    /** The suggestions in the order of their starts; empty when the track has gone. */
    ClipList getSuggestedClips() const;
    static void shuffleClips(ClipList& clips);

    SuggestBubblesComponent* getBubbles() const { return bubbles.get(); }
    Components::SuggestFilterToggle& getFilter() { return filter; }
    juce::Button& getDiceButton() { return dice; }
    Components::SuggestRadioToggle& getMinimizeMovementToggle() { return minimizeMovement; }
    Components::TextPillButton& getReplaceButton() { return replaceButton; }
    Components::TextPillButton& getFillButton() { return fillButton; }
    Components::LinkToggle& getBindToggle() { return bindToggle; }
    Utility::ClipSelection& getSelection() { return selection; }

    void visibilityChanged() override;
    void resized() override;

private:
    void refreshBubbles();
    void updateFilterVisibility();
    juce::Rectangle<int> getBubblesBounds() const;

    void onSelectedItemsChanged(const std::shared_ptr<Clip>&, bool) override { repaint(); }
    void discoverUpdated(const Core::MusicTheory::ChordPtr& currentChord,
                         const Core::MusicTheory::ScalePtr& scale) override;

    Plugin::PluginAudioProcessor& processor;
    Components::TextPillButton replaceButton { "Replace All Chords" };
    Components::TextPillButton fillButton { "Fill Empty Chords" };
    Components::SuggestFilterToggle filter;
    juce::DrawableButton dice { "Dice", juce::DrawableButton::ImageFitted };
    Components::SuggestRadioToggle minimizeMovement;
    Components::LinkToggle bindToggle;
    juce::ImageComponent sideImage;
    std::unique_ptr<Core::Parameters::ButtonAttachment> minimizeMovementAttachment;
    Utility::ClipSelection selection;
    Core::Sequencer::ScopedObserver<SuggestDiscoverComponent, Utility::ClipSelection> selectionObservation;
    Utility::HoveredItem<std::shared_ptr<Clip>> hover;
    std::unique_ptr<SuggestBubblesComponent> bubbles;
    Core::Sequencer::ScopedObserver<SuggestDiscoverComponent, Suggest::Model> modelObservation;
};
} // namespace Orvanta::UI::Layout
