#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <functional>
#include <optional>
#include <vector>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{

/** The cross that closes a panel: its pressed picture while a mouse button is held on it. */
class CloseButton final : public juce::Button
{
public:
    CloseButton();

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::array<juce::Image, 2> images;
};

/** The base of every pop-up panel: it covers the editor and dims it, and shows a centred rounded panel with a title,
    a close button and a content area for the subclass's children. A click outside the panel closes it unless the
    panel is modeless. Message thread only. */
class PopUpComponent : public juce::Component
{
public:
    /** What a caller names as the pop-up's target; each panel reads the fields it needs. */
    struct Options
    {
        /** Non-zero: the engine's instrument; zero: one of its insert effects. */
        int forInstrument = 1;
        /** The target track, 0 for none. */
        int trackUid = 0;
        /** The target arrangement, or the track whose colours are chosen; 0 for none. */
        int targetUid = 0;
        /** The target clips in that arrangement. */
        std::vector<std::uint32_t> clipUids;
        /** The component that opened the pop-up, when it matters. */
        juce::Component* sourceComponent = nullptr;
        /** The target playback engine. */
        int engineUid = 0;
        /** The target insert slot, 0 to 4; -1 for none. */
        int insertSlot = -1;
        bool firstFlag = false;
        bool offersNewTracks = false;
        bool thirdFlag = false;
        std::function<void()> onDone;
    };

    /** The base keeps no reference to the processor. */
    explicit PopUpComponent(Plugin::PluginAudioProcessor& processor);
    ~PopUpComponent() override;

    void setTitle(const juce::String& text);

    /** Takes effect at the next layout; subclasses call it in their constructors. */
    void setPanelSize(int width, int height);

    /** Clicks outside a modeless panel reach what lies behind it and do not close it. */
    void setModeless(bool shouldBeModeless);

    void setOptions(Options newOptions);
    const Options& getOptions() const { return options; }

    /** Before the processor replaces the model: drop every handle on model objects and every registration. */
    virtual void unload() {}
    /** After the restore: find the model objects again and show them. */
    virtual void load() {}

    juce::Rectangle<float> getPanelArea() const { return panelArea; }
    juce::Rectangle<float> getContentArea() const { return contentArea; }

    void mouseDown(const juce::MouseEvent& e) override;
    bool hitTest(int x, int y) override;
    void paint(juce::Graphics& g) override;
    void paintOverChildren(juce::Graphics& g) override;
    void resized() override;

protected:
    juce::Rectangle<float> panelArea;
    juce::Rectangle<float> contentArea;
    Options options;
    juce::Label titleLabel;
    CloseButton closeButton;

private:
    int panelWidth = 0;
    int panelHeight = 0;
    bool modeless = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PopUpComponent)
};

/** What lets a control that lives outside the editor's main layout open one of the editor's pop-up panels. The
    editor's window is one; the types are those of the editor's pop-up manager. Message thread only. */
class PopUpOpener
{
public:
    virtual ~PopUpOpener() = default;

    virtual void showPopUp(int type, std::optional<PopUpComponent::Options> options) = 0;

    /** The open editor of the processor, when it can show panels; null otherwise. */
    static PopUpOpener* of(juce::AudioProcessor& processor);
};

} // namespace Orvanta::UI::Components
