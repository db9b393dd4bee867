#include "pluginmanager/ExternalPluginWindow.h"

namespace
{
constexpr juce::uint32 windowBackground = 0xff403643;
} // namespace

ExternalPluginWindow::ExternalPluginWindow(juce::AudioPluginInstance& plugin)
    : DocumentWindow(plugin.getPluginDescription().name, juce::Colour(windowBackground), minimiseButton | closeButton)
{
    setColour(textColourId, juce::Colours::white);
    setUsingNativeTitleBar(true);

    // Set before the editor arrives: on X11 this makes a new native window, from under a plug-in embedded in the old.
    setAlwaysOnTop(true);

    auto* editor = plugin.createEditorIfNeeded();

    if (editor == nullptr)
        return;

    setContentOwned(editor, true);

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setTopLeftPosition(display->totalArea.getCentre() - editor->getLocalBounds().getCentre());
}

ExternalPluginWindow::~ExternalPluginWindow()
{
    setLookAndFeel(nullptr);
}

bool ExternalPluginWindow::hitTest(int, int y)
{
    // Everything below the title bar belongs to the plug-in's own native window.
    return y <= getTitleBarArea().getHeight();
}

bool ExternalPluginWindow::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
        closeButtonPressed();

    return false;
}

void ExternalPluginWindow::closeButtonPressed()
{
    setVisible(false);
}
