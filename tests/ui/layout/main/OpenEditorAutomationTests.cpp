#include "core/parameters/ParameterIds.h"
#include "support/AutomatingHost.h"
#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "ui/layout/main/PluginEditor.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
using namespace Orvanta;
using namespace Orvanta::Testing;
namespace Ids = ParameterIds;

// With the editor open, its views hear of every parameter they show on whatever thread it changes: the audio thread
// among them, where the host's automation arrives and where each block hears again of what changed elsewhere. A host
// automates every parameter that it sees, one before each block, and brings chords, while the song plays and the user
// flips between the pages, whose parameters the views follow too.
TEST(OpenEditorAutomation, NoBlockAndNoWriteOfTheHostsOnTheAudioThreadAllocatesWhileTheEditorIsOpen)
{
    constexpr int blocks = 1500;

    TestProcessor processor(RunBy::host);
    processor.addChords({ cMajor, gMajor });
    const std::unique_ptr<Plugin::PluginEditor> editor(
        dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
    ASSERT_NE(editor, nullptr);
    processor.settle();
    processor->getTransport().setIsLooping(true);
    processor->startPlayback();
    processor.settle();

    AutomatingHost host(processor);
    std::atomic<int> numBlocks = 0;

    std::thread audio(
        [&]
        {
            while (numBlocks < blocks)
            {
                host.automate();
                host.midi.clear();
                strikeChords(host.midi, numBlocks);
                host.processBlock();

                ++numBlocks;
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });

    auto page = 0;
    const auto isDone = pumpUntil(
        [&]
        {
            processor->getParameterManager().setValue(Ids::mainTabs, static_cast<float>(++page % 3));
            return numBlocks >= blocks;
        });
    audio.join();
    pumpPendingMessages();

    ASSERT_TRUE(isDone);
    EXPECT_EQ(host.allocatingWrites, 0) << "of " << blocks << " writes";
    EXPECT_EQ(host.allocatingBlocks, 0) << "of " << blocks << " blocks";
}
} // namespace
