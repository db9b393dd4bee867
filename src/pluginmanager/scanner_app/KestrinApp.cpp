#include "pluginmanager/scanner_app/KestrinApp.h"

#include "platform/Product.h"
#include "platform/TitleBar.h"
#include "pluginmanager/scanner_app/KestrinContent.h"

#include <ScannerResources.h>

namespace
{
juce::Image renderLogo()
{
    constexpr int size = 256;
    juce::Image image(juce::Image::ARGB, size, size, true);
    juce::Graphics g(image);

    juce::Drawable::createFromImageData(Orvanta::Resources::Scanner::logo_svg,
                                        Orvanta::Resources::Scanner::logo_svgSize)
        ->drawWithin(g, image.getBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
    return image;
}
} // namespace

KestrinApp::Window::Window() : DialogWindow(Orvanta::Platform::productName, juce::Colours::black, true)
{
    setUsingNativeTitleBar(true);
    setContentOwned(new Content(JUCEApplication::quit), true);
    centreWithSize(getWidth(), getHeight());
    setVisible(true);

    if (auto* peer = getPeer())
    {
        peer->setIcon(renderLogo());
        Orvanta::Platform::useDarkTitleBar(*peer);
    }
}

void KestrinApp::Window::closeButtonPressed()
{
    JUCEApplication::quit();
}

bool KestrinApp::Window::escapeKeyPressed()
{
    // The base class would only hide the window, and leave the program running unseen.
    closeButtonPressed();
    return true;
}

void KestrinApp::initialise(const juce::String&)
{
    defaultLook = std::make_unique<juce::LookAndFeel_V4>(Dialogs::ButtonLookAndFeel::getPanelColourScheme());
    juce::LookAndFeel::setDefaultLookAndFeel(defaultLook.get());
    window = std::make_unique<Window>();
}

void KestrinApp::shutdown()
{
    window.reset();
    juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
}
