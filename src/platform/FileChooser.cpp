#include "platform/FileChooser.h"

#include <algorithm>
#include <map>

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

/** ".xml" for "*.xml"; nothing for patterns of several kinds, of every file, or of names that are not extensions. */
juce::String singleExtensionOf(const juce::String& patterns)
{
    const auto pattern = patterns.trim();
    const auto extension = pattern.fromFirstOccurrenceOf("*", false, false);
    const auto isPlain =
        extension.length() > 1 && extension.startsWithChar('.') && !extension.substring(1).containsAnyOf("*?;,. ");

    return pattern.startsWithChar('*') && isPlain ? extension : juce::String();
}

/** On X11 a window that JUCE's own dialog covered sometimes keeps showing the dialog's pixels. */
void repaintUncoveredWindows()
{
    auto& desktop = juce::Desktop::getInstance();

    for (int index = 0; index < desktop.getNumComponents(); ++index)
        desktop.getComponent(index)->repaint();
}

/** The same for the boxes that JUCE's dialog opens as windows of their own, such as the one that asks for a new
    folder's name: the keyboard focus moves as one closes. */
class UncoveredWindowsRepainter final : private juce::FocusChangeListener
{
public:
    UncoveredWindowsRepainter() { juce::Desktop::getInstance().addFocusChangeListener(this); }
    ~UncoveredWindowsRepainter() override { juce::Desktop::getInstance().removeFocusChangeListener(this); }

private:
    void globalFocusChanged(juce::Component*) override { repaintUncoveredWindows(); }
};
} // namespace

juce::File FileChooser::userFolder(juce::File::SpecialLocationType kind)
{
    if (const auto folder = juce::File::getSpecialLocation(kind); folder.isDirectory())
        return folder;

    return juce::File::getSpecialLocation(juce::File::userHomeDirectory);
}

/** A folder that dialogs made to open in. It goes again when the last dialog that opened in it lets go of it and it is
    still empty: a dialog that replaces another in the same folder shares it, so that its folder stays while it shows.
 */
class FileChooser::MadeFolder final
{
public:
    struct Opened
    {
        bool exists = false;

        /** Null for a folder that was there before. */
        std::shared_ptr<MadeFolder> made;
    };

    static Opened open(const juce::File& folder)
    {
        const auto exists = [&folder] { return folder.isDirectory() || folder.createDirectory().wasOk(); };
        auto& folders = madeFolders();

        if (const auto shared = folders.find(folder.getFullPathName()); shared != folders.end())
            if (auto made = shared->second.lock())
                return { .exists = exists(), .made = std::move(made) };

        if (folder.isDirectory())
            return { .exists = true };

        if (!exists())
            return {};

        auto made = std::make_shared<MadeFolder>(folder);
        folders[folder.getFullPathName()] = made;
        return { .exists = true, .made = std::move(made) };
    }

    explicit MadeFolder(juce::File madeFolder) : folder(std::move(madeFolder)) {}

    ~MadeFolder()
    {
        madeFolders().erase(folder.getFullPathName());

        // Removing a directory removes only an empty one, whatever came into it a moment ago.
        if (!keep && folder.getNumberOfChildFiles(juce::File::findFilesAndDirectories) == 0)
            folder.deleteFile();
    }

    /** A file goes into the folder, perhaps a moment after the dialog closed: it stays. */
    void keepFor(const juce::Array<juce::File>& chosen)
    {
        keep = keep
               || std::ranges::any_of(chosen, [this](const juce::File& file)
                                      { return file == folder || file.isAChildOf(folder); });
    }

private:
    static std::map<juce::String, std::weak_ptr<MadeFolder>>& madeFolders()
    {
        static std::map<juce::String, std::weak_ptr<MadeFolder>> folders;
        return folders;
    }

    const juce::File folder;
    bool keep = false;
};

class FileChooser::Dialog final : public std::enable_shared_from_this<Dialog>
{
public:
    using Callback = std::function<void(const juce::Array<juce::File>&)>;

    Dialog(Callback callback, std::shared_ptr<MadeFolder> folder)
        : onClosed(std::move(callback)), madeFolder(std::move(folder))
    {
    }

    void open(const Request& request)
    {
        constexpr bool preferSystemDialog = true;
        repainter.emplace();
        chooser.emplace(request.title, request.initialLocation, request.patterns, preferSystemDialog,
                        request.treatPackagesAsFolders, parentFor(request.parent));
        chooser->launchAsync(request.flags,
                             [this](const juce::FileChooser& closed)
                             {
                                 repainter.reset();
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
                {
                    auto folder = std::exchange(self->madeFolder, nullptr);
                    std::exchange(self->onClosed, nullptr)(chosen);

                    if (folder != nullptr)
                        folder->keepFor(chosen);
                }
            });
    }

private:
    Callback onClosed;

    /** Let go of when the dialog closes, or when it goes unanswered. */
    std::shared_ptr<MadeFolder> madeFolder;
    std::optional<juce::FileChooser> chooser;
    std::optional<UncoveredWindowsRepainter> repainter;
};

FileChooser::ScopedScript::ScopedScript(Answer answer) : installed(scriptedAnswer(), std::move(answer)) {}

FileChooser::ScopedScript::ScopedScript(const juce::File& file)
    : ScopedScript([file](const Request&) { return juce::Array<juce::File> { file }; })
{
}

bool FileChooser::chooseFiles(const Request& request, std::function<void(const juce::Array<juce::File>&)> onClosed)
{
    auto folder =
        request.makesInitialFolder ? MadeFolder::open(request.initialLocation) : MadeFolder::Opened { .exists = true };

    if (!folder.exists)
        return false;

    // The dialog it replaces lets go of its folder only once this one holds its own, which may be the same.
    dialog = std::make_shared<Dialog>(std::move(onClosed), std::move(folder.made));

    if (const auto& answer = scriptedAnswer())
        dialog->close(answer(request));
    else
        dialog->open(request);

    return true;
}

bool FileChooser::chooseFile(const Request& request, std::function<void(const juce::File&)> onChosen)
{
    return chooseFiles(request,
                       [request, onChosen = std::move(onChosen)](const juce::Array<juce::File>& chosen)
                       {
                           if (chosen.getFirst() != juce::File())
                               onChosen(savedFile(request, chosen.getFirst()));
                       });
}

juce::File FileChooser::savedFile(const Request& request, const juce::File& chosen)
{
    const auto isSave = (request.flags & juce::FileBrowserComponent::saveMode) != 0;
    const auto extension = singleExtensionOf(request.patterns);

    if (!isSave || extension.isEmpty() || chosen == juce::File() || chosen.getFileExtension() == extension)
        return chosen;

    const auto stem = chosen.hasFileExtension(extension) ? chosen.getFileNameWithoutExtension()
                                                         : chosen.getFileName().trimCharactersAtEnd(".");
    auto named = chosen.getSiblingFile(stem + extension);
    const auto dialogAsked = (request.flags & juce::FileBrowserComponent::warnAboutOverwriting) != 0;

    // Where names differ only in their letters' case, the dialog asked of this very file.
    const auto isAskedOf = named == chosen;

    if (dialogAsked && !isAskedOf)
        for (auto number = 2; named.exists(); ++number)
            named = chosen.getSiblingFile(stem + " (" + juce::String(number) + ")" + extension);

    return named;
}
} // namespace Orvanta::Platform
