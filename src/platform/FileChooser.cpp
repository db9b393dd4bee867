#include "platform/FileChooser.h"

namespace Orvanta::Platform
{
namespace
{
FileChooser::ScopedScript::Answer& scriptedAnswer()
{
    static FileChooser::ScopedScript::Answer answer;
    return answer;
}

/** Without a system dialog JUCE shows its own, as the last child of the parent it is given, or as a window of its own
    without one. The component that asks is no such parent: a panel cuts off a dialog larger than itself, what it paints
    over its children (frames, dividers) crosses the dialog, and a scaled view scales it. So the dialog goes into the
    window of the component that asks, above all that the window holds, or, when that window has no room for it or is
    not on the screen, into a window of its own. A system dialog is a window of its own anyway, kept in front of the
    asker's. */
juce::Component* parentFor(juce::Component* asker)
{
    constexpr int dialogWidth = 600;
    constexpr int dialogHeight = 500;

    if (asker == nullptr || juce::FileChooser::isPlatformDialogAvailable())
        return asker;

    auto* window = asker->getTopLevelComponent();
    const bool fits = window->isOnDesktop() && window->getWidth() >= dialogWidth && window->getHeight() >= dialogHeight;
    return fits ? window : nullptr;
}

/** On X11 a window that JUCE's own dialog covered sometimes keeps showing the dialog's pixels. */
void repaintUncoveredWindows()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int index = 0; index < desktop.getNumComponents(); ++index)
        desktop.getComponent(index)->repaint();
}
} // namespace

juce::File FileChooser::userFolder(juce::File::SpecialLocationType kind)
{
    if (const auto folder = juce::File::getSpecialLocation(kind); folder.isDirectory())
        return folder;

    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

class FileChooser::Dialog final : public std::enable_shared_from_this<Dialog>
{
public:
    using Callback = std::function<void(const juce::Array<juce::File>&)>;

    explicit Dialog(Callback callback) : onClosed(std::move(callback)) {}

    void open(const Request& request)
    {
        constexpr bool preferSystemDialog = true;
        chooser.emplace(request.title, request.initialLocation, request.patterns, preferSystemDialog,
                        request.treatPackagesAsFolders, parentFor(request.parent));
        chooser->launchAsync(request.flags,
                             [this](const juce::FileChooser& closed)
                             {
                                 repaintUncoveredWindows();
                                 close(closed.getResults());
                             });
    }

    /** The callback is posted, so that it is free to destroy the chooser or to open the next dialog. */
    void close(const juce::Array<juce::File>& chosen)
    {
        juce::MessageManager::callAsync(
            [weak = weak_from_this(), chosen]
            {
                if (const auto self = weak.lock())
                    std::exchange(self->onClosed, nullptr)(chosen);
            });
    }

private:
    Callback onClosed;
    std::optional<juce::FileChooser> chooser;
};

FileChooser::ScopedScript::ScopedScript(Answer answer) : installed(scriptedAnswer(), std::move(answer)) {}

FileChooser::ScopedScript::ScopedScript(const juce::File& file)
    : ScopedScript([file](const Request&) { return juce::Array<juce::File> { file }; })
{
}

void FileChooser::chooseFiles(const Request& request, std::function<void(const juce::Array<juce::File>&)> onClosed)
{
    dialog = std::make_shared<Dialog>(std::move(onClosed));

    if (const auto& answer = scriptedAnswer())
        dialog->close(answer(request));
    else
        dialog->open(request);
}

void FileChooser::chooseFile(const Request& request, std::function<void(const juce::File&)> onChosen)
{
    chooseFiles(request,
                [onChosen = std::move(onChosen)](const juce::Array<juce::File>& chosen)
                {
                    if (chosen.getFirst() != juce::File())
                        onChosen(chosen.getFirst());
                });
}
} // namespace Orvanta::Platform
