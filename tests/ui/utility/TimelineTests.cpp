/*
 * Checks how a timeline turns ticks into pixels and back, and how clips and tracks travel through
 * a drag as encoded uids. Strip counts the callbacks that ITimeline makes, while RecordingTarget
 * and TrackTarget append a word for each hook they hear to a string, so that one comparison covers
 * both which hooks ran and in what order. In a drag, an info object lists uids, toVar encodes
 * them, and the drop target decodes them and looks the items up again.
 */
#include "core/parameters/ParameterIds.h"
#include "core/sequencer/arrangement/Arrangement.h"
#include "support/TestProcessor.h"
#include "ui/utility/timeline/ClipDropTarget.h"

#include <gmock/gmock.h>

namespace Orvanta::UI::Utility
{
namespace
{
using namespace Core::Sequencer;
using Testing::bar;
using Testing::beat;

/** A view on a timeline, with as much content as a test gives it. */
struct Strip final : ITimeline
{
    explicit Strip(Plugin::PluginAudioProcessor& processor, float trailingBars = 0.0f)
        : ITimeline(processor, 80, trailingBars, false)
    {
    }

    double getContentLengthTicks() const override { return content; }
    void timelineChanged(bool) override { ++changes; }
    void timelineLayoutChanged() override { ++layouts; }

    // In ticks and without the trailing bars, which the base class adds to it.
    double content = 0.0;
    int changes = 0;
    int layouts = 0;
};

struct TimelineTest : testing::Test
{
    // Declared before the strip, which is built from it and has to be destroyed first.
    Testing::TestProcessor processor;
    Strip strip { *processor };
};

TEST_F(TimelineTest, MapsBarsToEightyPixelsAndNegativePositionsToTheStart)
{
    EXPECT_FLOAT_EQ(strip.ticksToPixels(bar), 80.0f);
    // A bar is 3840 ticks and a beat 960, so a beat takes 20 pixels and 60 pixels are three beats.
    EXPECT_DOUBLE_EQ(strip.pixelsToTicks(60.0f), 3 * beat);
    EXPECT_DOUBLE_EQ(strip.pixelsToTicks(-15.0f), 0.0);
    // One tick past a beat is 20.02 pixels, which rounds to 20.
    EXPECT_EQ(strip.ticksToPixelsRounded(beat + 1), 20);

    strip.setZoom(1.5f);
    EXPECT_FLOAT_EQ(strip.ticksToPixels(bar), 120.0f);
    EXPECT_EQ(strip.changes, 1);
}

TEST_F(TimelineTest, SnapsToTheGridOfTheParameterAtEachCall)
{
    // The grid size is a power of two in bars: -2 gives a quarter of 3840, or 960 ticks, and 0 a
    // whole bar. 1300 / 960 is 1.35 and goes down to 960, while 1500 / 960 is 1.56 and goes up to
    // 1920. The two halfway cases, 2880 on a grid of 1920 and 1920 on a grid of 3840, fix that a
    // tie rounds up.
    const struct
    {
        float gridSize;
        double ticks, snapped;
    } cases[] {
        { -2.0f, 1300.0, 960.0 },  { -2.0f, 1500.0, 1920.0 }, { -4.0f, 130.0, 240.0 },
        { -1.0f, 2880.0, 3840.0 }, { 0.0f, 1900.0, 0.0 },     { 0.0f, 1920.0, 3840.0 },
    };

    for (const auto& [gridSize, ticks, snapped] : cases)
    {
        processor.set(ParameterIds::gridSize, gridSize);
        EXPECT_DOUBLE_EQ(strip.snapTicks(ticks), snapped) << gridSize << " " << ticks;
    }

    processor.set(ParameterIds::gridSize, -2.0f);
    // 33 pixels are 1584 ticks, or 1.65 beats, and snap to two beats: 40 pixels, or 2 when counted
    // in beats.
    EXPECT_FLOAT_EQ(strip.snapPixelPosition(33.0f), 40.0f);
    EXPECT_DOUBLE_EQ(strip.pixelsToSnappedUnits(33.0f, beat), 2.0);
}

TEST_F(TimelineTest, FollowsTheTimeSignatureAndTellsTheView)
{
    processor->getTransport().setTimeSignature(3, 4);
    processor.settle();
    EXPECT_DOUBLE_EQ(strip.getSnapTicks(), 2880.0);

    processor->getTransport().setTimeSignature(6, 8);
    processor.settle();
    // Six eighths of 480 ticks are as long as three beats of 960, and a bar keeps its 80 pixels
    // whatever its length in ticks.
    EXPECT_DOUBLE_EQ(strip.getTicksPerBar(), 2880.0);
    EXPECT_FLOAT_EQ(strip.ticksToPixels(2880.0), 80.0f);
    // The second change counts as well, although it leaves the bar as long as it was.
    EXPECT_EQ(strip.changes, 2);
    EXPECT_EQ(strip.layouts, 2);
}

TEST_F(TimelineTest, FitsTheWholeTimelineIntoAWidthOfAtLeastAHundredPixels)
{
    Strip trailing { *processor, 1.0f };
    trailing.content = 4 * bar;
    // Four bars of content and one trailing bar at 80 pixels give 400. The argument is a least
    // width, so 600 wins over 400 and 0 does not.
    EXPECT_FLOAT_EQ(trailing.getTotalWidth(0.0f), 400.0f);
    EXPECT_FLOAT_EQ(trailing.getTotalWidth(600.0f), 600.0f);

    trailing.zoomToFit(200.0f);
    EXPECT_FLOAT_EQ(trailing.getZoom(), 0.5f);

    // A width of 50 is treated as 100, so the zoom stops at 100 / 400 instead of falling to 0.125.
    trailing.zoomToFit(50.0f);
    EXPECT_FLOAT_EQ(trailing.getZoom(), 0.25f);

    // A long song fitted into a narrow view: a bar of a fifth of a pixel keeps a whole pixel, and the song its width.
    trailing.content = 4095 * bar;
    trailing.zoomToFit(800.0f);
    EXPECT_FLOAT_EQ(trailing.getBarWidth(), 1.0f);
    EXPECT_FLOAT_EQ(trailing.getTotalWidth(0.0f), 4096.0f);
    // Positions must follow the raised bar width and not the 0.195 pixels that 800 / 4096 would
    // give.
    EXPECT_DOUBLE_EQ(trailing.pixelsToTicks(10.0f), 10 * bar);
}

//======================================================================================================================
struct DraggedItemInfoTest : testing::Test
{
    std::shared_ptr<Clip> clip(Uid uid) const { return processor.arrangement().getClip(uid); }

    Testing::TestProcessor processor;
    // Initialised after the processor, which creates them. The first and third have the same
    // chord, so their uids are what tells them apart.
    std::vector<Uid> chords = processor.addChords({ Testing::cMajor, Testing::gMajor, Testing::cMajor });
};

TEST_F(DraggedItemInfoTest, ListsTheDraggedClipFirstAndEverySelectedClipOnce)
{
    const auto first = clip(chords[1]);
    const auto mainUid = processor.arrangement().getUid();
    const auto masterUid = processor.master().getUid();

    const DraggedItemInfo alone(first, {}, -12.0f, false);
    EXPECT_THAT(alone.entries, testing::ElementsAre(DraggedClipRef { mainUid, masterUid, chords[1] }));

    // The dragged clip is also part of the selection: one dragged and three selected clips must
    // still give three entries.
    const DraggedItemInfo all(first, { clip(chords[0]), first, clip(chords[2]) }, -12.0f, false);
    ASSERT_EQ(all.entries.size(), 3u);
    EXPECT_EQ(all.entries.front().clipId, chords[1]);
    EXPECT_NE(all.entries[1].clipId, all.entries[2].clipId);

    // Uids count within one arrangement: a clip elsewhere with the same uid is another clip.
    auto& other = *processor->getAnalyseArrangement();
    std::shared_ptr<Clip> twin;

    // Creates clips in the other arrangement until one gets the dragged clip's uid. The assertion
    // ends the test if the uids go past that value, where the loop would find no match.
    while (twin == nullptr)
    {
        const auto uid = other.createClip("twin", true, ActionContext::silent());
        ASSERT_LE(uid, chords[1]);
        twin = uid == chords[1] ? other.getClip(uid) : nullptr;
    }

    EXPECT_EQ(DraggedItemInfo(first, { twin }, 0.0f, false).entries.size(), 2u);
}

TEST_F(DraggedItemInfoTest, SurvivesEncodingAndTurnsAnythingMalformedIntoTheEmptyInfo)
{
    const DraggedItemInfo info(clip(chords[0]), { clip(chords[2]) }, -37.3f, true);
    const auto decoded = DraggedItemInfo::fromVar(info.toVar());
    EXPECT_EQ(decoded.entries, info.entries);
    EXPECT_TRUE(decoded.isTrackDrag);
    EXPECT_FLOAT_EQ(decoded.mouseOffsetX, -37.3f);
    EXPECT_FALSE(DraggedTrackInfo::isDraggedTrackInfo(info.toVar()));

    // A well-formed tree whose single entry has two ids, where a clip needs three: arrangement,
    // track and clip.
    juce::ValueTree shortEntry("DraggedItemInfo");
    shortEntry.setProperty(
        "DraggedItemInfoData",
        juce::Array<juce::var> { juce::Array<juce::var> { juce::Array<juce::var> { 1, 2 } }, false, 0.0 }, nullptr);
    juce::MemoryOutputStream stream;
    shortEntry.writeToStream(stream);

    // A plain string, bytes that are no tree, a tree with a short entry and a description of the
    // other kind. Each has to give the empty info, not a partly filled one.
    for (const auto& malformed : { juce::var("DraggedItemInfo"), juce::var(juce::MemoryBlock("junk", 4)),
                                   juce::var(stream.getMemoryBlock()), DraggedTrackInfo {}.toVar() })
    {
        const auto empty = DraggedItemInfo::fromVar(malformed);
        EXPECT_TRUE(empty.entries.empty());
        EXPECT_FALSE(empty.isTrackDrag);
    }

    DraggedTrackInfo tracks;
    tracks.mouseOffsetY = 4.5f;
    // 0xFFFFFFF0 lies above the signed 32-bit range and would read as -16 if it passed through an
    // int.
    tracks.entries = { { 7, 8 }, { 0xFFFFFFF0u, 9 } };
    const auto decodedTracks = DraggedTrackInfo::fromVar(tracks.toVar());
    EXPECT_EQ(decodedTracks.entries, tracks.entries);
    EXPECT_FLOAT_EQ(decodedTracks.mouseOffsetY, 4.5f);
}

/* Another instance of the program, in another window or another host, reads and writes the same descriptions: built
   here by hand, they decode, and the codec writes them byte for byte. An entry longer than its kind reads is taken for
   what it begins with. */
TEST_F(DraggedItemInfoTest, KeepsTheFormatThatOtherInstancesReadAndWrite)
{
    using List = juce::Array<juce::var>;
    const auto described = [](const char* type, const char* property, const List& data)
    {
        juce::ValueTree tree(type);
        tree.setProperty(property, data, nullptr);
        juce::MemoryOutputStream stream;
        tree.writeToStream(stream);
        return stream.getMemoryBlock();
    };
    // A var writes a type marker along with its value, so a plain int would give other bytes than
    // a 64-bit one.
    const auto uid = [](juce::int64 value) { return juce::var(value); };

    DraggedItemInfo clips;
    clips.entries = { { 1, 2, 3 }, { 0xFFFFFFF0u, 5, 6 } };
    clips.isTrackDrag = true;
    // This offset, like 4.5 below, is exact in both float and double, so widening it gives the
    // same bytes as the double written by hand.
    clips.mouseOffsetX = -2.5f;
    const List clipEntries { List { uid(1), uid(2), uid(3) }, List { uid(0xFFFFFFF0), uid(5), uid(6) } };
    const auto clipBytes = described("DraggedItemInfo", "DraggedItemInfoData", { clipEntries, true, -2.5 });
    EXPECT_EQ(*clips.toVar().getBinaryData(), clipBytes);

    // The fourth id of the first entry is ignored, and the entry after it must still be read from
    // its own start.
    const auto longer = DraggedItemInfo::fromVar(described(
        "DraggedItemInfo", "DraggedItemInfoData",
        { List { List { uid(1), uid(2), uid(3), uid(4) }, List { uid(0xFFFFFFF0), uid(5), uid(6) } }, true, -2.5 }));
    EXPECT_EQ(longer.entries, clips.entries);
    EXPECT_TRUE(longer.isTrackDrag);
    EXPECT_FLOAT_EQ(longer.mouseOffsetX, -2.5f);

    DraggedTrackInfo tracks;
    tracks.entries = { { 7, 8 }, { 0xFFFFFFF0u, 9 } };
    tracks.mouseOffsetY = 4.5f;
    const auto trackBytes = described("DraggedTrackInfo", "DraggedTrackInfoData",
                                      { List { List { uid(7), uid(8) }, List { uid(0xFFFFFFF0), uid(9) } }, 4.5 });
    EXPECT_EQ(*tracks.toVar().getBinaryData(), trackBytes);

    const auto read = DraggedTrackInfo::fromVar(
        described("DraggedTrackInfo", "DraggedTrackInfoData",
                  { List { List { uid(7), uid(8), uid(1) }, List { uid(0xFFFFFFF0), uid(9) } }, 4.5 }));
    EXPECT_EQ(read.entries, tracks.entries);
    EXPECT_FLOAT_EQ(read.mouseOffsetY, 4.5f);
    EXPECT_TRUE(DraggedTrackInfo::fromVar(
                    described("DraggedTrackInfo", "DraggedTrackInfoData", { List { List { uid(7) } }, 4.5 }))
                    .entries.empty())
        << "an entry too short for a track";
}

/** Writes down which hooks a drop target heard. */
struct RecordingTarget final : ClipDropTarget
{
    using ClipDropTarget::ClipDropTarget;

    bool isInterestedInClip(const ClipPtr&) override { return true; }
    void clipDragMove(const ClipPtr&, const std::vector<ClipPtr>& clips, juce::Point<int> image,
                      juce::Point<float> snapped) override
    {
        // Writes the number of clips, the image's x and the rounded snapped x: "move2@42/40 "
        // means two clips at 42 pixels, snapped to 40.
        heard += "move" + std::to_string(clips.size()) + "@" + std::to_string(image.x) + "/"
                 + std::to_string(juce::roundToInt(snapped.x)) + " ";
    }
    void clipDropped(const ClipPtr&, juce::Point<int>, juce::Point<float>) override { heard += "drop "; }
    void clipDragEnter(const ClipPtr&, juce::Point<int>, juce::Point<float>) override { heard += "enter "; }
    void clipDragExit(const ClipPtr&, juce::Point<int>, juce::Point<float>) override { heard += "exit "; }

    std::string heard;
};

TEST_F(DraggedItemInfoTest, DropTargetsFindTheClipsAgainAndIgnoreLaneDrags)
{
    processor.set(ParameterIds::gridSize, -2.0f);
    Strip strip { *processor };
    RecordingTarget target { &strip };
    juce::Component source;

    const auto details = [&](const DraggedItemInfo& info) {
        return juce::DragAndDropTarget::SourceDetails(info.toVar(), &source, { 50, 10 });
    };
    const auto visit = [&](const DraggedItemInfo& info)
    {
        // Calls all four hooks even after a refusal, which shows the ones that the target itself
        // holds back.
        const auto each = details(info);
        const auto interested = target.isInterestedInDragSource(each);
        target.itemDragEnter(each);
        target.itemDragMove(each);
        target.itemDropped(each);
        target.itemDragExit(each);
        return interested;
    };

    const DraggedItemInfo clips(clip(chords[0]), { clip(chords[1]) }, -8.0f, false);
    EXPECT_TRUE(visit(clips));
    // The mouse at 50 with an offset of -8 puts the image at 42 pixels, or 2.1 beats, which snaps
    // to two beats at 40.
    EXPECT_EQ(target.heard, "enter move2@42/40 drop exit ");

    target.heard.clear();
    EXPECT_FALSE(visit(DraggedItemInfo(clip(chords[0]), {}, 0.0f, true)));
    EXPECT_EQ(target.heard, "");

    // A first entry with a zero id draws no interest and no enter; a move still tries to find the clip.
    auto zeroTrack = clips;
    zeroTrack.entries.front().trackId = 0;
    EXPECT_FALSE(visit(zeroTrack));
    // Exit stays silent along with enter, whereas the drop goes through.
    EXPECT_EQ(target.heard, "move2@42/40 drop ");

    target.heard.clear();
    // The info holds ids and not clips, so the lookup of the first entry now fails. The second
    // clip still exists, but without the dragged one no hook is called.
    processor.arrangement().deleteClip(chords[0], ActionContext::userEdit());
    EXPECT_FALSE(visit(clips));
    EXPECT_EQ(target.heard, "");
}

/** A track target that takes every track. */
struct TrackTarget final : TrackDropTarget
{
    explicit TrackTarget(Project& projectToUse) : project(projectToUse) {}

    bool isInterestedInTrack(const TrackPtr& track) override { return track != nullptr; }
    void trackDragMove(const TrackPtr&, juce::Point<int>) override { heard += "move "; }
    void trackDropped(const TrackPtr&, juce::Point<int>) override { heard += "drop "; }
    void trackDragEnter(const TrackPtr&, juce::Point<int>) override { heard += "enter "; }
    void trackDragExit(const TrackPtr&, juce::Point<int>) override { heard += "exit "; }
    // Turns the first id of an entry into the arrangement in which its track is then looked for.
    std::shared_ptr<Arrangement> findArrangement(Uid uid) override { return project.getArrangement(uid); }

    Project& project;
    std::string heard;
};

TEST_F(DraggedItemInfoTest, TrackTargetsResolveEveryEntry)
{
    TrackTarget target { processor->getProject() };
    juce::Component source;
    auto& track = processor.addTrack();
    const auto arrangementUid = processor.arrangement().getUid();

    DraggedTrackInfo info;
    // With no entries there is none that fails to resolve, so the drag is accepted, but dropping
    // it reaches no hook.
    EXPECT_TRUE(target.isInterestedInDragSource({ info.toVar(), &source, {} }));
    target.itemDropped({ info.toVar(), &source, {} });
    EXPECT_EQ(target.heard, "");

    info.entries = { { arrangementUid, track.getUid() } };
    EXPECT_TRUE(target.isInterestedInDragSource({ info.toVar(), &source, {} }));
    target.itemDragEnter({ info.toVar(), &source, {} });
    target.itemDropped({ info.toVar(), &source, {} });
    EXPECT_EQ(target.heard, "enter drop ");

    // One uid that no track has is enough to refuse the whole drag, though the first entry still
    // resolves.
    info.entries.push_back({ arrangementUid, 9999 });
    EXPECT_FALSE(target.isInterestedInDragSource({ info.toVar(), &source, {} }));
    EXPECT_FALSE(target.isInterestedInDragSource({ DraggedItemInfo {}.toVar(), &source, {} }));
}
} // namespace
} // namespace Orvanta::UI::Utility
