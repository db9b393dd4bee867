// Makes the tutorial's pages: for each page of the list it starts the real editor in a window, brings it into the
// page's state with the steps given, takes its picture at twice its size, dims all but the part being taught and
// writes the caption beside it. See resources/tutorial/README.md.

#include "PageList.h"
#include "PagePainter.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/DataFolders.h"
#include "support/BareDisplay.h"
#include "support/MessageLoop.h"
#include "support/TemporaryHome.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"

#include <iostream>

namespace
{
using namespace Orvanta;
using namespace Orvanta::Tutorial;

struct Options
{
    juce::File pages;
    juce::File output;
    /** The rendered sounds, so that the pictures show and name the tracks' real instruments. */
    juce::File sounds;
    int only = 0;
    float scale = 2.0f;
    float quality = 0.82f;
    /** Only the editor's pictures at its own size, as PNG, to find where things are when writing the list. */
    bool raw = false;
};

std::optional<Options> parse(const juce::StringArray& arguments)
{
    Options options;

    for (const auto& argument : arguments)
    {
        const auto value = argument.fromFirstOccurrenceOf("=", false, false);

        if (argument.startsWith("--pages="))
            options.pages = juce::File::getCurrentWorkingDirectory().getChildFile(value);
        else if (argument.startsWith("--output="))
            options.output = juce::File::getCurrentWorkingDirectory().getChildFile(value);
        else if (argument.startsWith("--sounds="))
            options.sounds = juce::File::getCurrentWorkingDirectory().getChildFile(value);
        else if (argument.startsWith("--page="))
            options.only = value.getIntValue();
        else if (argument.startsWith("--scale="))
            options.scale = value.getFloatValue();
        else if (argument.startsWith("--quality="))
            options.quality = value.getFloatValue();
        else if (argument == "--raw")
            options.raw = true;
        else
            return std::nullopt;
    }

    if (!options.pages.existsAsFile() || options.output == juce::File() || options.scale <= 0.0f
        || (options.sounds != juce::File() && !options.sounds.isDirectory()))
        return std::nullopt;

    return options;
}

/** One editor on a fresh instance, open in a window at its smallest size. */
class Session
{
public:
    explicit Session(bool withSounds)
        : editor(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded())), window(*editor)
    {
        editor->setSize(Plugin::PluginEditor::minimumLogicalWidth, Plugin::PluginEditor::logicalHeight);
        Testing::pumpPendingMessages();
        layout().showOnboarding(false);
        processor.settle();

        // The instrument loads in the background; until it has, the track names no sound.
        if (withSounds && !processor.waitForSound(processor.master()))
            std::cerr << "the main track's sound did not load\n";

        Testing::pumpPendingMessages();
    }

    ~Session()
    {
        juce::PopupMenu::dismissAllActiveMenus();
        Testing::pumpPendingMessages();
    }

    UI::Layout::MainEditorComponent& layout() { return editor->getMainEditor(); }

    /** Runs one step; false when it is not understood. */
    bool run(const Step& step)
    {
        const auto& [verb, arguments] = step;
        const auto number = [&arguments](int index) { return arguments[index].getDoubleValue(); };
        const auto point = [&number](int index) {
            return juce::Point { static_cast<int>(number(index)), static_cast<int>(number(index + 1)) };
        };

        if (verb == "set" && arguments.size() == 2)
            processor.set(arguments[0], number(1));
        else if (verb == "chords")
            addChords(arguments);
        else if (verb == "track")
            processor.addTrack();
        else if (verb == "popup" && arguments.size() >= 1)
            showPopUp(arguments);
        else if (verb == "click" && arguments.size() == 2)
            Testing::Ui::click(layout(), point(0));
        else if (verb == "doubleclick" && arguments.size() == 2)
            Testing::Ui::doubleClick(layout(), point(0));
        else if (verb == "rightclick" && arguments.size() == 2)
            Testing::Ui::rightClick(layout(), point(0));
        else if (verb == "move" && arguments.size() == 2)
            Testing::Ui::moveTo(layout(), point(0));
        else if (verb == "drag" && arguments.size() == 4)
            Testing::Ui::drag(layout(), point(0), point(2));
        else if (verb == "type")
            typeText(arguments.joinIntoString(" "));
        else if (verb == "wait" && arguments.size() == 1)
            waitFor(static_cast<int>(number(0)));
        else
            return false;

        Testing::pumpPendingMessages();
        return true;
    }

    /** The editor as it is now; unless the last step placed the pointer, it rests where it lights nothing up,
        between the preset's name and the transport. */
    juce::Image picture(float scale, bool pointerPlaced)
    {
        if (!pointerPlaced)
            Testing::Ui::moveTo(layout(), { 552, 44 });

        Testing::pumpPendingMessages();

        // The window's own background lies under whatever the layout leaves unpainted.
        return editor->createComponentSnapshot(editor->getLocalBounds(), true, scale);
    }

private:
    void addChords(const juce::StringArray& chords)
    {
        std::vector<Testing::Keys> keys;

        for (const auto& chord : chords)
        {
            Testing::Keys pitches;

            for (const auto& pitch : juce::StringArray::fromTokens(chord, ",", ""))
                pitches.push_back(pitch.getIntValue());

            keys.push_back(pitches);
        }

        processor.addChords(keys);
    }

    void showPopUp(const juce::StringArray& arguments)
    {
        using PopUpManager = UI::Layout::PopUpManager;
        static const std::map<juce::String, int> types {
            { "export", PopUpManager::Export },       { "motion", PopUpManager::Motion },
            { "presets", PopUpManager::MainPresets }, { "settings", PopUpManager::Settings },
            { "about", PopUpManager::About },
        };

        if (const auto found = types.find(arguments[0]); found != types.end())
        {
            std::optional<PopUpManager::Options> options;

            if (found->second == PopUpManager::Motion)
                options.emplace();

            editor->getPopUpManager().showPopUp(found->second, std::move(options));
        }
    }

    void typeText(const juce::String& text)
    {
        if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
            Testing::Ui::type(*focused, text);
    }

    static void waitFor(int milliseconds)
    {
        // The views' own timers, such as a search's delay, have to run; this is a tool, not a test.
        const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(milliseconds);
        while (juce::Time::getMillisecondCounter() < end)
            juce::MessageManager::getInstance()->runDispatchLoopUntil(10);
    }

    Testing::TestProcessor processor;
    std::unique_ptr<Plugin::PluginEditor> editor;
    Testing::TestWindow window;
};

bool makePage(const Page& page, int numPages, const Options& options)
{
    Session session(options.sounds != juce::File());

    for (const auto& step : page.steps)
    {
        if (!session.run(step))
        {
            std::cerr << "page " << page.number << ": cannot run \"" << step.verb << " "
                      << step.arguments.joinIntoString(" ") << "\"\n";
            return false;
        }
    }

    const auto pointerPlaced = !page.steps.empty() && page.steps.back().verb == "move";
    const auto name = "O3_Onboard_Tutorial_Page" + juce::String(page.number);
    const auto file = options.output.getChildFile(name + (options.raw ? "_raw.png" : ".jpg"));
    file.deleteFile();
    juce::FileOutputStream stream(file);
    auto written = false;

    if (options.raw)
    {
        written = stream.openedOk()
                  && juce::PNGImageFormat().writeImageToStream(session.picture(1.0f, pointerPlaced), stream);
    }
    else
    {
        juce::JPEGImageFormat format;
        format.setQuality(options.quality);
        const auto image =
            PagePainter(options.scale).paint(session.picture(options.scale, pointerPlaced), page, numPages);
        written = stream.openedOk() && format.writeImageToStream(image, stream);
    }

    if (!written)
    {
        std::cerr << "cannot write " << file.getFullPathName() << "\n";
        return false;
    }

    std::cout << file.getFileName() << "\n";
    return true;
}
} // namespace

int main(int argc, char** argv)
{
    juce::StringArray arguments;
    for (int index = 1; index < argc; ++index)
        arguments.add(argv[index]);

    const auto options = parse(arguments);

    if (!options)
    {
        std::cerr << "usage: make_tutorial_pages --pages=<pages.txt> --output=<folder> [--page=N] [--scale=2] "
                     "[--quality=0.82] [--sounds=<folder>] [--raw]\n";
        return 2;
    }

    Testing::prepareBareDisplay();
    const juce::ScopedJuceInitialiser_GUI framework;
    const Testing::TemporaryHome home;
    options->output.createDirectory();

    if (options->sounds != juce::File())
    {
        // A copy, so that nothing the program does to its sounds reaches the build's own.
        const auto folder = Plugin::getSoundsFolder();

        if (!options->sounds.copyDirectoryTo(folder))
        {
            std::cerr << "cannot copy the sounds into " << folder.getFullPathName() << "\n";
            return 1;
        }
    }

    const auto list = PageList::read(options->pages);

    if (!list.error.isEmpty())
    {
        std::cerr << list.error << "\n";
        return 1;
    }

    auto failed = false;

    for (const auto& page : list.pages)
        if (options->only == 0 || options->only == page.number)
            failed = !makePage(page, static_cast<int>(list.pages.size()), *options) || failed;

    return failed ? 1 : 0;
}
