#include "ui/base/PopupMenus.h"

namespace Orvanta::UI::Utility
{
void showPopupMenuInEditor(juce::PopupMenu& menu, juce::Component* editor, const juce::PopupMenu::Options& options,
                           std::function<void(int)> onResult)
{
    auto* mainLayout = editor != nullptr ? editor->getChildComponent(0) : nullptr;
    menu.showMenuAsync(options.withParentComponent(mainLayout),
                       [onResult = std::move(onResult)](int result)
                       {
                           if (onResult)
                               onResult(result);
                       });
}
} // namespace Orvanta::UI::Utility
