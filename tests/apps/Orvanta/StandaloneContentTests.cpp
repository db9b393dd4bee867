/*
 * Checks that the content grows by a 30-pixel banner when the input is muted and shrinks back once
 * the banner is closed, with the message loop pumped after each step so that the change has
 * arrived before the bounds are read.
 */
#include "Orvanta/standalone/StandaloneContent.h"

#include "plugin/PluginAudioProcessor.h"
#include "support/MessageLoop.h"

#include <gtest/gtest.h>

namespace Orvanta::Standalone
{
namespace
{
void clickBannerButton(StandaloneContent& content, const juce::String& text)
{
    // The banner lies at the top only while it is shown, so the point (1, 1) leads to its buttons
    // only then.
    for (auto* child : content.getComponentAt(1, 1)->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child); button != nullptr && button->getButtonText() == text)
            button->triggerClick();

    // triggerClick only posts the click; its handler runs here.
    Testing::pumpPendingMessages();
}
} // namespace

TEST(StandaloneContent, MakesRoomForTheBannerUntilItIsClosed)
{
    Plugin::PluginAudioProcessor processor;
    juce::Value inputMuted(juce::var(false));
    int settingsOpened = 0;
    StandaloneContent content(processor, inputMuted, [&] { ++settingsOpened; });
    content.setVisible(true);
    const auto editorBounds = content.getEditor().getBounds();
    EXPECT_EQ(content.getLocalBounds(), editorBounds);

    inputMuted = true;
    Testing::pumpPendingMessages();
    EXPECT_EQ(content.getHeight(), editorBounds.getHeight() + 30);
    EXPECT_EQ(content.getEditor().getBounds(), editorBounds.withY(30));

    clickBannerButton(content, "Settings...");
    EXPECT_EQ(settingsOpened, 1);

    clickBannerButton(content, "Close");
    EXPECT_EQ(content.getLocalBounds(), editorBounds);
    EXPECT_EQ(content.getEditor().getBounds(), editorBounds);
    // Closing hides the banner and leaves the input muted.
    EXPECT_TRUE(static_cast<bool>(inputMuted.getValue()));
}
} // namespace Orvanta::Standalone
