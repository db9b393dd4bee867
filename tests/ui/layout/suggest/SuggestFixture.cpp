/*
 * Opens a real editor in a window with the Suggest panel on, and gives the tests ways to write
 * chords into an arrangement and read them back. addChords writes as a user would, in one undo
 * transaction, while setSuggestions writes with an unrecorded context so that an undo in a test
 * never lands on it. chordsOn turns a track back into sorted key lists that compare directly with
 * what was written. Much of the interface follows changes through the message loop, so setup and
 * teardown pump it.
 */
#include "SuggestFixture.h"

#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/clips/NoteSequence.h"
#include "state/create/CreateArrangementManager.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/layout/main/MainEditorComponent.h"

namespace Orvanta::Testing
{
using namespace Core::Sequencer;
using Page = UI::Layout::MainEditorComponent::Page;

SuggestPanel::SuggestPanel()
{
    // Set before the editor exists, so the editor is built with the panel already switched on.
    processor.set(ParameterIds::suggestOpen, 1);

    // As a host does, so that the editor is the processor's active one and menus open inside it.
    editor.reset(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    editor->setSize(1292, 855);
    window.emplace(*editor);
    pumpPendingMessages();
}

SuggestPanel::~SuggestPanel()
{
    // The window refers to the editor, so it goes first. The processor is a member and outlives
    // this body, so messages left by the teardown still find it alive when they are pumped.
    window.reset();
    editor.reset();
    pumpPendingMessages();
}

UI::Layout::SuggestComponent& SuggestPanel::panel() const
{
    auto* suggest = dynamic_cast<SuggestComponent*>(layout().getPage(Page::suggest));
    EXPECT_NE(suggest, nullptr);
    return *suggest;
}

Arrangement& SuggestPanel::sketch(int index) const
{
    // The locked pointer is gone when this returns, so the reference holds only while the manager
    // keeps the sketch.
    return *processor->getCreateArrangementManager()->getSketchTrack(index).lock();
}

std::vector<Uid> SuggestPanel::addChords(Arrangement& arrangement, const std::vector<Keys>& chords) const
{
    const UndoManager::ScopedTransaction transaction(processor->getUndoManager(), "Add chords");
    auto& track = *arrangement.getMasterTrack();
    std::vector<Uid> uids;

    for (const auto& keys : chords)
    {
        const auto uid = arrangement.createClip("Chord", true, ActionContext::userEdit());
        arrangement.getClip(uid)->getNoteSequence()->setChord(keys, ActionContext::userEdit());
        // The end time is read again for each chord, so each begins where the one before it ended:
        // three chords on an empty track start at 0, slot and 2 * slot.
        track.attachClip(uid, track.getEndTime(), slot, ActionContext::userEdit());
        uids.push_back(uid);
    }

    return uids;
}

void SuggestPanel::setSuggestions(const std::vector<Keys>& chords) const
{
    const auto suggestions = processor->getSuggestArrangement();
    ASSERT_NE(suggestions, nullptr);
    auto& track = *suggestions->getMasterTrack();
    // Clearing before the model has written would let its own chords land among the test's later.
    // A failed assertion leaves only this function, not the calling test.
    ASSERT_TRUE(pumpUntil([&track] { return !track.getPlacedClips().empty(); }));

    const auto context = ActionContext::unrecorded();

    for (const auto uid : track.getClipUidsSortedByStart())
        suggestions->deleteClip(uid, context);

    for (size_t index = 0; index < chords.size(); ++index)
    {
        const auto uid = suggestions->createClip("Chord", true, context);
        suggestions->getClip(uid)->getNoteSequence()->setChord(chords[index], context);
        track.attachClip(uid, static_cast<double>(index) * bar, bar, context);
    }
}

std::vector<Keys> SuggestPanel::chordsOn(const Track& track)
{
    std::vector<Keys> chords;
    auto& arrangement = track.getArrangement();

    for (const auto uid : track.getClipUidsSortedByStart())
    {
        Keys keys;

        if (const auto clip = arrangement.getClip(uid); clip != nullptr && clip->getNoteSequence() != nullptr)
            for (const auto& note : clip->getNoteSequence()->getSlaveChordNotes())
                keys.push_back(note.key);

        // Sorting makes the comparison independent of the order in which notes are stored. A clip
        // without notes still adds an empty entry, so positions match those of the clips.
        std::ranges::sort(keys);
        chords.push_back(keys);
    }

    return chords;
}

juce::Component* SuggestPanel::findCell(juce::Component& root, const std::shared_ptr<Clip>& clip)
{
    // Cells match by clip identity, not by equal notes. The search is depth first and starts with
    // the root itself.
    if (auto* cell = dynamic_cast<UI::Components::ClipComponent*>(&root); cell != nullptr && cell->getClip() == clip)
        return cell;

    for (auto* child : root.getChildren())
        if (auto* found = findCell(*child, clip))
            return found;

    return nullptr;
}
} // namespace Orvanta::Testing
