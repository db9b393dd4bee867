#pragma once

#include "core/parameters/ParameterManager.h"
#include "core/sequencer/base/PolledAsyncUpdater.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{
/** A choice parameter as a row of buttons, one per choice, made by the owner's factory and placed by the subclass. The
    buttons' states follow the parameter, and a click writes it. A deselectable toggle gives the first choice, which
    means none, no button: a click on the button that is on goes back to it. Message thread only, except for the
    parameter callback. */
class ChoiceToggle : public juce::Component,
                     private ParameterManager::Listener,
                     private Orvanta::Core::PolledAsyncUpdater
{
public:
    using ButtonFactory = std::function<std::unique_ptr<juce::Button>(int index, const juce::String& choiceText)>;

    enum class Mode
    {
        /** One of the buttons is always on. */
        radio,

        /** The first choice has no button, and a second click on a button returns to it. */
        deselectable
    };

    ChoiceToggle(Plugin::PluginAudioProcessor& processor, juce::String paramId, const ButtonFactory& makeButton,
                 Mode mode);
    ~ChoiceToggle() override;

    /** Null when the index is out of range. */
    juce::Button* getButton(int index) const;
    int getNumButtons() const { return static_cast<int>(buttons.size()); }

    void resized() override;

protected:
    virtual juce::Rectangle<int> getButtonBounds(int index) = 0;

private:
    void parameterChanged(const juce::String& id, float value) override;
    void handleAsyncUpdate() override;
    void updateToggleStates();
    void clicked(int choice, juce::Button& button);

    ParameterManager* manager;
    juce::String paramId;
    int firstChoice;
    std::vector<std::unique_ptr<juce::Button>> buttons;
};

/** The ready-made choice toggle: adjoining pill segments, each with its choice's text. Deselectable. */
class SegmentedToggle final : public ChoiceToggle
{
public:
    class SegmentButton final : public juce::Button
    {
    public:
        explicit SegmentButton(const juce::String& text);

        void paintButton(juce::Graphics& g, bool isHighlighted, bool isDown) override;
    };

    SegmentedToggle(Plugin::PluginAudioProcessor& processor, juce::String paramId);

    void resized() override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;

protected:
    juce::Rectangle<int> getButtonBounds(int index) override;

private:
    juce::Path outline;
};
} // namespace Orvanta::UI::Components
