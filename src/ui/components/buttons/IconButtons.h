#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace Orvanta::UI::Components
{

/** An icon pair and the size it is drawn at. Callers usually pass a pair's on picture as active, its off as normal. */
struct IconImages
{
    int height = 0;
    int width = 0;
    juce::Image activeImage;
    juce::Image normalImage;
};

/** An icon pair from compiled-in pictures. */
IconImages makeIconImages(int height, int width, const void* activeData, int activeSize, const void* normalData,
                          int normalSize);

/** The arrows of the stepping controls, drawn 7 x 11 whatever room their buttons have. */
IconImages leftArrowIcon();
IconImages rightArrowIcon();

/** Draws the active picture while a mouse button is held on it, else the normal one, at the icon's size. */
class IconButton final : public juce::Button
{
public:
    explicit IconButton(IconImages icon);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    IconImages icon;
};

/** Draws the active picture while on. */
class IconToggle : public juce::ToggleButton
{
public:
    explicit IconToggle(IconImages icon);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    IconImages icon;
};

/** The cross that clears a field or a filter. */
class ClearButton final : public juce::Button
{
public:
    ClearButton();
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::array<juce::Image, 2> images;
};

/** A radio button picture filling the whole button. */
class RadioToggle final : public juce::ToggleButton
{
public:
    RadioToggle();
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;

private:
    std::array<juce::Image, 2> images;
};

/** A pill-shaped text button for the actions of pop-ups. */
class HelpButton final : public juce::Button
{
public:
    explicit HelpButton(const juce::String& text);
    void paintButton(juce::Graphics& g, bool highlighted, bool down) override;
};

/** Fades a component's alpha back and forth while its owner reports that a condition holds. */
class BlinkAnimator
{
public:
    BlinkAnimator(juce::Component* target, float dimAlpha);

    /** Called periodically: starts the next fade once the previous one has finished; false restores full alpha. */
    void update(bool active);

    bool isFading() const;

private:
    juce::Component* target;
    juce::ComponentAnimator animator;
    bool bright = true;
    float dimAlpha;
};

} // namespace Orvanta::UI::Components
