#include "ui/base/PopupMenus.h"

namespace Orvanta::UI::Utility
{
void showPopupMenuInEditor(juce::PopupMenu& menu, juce::Component* editor, const juce::PopupMenu::Options& options,
                           std::function<void(int)> onResult)
{
    // A menu places itself on a display, and JUCE's menu would fail without one (all screens gone, as a headless
    // host or an unplugged screen has it): it is dismissed instead.
    if (juce::Desktop::getInstance().getDisplays().displays.isEmpty())
    {
        if (onResult)
            juce::MessageManager::callAsync([onResult = std::move(onResult)] { onResult(0); });

        return;
    }

    auto* mainLayout = editor != nullptr ? editor->getChildComponent(0) : nullptr;
    menu.showMenuAsync(options.withParentComponent(mainLayout),
                       [onResult = std::move(onResult)](int result)
                       {
                           if (onResult)
                               onResult(result);
                       });
}
} // namespace Orvanta::UI::Utility
