#include "platform/Sockets.h"

#include <gmock/gmock.h>
#include <juce_core/juce_core.h>

#include <thread>

namespace Orvanta::Platform
{
namespace
{
TEST(Sockets, AWriteToAPeerThatHasGoneFailsWithoutEndingTheProcess)
{
    juce::StreamingSocket listener;
    ASSERT_TRUE(listener.createListener(0, "127.0.0.1"));

    juce::StreamingSocket writer;
    ASSERT_TRUE(writer.connect("127.0.0.1", listener.getBoundPort(), 1000));
    std::unique_ptr<juce::StreamingSocket>(listener.waitForNextConnection())->close();

    int lastResult = 0;
    std::thread writing(
        [&]
        {
            ignoreBrokenPipesOnThisThread();
            const char byte = 0;

            // The first writes still go out; the peer answers them with a reset, and the write after that is the
            // broken pipe.
            for (int attempt = 0; attempt < 100000 && lastResult >= 0; ++attempt)
                lastResult = writer.write(&byte, 1);
        });
    writing.join();

    EXPECT_LT(lastResult, 0);
}
} // namespace
} // namespace Orvanta::Platform
