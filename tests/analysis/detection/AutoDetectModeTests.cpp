#include "analysis/detection/AutoDetectMode.h"

#include "analysis/detection/DetectionFixture.h"
#include "core/music_theory/Scale.h"

#include <gtest/gtest.h>

namespace Orvanta::Suggest
{
namespace
{
using namespace Orvanta::Testing;

class AutoDetection : public testing::Test, public DetectionFixture, public State::Browse::Listener
{
protected:
    AutoDetection() { processor->getBrowse().addListener(this); }
    ~AutoDetection() override { processor->getBrowse().removeListener(this); }

    void scaleAnalysisChanged(const State::Browse::ScaleAnalysis&) override { ++numAnalyses; }

    int numAnalyses = 0;
};

TEST_F(AutoDetection, EndingATakeSelectsTheBestScaleOfItsChords)
{
    detect({ { 62, 65, 69 }, { 67, 71, 74 }, { 60, 64, 67 } });
    auto& history = processor->getUndoManager();
    const auto undoSteps = history.getUndoDescriptions().size();

    processor.set(ParameterIds::detectRecording, 1);
    processor.set(ParameterIds::detectRecording, 0);
    ASSERT_TRUE(pumpUntil([&] { return numAnalyses > 0; }));

    const auto& browse = processor->getBrowse();
    const auto analysis = browse.getScaleAnalysis();
    ASSERT_FALSE(analysis->empty());
    EXPECT_EQ(browse.getSelectedScale()->getId(), analysis->front().scale->getId());

    for (const auto pitchClass : { 0, 2, 4, 5, 7, 9, 11 })
        EXPECT_TRUE(browse.getSelectedScale()->containsPitch(pitchClass)) << pitchClass;

    EXPECT_EQ(history.getUndoDescriptions().size(), undoSteps);
}

TEST_F(AutoDetection, RunsOnceForRequestsInARowAndNotWithoutChords)
{
    processor->requestAnalyseDetection();
    pumpPendingMessages();
    pumpPendingMessages();
    EXPECT_EQ(numAnalyses, 0);

    detect({ cMajor });
    processor->requestAnalyseDetection();
    processor->requestAnalyseDetection();
    ASSERT_TRUE(pumpUntil([&] { return numAnalyses > 0; }));
    EXPECT_FALSE(pumpUntil([&] { return numAnalyses > 1; }, std::chrono::milliseconds(200)));
}
} // namespace
} // namespace Orvanta::Suggest
