#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace Orvanta::Platform
{
/** The system's file dialog, in a form that tests can answer. Keep one as a member: it shows one dialog at a time,
    and a dialog that is replaced, or whose chooser is destroyed, closes without calling back. Message thread only. */
class FileChooser final
{
public:
    struct Request
    {
        juce::String title {};
        juce::File initialLocation {};

        /** Such as "*.mid;*.midi"; empty allows every file. */
        juce::String patterns {};

        /** A combination of juce::FileBrowserComponent::FileChooserFlags. */
        int flags = juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles;

        bool treatPackagesAsFolders = false;

        /** The component that asks, whose window the dialog shows over, whole and above all the window holds. */
        juce::Component* parent = nullptr;

        /** The initial location is a folder of the dialog's own, made when it is missing. A folder so made goes again
            when the dialog closes and it is still empty, unless the choice lies in it; one that was there stays. */
        bool makesInitialFolder = false;
    };

    /** While one exists no dialog opens: its function answers in the user's place, with nothing for "Cancel". The
        answer still arrives through the message loop. */
    class ScopedScript final
    {
    public:
        using Answer = std::function<juce::Array<juce::File>(const Request&)>;

        explicit ScopedScript(Answer answer);

        /** Answers every dialog with this file. */
        explicit ScopedScript(const juce::File& file);

    private:
        juce::ScopedValueSetter<Answer> installed;
    };

    /** The user's folder of this kind (documents, desktop) for a dialog to open in, or the home folder where the system
        has none. Many have no documents or desktop folder, and a dialog asked to open in one that is not there opens
        in the folder above, proposing the missing folder's name as the file's: saving would write a file of that
        name. */
    static juce::File userFolder(juce::File::SpecialLocationType kind);

    /** Calls back later with what was chosen, which is nothing when the user cancelled. False, with no dialog opened
        and nothing called, when the folder that the request makes could not be made. */
    bool chooseFiles(const Request& request, std::function<void(const juce::Array<juce::File>&)> onClosed);

    /** Calls back later with the chosen file or folder, and not at all when the user cancelled. False as above. A
        save dialog's choice comes as `savedFile` makes it. */
    bool chooseFile(const Request& request, std::function<void(const juce::File&)> onChosen);

    /** The file that a save dialog of one kind of file ("*.xml") saves to: the name as typed when it ends in that
        extension, else the name with it, for without it the program's folders never list the file. An extension in
        other letters ("Verse.XML") is written as the pattern has it, since those folders are read by the pattern. A
        dialog that asked before replacing a file asked of the typed name: when the name with the extension is that of
        a file which is there, the file takes the first free name beside it ("Verse (2).xml"). A dialog that does not
        ask leaves the question to its caller. Any other dialog's choice stays as it is. */
    static juce::File savedFile(const Request& request, const juce::File& chosen);

private:
    class MadeFolder;
    class Dialog;
    std::shared_ptr<Dialog> dialog;
};
} // namespace Orvanta::Platform
