/*
 * Tests the small drawings of motions and the list that shows them. Each test places clips on the
 * track of the preview arrangement and gives a drawing the uid of one of them. The drawing tests
 * compare note bars with expected rectangles, or hold a press, run the processor for some beats
 * and read the MIDI sent or the progress lit. The list tests count the clips that the list asks
 * its owner for and hands back, so that clips exist only for rows in view.
 */
#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/clips/Clip.h"
#include "core/sequencer/transforms/motions/ArpeggioTransform.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/motions/MotionPreviewComponent.h"
#include "ui/components/motions/MotionPreviewList.h"

#include "../../layout/main/keyboard/HeldPress.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace Orvanta::UI::Components
{
namespace
{
using namespace Core::Sequencer;
using MotionPopUpMenu::PreviewList;
using MotionPopUpMenu::PreviewListEntry;
using Testing::beat;
using Testing::TestProcessor;

constexpr auto unrecorded = ActionContext::unrecorded();

/** A clip on the preview track holding a chord, with an arpeggio when asked. */
Uid makePreviewClip(TestProcessor& processor, const std::vector<std::uint8_t>& pitches, bool withArpeggio,
                    double start = 0.0)
{
    // The clip is made in the preview arrangement and stays there; callers get only its uid, which
    // is what a drawing is built from.
    auto& arrangement = *processor->getPreviewArrangement();
    const auto uid = arrangement.createClip("Chord", true, unrecorded);
    auto& sequence = *arrangement.getNoteSequence(uid);
    sequence.setChord(pitches, unrecorded);

    if (withArpeggio)
        sequence.attachTransform(processor->getProject().createTransform<Arpeggio::Transform>(
                                     arrangement.shouldSerialize(), unrecorded, Arpeggio::PatternType::up),
                                 unrecorded);

    // Each clip takes four beats, so callers that want several in a row must space their starts by
    // four beats.
    arrangement.getMasterTrack()->attachClip(uid, start, 4.0 * beat, unrecorded);
    return uid;
}

TEST(MotionPreview, DrawsEachNoteAsABarOnThePitchGrid)
{
    // 147 by 44: the drawing is 30 high below a margin of 7.
    const struct
    {
        std::vector<std::uint8_t> pitches;
        bool withArpeggio;
        // For the triad a row is 30 / 7 high and the bottom edge is at 37. The bars' tops sit 1, 4
        // and 7 rows above that edge, at about 32.71, 19.86 and 7. The width of 147 splits into
        // three steps of 49.
        std::vector<juce::Rectangle<float>> bars;
    } cases[] {
        // One pitch, or two a semitone apart, fill the whole height; a plain chord shows its first beat.
        { { 60 }, false, { { 0.0f, 7.0f, 147.0f, 30.0f } } },
        { { 60, 61 }, false, { { 0.0f, 7.0f, 147.0f, 30.0f } } },
        // An arpeggio up a major triad: three steps, each on its own row over a span of 7 semitones.
        { { 60, 64, 67 },
          true,
          { { 0.0f, 7.0f + 30.0f - 30.0f / 7.0f, 49.0f, 30.0f / 7.0f },
            { 49.0f, 7.0f + 30.0f - 4.0f * 30.0f / 7.0f, 49.0f, 30.0f / 7.0f },
            { 98.0f, 7.0f, 49.0f, 30.0f / 7.0f } } },
    };

    for (const auto& [pitches, withArpeggio, bars] : cases)
    {
        // A fresh processor for each case keeps the clips apart, as all of them start at 0 on the
        // same track.
        TestProcessor processor;
        MotionPreviewComponent preview(*processor, makePreviewClip(processor, pitches, withArpeggio));
        preview.setSize(147, 44);

        const auto& drawn = preview.getNoteRectangles();
        // The areas are compared rather than the lists, so it does not matter how the drawing
        // splits or orders its rectangles.
        juce::RectangleList<float> expected;

        for (const auto& bar : bars)
            expected.add(bar);

        const auto bounds = drawn.getBounds();
        EXPECT_NEAR(bounds.getX(), expected.getBounds().getX(), 0.01f) << pitches.size();
        EXPECT_NEAR(bounds.getY(), expected.getBounds().getY(), 0.01f) << pitches.size();
        EXPECT_NEAR(bounds.getRight(), expected.getBounds().getRight(), 0.01f) << pitches.size();
        EXPECT_NEAR(bounds.getBottom(), expected.getBounds().getBottom(), 0.01f) << pitches.size();

        // Each expected bar is covered, and nothing outside them is.
        for (const auto& bar : bars)
            EXPECT_TRUE(drawn.containsRectangle(bar.reduced(0.05f))) << bar.toString();

        // Each bar is grown by 0.05 before it is cut away, so rounding leaves no thin slivers that
        // would count as drawn outside.
        juce::RectangleList<float> outside(drawn);
        for (const auto& bar : bars)
            outside.subtract(bar.expanded(0.05f));
        EXPECT_TRUE(outside.isEmpty()) << pitches.size();
    }
}

TEST(MotionPreview, PlaysItsClipWhilePressedAndLightsWhatHasPlayed)
{
    TestProcessor processor;
    const auto uid = makePreviewClip(processor, { 60, 64, 67 }, true);
    MotionPreviewComponent preview(*processor, uid);
    preview.setSize(147, 44);
    Testing::TestWindow window(preview);

    processor.clearSentMidi();
    {
        // The press lasts as long as this block, so the playing state must be checked inside it;
        // leaving the block lets go.
        const Testing::HeldPress press(preview, { 30, 22 });
        processor.run(2.0 * beat);
        ASSERT_TRUE(Testing::pumpUntil([&] { return preview.isPlaying() && preview.getProgress() > 0.0f; }));
    }
    // One more beat is rendered after the release, so that late notes or note ends would show up
    // in what was sent.
    processor.run(beat);

    // Up the triad in eighths from the press, and silence once it is let go.
    const auto notes = processor.getSentNotes();
    ASSERT_GE(notes.size(), 4u);
    // Two beats hold four eighths, and the triad has three notes, so the fourth step starts again
    // at 60.
    const std::vector expectedKeys { 60, 64, 67, 60 };

    for (size_t i = 0; i < expectedKeys.size(); ++i)
    {
        EXPECT_EQ(notes[i].key, expectedKeys[i]) << i;
        EXPECT_NEAR(notes[i].start - notes[0].start, static_cast<double>(i) * beat / 2.0, 1.0) << i;
        EXPECT_GT(notes[i].length, 0.0) << i;
    }

    // The projection picks the note that ends last, which need not be the last one sent. The size
    // check above also keeps the range from being empty, which max does not allow.
    const auto lastEnd = std::ranges::max(notes, {}, [](const auto& note) { return note.start + note.length; });
    // The press was held for two beats of audio, and the last note may run on for one further
    // eighth.
    EXPECT_LE(lastEnd.start + lastEnd.length, notes[0].start + 2.0 * beat + beat / 2.0);
    EXPECT_TRUE(Testing::pumpUntil([&] { return !preview.isPlaying(); }));
}

TEST(MotionPreview, ADrawingTakenAwayUnderAHeldPressEndsWhatItStarted)
{
    TestProcessor processor;

    // A chord without a motion sounds until it is stopped.
    auto preview =
        std::make_unique<MotionPreviewComponent>(*processor, makePreviewClip(processor, { 60, 64, 67 }, false));
    preview->setSize(147, 44);
    Testing::TestWindow window(*preview);

    processor.clearSentMidi();
    Testing::HeldPress press(*preview, { 30, 22 });
    processor.run(beat);
    // The press outlives the drawing, so it has to drop its hold on it before the drawing is
    // destroyed. No release is sent, which leaves the stopping to the drawing's own end.
    press.forget();
    preview.reset();
    processor.run(beat);

    // Each key counts up on a note-on and down on a note-off, so a key left sounding ends above 0.
    // The map must not be empty, or the check would pass without a note ever having played.
    std::map<int, int> sounding;
    for (const auto* event : processor.sentMidi)
        if (event->message.isNoteOnOrOff())
            sounding[event->message.getNoteNumber()] += event->message.isNoteOn() ? 1 : -1;

    ASSERT_FALSE(sounding.empty());
    for (const auto& [key, count] : sounding)
        EXPECT_EQ(count, 0) << key;
}

TEST(MotionPreview, APressOnAClipThatIsGonePlaysNothing)
{
    TestProcessor processor;
    const auto uid = makePreviewClip(processor, { 60, 64, 67 }, true);
    MotionPreviewComponent preview(*processor, uid);
    preview.setSize(147, 44);
    Testing::TestWindow window(preview);

    auto& arrangement = *processor->getPreviewArrangement();
    // The clip goes only after the drawing was built, so the drawing is left with a uid that no
    // longer leads to a clip.
    arrangement.getMasterTrack()->detachClip(uid, unrecorded);
    arrangement.deleteClip(uid, unrecorded);

    processor.clearSentMidi();
    {
        const Testing::HeldPress press(preview, { 30, 22 });
        processor.run(beat);
    }
    EXPECT_TRUE(processor.getSentNotes().empty());
}

TEST(MotionPreview, DuringATrackPreviewLightsOnlyOnceTheTrackReachesItsClip)
{
    TestProcessor processor;
    makePreviewClip(processor, { 60, 64, 67 }, true, 0.0);
    // The first clip covers beats 0 to 4 and this one beats 4 to 8 of the same track.
    const auto second = makePreviewClip(processor, { 62, 65, 69 }, true, 4.0 * beat);
    MotionPreviewComponent preview(*processor, second);
    preview.setSize(147, 44);
    Testing::TestWindow window(preview);

    auto& arrangement = *processor->getPreviewArrangement();
    processor->getLivePlaybackEngine().playTrack(arrangement.getUid(), arrangement.getMasterTrack()->getUid());

    // Halfway through the first clip the second follows the track, but none of it is lit.
    processor.run(2.0 * beat);
    ASSERT_TRUE(Testing::pumpUntil([&] { return preview.isPlaying(); }));
    // Messages still waiting are handled first, so that a progress wrongly set by one of them
    // would be seen.
    Testing::pumpPendingMessages();
    EXPECT_EQ(preview.getProgress(), 0.0f);

    // A beat into the second clip, a quarter of it is lit.
    processor.run(3.0 * beat);
    // The track is now at beat 5, one beat into a clip of four, so the progress should be 0.25;
    // the limits 0.2 and 0.3 leave room for the size of an update.
    ASSERT_TRUE(Testing::pumpUntil([&] { return preview.isPlaying() && preview.getProgress() > 0.2f; }));
    Testing::pumpPendingMessages();
    EXPECT_LT(preview.getProgress(), 0.3f);
}

/** A list whose owner counts the clips it hands out. */
struct CountedList
{
    CountedList()
    {
        std::vector<PreviewListEntry> entries;

        for (int i = 0; i < 200; ++i)
            entries.push_back(
                { "Motion " + juce::String(i), "M" + juce::String(i), "motion_" + juce::String(i), true, i });

        list.setEntries(entries);
        list.setBounds(0, 0, 400, 10 * PreviewList::rowHeight + 20);
        // The window is made only once the entries and the bounds are set, so the list first
        // appears at its final size.
        window.emplace(list);
        list.refreshRows();
    }

    Uid create(const PreviewListEntry& entry)
    {
        ++created;
        // The pointer form of any_cast gives null when the payload holds another type. Entries
        // whose payload was replaced by a string then start at 0 instead of throwing.
        const auto* index = std::any_cast<int>(&entry.payload);
        const auto uid = makePreviewClip(processor, { 60, 64, 67 }, false,
                                         static_cast<double>(index != nullptr ? *index : 0) * 4.0 * beat);
        live.insert(uid);
        return uid;
    }

    bool release(Uid uid)
    {
        // A uid handed back twice, or one never handed out, erases nothing and fails here.
        EXPECT_EQ(live.erase(uid), 1u) << uid;
        return true;
    }

    int rowsWithPreviews() const
    {
        int count = 0;

        // Rows out of view may have no component at all, so both the component and its preview are
        // checked.
        for (int row = 0; row < list.getNumRows(); ++row)
            if (const auto* component = list.getComponentForRow(row); component && component->getPreview())
                ++count;

        return count;
    }

    // The order of the members matters: the list's callbacks use the processor, the set and the
    // counter, so these are built before the list and destroyed after it. The window comes last
    // and so goes before the list it shows.
    TestProcessor processor;
    std::set<Uid> live;
    int created = 0;
    PreviewList list { *processor, [this](const auto& entry) { return create(entry); },
                       [this](Uid uid) { return release(uid); } };
    std::optional<Testing::TestWindow> window;
};

TEST(MotionPreviewList, OnlyTheRowsInViewHoldPreviewClips)
{
    CountedList counted;
    auto& list = counted.list;

    // Ten rows and part of an eleventh are in view.
    EXPECT_EQ(counted.live.size(), 11u);
    EXPECT_EQ(counted.rowsWithPreviews(), 11);

    for (const auto wanted : { 440, 3000, 9000, 0 })
    {
        list.setViewPosition(0, wanted);
        // The position is read back rather than taken from the request, so the sums below hold
        // wherever the list really stopped.
        const auto top = list.getViewPositionY();
        const auto firstRow = top / PreviewList::rowHeight;
        // The last row in view is the one that holds the last visible pixel, hence the - 1; a row
        // that only starts just below the view is not counted. Rows cut off at either edge do
        // count.
        const auto rowsInView = (top + list.getViewHeight() - 1) / PreviewList::rowHeight - firstRow + 1;
        EXPECT_EQ(static_cast<int>(counted.live.size()), rowsInView) << top;
        EXPECT_EQ(counted.rowsWithPreviews(), rowsInView) << top;

        for (int row = firstRow; row < firstRow + rowsInView; ++row)
        {
            const auto* component = list.getComponentForRow(row);
            ASSERT_NE(component, nullptr) << row;
            EXPECT_TRUE(counted.live.contains(component->getPreviewClipUid())) << row;
            EXPECT_EQ(component->getEntry().text, "Motion " + juce::String(row));
            ASSERT_NE(component->getStar(), nullptr);
            EXPECT_EQ(component->getStar()->getName(), "motion_" + juce::String(row));
        }
    }

    // Hiding the list hands every clip back.
    list.setVisible(false);
    EXPECT_TRUE(counted.live.empty());
}

TEST(MotionPreviewList, EqualEntriesKeepTheirPreviewsAndASearchIgnoresCase)
{
    CountedList counted;
    auto& list = counted.list;
    const auto before = counted.created;

    // The same texts with other payloads: the rows keep their clips.
    auto entries = list.getEntries();
    // Only the payload changes, from an int to a string, so the entries still count as equal if
    // the list goes by their texts.
    for (auto& entry : entries)
        entry.payload = std::string("other");
    list.setEntries(entries);
    list.refreshRows();
    // Exactly 11 new clips means that the refresh alone made them; had setEntries rebuilt the rows
    // as well, there would be 22.
    const auto afterRefresh = counted.created;
    EXPECT_EQ(counted.live.size(), 11u);

    // A refresh makes the previews again, so that none outlives its entry; the same entries give the same rows.
    EXPECT_EQ(afterRefresh - before, 11);

    // Among "Motion 0" to "Motion 199" the search finds 19 and 190 to 199, which makes 11 rows.
    // They all fit into the view, so 11 clips stay live.
    list.setSearchText("MOTION 19");
    ASSERT_TRUE(Testing::pumpUntil([&] { return list.getNumRows() == 11; }));
    EXPECT_EQ(list.getVisibleEntries().front().text, "Motion 19");
    EXPECT_EQ(list.getVisibleEntries().back().text, "Motion 199");
    EXPECT_EQ(counted.live.size(), 11u);
}
} // namespace
} // namespace Orvanta::UI::Components
