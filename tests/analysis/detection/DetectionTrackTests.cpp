#include "analysis/detection/DetectionFixture.h"

#include <gtest/gtest.h>

#include <map>

namespace Orvanta::Core::Analysis
{
namespace
{
using namespace Orvanta::Testing;
using Sequencer::ActionContext;
using Sequencer::Track;
using Sequencer::Uid;

/** Hears the row let its clips go, and counts what each one cost the track's list of placements, which is sorted by
    start: every placement that starts after the one let go had to move up by one. */
class RowDeletion : public testing::Test,
                    public DetectionFixture,
                    public Track::Observer,
                    public Sequencer::Arrangement::Observer
{
protected:
    void startListening()
    {
        for (const auto& placed : track.getPlacedClips())
            starts[placed.clipUid] = placed.start;

        trackObserver.emplace(*this, track);
        arrangementObserver.emplace(*this, detection);
    }

    void onClipDetached(Track& detachedFrom, Uid clipUid) override
    {
        const auto& placed = detachedFrom.getPlacedClips();
        const auto after = std::ranges::upper_bound(placed, starts.at(clipUid), {}, &Track::PlacedClip::start);
        placementsMoved += static_cast<std::size_t>(placed.end() - after);
        ++numDetached;
    }

    /** Also counts the edits that the removals belonged to, as what follows the song catches up at the end of each:
        the state that a save writes, with the whole song, is one. */
    void onClipRemoved(Sequencer::Arrangement&, const std::shared_ptr<Sequencer::Clip>&) override
    {
        ++numRemoved;

        if (std::exchange(isEditCounted, true))
            return;

        processor->getUndoManager().runWhenEditEnds(
            [this]
            {
                isEditCounted = false;
                ++numEdits;
            });
    }

    Track& track = *detection.getMasterTrack();
    std::map<Uid, double> starts;
    std::size_t placementsMoved = 0, numDetached = 0, numRemoved = 0, numEdits = 0;
    bool isEditCounted = false;
    std::optional<Sequencer::ScopedObserver<RowDeletion, Track>> trackObserver;
    std::optional<Sequencer::ScopedObserver<RowDeletion, Sequencer::Arrangement>> arrangementObserver;
};

TEST_F(RowDeletion, DeletesALongRowInWorkThatGrowsWithItAndOneUndoBringsItBack)
{
    // An hour's recording gives thousands of chords; the work of a quadratic deletion shows well before that.
    constexpr std::size_t numChords = 1000;
    const std::vector<Keys> progression { cMajor, gMajor, aMinor, { 65, 69, 72 } };

    for (std::size_t i = 0; i < numChords; ++i)
        detect({ progression[i % progression.size()] });

    // A clip of the arrangement that the row does not hold goes as well.
    constexpr auto isChord = true;
    const auto unplaced = detection.createClip("unplaced", isChord, ActionContext::userEdit());

    const auto row = clips();
    ASSERT_EQ(row.size(), numChords);
    auto& history = processor->getUndoManager();
    history.clearUndoHistory();
    startListening();

    {
        const Sequencer::UndoManager::ScopedTransaction oneStep(history, "RowDeletion::deleteAll");
        DetectionTrack::deleteAllClips(detection, ActionContext::userEdit());
    }

    EXPECT_TRUE(detection.getClips().empty());
    EXPECT_EQ(numDetached, numChords);
    EXPECT_EQ(numRemoved, numChords + 1);

    // Taking the clips from the front moves all the others each time: half a million moves for these thousand.
    EXPECT_LE(placementsMoved, numChords);

    ASSERT_TRUE(history.undo());
    EXPECT_EQ(clips(), row);
    EXPECT_NE(detection.getClip(unplaced), nullptr);
    EXPECT_EQ(detection.getClips().size(), numChords + 1);
}

TEST_F(RowDeletion, IsOneEditOutsideOfAnyStep)
{
    constexpr std::size_t numChords = 100;

    for (std::size_t i = 0; i < numChords; ++i)
        detect({ cMajor });

    // As the button that deletes all detections does it.
    startListening();
    DetectionTrack::deleteAllClips(detection, ActionContext::unrecorded());

    EXPECT_TRUE(detection.getClips().empty());
    EXPECT_EQ(numRemoved, numChords);
    EXPECT_EQ(numEdits, 1u);
}

TEST_F(RowDeletion, AnnouncesOnlyTheLastDeletionWhenAskedTo)
{
    detect({ cMajor, gMajor, aMinor });
    startListening();

    constexpr auto notifyEach = false;
    DetectionTrack::deleteAllClips(detection, ActionContext::userEdit(), notifyEach);

    EXPECT_TRUE(detection.getClips().empty());
    EXPECT_EQ(numRemoved, 1u);
    EXPECT_EQ(numDetached, 1u);
}
} // namespace
} // namespace Orvanta::Core::Analysis
