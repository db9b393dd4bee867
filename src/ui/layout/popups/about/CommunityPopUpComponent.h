#pragma once

#include "ui/components/popups/PopUpComponent.h"

namespace Orvanta::UI::Layout
{
/** The "Community" pop-up: a titled panel without content of its own. Message thread only. */
class CommunityPopUpComponent final : public Components::PopUpComponent
{
public:
    explicit CommunityPopUpComponent(Plugin::PluginAudioProcessor& processor);
};
} // namespace Orvanta::UI::Layout
