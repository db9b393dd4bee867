#pragma once

#include "platform/Libraries.h"
#include "platform/XErrorHandlers.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace pluginmanager
{
/** Stands around every call that may load another maker's code or open its editor. What the plug-in loads stays
    loaded until the process ends, and the process's own X error handling is back in place as the call returns, so
    that the plug-in's toolkit can neither end the process on an X error nor crash as it is loaded a second time.
    Message thread. */
class ScopedForeignCode final
{
public:
    ScopedForeignCode() = default;

private:
    const Orvanta::Platform::ScopedLibraryPin libraries;
    const Orvanta::Platform::ScopedXErrorHandlers xErrorHandlers;

    JUCE_DECLARE_NON_COPYABLE(ScopedForeignCode)
};

/** Puts the process's X error handling back as each of a VST's editor calls returns, before JUCE goes on: JUCE opens
    an editor and resizes its window within one call, asking the display about the window in between, and a display
    without a window manager answers that with an error at once. A plug-in of any other format is left as it is.
    Message thread, before the audio thread meets the plug-in. */
void guardEditorCalls(juce::AudioPluginInstance& plugin);
} // namespace pluginmanager
