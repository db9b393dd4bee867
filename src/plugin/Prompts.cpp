#include "plugin/Prompts.h"

namespace Orvanta::Plugin
{
void showPrompt(const juce::AudioProcessorEditor* editor, juce::MessageBoxOptions options,
                std::function<void(int)> onResult)
{
    // The main layout is the editor's first child; the editor itself stands in before it exists.
    auto* inside = editor == nullptr                     ? nullptr
                   : editor->getNumChildComponents() > 0 ? editor->getChildComponent(0)
                                                         : const_cast<juce::AudioProcessorEditor*>(editor);
    if (inside == nullptr)
    {
        if (onResult)
            onResult(0);
        return;
    }

    juce::AlertWindow::showAsync(options.withAssociatedComponent(inside),
                                 [onResult = std::move(onResult)](int result)
                                 {
                                     if (onResult)
                                         onResult(result);
                                 });
}

void showNotice(const juce::AudioProcessorEditor* editor, juce::MessageBoxIconType icon, const juce::String& title,
                const juce::String& message)
{
    showPrompt(editor,
               juce::MessageBoxOptions().withIconType(icon).withTitle(title).withMessage(message).withButton("Ok"));
}
} // namespace Orvanta::Plugin
