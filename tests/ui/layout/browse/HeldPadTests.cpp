/*
 * A pad of the chord set is pressed and held, something changes under it, and its release must
 * still end every note it started. Each round of the one test goes back to the same page and set,
 * presses the first pad, applies one change and lets go. Notes are checked twice, as keys that
 * sound and as notes left on in the output.
 */
#include "BrowseFixture.h"

#include "core/parameters/ParameterIds.h"
#include "support/HeldNotes.h"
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
    // The values index the array of names in the test, so both must keep the same order.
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
    // Looked up again for each round, since a change may have replaced the view and its clips.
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
                // Needs a second entry in the column, which the test makes sure of before its
                // first round.
                clickRow(list().getEntriesColumn(), 1);
                break;
            case Change::pageTurned:
                processor.set(Ids::mainTabs, 2);
                break;
            case Change::presetLoaded:
                Testing::reloadThroughUserPreset(processor, "Held pad.o3p");
                break;
            case Change::hostRestored:
                // The values restored are those just saved, so what is tried here is the restoring
                // itself, not a different state.
                processor.restore(processor.save());
                break;
            case Change::editorClosed:
                window.reset();
                editor.reset();
                Testing::pumpPendingMessages();
                break;
        }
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
        // This and the click on row 0 undo what a turned page or another chosen set left behind.
        processor.set(Ids::mainTabs, 0);
        clickRow(list().getEntriesColumn(), 0);
        // Time for the round before to fade comes first and the clearing second, so that what was
        // sent until now does not count for this press.
        processor.run(960.0);
        processor.sentMidi.clear();

        auto* pad = firstPad();
        ASSERT_NE(pad, nullptr) << label;
        // An optional lets the test release the pad at a chosen moment, after the change, and not
        // at the end of the scope.
        std::optional<Testing::HeldPress> press;
        press.emplace(*pad, pad->getLocalBounds().getCentre());
        processor.run(480.0);
        // Without a note sounding here, the checks for silence at the end would pass for a pad
        // that never played.
        ASSERT_FALSE(Testing::soundingKeys(processor).empty()) << label;
        ASSERT_FALSE(Testing::notesLeftOnInOutput(processor, Testing::AllNotesOff::ignored).empty()) << label;

        apply(change);
        processor.run(480.0);
        press.reset();

        // Longer than the chord lasts when played once.
        processor.run(8 * 960.0);
        EXPECT_EQ(Testing::soundingKeys(processor), std::set<int> {}) << label;
        EXPECT_EQ(Testing::notesLeftOnInOutput(processor, Testing::AllNotesOff::ignored), std::set<int> {}) << label;
    }
}
} // namespace
