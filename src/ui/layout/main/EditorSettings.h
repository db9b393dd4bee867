#pragma once

#include <juce_core/juce_core.h>

/** The preferences that only the editor reads. */
namespace Orvanta::UI::Layout::EditorSettings
{
/** Where the editor asks for a newer release; empty, as it ships, asks nobody. */
inline const juce::Identifier updateServiceAddress { "update_service_address" };
/** What "Install" opens when an update is offered. */
inline const juce::Identifier accountPageAddress { "account_page_address" };
} // namespace Orvanta::UI::Layout::EditorSettings

/** Where the About pop-up's help buttons lead; a button whose address is empty is disabled. */
namespace Orvanta::UI::Layout::EditorSettings
{
inline const juce::Identifier videoTutorialsAddress { "video_tutorials_address" };
inline const juce::Identifier communityForumAddress { "community_forum_address" };
inline const juce::Identifier supportChatAddress { "support_chat_address" };

/** The folder that holds the user guide; unset, the program's documents folder. */
inline const juce::Identifier userGuideFolder { "user_guide_folder" };
inline constexpr auto userGuideFileName = "Orvanta 3 User Guide.pdf";
} // namespace Orvanta::UI::Layout::EditorSettings
