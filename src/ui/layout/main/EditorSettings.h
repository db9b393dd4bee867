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
