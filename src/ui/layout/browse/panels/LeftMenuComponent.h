#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Orvanta::UI::Components
{
/** A column of five picture entries bound to a choice parameter, such as the Create page's tools: a click chooses an
    entry, and the chosen one shows its highlighted picture, whoever chose it. Message thread only; the parameter may
    report from any thread. */
class LeftMenuComponent final : public juce::Component,
                                private ParameterManager::Listener,
                                private Orvanta::Core::PolledAsyncUpdater
{
public:
    static constexpr int numEntries = 5;
    static constexpr int entryHeight = 102;

    /** An empty id binds nothing. */
    LeftMenuComponent(ParameterManager& parameters, const juce::String& parameterId);
    ~LeftMenuComponent() override;

    int getCurrentIndex() const { return currentIndex; }
    juce::Rectangle<int> getEntryBounds(int index) const { return entryBounds[static_cast<size_t>(index)]; }
    bool isEntryHighlighted(int index) const { return onImages[static_cast<size_t>(index)].isVisible(); }

    void mouseUp(const juce::MouseEvent& event) override;
    void resized() override;

private:
    void parameterChanged(const juce::String&, float) override;
    void handleAsyncUpdate() override { updateValue(); }
    void updateValue();

    /** Each entry shows its highlighted picture exactly while it is the chosen one; nothing is painted directly. */
    void showCurrentEntry();

    ParameterManager& parameters;
    const juce::String parameterId;
    juce::ImageComponent background;
    std::array<juce::ImageComponent, numEntries> offImages;
    std::array<juce::ImageComponent, numEntries> onImages;
    std::array<juce::Rectangle<int>, numEntries> entryBounds {};
    int currentIndex = 0;
};
} // namespace Orvanta::UI::Components
