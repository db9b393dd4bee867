#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The scanner program: one small window that finds the installed plug-ins and writes the list which every running
    instance of the product then reloads. It takes no arguments. */
class KestrinApp final : public juce::JUCEApplication
{
public:
    class Window final : public juce::DialogWindow
    {
    public:
        class Content;

        Window();

        void closeButtonPressed() override;

    private:
        bool escapeKeyPressed() override;
    };

    const juce::String getApplicationName() override { return "KestrinApp"; }
    const juce::String getApplicationVersion() override { return "1.1.0"; }

    void initialise(const juce::String& commandLine) override;
    void shutdown() override;
    void systemRequestedQuit() override {}

private:
    /** For the folder dialog that JUCE draws itself on a desktop that offers none. */
    std::unique_ptr<juce::LookAndFeel> defaultLook;

    std::unique_ptr<Window> window;
};
