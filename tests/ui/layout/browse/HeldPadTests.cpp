#include "BrowseFixture.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/DataFolders.h"
#include "plugin/presets/PresetManager.h"
#include "ui/base/tracks/TrackComponent.h"
#include "ui/base/tracks/TrackViewComponent.h"
#include "ui/components/cells/ClipComponent.h"
#include "ui/layout/main/keyboard/HeldPress.h"

#include <set>

namespace
{
using namespace Orvanta;
using Testing::BrowsePage;
namespace Ids = ParameterIds;

/** What happens while a pad of the chord set is held. */
enum class Change
{
    nothing,
    otherSetChosen,
    pageTurned,
    presetLoaded,
    hostRestored,
    editorClosed
};

class HeldPad : public BrowsePage
{
protected:
    UI::Components::ClipComponent* firstPad() const
    {
        auto* view = page().getChordSetTrackView();
        return view != nullptr ? view->getLane().getClipComponent(0) : nullptr;
    }

    void apply(Change change)
    {
        switch (change)
        {
            case Change::nothing:
                break;
            case Change::otherSetChosen:
                clickRow(list().getEntriesColumn(), 1);
                break;
            case Change::pageTurned:
                processor.set(Ids::mainTabs, 2);
                break;
            case Change::presetLoaded:
            {
                auto& presets = processor->getPresetManager();
                const auto file = Plugin::getUserPresetsFolder().getChildFile("Held pad.o3p");
                ASSERT_TRUE(presets.savePreset(file, PresetManager::MakeCurrent::no));
                ASSERT_TRUE(presets.loadPreset(presets.makePreset(file), PresetManager::Load::direct));
                processor.settle();
                break;
            }
            case Change::hostRestored:
                processor.restore(processor.save());
                break;
            case Change::editorClosed:
                window.reset();
                editor.reset();
                Testing::pumpPendingMessages();
                break;
        }
    }

    /** Keys that the engines hold. */
    std::set<int> soundingKeys() const
    {
        std::set<int> keys;

        for (int key = 0; key < 128; ++key)
            if (processor->getKeyboardStateManager().isKeyOn(KeyLayer::arrangementPlayback, key))
                keys.insert(key);

        return keys;
    }

    /** Notes that the MIDI output started and has not ended. */
    std::set<int> notesLeftOnInOutput() const
    {
        std::set<int> on;

        for (const auto* event : processor.sentMidi)
        {
            const auto& message = event->message;

            if (message.isNoteOn())
                on.insert(message.getNoteNumber());
            else if (message.isNoteOff())
                on.erase(message.getNoteNumber());
        }

        return on;
    }
};

TEST_F(HeldPad, ItsReleaseEndsTheChordItStartedWhateverChangedMeanwhile)
{
    // The editor's closing comes last: nothing is left to hold after it.
    constexpr std::array changes { Change::nothing,      Change::otherSetChosen, Change::pageTurned,
                                   Change::presetLoaded, Change::hostRestored,   Change::editorClosed };
    constexpr std::array names { "nothing",       "another set chosen", "page turned",
                                 "preset loaded", "host restored",      "editor closed" };

    chooseCommonProgression("I-V-vi-IV (Pop)");
    ASSERT_GT(list().getEntriesColumn().getEntries().size(), 1u);

    for (const auto change : changes)
    {
        const auto* label = names[static_cast<std::size_t>(change)];
        processor.set(Ids::mainTabs, 0);
        clickRow(list().getEntriesColumn(), 0);
        processor.run(960.0);
        processor.sentMidi.clear();

        auto* pad = firstPad();
        ASSERT_NE(pad, nullptr) << label;
        std::optional<Testing::HeldPress> press;
        press.emplace(*pad, pad->getLocalBounds().getCentre());
        processor.run(480.0);
        ASSERT_FALSE(soundingKeys().empty()) << label;
        ASSERT_FALSE(notesLeftOnInOutput().empty()) << label;

        apply(change);
        processor.run(480.0);
        press.reset();

        // Longer than the chord lasts when played once.
        processor.run(8 * 960.0);
        EXPECT_EQ(soundingKeys(), std::set<int> {}) << label;
        EXPECT_EQ(notesLeftOnInOutput(), std::set<int> {}) << label;
    }
}
} // namespace
