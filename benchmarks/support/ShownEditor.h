#pragma once

#include "plugin/PluginAudioProcessor.h"
#include "support/BareDisplay.h"
#include "support/MessageLoop.h"
#include "ui/layout/main/PluginEditor.h"

namespace Orvanta::Testing
{
/** The editor as a host makes it and shows it, on a window of its own: JUCE asks the display about each showing
    component whose bounds change, which the editor would not pay for on no window. The window is a temporary one,
    which a display without a window manager maps as it is. Link `test_processor`. */
struct ShownEditor
{
    explicit ShownEditor(Plugin::PluginAudioProcessor& processor)
        : editor(dynamic_cast<Plugin::PluginEditor*>(processor.createEditorIfNeeded()))
    {
        prepareBareDisplay();
        editor->addToDesktop(juce::ComponentPeer::windowIsTemporary);
        editor->setVisible(true);
        pumpPendingMessages();
    }

    std::unique_ptr<Plugin::PluginEditor> editor;
};
} // namespace Orvanta::Testing
