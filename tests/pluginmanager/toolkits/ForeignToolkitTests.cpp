#include "playback/engines/EngineRig.h"
#include "playback/sampler/TinyBank.h"
#include "pluginmanager/ExternalPluginWindow.h"
#include "pluginmanager/PluginInstance.h"
#include "support/MessageLoop.h"
#include "support/Sanitizers.h"
#include "support/Screenshot.h"
#include "support/TemporaryHome.h"
#include "support/plugins/FakePlugin.h"
#include "support/plugins/ScanWatcher.h"
#include "support/plugins/TestPlugins.h"

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <dlfcn.h>
#include <gmock/gmock.h>

#include <set>

#ifdef ORVANTA_ADDRESS_SANITIZER
#include <sanitizer/lsan_interface.h>
#endif

#ifdef ORVANTA_THREAD_SANITIZER
/** Read by the thread sanitizer as the program starts. GTK starts a thread of GLib's that reads the settings, and GLib
    orders what it shares with that thread by locks of its own, which the sanitizer cannot see, so it reports races
    inside GLib that are none. Our code's own races are still reported. */
extern "C" const char* __tsan_default_suppressions()
{
    return "race:libglib-2.0.so.0\n";
}
#endif

namespace pluginmanager
{
namespace
{
using namespace Orvanta::Testing;
using Orvanta::Playback::PlaybackEngine;

constexpr auto builtInSound = "ORVANTA3-INTERNAL-41";

/** A connection of the test's own to the display that the program's windows are on. */
class Connection final
{
public:
    Connection() : display(XOpenDisplay(nullptr)) {}
    ~Connection()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    /** Asks for a property by a name that nobody has registered, as JUCE does on a display without a window manager.
        X answers with an error, and the process's handler hears of it before this returns. */
    void makeARequestThatFails() const
    {
        holdsRootProperty(XInternAtom(display, "ORVANTA_NOBODY_REGISTERED_THIS", True));
        XSync(display, False);
    }

    bool hasWindowManager() const { return holdsRootProperty(XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False)); }

    /** Whether the root window holds the property, which this reads and lets go of. */
    bool holdsRootProperty(Atom property) const
    {
        Atom type = None;
        int format = 0;
        unsigned long items = 0;
        unsigned long remaining = 0;
        unsigned char* data = nullptr;
        const bool found = XGetWindowProperty(display, DefaultRootWindow(display), property, 0, 1, False,
                                              AnyPropertyType, &type, &format, &items, &remaining, &data)
                               == Success
                           && items > 0;

        if (data != nullptr)
            XFree(data);

        return found;
    }

    /** How many colours an area of a window shows, its child windows' drawing included. */
    size_t countColours(Window window, juce::Rectangle<int> area) const
    {
        auto* image = XGetImage(display, window, area.getX(), area.getY(), static_cast<unsigned>(area.getWidth()),
                                static_cast<unsigned>(area.getHeight()), AllPlanes, ZPixmap);

        if (image == nullptr)
            return 0;

        std::set<unsigned long> colours;

        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                colours.insert(XGetPixel(image, x, y));

        XDestroyImage(image);
        return colours.size();
    }

    Display* const display;
};

/** Debian's openbox on the test's display, for as long as this lives. */
class WindowManager final
{
public:
    WindowManager() { process.start(juce::StringArray { "openbox", "--sm-disable" }, 0); }

    ~WindowManager()
    {
        process.kill();
        process.waitForProcessToFinish(-1);
    }

    juce::ChildProcess process;
};

/** Types and clicks as the person at the display does, through Debian's xdotool: the X server sends the events to
    the window that has the X input focus, or that is under the pointer. */
void xdotool(const juce::StringArray& arguments)
{
    auto command = arguments;
    command.insert(0, "xdotool");
    juce::ChildProcess process;
    ASSERT_TRUE(process.start(command));
    ASSERT_TRUE(process.waitForProcessToFinish(10000));
    ASSERT_EQ(process.getExitCode(), 0u) << arguments.joinIntoString(" ");
}

void pressKey(const char* key)
{
    xdotool({ "key", key });
}

void moveTo(juce::Point<int> onScreen)
{
    xdotool({ "mousemove", juce::String(onScreen.x), juce::String(onScreen.y) });
}

void clickAt(juce::Point<int> onScreen)
{
    xdotool({ "mousemove", juce::String(onScreen.x), juce::String(onScreen.y), "click", "1" });
}

/** Debian's amsynth, a VST2 instrument whose editor is made with GTK 2. GTK puts in its own X error handler, which
    ends the process on the next error whoever caused it, and cannot be loaded a second time into one process. */
class ForeignToolkit : public testing::Test, public EngineRig
{
protected:
    ForeignToolkit() : EngineRig(makeLibrary({ TinyBank {} })) {}

    void SetUp() override
    {
        ASSERT_NE(connection.display, nullptr);

        const auto original = juce::File("/usr/lib/vst/amsynth_vst.so");
        const auto folder = testHome().getChildFile("plug-ins");
        ASSERT_TRUE(folder.createDirectory().wasOk() && original.copyFileTo(folder.getChildFile("amsynth_vst.so")));

        installProbe();
        ScanWatcher watcher(folder);
        ASSERT_TRUE(watcher.scan() && Kestrin::writeCache(watcher.found));
        ASSERT_THAT(namesOf(watcher.found), testing::ElementsAre("amsynth_vst"));
        plugins.buildPluginList();
        amsynth = watcher.found[0];
    }

    static ExternalPluginWindow* editorWindow()
    {
        for (int index = 0; index < juce::TopLevelWindow::getNumTopLevelWindows(); ++index)
            if (auto* window = dynamic_cast<ExternalPluginWindow*>(juce::TopLevelWindow::getTopLevelWindow(index)))
                return window;

        return nullptr;
    }

    /** Whether amsynth's editor shows and has drawn its panel of knobs into the window it was given. */
    bool editorDraws() const
    {
        auto* window = editorWindow();
        auto* editor = window != nullptr ? window->getContentComponent() : nullptr;

        if (editor == nullptr || !window->isShowing() || window->getPeer() == nullptr)
            return false;

        constexpr size_t coloursOfAPanel = 64;
        const auto nativeWindow = reinterpret_cast<Window>(window->getPeer()->getNativeHandle());
        return connection.countColours(nativeWindow, window->getLocalArea(editor, editor->getLocalBounds()))
               > coloursOfAPanel;
    }

    bool isLoaded() const
    {
        auto* library = dlopen(amsynth.fileOrIdentifier.toRawUTF8(), RTLD_LAZY | RTLD_NOLOAD);

        if (library != nullptr)
            dlclose(library);

        return library != nullptr;
    }

    void choose(PlaybackEngine& engine, const juce::String& id)
    {
        engine.setInstrumentId(id);
        pumpPendingMessages();
    }

#ifdef ORVANTA_ADDRESS_SANITIZER
    // GTK and the graphics libraries under it keep memory for the life of the process, out of reach of the leak check.
    const __lsan::ScopedDisabler ignoreForeignLeaks;
#endif

    // What amsynth and openbox keep of their own goes into the test's folder.
    const ScopedEnvironmentVariable home { "HOME", testHome().getFullPathName() };
    const ScopedEnvironmentVariable configuration { "XDG_CONFIG_HOME",
                                                    testHome().getChildFile("config").getFullPathName() };
    const ScopedEnvironmentVariable data { "XDG_DATA_HOME", testHome().getChildFile("data").getFullPathName() };

    const Connection connection;
    juce::PluginDescription amsynth;
};

TEST_F(ForeignToolkit, LeavesTheProgramRunningThroughAnXErrorWhileItsEditorIsOpen)
{
    const auto programsHandler = XSetErrorHandler(nullptr);
    XSetErrorHandler(programsHandler);

    auto& engine = engineOf(addTrack());
    choose(engine, amsynth.createIdentifierString());
    ASSERT_TRUE(pumpUntil([this] { return editorDraws(); }));

    const auto handlerNow = XSetErrorHandler(programsHandler);
    EXPECT_EQ(handlerNow, programsHandler);

    XSetErrorHandler(handlerNow);
    connection.makeARequestThatFails();

    // The editor closes and opens again, and draws.
    editorWindow()->closeButtonPressed();
    pumpPendingMessages();
    engine.showInstrumentEditor();
    EXPECT_TRUE(pumpUntil([this] { return editorDraws(); }));
}

int toolkitsHandler(Display*, XErrorEvent*)
{
    return 0;
}

/** Only a VST's editor calls are watched one by one, so a plug-in of another format, a VST3 among them, relies on the
    handlers coming back as its editor is shown. */
TEST(ForeignEditor, LeavesTheProgramItsXErrorHandlerWhenAnEditorOfAnotherFormatPutsInItsOwn)
{
    // The program's windows are on the display, and its handler is in place, before any plug-in's editor.
    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    const auto programsHandler = XSetErrorHandler(nullptr);
    XSetErrorHandler(programsHandler);

    auto plugin = std::make_unique<FakePlugin>(FakePlugin::Traits {});
    plugin->onCreateEditor = [] { XSetErrorHandler(&toolkitsHandler); };
    PluginInstance instance(std::move(plugin));
    instance.showEditor();

    EXPECT_EQ(XSetErrorHandler(programsHandler), programsHandler);
}

/** A plug-in that puts in an X error handler of its own as it is loaded, before any editor. */
class MeddlingPlugin : public testing::Test, public EngineRig
{
protected:
    MeddlingPlugin() : EngineRig(makeLibrary({ TinyBank {} })) {}
};

TEST_F(MeddlingPlugin, LeavesTheProgramItsXErrorHandlerAsItIsLoaded)
{
    const auto folder = testHome().getChildFile("plug-ins");
    placePlugin(TestPlugin::meddling, folder);
    installProbe();
    ScanWatcher watcher(folder);
    ASSERT_TRUE(watcher.scan() && Kestrin::writeCache(watcher.found));
    ASSERT_THAT(namesOf(watcher.found), testing::ElementsAre("Meddling"));
    plugins.buildPluginList();

    ASSERT_NE(juce::Desktop::getInstance().getDisplays().getPrimaryDisplay(), nullptr);
    const auto programsHandler = XSetErrorHandler(nullptr);
    XSetErrorHandler(programsHandler);

    auto& engine = engineOf(addTrack());
    const auto id = watcher.found[0].createIdentifierString();
    engine.setInsertId(id, 0);
    pumpPendingMessages();
    ASSERT_EQ(engine.getInsertId(0), id);

    EXPECT_EQ(XSetErrorHandler(programsHandler), programsHandler);
}

TEST_F(ForeignToolkit, ComesBackEachTimeItIsChosenAgainUnderAWindowManager)
{
    const WindowManager openbox;
    ASSERT_TRUE(pumpUntil([this] { return connection.hasWindowManager(); }));

    auto& engine = engineOf(addTrack());

    for (int round = 0; round < 3; ++round)
    {
        SCOPED_TRACE("round " + std::to_string(round));
        choose(engine, amsynth.createIdentifierString());
        ASSERT_TRUE(pumpUntil([this] { return editorDraws(); }));

        editorWindow()->closeButtonPressed();
        pumpPendingMessages();
        choose(engine, builtInSound);

        EXPECT_EQ(editorWindow(), nullptr);
        EXPECT_TRUE(isLoaded()) << "its code stays loaded, for the next time it is chosen";
    }
}

TEST(PluginWindow, ClosesByEscapeOrItsOwnCloseButtonAndLeavesTheEditorItsOtherKeys)
{
    auto plugin = std::make_unique<FakePlugin>(FakePlugin::Traits {});
    auto& fake = *plugin;
    PluginInstance instance(std::move(plugin));
    instance.showEditor();

    auto* editor = fake.getActiveEditor();
    ASSERT_NE(editor, nullptr);
    auto* window = editor->findParentComponentOfClass<ExternalPluginWindow>();
    ASSERT_TRUE(
        pumpUntil([&] { return window->isShowing() && window->getPeer()->isFocused() && window->isActiveWindow(); }));

    // No window manager draws a title bar on the test's display.
    EXPECT_FALSE(window->isUsingNativeTitleBar());
    ASSERT_NE(window->getCloseButton(), nullptr);
    EXPECT_EQ(window->getMinimiseButton(), nullptr) << "nothing would bring a minimised window back";
    EXPECT_TRUE(window->getLocalArea(editor, editor->getLocalBounds()).getY() >= window->getTitleBarHeight());
    saveScreenshot(*window, "plugin_window_own_title_bar");

    // Given the focus, as an editor is that takes keys. JUCE may hear of the window's own focus only with the next
    // event from the display, and then hand the focus to the window: so until a key has reached the editor.
    ASSERT_TRUE(pumpUntil(
        [&]
        {
            editor->grabKeyboardFocus();
            pressKey("a");
            pumpPendingMessages();
            return !fake.keysReceived.empty();
        }));
    EXPECT_TRUE(std::ranges::all_of(fake.keysReceived, [](const auto& key) { return key.getKeyCode() == 'a'; }));
    EXPECT_TRUE(window->isVisible());

    const auto numKeys = fake.keysReceived.size();
    pressKey("Escape");
    EXPECT_TRUE(pumpUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(fake.keysReceived.size(), numKeys) << "Escape is the window's";

    instance.showEditor();
    ASSERT_TRUE(pumpUntil([&] { return window->isShowing(); }));
    clickAt(window->getCloseButton()->getScreenBounds().getCentre());
    EXPECT_TRUE(pumpUntil([&] { return !window->isVisible(); }));
    EXPECT_EQ(fake.getActiveEditor(), editor) << "closing only hides it";
}

TEST_F(ForeignToolkit, ItsWindowClosesByEscapeOrItsOwnCloseButtonWithoutAWindowManager)
{
    auto& engine = engineOf(addTrack());
    choose(engine, amsynth.createIdentifierString());
    ASSERT_TRUE(pumpUntil([this] { return editorDraws(); }));
    ASSERT_FALSE(editorWindow()->isUsingNativeTitleBar());
    saveScreenshot(*editorWindow(), "plugin_window_amsynth");

    // The pointer rests on the editor, whose own window then has the keys. Its others stay its own.
    moveTo(editorWindow()->getContentComponent()->getScreenBounds().getCentre());
    pressKey("a");
    XSync(connection.display, False);
    pumpPendingMessages();
    ASSERT_TRUE(editorWindow()->isVisible());

    pressKey("Escape");
    EXPECT_TRUE(pumpUntil([] { return !editorWindow()->isVisible(); }));

    engine.showInstrumentEditor();
    ASSERT_TRUE(pumpUntil([this] { return editorDraws(); }));
    clickAt(editorWindow()->getCloseButton()->getScreenBounds().getCentre());
    EXPECT_TRUE(pumpUntil([] { return !editorWindow()->isVisible(); }));
}

TEST_F(ForeignToolkit, ItsWindowKeepsTheTitleBarOfAWindowManagerAndClosesByEscape)
{
    const WindowManager openbox;
    ASSERT_TRUE(pumpUntil([this] { return connection.hasWindowManager(); }));

    auto& engine = engineOf(addTrack());
    choose(engine, amsynth.createIdentifierString());
    ASSERT_TRUE(pumpUntil([this] { return editorDraws(); }));
    EXPECT_TRUE(editorWindow()->isUsingNativeTitleBar());

    ASSERT_TRUE(pumpUntil([] { return editorWindow()->getPeer()->isFocused(); }));
    pressKey("Escape");
    EXPECT_TRUE(pumpUntil([] { return !editorWindow()->isVisible(); }));
}
} // namespace
} // namespace pluginmanager
