#include "platform/TitleBar.h"

namespace Orvanta::Platform
{
#if JUCE_WINDOWS
void useDarkTitleBar(juce::ComponentPeer& window)
{
    using SetAttribute = long(__stdcall*)(void*, unsigned long, const void*, unsigned long);
    constexpr unsigned long useImmersiveDarkMode = 20;
    const std::int32_t enabled = 1;

    juce::DynamicLibrary windowManager("dwmapi.dll");

    if (const auto set = reinterpret_cast<SetAttribute>(windowManager.getFunction("DwmSetWindowAttribute")))
        set(window.getNativeHandle(), useImmersiveDarkMode, &enabled, sizeof(enabled));
}
#else
void useDarkTitleBar(juce::ComponentPeer&)
{
    // Title bars belong to the window manager here, which draws them in the user's theme.
}
#endif
} // namespace Orvanta::Platform
