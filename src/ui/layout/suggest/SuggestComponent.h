#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "state/edit/EditChordManager.h"
#include "ui/base/tracks/LassoCombiner.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/controls/TextPillButton.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/layout/browse/scales/CurrentScaleComponent.h"
#include "ui/layout/suggest/SuggestDiscoverComponent.h"
#include "ui/layout/suggest/SuggestToggles.h"
#include "ui/layout/suggest/SuggestVariationsComponent.h"
#include "ui/utility/ClipSelection.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::Core::Parameters
{
class ButtonAttachment;
}

namespace Orvanta::UI::Layout
{
/** The Suggest panel over the pages: the current scale with a strip of its chords, and the Discover or the Variations
    page as "suggest_page" chooses. It is also where a chord is edited note by note: "Edit Chord" starts the edit of
    the one selected chord, and "Done", "Cancel" and "Clear Notes" end or empty it. Message thread only, except for
    the parameter callback. */
class SuggestComponent final : public juce::Component,
                               private ParameterManager::Listener,
                               private Orvanta::Core::PolledAsyncUpdater,
                               public Utility::ClipSelection::Observer,
                               public State::EditChordManager::Observer,
                               public juce::LassoSource<Components::ClipComponent*>,
                               private juce::ChangeListener
{
public:
    using Clip = Core::Sequencer::Clip;
    using Cell = Components::ClipComponent;

    /** The text of one page's tab. */
    class PageButton final : public juce::Button
    {
    public:
        explicit PageButton(const juce::String& name) : juce::Button(name) { setButtonText(name); }

        void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;
    };

    /** The line between "Cancel" and "Clear Notes". */
    class EditSeparator final : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override;
    };

    enum class Page
    {
        discover = 0,
        variations = 1
    };

    static constexpr int scaleHeaderHeight = 81;

    SuggestComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* clipSelection);
    ~SuggestComponent() override;

    /** Shows the new model's tracks on both pages. */
    void load();

    /** Lets both pages go of their tracks before a restore replaces the model. */
    void unload();

    /** Empties the chord under edit, which stays under edit. Not a step of its own in the undo history: the edit as a
        whole is one. */
    void clearEditedNotes();

    SuggestDiscoverComponent& getDiscoverPage() { return discoverPage; }
    SuggestVariationsComponent& getVariationsPage() { return variationsPage; }
    CurrentScaleComponent& getCurrentScalePanel() { return currentScale; }
    Base::TrackViewComponent* getScaleStrip() const { return scaleStrip.get(); }
    PageButton& getDiscoverButton() { return discoverButton; }
    PageButton& getVariationsButton() { return variationsButton; }
    juce::Button& getCloseButton() { return closeButton; }
    Components::SuggestRadioToggle& getLiveToggle() { return liveToggle; }
    Components::TextPillButton& getEditChordButton() { return editChordButton; }
    Components::TextPillButton& getDoneButton() { return doneButton; }
    Components::TextPillButton& getCancelButton() { return cancelButton; }
    Components::TextPillButton& getClearNotesButton() { return clearNotesButton; }
    juce::Label& getHintLabel() { return hintLabel; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void visibilityChanged() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

    void findLassoItemsInArea(juce::Array<Cell*>& results, const juce::Rectangle<int>& area) override;
    juce::SelectedItemSet<Cell*>& getLassoSelection() override { return lassoSelection; }

    /** The one refresh of the panel: pages, edit controls and the Live binding. */
    void handleAsyncUpdate() override;

private:
    void updateEditChordButton();
    void updateLiveBinding();
    bool isLassoPress(const juce::MouseEvent& event) const;
    void endLasso();

    void parameterChanged(const juce::String& id, float value) override;
    void onSelectedItemsChanged(const std::shared_ptr<Clip>& clip, bool selected) override;
    void editStarted(Clip&) override { triggerAsyncUpdate(); }
    void editStopped(bool) override { triggerAsyncUpdate(); }
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    Plugin::PluginAudioProcessor& processor;
    Utility::ClipSelection* const clipSelection;
    Core::Sequencer::ScopedObserver<SuggestComponent, Utility::ClipSelection> selectionObservation;
    std::unique_ptr<Core::Sequencer::ScopedObserver<SuggestComponent, State::EditChordManager>> editObservation;
    CurrentScaleComponent currentScale;
    std::unique_ptr<Base::TrackViewComponent> scaleStrip;
    juce::LassoComponent<Cell*> lasso;
    juce::SelectedItemSet<Cell*> lassoSelection;
    Base::LassoCombiner::FoundCells lassoedCells;
    Base::LassoCombiner lassoCombiner;
    bool lassoActive = false;
    PageButton discoverButton { "Discover" };
    PageButton variationsButton { "Variations" };
    Components::CloseButton closeButton;
    Components::SuggestRadioToggle liveToggle;
    std::unique_ptr<Core::Parameters::ButtonAttachment> liveAttachment;
    Components::TextPillButton editChordButton { "Edit Chord" };
    std::unique_ptr<Core::Parameters::ButtonAttachment> editChordAttachment;
    Components::TextPillButton doneButton { "Done" };
    Components::TextPillButton cancelButton { "Cancel" };
    Components::TextPillButton clearNotesButton { "Clear Notes" };
    EditSeparator separator;
    juce::Label hintLabel;
    SuggestDiscoverComponent discoverPage;
    SuggestVariationsComponent variationsPage;
    juce::Image background;

    /** The background at the size and scale it was last painted at: stretching it on every paint is slow. */
    juce::Image stretchedBackground;
};
} // namespace Orvanta::UI::Layout
