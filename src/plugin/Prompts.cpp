#include "plugin/Prompts.h"

namespace Orvanta::Plugin
{
void showPrompt(const juce::AudioProcessorEditor* editor, juce::MessageBoxOptions options,
                std::function<void(int)> onResult, int unanswered)
{
    // A box in an editor that is not on screen, made but not yet in a window or hidden with its window, would be
    // gone at once, unseen: such an editor is nobody to ask.
    if (editor == nullptr || !editor->isShowing())
    {
        if (onResult)
            onResult(unanswered);
        return;
    }

    // The main layout is the editor's first child; the editor itself stands in before it exists.
    auto* inside = editor->getNumChildComponents() > 0 ? editor->getChildComponent(0)
                                                       : const_cast<juce::AudioProcessorEditor*>(editor);

    std::unique_ptr<juce::AlertWindow> box(inside->getLookAndFeel().createAlertWindow(
        options.getTitle(), options.getMessage(), options.getButtonText(0), options.getButtonText(1),
        options.getButtonText(2), options.getIconType(), options.getNumButtons(), inside));

    // Only a button, clicked or pressed through its keys, answers. A box that stops showing, its window hidden or
    // closed, is dismissed with the last button's number, which nobody chose.
    auto answered = std::make_shared<bool>(false);

    for (auto* child : box->getChildren())
        if (auto* button = dynamic_cast<juce::Button*>(child))
            button->onClick = [answered, click = std::move(button->onClick)]
            {
                *answered = true;

                if (click)
                    click();
            };

    box->enterModalState(true,
                         juce::ModalCallbackFunction::create(
                             [answered, onResult = std::move(onResult), unanswered](int result)
                             {
                                 if (onResult)
                                     onResult(*answered ? result : unanswered);
                             }),
                         true);

    // It deletes itself once it has been answered or dismissed.
    box.release();
}

void Prompts::showNotice(juce::MessageBoxIconType icon, const juce::String& title, const juce::String& message)
{
    keep({ icon, title, message });

    if (auto* editor = processor.getActiveEditor())
        showKept(*editor);
}

void Prompts::showKept(juce::AudioProcessorEditor& editor)
{
    if (showingKeptIn != &editor)
        showNextKept(editor);
}

void Prompts::keep(Notice notice)
{
    if (std::ranges::find(kept, notice) != kept.end())
        return;

    if (kept.size() == maxKept)
        kept.pop_front();

    kept.push_back(std::move(notice));
}

void Prompts::keepAgain(Notice notice)
{
    // Older than every notice kept meanwhile, it is the first to make room.
    if (kept.size() < maxKept && std::ranges::find(kept, notice) == kept.end())
        kept.push_front(std::move(notice));
}

void Prompts::showNextKept(juce::AudioProcessorEditor& editor)
{
    // A box in an editor that is not on screen would be answered at once, unseen: the notices wait for it to show.
    if (kept.empty() || !editor.isShowing())
    {
        showingKeptIn = nullptr;
        return;
    }

    const auto notice = kept.front();
    kept.pop_front();
    showingKeptIn = &editor;

    const auto options =
        juce::MessageBoxOptions().withIconType(notice.icon).withTitle(notice.title).withMessage(notice.message);

    constexpr int unseen = -1;

    showPrompt(
        &editor, options.withButton("Ok"),
        [prompts = juce::WeakReference<Prompts>(this), shownIn = showingKeptIn, notice](int result)
        {
            if (prompts == nullptr)
                return;

            // Gone with its window before "Ok" was chosen, it may never have been read.
            if (result == unseen)
                prompts->keepAgain(notice);

            // Of an editor that has closed, the pointer is null already, and a newer editor may be showing the
            // rest: the box it shows is its own to follow.
            if (auto* stillOpen = shownIn.getComponent())
                prompts->showNextKept(*stillOpen);
        },
        unseen);
}
} // namespace Orvanta::Plugin
