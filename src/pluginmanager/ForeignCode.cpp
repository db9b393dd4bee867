#include "pluginmanager/ForeignCode.h"

#include <pluginterfaces/vst2.x/aeffectx.h>

#include <algorithm>
#include <array>

namespace pluginmanager
{
namespace
{
using Dispatcher = decltype(AEffect::dispatcher);

/** The calls that JUCE makes to a VST's editor, all of them from the message thread. */
constexpr std::array editorCalls { effEditGetRect, effEditOpen, effEditClose, effEditIdle };

bool isEditorCall(int opcode)
{
    return std::find(editorCalls.begin(), editorCalls.end(), opcode) != editorCalls.end();
}

/** Stands in for the plug-in's own dispatcher, which waits in the field that the format leaves to the host. Every
    other call, those of the audio thread among them, goes straight through. */
t_fstPtrInt dispatchGuarded(AEffect* effect, int opcode, int index, t_fstPtrInt value, void* const data, float option)
{
    const auto dispatch = reinterpret_cast<Dispatcher>(effect->resvd1);

    if (!isEditorCall(opcode))
        return dispatch(effect, opcode, index, value, data, option);

    const Orvanta::Platform::ScopedXErrorHandlers xErrorHandlers;
    return dispatch(effect, opcode, index, value, data, option);
}
} // namespace

void guardEditorCalls(juce::AudioPluginInstance& plugin)
{
    struct FindEffect final : juce::ExtensionsVisitor
    {
        void visitVSTClient(const VSTClient& client) override
        {
            effect = static_cast<AEffect*>(client.getAEffectPtr());
        }

        AEffect* effect = nullptr;
    } visitor;

    plugin.getExtensions(visitor);
    auto* effect = visitor.effect;

    if (effect == nullptr || effect->magic != kEffectMagic || effect->dispatcher == &dispatchGuarded
        || effect->resvd1 != 0)
        return;

    effect->resvd1 = reinterpret_cast<t_fstPtrInt>(effect->dispatcher);
    effect->dispatcher = &dispatchGuarded;
}
} // namespace pluginmanager
