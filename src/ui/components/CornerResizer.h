#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The editor window's resize handle in its bottom-right corner: it draws and drags as JUCE's own corner does. */
class CornerResizer final : public juce::ResizableCornerComponent
{
public:
    using juce::ResizableCornerComponent::ResizableCornerComponent;
};
} // namespace Orvanta::UI::Components
