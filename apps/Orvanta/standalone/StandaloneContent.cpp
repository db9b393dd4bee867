/*
 * Keeps the editor, the banner and the component around them in step. When the editor changes
 * size, this component resizes around it; a size given from outside goes to the editor, whose
 * constrainer may alter it. The flag isFollowingEditor tells resized() which way the size is
 * travelling.
 */
#include "Orvanta/standalone/StandaloneContent.h"

namespace Orvanta::Standalone
{
StandaloneContent::StandaloneContent(juce::AudioProcessor& processor, const juce::Value& inputMuted,
                                     std::function<void()> openSettings)
    : editor(processor.createEditorIfNeeded()),
      banner(std::move(openSettings), [this] { showBanner(false); }),
      isInputMuted(inputMuted)
{
    addAndMakeVisible(*editor);
    addChildComponent(banner);
    isInputMuted.addListener(this);
    showBanner(isInputMuted.getValue());
}

StandaloneContent::~StandaloneContent()
{
    // The processor must forget the editor before the unique_ptr deletes it.
    editor->processor.editorBeingDeleted(editor.get());
}

void StandaloneContent::resized()
{
    auto area = getLocalBounds();
    banner.setBounds(area.removeFromTop(getBannerHeight()));

    // The editor's bounds apply before its transform: at scale 2, an area of 800 by 600 at (0, 30)
    // becomes 400 by 300 at (0, 15).
    const auto editorArea = area.toFloat().transformedBy(editor->getTransform().inverted()).toNearestInt();

    if (isFollowingEditor)
        editor->setTopLeftPosition(editorArea.getPosition());
    else
        editor->setBoundsConstrained(editorArea);
}

void StandaloneContent::childBoundsChanged(juce::Component* child)
{
    if (child == editor.get())
        fitAroundEditor();
}

void StandaloneContent::valueChanged(juce::Value&)
{
    showBanner(isInputMuted.getValue());
}

void StandaloneContent::showBanner(bool shouldShow)
{
    banner.setVisible(shouldShow);
    fitAroundEditor();
}

void StandaloneContent::fitAroundEditor()
{
    // A changed size makes setSize() call resized() at once, which must then only move the editor,
    // not size it again.
    const juce::ScopedValueSetter following(isFollowingEditor, true);
    const auto editorArea = editor->getBoundsInParent();
    setSize(editorArea.getWidth(), editorArea.getHeight() + getBannerHeight());
}
} // namespace Orvanta::Standalone
