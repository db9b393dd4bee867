/*
 * Checks that the end of a detection take ranks the scales and picks the best as the key, and that
 * requests for this in a row are merged. The fixture listens to Browse: each analysis is counted
 * and posts a message, and each choice of key records whether that message has run yet. That tells
 * a key chosen in the same pass as the analysis from one chosen later.
 */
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

    void scaleAnalysisChanged(const State::Browse::ScaleAnalysis&) override
    {
        ++numAnalyses;
        isPassOfAnalysisOver = false;
        juce::MessageManager::callAsync(
            [this, alive = std::weak_ptr(alive)]
            {
                // The message may run after the test has ended, so a weak pointer to a member
                // tells whether the fixture is still there.
                if (!alive.expired())
                    isPassOfAnalysisOver = true;
            });
    }

    void selectedScaleChanged(const State::Browse::ScalePtr&) override
    {
        keyChosenAfterItsPass.push_back(isPassOfAnalysisOver);
    }

    int numAnalyses = 0;

    /** Whether a message posted as the ranked scales were shown had run when a key was chosen, for each key. */
    std::vector<bool> keyChosenAfterItsPass;

private:
    bool isPassOfAnalysisOver = false;
    std::shared_ptr<bool> alive = std::make_shared<bool>();
};

TEST_F(AutoDetection, EndingATakeSelectsTheBestScaleOfItsChords)
{
    // D minor, G and C hold all seven pitch classes of C major between them: 2, 5, 9, then 7, 11,
    // 2, then 0, 4, 7.
    detect({ { 62, 65, 69 }, { 67, 71, 74 }, { 60, 64, 67 } });
    auto& history = processor->getUndoManager();
    const auto undoSteps = history.getUndoDescriptions().size();

    processor.set(ParameterIds::detectRecording, 1);
    processor.set(ParameterIds::detectRecording, 0);
    ASSERT_TRUE(pumpUntil([&] { return !keyChosenAfterItsPass.empty(); }));

    const auto& browse = processor->getBrowse();
    const auto analysis = browse.getScaleAnalysis();
    ASSERT_FALSE(analysis->empty());
    EXPECT_EQ(browse.getSelectedScale()->getId(), analysis->front().scale->getId());

    for (const auto pitchClass : { 0, 2, 4, 5, 7, 9, 11 })
        EXPECT_TRUE(browse.getSelectedScale()->containsPitch(pitchClass)) << pitchClass;

    // Choosing the key this way adds no undo step.
    EXPECT_EQ(history.getUndoDescriptions().size(), undoSteps);

    // The list of scales and the key, which reaches every row of the song, are laid out in steps of their own.
    EXPECT_EQ(keyChosenAfterItsPass, std::vector { true });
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
    // Keeps the loop going for another 200 ms, in which a second analysis would show itself.
    EXPECT_FALSE(pumpUntil([&] { return numAnalyses > 1; }, std::chrono::milliseconds(200)));
}
} // namespace
} // namespace Orvanta::Suggest
