#include "platform/FileChooser.h"

#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

namespace Orvanta::Platform
{
namespace
{
using namespace Testing;

TEST(FileChooser, CallsBackLaterAndOnlyForTheDialogThatIsStillOpen)
{
    const FileChooser::ScopedScript script([](const FileChooser::Request& request)
                                           { return juce::Array { testHome().getChildFile(request.title) }; });
    juce::StringArray chosen;
    const auto remember = [&](const juce::File& file) { chosen.add(file.getFileName()); };

    FileChooser chooser;
    chooser.chooseFile({ .title = "replaced" }, remember);
    chooser.chooseFile({ .title = "open" }, remember);
    FileChooser().chooseFile({ .title = "destroyed" }, remember);
    EXPECT_TRUE(chosen.isEmpty());

    pumpPendingMessages();
    EXPECT_EQ(chosen, juce::StringArray("open"));
}

TEST(FileChooser, ReportsCancellingOnlyToThoseWhoAskForAList)
{
    const FileChooser::ScopedScript cancel([](const auto&) { return juce::Array<juce::File>(); });
    int numChosen = -1;

    FileChooser forOne, forMany;
    forOne.chooseFile({}, [](const juce::File&) { FAIL(); });
    forMany.chooseFiles({}, [&](const auto& files) { numChosen = files.size(); });
    pumpPendingMessages();

    EXPECT_EQ(numChosen, 0);
}
} // namespace
} // namespace Orvanta::Platform
