#pragma once

#include "core/parameters/IAttachment.h"
#include "core/sequencer/base/ScopedObserver.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "core/sequencer/clips/TransformedNote.h"
#include "core/sequencer/transforms/Transform.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string_view>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
class SidebarCombo;
}

namespace Orvanta::UI::Layout
{
/** The inspector of the Arrange page: one row for each setting of the transforms on the selected clips of the main
    arrangement, a follow-mode selector, "Re-attach" for a detached clip and "Auto Voice Leading" for several chord
    clips. Rows are made anew whenever the selection or the transform chain changes. Message thread only. */
class ArrangeSidebar final : public juce::Component,
                             public Core::Sequencer::NoteSequence::Observer,
                             public Core::Sequencer::Transform::Observer,
                             private juce::AsyncUpdater
{
public:
    using Clip = Core::Sequencer::Clip;
    using NoteSequence = Core::Sequencer::NoteSequence;
    using Transform = Core::Sequencer::Transform;
    using Uid = Core::Sequencer::Uid;

    struct ComponentAndLabel
    {
        std::shared_ptr<juce::Component> component;
        std::optional<std::shared_ptr<juce::Component>> label;
        bool isSeparator = false;
    };

    class Separator final : public juce::Component
    {
    public:
        void paint(juce::Graphics& g) override;
    };

    enum class FollowMode
    {
        ChordFollow,
        BassFollow,
        Divisi
    };

    struct VoiceLeadingResult
    {
        int inversionSteps = 0;
        std::vector<std::uint8_t> notes;
    };

    explicit ArrangeSidebar(Plugin::PluginAudioProcessor& processor);
    ~ArrangeSidebar() override;

    /** Called at the end of every rebuild. */
    std::function<void()> onContentChanged;
    /** Called when the inspected sequence has run its transforms again. */
    std::function<void()> onNoteSequenceReapplied;

    /** Clips of the main arrangement; uids that name no clip are ignored. */
    void setSelectedClips(const std::set<std::uint32_t>& clipUids);
    int getPreferredHeight() const;

    /** The rows in the order shown. */
    const std::vector<ComponentAndLabel>& getItems() const { return items; }
    bool isSelectionOnOneTrack() const { return selectionOnOneTrack; }
    bool areAllChordSequences() const { return allChordSequences; }

    /** Moves the keys of current by inversions so that its top key comes nearest to the top key of reference. */
    static VoiceLeadingResult computeVoiceLeading(const Core::Sequencer::TransformedNotes& reference,
                                                  const Core::Sequencer::TransformedNotes& current);
    static bool isPatternParameter(const Core::Parameters::ParamData& parameter);

    void mouseEnter(const juce::MouseEvent& event) override;
    void mouseExit(const juce::MouseEvent& event) override;

    /** The inspector hears its rows' wheels and pinches as their listener, and passes on only its own: what a slider
        takes for its value does not scroll the inspector as well. */
    void mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails& wheel) override;
    void mouseMagnify(const juce::MouseEvent& event, float scale) override;
    void paint(juce::Graphics& g) override;
    void resized() override;

    void onTransformsReapplied(NoteSequence&) override;
    void onTransformListChanged(NoteSequence&) override;
    void onNoteSequencePropertyChanged(NoteSequence&, const std::string& key, const std::any& value,
                                       const std::optional<std::any>& previous) override;
    void onTransformPropertyChanged(Transform&, const std::string& key, const std::any& value,
                                    const std::optional<std::any>& previous) override;

private:
    struct ClipOrder
    {
        bool operator()(const std::shared_ptr<Clip>& a, const std::shared_ptr<Clip>& b) const { return a < b; }
    };
    using ClipSet = std::set<std::shared_ptr<Clip>, ClipOrder>;

    void rebuild();
    void handleAsyncUpdate() override;

    ComponentAndLabel createControlForAttachment(const std::shared_ptr<Core::Parameters::IAttachment>& attachment,
                                                 bool isGlobal, std::shared_ptr<Transform> transform);
    void createControlForPatternAttachment(bool isGlobal, std::shared_ptr<Components::SidebarCombo> combo);
    void stepPattern(const ClipSet& clips, bool isGlobal, int direction);
    void openPatternPopUp(const ClipSet& clips, bool isGlobal);

    void applyVoiceLeading();

    void addSeparator();
    void addRow(ComponentAndLabel row);
    void createFollowModeCombo(FollowMode mode);
    std::optional<FollowMode> getFollowMode(const Clip& clip) const;
    std::optional<FollowMode> getCommonFollowMode() const;
    std::shared_ptr<Transform> findTransform(Uid uid) const;
    std::vector<Uid> getDisplayedTransformUids(const NoteSequence& sequence) const;
    bool isTransformHidden(Uid uid, bool hasBassFollow, bool hasDivisi) const;
    void observeTransforms(NoteSequence& sequence);
    void createControlsForClip(const std::vector<Uid>& uids, bool detached);
    void createRowsOfTransform(const std::shared_ptr<Transform>& transform,
                               const std::vector<std::shared_ptr<Core::Parameters::IAttachment>>& attachments,
                               bool isLast, bool detached);
    void removeItemComponents();
    void addReattachRow(const Clip& clip);

    Plugin::PluginAudioProcessor& processor;
    ClipSet selectedClips;
    bool allChordSequences = false;
    bool selectionOnOneTrack = false;
    std::unique_ptr<Core::Sequencer::ScopedObserver<ArrangeSidebar, NoteSequence>> noteSequenceObservation;
    std::vector<std::unique_ptr<Core::Sequencer::ScopedObserver<ArrangeSidebar, Transform>>> transformObservations;
    juce::Rectangle<int> itemsFrame;
    std::vector<ComponentAndLabel> items;
    std::map<std::string_view, juce::String> parameterTooltips;

    // Rows of one rebuild that wait for the Voicing transform's place in the list.
    std::vector<ComponentAndLabel> deferred;
    bool separatorLast = false;

    // The rows that a rebuild replaced stay alive until the message loop comes round again, as the handler of one of
    // their own buttons may be what caused the rebuild.
    std::vector<ComponentAndLabel> retiredItems;

    JUCE_DECLARE_NON_COPYABLE(ArrangeSidebar)
};
} // namespace Orvanta::UI::Layout
