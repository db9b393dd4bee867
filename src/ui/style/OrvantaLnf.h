#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Style
{
/** The program's dark look. The editor owns one and makes it the desktop's default, so that every component, menu,
    alert window, call-out box and lasso without a look of its own is drawn in it. A component asks for a special look
    through the names below. Message thread only. */
class OrvantaLnf : public juce::LookAndFeel_V4
{
public:
    /** The component name of the buttons of the pages' sidebars. */
    static constexpr auto sidebarTextButtonName = "sidebar-text-button";

    /** Component properties that, set to true, ask for the look of the settings' combo boxes and of radio buttons. */
    static inline const juce::Identifier settingsComboBoxProperty { "settings-combo-box" };
    static inline const juce::Identifier radioToggleProperty { "radio-toggle" };

    /** The owner is the component that alert windows are shown in; it may be null. */
    explicit OrvantaLnf(juce::Component* owner);
    ~OrvantaLnf() override;

    void drawButtonBackground(juce::Graphics& g, juce::Button& button, const juce::Colour& backgroundColour,
                              bool isMouseOver, bool isButtonDown) override;
    void drawButtonText(juce::Graphics& g, juce::TextButton& button, bool isMouseOver, bool isButtonDown) override;
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool isMouseOver, bool isButtonDown) override;

    juce::AlertWindow* createAlertWindow(const juce::String& title, const juce::String& message,
                                         const juce::String& button1, const juce::String& button2,
                                         const juce::String& button3, juce::MessageBoxIconType iconType,
                                         int numberOfButtons, juce::Component* associatedComponent) override;

    void drawPopupMenuBackground(juce::Graphics& g, int width, int height) override;
    void drawPopupMenuItem(juce::Graphics& g, const juce::Rectangle<int>& area, bool isSeparator, bool isActive,
                           bool isHighlighted, bool isTicked, bool hasSubMenu, const juce::String& text,
                           const juce::String& shortcutKeyText, const juce::Drawable* icon,
                           const juce::Colour* textColour) override;

    void drawComboBox(juce::Graphics& g, int width, int height, bool isButtonDown, int buttonX, int buttonY,
                      int buttonWidth, int buttonHeight, juce::ComboBox& box) override;
    juce::Font getComboBoxFont(juce::ComboBox& box) override;
    void positionComboBoxText(juce::ComboBox& box, juce::Label& label) override;

    void drawResizableWindowBorder(juce::Graphics& g, int width, int height, const juce::BorderSize<int>& border,
                                   juce::ResizableWindow& window) override;

    void drawFileBrowserRow(juce::Graphics& g, int width, int height, const juce::File& file,
                            const juce::String& filename, juce::Image* icon, const juce::String& fileSize,
                            const juce::String& fileTime, bool isDirectory, bool isItemSelected, int itemIndex,
                            juce::DirectoryContentsDisplayComponent& list) override;

    void drawCallOutBoxBackground(juce::CallOutBox& box, juce::Graphics& g, const juce::Path& path,
                                  juce::Image& cachedImage) override;
    int getCallOutBoxBorderSize(const juce::CallOutBox& box) override;
    float getCallOutBoxCornerSize(const juce::CallOutBox& box) override;

    void drawLasso(juce::Graphics& g, juce::Component& lasso) override;

private:
    void drawRadioOptions(juce::Graphics& g, juce::ToggleButton& button);

    juce::Component* owner;
    std::unique_ptr<juce::Drawable> tick;
    std::unique_ptr<juce::Drawable> subMenuArrow;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(OrvantaLnf)
};
} // namespace Orvanta::UI::Style
