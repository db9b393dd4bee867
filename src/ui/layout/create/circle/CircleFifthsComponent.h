#pragma once

#include "core/parameters/controls/ButtonAttachment.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "ui/components/buttons/IconButtons.h"
#include "ui/components/controls/ArrowComboComponent.h"
#include "ui/components/fields/SearchTextEditor.h"
#include "ui/layout/create/circle/CircleFifthsTrackViewComponent.h"
#include "ui/layout/create/circle/CircleOfFifths.h"
#include "ui/utility/ClipSelection.h"

#include <array>
#include <optional>

namespace Orvanta::UI::Layout
{
/** The Create page's circle-of-fifths tool. The wheel on the left picks a key and can sound its triad; on the right
    three controls invert or transpose the one selected Main Track chord, and three strips show chords suggested for
    that chord, the chords of the picked key and the results of a typed chord search. The CreateArrangementManager
    keeps the strips' rows; this tool asks it to refill them. Message thread only. */
class CircleFifthsComponent final : public juce::Component,
                                    private juce::TextEditor::Listener,
                                    private juce::Timer,
                                    public Utility::ClipSelection::Observer,
                                    public Core::Sequencer::NoteSequence::Observer
{
public:
    using Clip = Core::Sequencer::Clip;
    using Row = State::CreateArrangementManager::CircleOfFifthsRow;

    enum class Modifier
    {
        inversion,
        semitones,
        octaves
    };

    static constexpr int numModifiers = 3;
    static constexpr int numStrips = 3;
    static constexpr int searchDelayMs = 300;
    static constexpr std::size_t maximumSearchResults = 50;

    CircleFifthsComponent(Plugin::PluginAudioProcessor& processor, Utility::ClipSelection* selection);
    ~CircleFifthsComponent() override;

    /** Moves every child down by this many pixels. */
    void setContentOffset(int offset);
    int getContentOffset() const { return contentOffset; }

    Components::CircleOfFifths& getWheel() { return wheel; }
    Components::IconToggle& getSoundToggle() { return soundToggle; }
    Components::SearchTextEditor& getSearchField() { return searchField; }

    /** Null while no single chord with that modifier is selected. */
    Components::ArrowComboComponent* getModifierControl(Modifier modifier) const;

    /** The title above a modifier's control, shown with it. */
    const juce::Label& getModifierLabel(Modifier modifier) const
    {
        return modifierLabels[static_cast<size_t>(modifier)];
    }

    /** Null when the manager has no such row. */
    Components::CircleFifthsTrackViewComponent* getStrip(Row row) const;

    void paint(juce::Graphics& g) override;
    void resized() override;

    void onSelectedItemsChanged(const std::shared_ptr<Clip>& item, bool selected) override;
    void onTransformsReapplied(Core::Sequencer::NoteSequence&) override;
    void onTransformListChanged(Core::Sequencer::NoteSequence&) override;
    void onTransformedChordChanged(Core::Sequencer::NoteSequence&) override;

private:
    using ClipSet = std::set<std::shared_ptr<Clip>>;
    using SequenceObserver = Core::Sequencer::ScopedObserver<CircleFifthsComponent, Core::Sequencer::NoteSequence>;

    void textEditorTextChanged(juce::TextEditor& editor) override;
    void timerCallback() override;

    void keyChosen(const Core::MusicTheory::NotePtr& key, bool minor, bool flat);
    void linkChordModifiers(const ClipSet& clips, bool observe);
    void handleChordEdit(const std::shared_ptr<Clip>& clip);
    void setModifiersEnabled(bool enabled);
    void showModifierLabels();
    void playAsWritten(const Clip& clip) const;
    bool isShownTool() const;
    bool isSoundOn() const;
    std::shared_ptr<Clip> getOnlySelectedClip() const;

    Plugin::PluginAudioProcessor& processor;
    Utility::ClipSelection* selection;
    std::optional<Core::Sequencer::ScopedObserver<CircleFifthsComponent, Utility::ClipSelection>> selectionObserver;

    Components::CircleOfFifths wheel;
    Components::IconToggle soundToggle;
    std::unique_ptr<Core::Parameters::ButtonAttachment> soundAttachment;

    std::array<juce::Label, numModifiers> modifierLabels;
    std::array<std::unique_ptr<Components::ArrowComboComponent>, numModifiers> modifierControls;

    std::array<juce::Label, 2> stripTitles;
    Components::SearchTextEditor searchField;
    std::array<std::unique_ptr<Components::CircleFifthsTrackViewComponent>, numStrips> strips;

    juce::String searchText;
    int contentOffset = 0;
    bool linking = false;
    bool alertShown = false;
    std::weak_ptr<Core::MusicTheory::Chord> lastSuggestedChord;
    std::optional<SequenceObserver> sequenceObserver;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CircleFifthsComponent)
};
} // namespace Orvanta::UI::Layout
