#include "analysis/audio/DeliveryPace.h"
#include "core/sequencer/base/PacedSteps.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <thread>

namespace juce
{
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
}

namespace Orvanta::Core
{
namespace
{
using namespace std::chrono_literals;

TEST(DeliveryPace, AFirstStepHandsOverAFewOrWhatHalfTheBudgetHoldsAndLaterStepsLearnWhatTheWholeHolds)
{
    const struct
    {
        const char* what;
        std::chrono::microseconds perChord;
        bool stopsInTime;
        std::size_t first, second;
    } cases[] {
        // The second step at most doubles the first, so that one quick step does not make the next a long one.
        { "quick chords", 50us, true, 16, 32 },
        { "slow chords", 1000us, true, 2, 4 },
        { "slow chords handed over whole", 1000us, false, 16, 4 },
    };

    for (const auto& [what, perChord, stopsInTime, first, second] : cases)
    {
        std::chrono::steady_clock::time_point now {};
        DeliveryPace pace([&] { return now; });
        std::size_t waiting = 100000;

        const auto step = [&]
        {
            std::size_t handedOver = 0;
            pace.deliver(waiting,
                         [&](std::size_t most, std::chrono::steady_clock::time_point until)
                         {
                             for (; handedOver < most && (!stopsInTime || now < until); ++handedOver)
                                 now += perChord;

                             waiting -= handedOver;
                             return handedOver;
                         });
            return handedOver;
        };

        for (auto run = 0; run < 2; ++run)
        {
            // Another run learns afresh, whatever the last one's steps handed over.
            pace.restart();
            EXPECT_EQ(step(), first) << what;
            EXPECT_EQ(step(), second) << what;
            step();
        }
    }
}
/** A long piece of work done in steps, either as a delivery is, by a timer that asks its pace every budget as the
    analysers' do, or by paced steps. Each step notes the pass of the message loop that it ran in, and posts what the
    views answer to its changes, which takes `answerTakes`. */
class PieceOfWork final : private juce::Timer
{
public:
    enum class Kind
    {
        delivery,
        pacedSteps
    };

    PieceOfWork(Kind kindToUse, const int& passToNote, std::vector<int>& passesToNoteIn, int numSteps = 20,
                std::chrono::milliseconds answerTakesToUse = {})
        : kind(kindToUse), pass(passToNote), passes(passesToNoteIn), stepsLeft(numSteps), answerTakes(answerTakesToUse)
    {
    }

    ~PieceOfWork() override { stopTimer(); }

    void start()
    {
        if (kind == Kind::delivery)
            startTimer(static_cast<int>(DeliveryPace::budget.count()));
        else
            steps.schedule();
    }

    bool isDone() const { return stepsLeft == 0; }

private:
    void timerCallback() override
    {
        if (!pace.isStepDue())
            return;

        pace.deliver(1, [this](std::size_t, auto) { return step(); });
        pace.waitAfterStep();

        if (isDone())
            stopTimer();
    }

    std::size_t step()
    {
        passes.push_back(pass);
        --stepsLeft;

        if (answerTakes > std::chrono::milliseconds {})
            juce::MessageManager::callAsync([duration = answerTakes] { std::this_thread::sleep_for(duration); });

        if (kind == Kind::pacedSteps && !isDone())
            steps.schedule();

        return 1;
    }

    Kind kind;
    const int& pass;
    std::vector<int>& passes;
    int stepsLeft;
    std::chrono::milliseconds answerTakes;
    DeliveryPace pace;
    PacedSteps steps { DeliveryPace::budget, [this] { step(); } };
};

TEST(DeliveryPace, StepsOfTwoPiecesOfWorkThatComeDueTogetherNeverShareAPassOfTheMessageLoop)
{
    using Kind = PieceOfWork::Kind;

    const struct
    {
        const char* what;
        Kind first, second;
        std::chrono::milliseconds answerTakes;
    } cases[] {
        { "two run in paced steps", Kind::pacedSteps, Kind::pacedSteps, {} },
        { "a delivery and another's paced steps", Kind::delivery, Kind::pacedSteps, {} },
        { "two deliveries", Kind::delivery, Kind::delivery, {} },

        // The pass goes on for the answers, for longer than the pause after a step, and the other's timer comes due
        // during it.
        { "two whose steps are answered at length", Kind::delivery, Kind::pacedSteps, 5 * DeliveryPace::budget },
    };

    for (const auto& [what, firstKind, secondKind, answerTakes] : cases)
    {
        // One pass of JUCE's loop runs every message posted before it ends.
        int pass = 0;
        std::vector<int> passes;
        constexpr int numSteps = 20;
        PieceOfWork first(firstKind, pass, passes, numSteps, answerTakes),
            second(secondKind, pass, passes, numSteps, answerTakes);
        first.start();
        second.start();

        const auto giveUp = std::chrono::steady_clock::now() + std::chrono::seconds(30);

        while (!(first.isDone() && second.isDone()) && std::chrono::steady_clock::now() < giveUp)
            if (juce::dispatchNextMessageOnSystemQueue(true))
                ++pass;
            else
                std::this_thread::sleep_for(std::chrono::microseconds(200));

        ASSERT_TRUE(first.isDone() && second.isDone()) << what;
        const auto shared = std::ranges::adjacent_find(passes);
        EXPECT_EQ(shared, passes.end()) << what << ": two steps in pass " << (shared != passes.end() ? *shared : -1);
    }
}

TEST(DeliveryPace, ADeliveryTakesItsTurnsBesidePacedStepsThatLookForTheirsMoreOften)
{
    // Paced steps look every millisecond and a delivery every budget: the delivery would wait for all of the others.
    int pass = 0;
    std::vector<int> passes;
    PieceOfWork delivery(PieceOfWork::Kind::delivery, pass, passes, 10);
    PieceOfWork steps(PieceOfWork::Kind::pacedSteps, pass, passes, 40);
    steps.start();
    delivery.start();

    EXPECT_TRUE(Testing::pumpUntil([&] { return delivery.isDone(); }));
    EXPECT_FALSE(steps.isDone());
    EXPECT_TRUE(Testing::pumpUntil([&] { return steps.isDone(); }));
}
} // namespace
} // namespace Orvanta::Core
