#pragma once

#include "core/parameters/IAttachment.h"
#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/ScopedObserver.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** The drop-down of a value that is one of a list: a choice parameter, or an id parameter with its table of names. It
    shows the current entry and, on a click, a menu of them all, and writes the choice through its attachment; it
    keeps no value of its own. Message thread only; the attachment may report from elsewhere. */
class PopUpComboBox final : public juce::Component,
                            public Core::Parameters::IAttachment::Observer,
                            private juce::AsyncUpdater,
                            public juce::SettableTooltipClient
{
public:
    enum class Style
    {
        plain,

        /** An outlined pill with a chevron at the right. */
        pill
    };

    PopUpComboBox(Plugin::PluginAudioProcessor& processor, ParameterManager& manager, const juce::String& paramId);
    PopUpComboBox(Plugin::PluginAudioProcessor& processor, std::shared_ptr<Core::Parameters::IAttachment> attachment);
    ~PopUpComboBox() override;

    /** Given an entry's text, whether its item can be chosen. Empty: all can. */
    std::function<bool(const juce::String&)> isItemEnabled;

    /** After the chosen entry's value was written, with its index. */
    std::function<void(int)> onItemChosen;

    /** The text of a choice, in the place of the parameter's own, in the combo and its menu. Call updateText after
        setting it. */
    std::function<juce::String(int)> textForIndex;

    /** Empty: the medium face at 12. */
    std::optional<juce::Font> font;

    /** Leaves out the first entry of the menu, such as an "Off" that has a switch of its own. */
    bool skipFirstItem = false;

    void updateText();
    void setStyle(Style newStyle);

    /** The order of the choices in the menu. Ignored unless it names each choice of a choice parameter once. */
    void setItemOrder(const std::vector<int>& order);

    const juce::String& getText() const { return text; }

    /** What the text is drawn in: `font`, or the medium face at 12. */
    juce::Font getFont() const;

    /** Where the text is drawn: the bounds less the style's insets. */
    juce::Rectangle<int> getTextArea() const { return insets.subtractedFrom(getLocalBounds()); }

    /** The index of the last choice that the attachment reported. */
    int getCurrentIndex() const { return currentIndex; }

    /** The menu that a click shows now; empty for a value that is not picked from a list. */
    juce::PopupMenu createMenu();

    void mouseDown(const juce::MouseEvent& event) override;
    void paint(juce::Graphics& g) override;

private:
    using IAttachment = Core::Parameters::IAttachment;
    using ParamData = Core::Parameters::ParamData;
    using IdValue = Core::Parameters::IdValue;

    void onAttachmentParameterChanged(IAttachment&, float value, bool startsChange) override;
    void onAttachmentParameterBigValueChanged(IAttachment&, const IdValue& id) override;
    void handleAsyncUpdate() override;
    void updateOnMessageThread();

    juce::String choiceText(const ParamData& record, int index) const;
    static void applyResult(const ParamData& record, IAttachment& attachment, int result);

    Plugin::PluginAudioProcessor& processor;
    std::shared_ptr<IAttachment> attachment;
    Core::Sequencer::ScopedObserver<PopUpComboBox, IAttachment> registration;
    int currentIndex = 0;
    IdValue currentId {};
    juce::String text;
    juce::BorderSize<int> insets { 0, 10, 0, 0 };
    Style style = Style::plain;
    std::vector<int> itemOrder;
};
} // namespace Orvanta::UI::Components
