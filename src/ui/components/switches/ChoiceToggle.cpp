/*
 * Keeps a row of buttons in step with one choice parameter, and draws the ready-made segmented
 * form of it. A click writes the parameter, and the buttons are then set from the parameter's
 * value, which is the only record of the selection. Changes from elsewhere arrive through the
 * listener and take the same path, by way of an asynchronous update when they come from another
 * thread. The base class makes the buttons, while the subclass says where they go and paints
 * around them.
 */
#include "ui/components/switches/ChoiceToggle.h"

#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Components
{
namespace
{
// One number serves every toggle, because JUCE applies a radio group only among buttons with the
// same parent.
constexpr int radioGroup = 1;
} // namespace

// The manager is kept as a pointer and used again in the destructor, so it must outlive this
// component.
ChoiceToggle::ChoiceToggle(Plugin::PluginAudioProcessor& processor, juce::String id, const ButtonFactory& makeButton,
                           Mode mode)
    : manager(&processor.getParameterManager()), paramId(std::move(id)), firstChoice(mode == Mode::deselectable ? 1 : 0)
{
    const auto choices = manager->getParamData(paramId).choices;
    for (int choice = firstChoice; choice < choices.size(); ++choice)
    {
        // The factory counts buttons, not choices: in deselectable mode choice 1 is passed as
        // index 0.
        auto button = makeButton(choice - firstChoice, choices[choice]);
        if (button == nullptr)
            continue;
        if (mode == Mode::radio)
        {
            button->setRadioGroupId(radioGroup);
            button->setClickingTogglesState(true);
        }
        // The reference to the button stays good when its owning pointer moves into the vector, as
        // the button itself doesn't move.
        button->onClick = [this, choice, &target = *button] { clicked(choice, target); };
        addAndMakeVisible(*button);
        buttons.push_back(std::move(button));
    }

    // Listening starts once the buttons exist, since a callback goes through all of them.
    manager->addListener(paramId, this);
    updateToggleStates();
}

ChoiceToggle::~ChoiceToggle()
{
    // The listener goes first. In the other order, a change from another thread could ask for a
    // new update after the cancel.
    manager->removeListener(paramId, this);
    cancelPendingUpdate();
}

juce::Button* ChoiceToggle::getButton(int index) const
{
    if (index < 0 || index >= getNumButtons())
        return nullptr;
    return buttons[static_cast<std::size_t>(index)].get();
}

// In deselectable mode the parameter decides, not the button: with 2 set, a click on choice 2
// writes 0 and a click on choice 3 writes 3. In radio mode the button being switched off can
// report a click as well, so only the one that is on writes.
void ChoiceToggle::clicked(int choice, juce::Button& button)
{
    if (firstChoice == 1)
    {
        const auto current = juce::roundToInt(manager->getValue(paramId));
        manager->setValue(paramId, static_cast<float>(current == choice ? 0 : choice));
    }
    else if (button.getToggleState())
    {
        manager->setValue(paramId, static_cast<float>(choice));
    }
    // The states are set again from the parameter, whatever the click did to them.
    updateToggleStates();
}

// The value passed in is not used. The update reads the manager when it runs, so a late one still
// shows the current value.
void ChoiceToggle::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateToggleStates();
    else
        triggerAsyncUpdate();
}

void ChoiceToggle::handleAsyncUpdate()
{
    updateToggleStates();
}

// In deselectable mode a value of 2 turns on button 1, and 0 matches no button, so all go off. No
// notification is sent, or following the parameter would set off clicks that write it again.
void ChoiceToggle::updateToggleStates()
{
    const auto value = juce::roundToInt(manager->getValue(paramId));
    for (int j = 0; j < getNumButtons(); ++j)
        buttons[static_cast<std::size_t>(j)]->setToggleState(value == j + firstChoice, juce::dontSendNotification);
}

void ChoiceToggle::resized()
{
    for (int i = 0; i < getNumButtons(); ++i)
        buttons[static_cast<std::size_t>(i)]->setBounds(getButtonBounds(i));
}

SegmentedToggle::SegmentButton::SegmentButton(const juce::String& text) : juce::Button(text)
{
    setButtonText(text);
    setWantsKeyboardFocus(false);
}

void SegmentedToggle::SegmentButton::paintButton(juce::Graphics& g, bool isHighlighted, bool)
{
    using namespace Style::Palette;
    const auto bounds = getLocalBounds().toFloat();
    const auto isOn = getToggleState();

    if (isOn || isHighlighted)
    {
        const auto joinedLeft = isConnectedOnLeft();
        const auto joinedRight = isConnectedOnRight();
        // A joined side stops half a pixel short and leaves room for the divider; a free side
        // leaves a whole pixel for the outline. Only the free ends are rounded, so a middle
        // segment has square corners.
        const auto left = bounds.getX() + (joinedLeft ? 0.5f : 1.0f);
        const auto right = bounds.getRight() - (joinedRight ? 0.5f : 1.0f);
        const auto height = std::max(0.0f, bounds.getHeight() - 2.0f);
        juce::Path segment;
        segment.addRoundedRectangle(left, bounds.getY() + 1.0f, std::max(0.0f, right - left), height, height / 2.0f,
                                    height / 2.0f, !joinedLeft, !joinedRight, !joinedLeft, !joinedRight);
        g.setColour(isOn ? teal5EADB2 : teal5EADB2At15);
        g.fillPath(segment);
    }

    g.setColour(isOn ? blackAt90 : teal75C8CD);
    g.setFont(Style::getMediumTypeface().withPointHeight(12.0f));
    g.drawText(getButtonText(), getLocalBounds(), juce::Justification::centred, true);
}

SegmentedToggle::SegmentedToggle(Plugin::PluginAudioProcessor& processor, juce::String paramId)
    : ChoiceToggle(
        processor, std::move(paramId),
        [](int, const juce::String& text) { return std::make_unique<SegmentButton>(text); }, Mode::deselectable)
{
    // The base constructor has already made the buttons. A lone button gets no joined edge and is
    // round at both ends; with no buttons the loop doesn't run.
    const auto last = getNumButtons() - 1;
    for (int i = 0; i <= last; ++i)
    {
        int edges = 0;
        if (i < last)
            edges |= juce::Button::ConnectedOnRight;
        if (i > 0)
            edges |= juce::Button::ConnectedOnLeft;
        getButton(i)->setConnectedEdges(edges);
    }
}

juce::Rectangle<int> SegmentedToggle::getButtonBounds(int index)
{
    const auto n = std::max(1, getNumButtons());
    const auto w = getWidth();
    // Each segment ends where the next begins, so rounding leaves no gap: a width of 100 for three
    // buttons gives 33, 33 and 34.
    const auto x = index * w / n;
    return { x, 0, (index + 1) * w / n - x, getHeight() };
}

void SegmentedToggle::resized()
{
    ChoiceToggle::resized();
    const auto w = static_cast<float>(getWidth());
    const auto h = static_cast<float>(getHeight());
    outline.clear();
    // Half a pixel of inset keeps the one-pixel stroke within the bounds.
    outline.addRoundedRectangle(0.5f, 0.5f, std::max(0.0f, w - 1.0f), std::max(0.0f, h - 1.0f),
                                std::max(0.0f, h - 1.0f) / 2.0f);
}

void SegmentedToggle::paint(juce::Graphics& g)
{
    g.setColour(Style::Palette::teal5EADB2At15);
    g.fillPath(outline);
}

// The dividers and the outline are drawn after the buttons, so that a lit segment can't cover
// them. Each divider is centred on the left edge of a button, starting with the second.
void SegmentedToggle::paintOverChildren(juce::Graphics& g)
{
    g.setColour(Style::Palette::teal396B6E);
    const auto h = static_cast<float>(getHeight());
    for (int i = 1; i < getNumButtons(); ++i)
        g.fillRect(static_cast<float>(getButton(i)->getX()) - 0.5f, 1.0f, 1.0f, std::max(0.0f, h - 2.0f));
    g.strokePath(outline, juce::PathStrokeType(1.0f));
}
} // namespace Orvanta::UI::Components
