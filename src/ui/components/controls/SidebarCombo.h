#pragma once

#include "core/parameters/IAttachment.h"
#include "core/sequencer/base/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

class ParameterManager;

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The drop-down of the arrange page's inspector. Choices written as paths ("/Folder/Item") go into one sub-menu per
    folder; "*" shows while the selected clips disagree. As a pattern selector it offers arrows, shown while the
    pointer is on it, that step through the entries without the menu. It can also show a fixed text and bind to
    nothing. Message thread only; the attachment's news from other threads is moved there. */
class SidebarCombo final : public juce::Component,
                           public Core::Parameters::IAttachment::Observer,
                           private juce::AsyncUpdater,
                           public juce::SettableTooltipClient
{
public:
    SidebarCombo(Plugin::PluginAudioProcessor& processor, ::ParameterManager& manager, const juce::String& paramId);
    SidebarCombo(Plugin::PluginAudioProcessor& processor, std::shared_ptr<Core::Parameters::IAttachment> attachment);
    SidebarCombo(Plugin::PluginAudioProcessor& processor, const juce::String& text);
    ~SidebarCombo() override;

    /** When set, a click calls it instead of opening the menu. */
    std::function<void(const juce::MouseEvent&)> onMouseDown;

    void setIsPatternSelector(bool isPatternSelector);
    void updateText();
    void selectPrevious();
    void selectNext();

    /** The menu that a click opens now; empty without an attachment. */
    juce::PopupMenu buildMenu() const;

    /** What a chosen menu item does: r is the item's id. */
    void applyMenuResult(int r);

    const juce::String& getText() const { return text; }

    /** The text as drawn: "*" while the bound objects disagree. */
    juce::String getShownText() const;

    juce::Button* getPreviousButton() const { return previousButton.get(); }
    juce::Button* getNextButton() const { return nextButton.get(); }

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;

    /** The combo hears its arrows' wheel steps as their listener, and passes on only its own: the inspector scrolls
        as far over an arrow as over the combo. */
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

    void onAttachmentParameterChanged(Core::Parameters::IAttachment&, float value, bool startsChange) override;
    void onAttachmentParameterBigValueChanged(Core::Parameters::IAttachment&,
                                              const Core::Parameters::IdValue&) override;

private:
    SidebarCombo(Plugin::PluginAudioProcessor& processor, std::shared_ptr<Core::Parameters::IAttachment> attachment,
                 const juce::String& text);

    void handleAsyncUpdate() override { updateText(); }
    void changed();
    void step(int direction);
    void setHovered(bool isHovered);

    Plugin::PluginAudioProcessor& processor;
    std::shared_ptr<Core::Parameters::IAttachment> attachment;
    std::unique_ptr<Core::Sequencer::ScopedObserver<SidebarCombo, Core::Parameters::IAttachment>> registration;
    int currentIndex = 0;
    Core::Parameters::IdValue currentId {};
    juce::String text;
    juce::Image fieldBackground;
    juce::Image patternBackground;
    juce::Image patternMark;
    std::unique_ptr<juce::Button> previousButton;
    std::unique_ptr<juce::Button> nextButton;
    bool patternSelector = false;
    juce::Rectangle<float> textArea;
    bool hovered = false;
};
} // namespace Orvanta::UI::Components
