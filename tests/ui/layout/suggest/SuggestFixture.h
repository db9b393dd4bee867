#pragma once

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/arrangement/Track.h"
#include "support/MessageLoop.h"
#include "support/TestDocument.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/suggest/SuggestComponent.h"

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
/** A processor with its editor open and the Suggest panel shown over the pages, at the editor's own size. */
class SuggestPanel : public testing::Test
{
protected:
    using Arrangement = Core::Sequencer::Arrangement;
    using Clip = Core::Sequencer::Clip;
    using Track = Core::Sequencer::Track;
    using Uid = Core::Sequencer::Uid;
    using SuggestComponent = UI::Layout::SuggestComponent;

    SuggestPanel();
    ~SuggestPanel() override;

    /** The panel as it is now: a restore makes it again. */
    SuggestComponent& panel() const;
    UI::Layout::MainEditorComponent& layout() const { return editor->getMainEditor(); }

    Arrangement& sketch(int index) const;

    /** Chords one chord duration long after the track's last one, in one undo step. */
    std::vector<Uid> addChords(Arrangement& arrangement, const std::vector<Keys>& chords) const;

    /** Makes these chords the Discover suggestions, outside the undo history, once the model has written its own. */
    void setSuggestions(const std::vector<Keys>& chords) const;

    /** The keys of each chord of the track, in the order of their starts. */
    static std::vector<Keys> chordsOn(const Track& track);

    /** The cell that shows the clip somewhere in the component, or null. */
    static juce::Component* findCell(juce::Component& root, const std::shared_ptr<Clip>& clip);

    TestProcessor processor;
    const double slot = processor->getChordDurationInPpq() * beat;
    std::unique_ptr<Plugin::PluginEditor> editor;
    std::optional<TestWindow> window;
};
} // namespace Orvanta::Testing
