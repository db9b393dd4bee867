#pragma once

#include "plugin/PluginAudioProcessor.h"
#include "support/MessageLoop.h"
#include "ui/layout/main/PluginEditor.h"

namespace Orvanta::Testing
{
/** The editor as a host makes it, though on no window: a display without a window manager takes no windows of ours
    outside the tests. Link `test_processor`. */
struct ShownEditor
{
    explicit ShownEditor(Plugin::PluginAudioProcessor& processor)
        : editor(dynamic_cast<Plugin::PluginEditor*>(processor.createEditorIfNeeded()))
    {
        editor->setVisible(true);
        pumpPendingMessages();
    }

    std::unique_ptr<Plugin::PluginEditor> editor;
};
} // namespace Orvanta::Testing
