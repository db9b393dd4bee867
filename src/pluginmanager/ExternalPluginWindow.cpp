#include "pluginmanager/ExternalPluginWindow.h"

namespace
{
constexpr juce::uint32 windowBackground = 0xff403643;
} // namespace

ExternalPluginWindow::ExternalPluginWindow(juce::AudioPluginInstance& plugin)
    : DocumentWindow(plugin.getPluginDescription().name, juce::Colour(windowBackground), minimiseButton | closeButton)
{
    setColour(textColourId, juce::Colours::white);

    // Without a system's title bar the window would have no way to be closed. Its own has no minimise button, since
    // nothing would bring a minimised window back.
    const auto systemDrawsTitleBar = Orvanta::Platform::drawsNativeTitleBars();
    setUsingNativeTitleBar(systemDrawsTitleBar);

    if (!systemDrawsTitleBar)
        setTitleBarButtonsRequired(closeButton, false);

    // Set before the editor arrives: on X11 this makes a new native window, from under a plug-in embedded in the old.
    setAlwaysOnTop(true);

    auto* editor = plugin.createEditorIfNeeded();

    if (editor == nullptr)
        return;

    setContentOwned(editor, true);
    editor->addKeyListener(this);

    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        setTopLeftPosition(display->totalArea.getCentre() - editor->getLocalBounds().getCentre());
}

ExternalPluginWindow::~ExternalPluginWindow()
{
    if (auto* editor = getContentComponent())
        editor->removeKeyListener(this);

    setLookAndFeel(nullptr);
}

bool ExternalPluginWindow::hitTest(int, int y)
{
    // Everything below the title bar belongs to the plug-in's own native window.
    return y <= getTitleBarArea().getBottom();
}

bool ExternalPluginWindow::keyPressed(const juce::KeyPress& key)
{
    if (key.isKeyCode(juce::KeyPress::escapeKey))
        closeButtonPressed();

    return false;
}

bool ExternalPluginWindow::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    if (!key.isKeyCode(juce::KeyPress::escapeKey))
        return false;

    closeButtonPressed();
    return true;
}

void ExternalPluginWindow::closeButtonPressed()
{
    setVisible(false);
}

void ExternalPluginWindow::activeWindowStatusChanged()
{
    DocumentWindow::activeWindowStatusChanged();

    if (!isActiveWindow() && isVisible() && onLeft)
        onLeft();
}

void ExternalPluginWindow::visibilityChanged()
{
    DocumentWindow::visibilityChanged();

    if (!isVisible() && onLeft)
        onLeft();

    // Shown, the window has the native window that it keeps from now on.
    if (auto* peer = getPeer(); peer != nullptr && isVisible())
        escapeKey.holdFor(*peer);
}
