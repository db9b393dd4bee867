#include "platform/TitleBar.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <map>

#if JUCE_LINUX
#include <dlfcn.h>
#endif

namespace Orvanta::Platform
{
#if JUCE_WINDOWS
void useDarkTitleBar(juce::ComponentPeer& window)
{
    using SetAttribute = long(__stdcall*)(void*, unsigned long, const void*, unsigned long);
    constexpr unsigned long useImmersiveDarkMode = 20;
    const std::int32_t enabled = 1;

    juce::DynamicLibrary windowManager("dwmapi.dll");

    if (const auto set = reinterpret_cast<SetAttribute>(windowManager.getFunction("DwmSetWindowAttribute")))
        set(window.getNativeHandle(), useImmersiveDarkMode, &enabled, sizeof(enabled));
}
#else
void useDarkTitleBar(juce::ComponentPeer&)
{
    // Title bars belong to the window manager here, which draws them in the user's theme.
}
#endif

#if JUCE_LINUX
namespace
{
/** The few calls of Xlib that these take, with its types opaque. JUCE loads the library, by this name, as it opens its
    first window; linking it would load it into every program, the probe's too. */
class Xlib final
{
public:
    using Display = void;
    using Id = unsigned long;

    Xlib() : library(dlopen("libX11.so.6", RTLD_LAZY)) {}

    ~Xlib()
    {
        if (library != nullptr)
            dlclose(library);
    }

    /** Null when the library or the call is missing. */
    template <typename Function>
    Function* find(const char* name) const
    {
        return library != nullptr ? reinterpret_cast<Function*>(dlsym(library, name)) : nullptr;
    }

    using OpenDisplay = Display*(const char*);
    using CloseDisplay = int(Display*);
    using ConnectionNumber = int(Display*);
    using InternAtom = Id(Display*, const char*, int onlyIfExists);
    using DefaultRootWindow = Id(Display*);
    using GetWindowProperty = int(Display*, Id window, Id property, long offset, long length, int remove, Id type,
                                  Id* typeFound, int* format, unsigned long* items, unsigned long* bytesLeft,
                                  unsigned char** data);
    using QueryTree = int(Display*, Id window, Id* root, Id* parent, Id** children, unsigned int* numChildren);
    using Free = int(void*);
    using KeysymToKeycode = unsigned char(Display*, Id keysym);
    using GrabKey = int(Display*, int keycode, unsigned int modifiers, Id window, int ownerEvents, int pointerMode,
                        int keyboardMode);
    using Pending = int(Display*);
    using NextEvent = int(Display*, void* event);
    using Flush = int(Display*);

private:
    void* const library;
};

/** Whether a window manager names a window of its own on the root window, as the desktop's conventions have it. One
    that was killed leaves the name behind, so only a window that is still there counts. */
bool hasWindowManager(const Xlib& x)
{
    const auto open = x.find<Xlib::OpenDisplay>("XOpenDisplay");
    const auto close = x.find<Xlib::CloseDisplay>("XCloseDisplay");
    const auto internAtom = x.find<Xlib::InternAtom>("XInternAtom");
    const auto rootOf = x.find<Xlib::DefaultRootWindow>("XDefaultRootWindow");
    const auto getProperty = x.find<Xlib::GetWindowProperty>("XGetWindowProperty");
    const auto queryTree = x.find<Xlib::QueryTree>("XQueryTree");
    const auto free = x.find<Xlib::Free>("XFree");

    if (open == nullptr || close == nullptr || internAtom == nullptr || rootOf == nullptr || getProperty == nullptr
        || queryTree == nullptr || free == nullptr)
        return false;

    auto* display = open(nullptr);

    if (display == nullptr)
        return false;

    constexpr int success = 0;
    constexpr Xlib::Id anyType = 0;
    constexpr int onlyIfExists = 1;
    const auto root = rootOf(display);
    Xlib::Id manager = 0;

    if (const auto check = internAtom(display, "_NET_SUPPORTING_WM_CHECK", onlyIfExists); check != 0)
    {
        Xlib::Id type = 0;
        int format = 0;
        unsigned long items = 0, bytesLeft = 0;
        unsigned char* data = nullptr;

        if (getProperty(display, root, check, 0, 1, 0, anyType, &type, &format, &items, &bytesLeft, &data) == success
            && data != nullptr && items > 0 && format == 32)
            manager = *reinterpret_cast<const Xlib::Id*>(data);

        if (data != nullptr)
            free(data);
    }

    bool isThere = false;
    Xlib::Id rootFound = 0, parent = 0;
    Xlib::Id* children = nullptr;
    unsigned int numChildren = 0;

    if (manager != 0 && queryTree(display, root, &rootFound, &parent, &children, &numChildren) != 0)
        isThere = std::find(children, children + numChildren, manager) != children + numChildren;

    if (children != nullptr)
        free(children);

    close(display);
    return isThere;
}
} // namespace

bool drawsNativeTitleBars()
{
    return hasWindowManager(Xlib());
}

/** The program's own connection to the display, on which it holds Escape for the windows that ask: X hands a key to
    the window under the pointer inside the focused one, which is a plug-in's own window when the pointer is over its
    editor, and a key that a client holds goes to that client before any window sees it. One connection serves every
    window, and closes with the last. */
class EscapeKey::Connection final
{
public:
    static std::shared_ptr<Connection> get()
    {
        static std::weak_ptr<Connection> shared;
        auto connection = shared.lock();

        if (connection == nullptr)
        {
            connection = std::make_shared<Connection>();
            shared = connection;
        }

        return connection;
    }

    Connection()
    {
        const auto open = x.find<Xlib::OpenDisplay>("XOpenDisplay");
        close = x.find<Xlib::CloseDisplay>("XCloseDisplay");
        const auto connectionNumber = x.find<Xlib::ConnectionNumber>("XConnectionNumber");
        keysymToKeycode = x.find<Xlib::KeysymToKeycode>("XKeysymToKeycode");
        grabKey = x.find<Xlib::GrabKey>("XGrabKey");
        pending = x.find<Xlib::Pending>("XPending");
        nextEvent = x.find<Xlib::NextEvent>("XNextEvent");
        flush = x.find<Xlib::Flush>("XFlush");

        if (open == nullptr || close == nullptr || connectionNumber == nullptr || keysymToKeycode == nullptr
            || grabKey == nullptr || pending == nullptr || nextEvent == nullptr || flush == nullptr)
            return;

        display = open(nullptr);

        if (display == nullptr)
            return;

        fileDescriptor = connectionNumber(display);
        juce::LinuxEventLoop::registerFdCallback(fileDescriptor, [this](int) { readEvents(); });
    }

    ~Connection()
    {
        if (display == nullptr)
            return;

        // Closing the connection lets go of every key it holds.
        juce::LinuxEventLoop::unregisterFdCallback(fileDescriptor);
        close(display);
    }

    /** A window that goes takes its held key with it. */
    void hold(Xlib::Id window, const EscapeKey& owner)
    {
        if (display == nullptr || window == 0)
            return;

        constexpr Xlib::Id escapeKeysym = 0xff1b;
        constexpr unsigned int anyModifier = 1u << 15;
        constexpr int no = 0, asynchronous = 1;

        owners[window] = &owner;
        grabKey(display, keysymToKeycode(display, escapeKeysym), anyModifier, window, no, asynchronous, asynchronous);
        flush(display);
    }

    void forget(const EscapeKey& owner)
    {
        std::erase_if(owners, [&owner](const auto& entry) { return entry.second == &owner; });
    }

private:
    /** The fields that every event of Xlib's begins with. */
    struct AnyEvent
    {
        int type;
        unsigned long serial;
        int sendEvent;
        Xlib::Display* display;
        Xlib::Id window;
    };

    void readEvents()
    {
        constexpr int keyPress = 2;

        while (pending(display) > 0)
        {
            // Xlib's event is a union of 24 longs.
            std::array<long, 24> event {};
            nextEvent(display, event.data());
            AnyEvent header {};
            std::memcpy(&header, event.data(), sizeof(header));

            if (header.type != keyPress)
                continue;

            // The window reported is the one that holds the key.
            if (const auto owner = owners.find(header.window); owner != owners.end())
                owner->second->onPressed();
        }
    }

    const Xlib x;
    Xlib::CloseDisplay* close = nullptr;
    Xlib::KeysymToKeycode* keysymToKeycode = nullptr;
    Xlib::GrabKey* grabKey = nullptr;
    Xlib::Pending* pending = nullptr;
    Xlib::NextEvent* nextEvent = nullptr;
    Xlib::Flush* flush = nullptr;
    Xlib::Display* display = nullptr;
    int fileDescriptor = -1;
    std::map<Xlib::Id, const EscapeKey*> owners;
};

EscapeKey::EscapeKey(std::function<void()> whenPressed)
    : onPressed(std::move(whenPressed)), connection(Connection::get())
{
}

EscapeKey::~EscapeKey()
{
    connection->forget(*this);
}

void EscapeKey::holdFor(juce::ComponentPeer& window)
{
    // Once for each native window.
    connection->forget(*this);
    connection->hold(reinterpret_cast<Xlib::Id>(window.getNativeHandle()), *this);
}
#else
bool drawsNativeTitleBars()
{
    return true;
}

class EscapeKey::Connection final
{
};

EscapeKey::EscapeKey(std::function<void()> whenPressed) : onPressed(std::move(whenPressed)) {}

EscapeKey::~EscapeKey() = default;

void EscapeKey::holdFor(juce::ComponentPeer&)
{
    // The window's components hear the key first here, through JUCE.
}
#endif
} // namespace Orvanta::Platform
