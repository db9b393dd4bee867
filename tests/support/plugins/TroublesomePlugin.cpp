// The least that passes for a VST effect, built once for each way of giving a scanner trouble.

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <dlfcn.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

namespace
{
enum class Trouble
{
    crashing,
    hanging,
    talkative,
    refused,
    meddling
};

constexpr auto trouble = Trouble::TROUBLE;

int meddlersHandler(void*, void*)
{
    return 0;
}

/** As a toolkit does as it starts, where the host has an X connection. */
void putInAnXErrorHandler()
{
    if (auto* xlib = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD))
    {
        using ErrorHandler = int (*)(void*, void*);

        if (auto* setErrorHandler = reinterpret_cast<ErrorHandler (*)(ErrorHandler)>(dlsym(xlib, "XSetErrorHandler")))
            setErrorHandler(&meddlersHandler);

        dlclose(xlib);
    }
}

void misbehave()
{
    if (trouble == Trouble::crashing)
        std::abort();

    if (trouble == Trouble::hanging)
        std::this_thread::sleep_for(std::chrono::minutes(10));

    if (trouble == Trouble::talkative)
    {
        const std::string moreThanAPipeHolds(4 << 20, 'x');

        for (auto* stream : { stdout, stderr })
            std::fputs(moreThanAPipeHolds.c_str(), stream);
    }

    if (trouble == Trouble::meddling)
        putInAnXErrorHandler();
}

VstIntPtr dispatch(AEffect*, VstInt32 opcode, VstInt32, VstIntPtr, void* data, float)
{
    if (opcode != effGetVendorString)
        return 0;

    // The probe refuses only those of this maker's plug-ins that have "Chain" in their names.
    std::strcpy(static_cast<char*>(data), "halvern audio");
    return 1;
}
} // namespace

extern "C" [[gnu::visibility("default")]] AEffect* VSTPluginMain(audioMasterCallback)
{
    misbehave();

    static AEffect effect {};
    effect.magic = kEffectMagic;
    effect.object = &effect;
    effect.dispatcher = dispatch;
    effect.flags = effFlagsCanReplacing;
    effect.numInputs = effect.numOutputs = 2;
    effect.uniqueID = 1 + static_cast<int>(trouble);
    effect.processReplacing = [](AEffect*, float**, float**, VstInt32) {};
    return &effect;
}
