/*
 * Runs the standalone program from start to quit. On start it opens the settings, moves a session
 * kept in them to its own file, and then opens the window on both. The window refers to the
 * settings owned here, so they must outlive it.
 */
#include "Orvanta/standalone/StandaloneWindow.h"
#include "Orvanta/standalone/StateFiles.h"
#include "platform/Folders.h"

namespace Orvanta::Standalone
{
namespace
{
class StandaloneApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }

    void initialise(const juce::String&) override
    {
        const auto file = Platform::dataFolder().getChildFile(getApplicationName() + ".settings");
        juce::String notice;
        settings = StateFiles::openSettings(file, notice);

        const auto session = StateFiles::sessionFile(getApplicationName());
        // Comes before the window, whose holder would restore a session still found in the
        // settings.
        StateFiles::takeOverSessionFromSettings(*settings, session);
        window = std::make_unique<StandaloneWindow>(getApplicationName(), *settings, session);
        window->setVisible(true);

        if (notice.isNotEmpty())
            window->showWarning("Settings could not be read", notice);
    }

    void shutdown() override
    {
        // The window's destructor still writes its position into the settings, whose own
        // destruction then saves them.
        window.reset();
        settings.reset();
    }

    // Asks again until no modal component is left, and only then quits.
    void systemRequestedQuit() override
    {
        // Open dialogs refer to the window's devices, and a cancelled one goes away only on a later message.
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
            juce::MessageManager::callAsync([this] { systemRequestedQuit(); });
        else
            quit();
    }

private:
    std::unique_ptr<juce::PropertiesFile> settings;
    std::unique_ptr<StandaloneWindow> window;
};
} // namespace
} // namespace Orvanta::Standalone

juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new Orvanta::Standalone::StandaloneApplication;
}
