/*
 * Provides the fixture for the pop-up tests: a processor, its editor in a test window, and helpers
 * that click lists and answer alerts. A test calls openEditor(), brings up a panel with show() or
 * a click, works its lists with clickRow() and shownTexts(), and ends alerts with answer() or
 * closeAlerts(). The interface acts on posted messages, so the helpers pump the queue where a
 * later step depends on the outcome.
 */
#pragma once

#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/main/MainEditorComponent.h"
#include "ui/layout/main/PluginEditor.h"
#include "ui/layout/main/PopUpManager.h"

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
/** A whole editor in a window, as the user sees it, whose pop-ups a test opens and drives. */
class EditorWithPopUps : public testing::Test
{
protected:
    using PopUpManager = UI::Layout::PopUpManager;

    EditorWithPopUps()
    {
        // Warnings are collected as "title: message", the form in which tests compare them.
        processor->showWarning = [this](const auto& title, const auto& message)
        { warnings.add(title + ": " + message); };
    }

    ~EditorWithPopUps() override
    {
        // Alerts end while the editor is still there, and the window goes before the editor it was
        // built on.
        closeAlerts();
        window.reset();
        editor.reset();
    }

    void openEditor()
    {
        // The processor hands over a raw pointer that the caller must delete, so the unique_ptr
        // takes it.
        editor.reset(dynamic_cast<Plugin::PluginEditor*>(processor->createEditorIfNeeded()));
        window = std::make_unique<TestWindow>(*editor);
        pumpPendingMessages();
    }

    UI::Layout::MainEditorComponent& layout() { return editor->getMainEditor(); }
    PopUpManager& popUps() { return editor->getPopUpManager(); }

    // Throws when the visible pop-up is missing or of another type, since a reference cannot
    // report that; the test then fails at once.
    template <typename Panel>
    Panel& show(int type, std::optional<PopUpManager::Options> options = {})
    {
        popUps().showPopUp(type, std::move(options));
        pumpPendingMessages();
        auto* panel = dynamic_cast<Panel*>(popUps().getVisiblePopUp());

        if (panel == nullptr)
            throw std::runtime_error("The pop-up did not show");

        return *panel;
    }

    /** The alert that waits for an answer now, if any. */
    static juce::AlertWindow* openAlert() { return Testing::Ui::openModal(); }

    /** Answers the open alert with the button of this text; its title when there was one, else nothing. */
    static juce::String answer(const juce::String& buttonText)
    {
        if (!pumpUntil([] { return openAlert() != nullptr; }))
            return {};

        auto* alert = openAlert();
        // Read before the click, as answering can delete the alert.
        const auto title = alert->getName();

        for (auto* child : alert->getChildren())
            if (auto* button = dynamic_cast<juce::Button*>(child);
                button != nullptr && button->getButtonText() == buttonText)
            {
                button->triggerClick();
                pumpPendingMessages();
                return title;
            }

        // This matches no expected title, so the caller's comparison fails and prints the reason.
        return "no button " + buttonText + " in " + title;
    }

    static void closeAlerts()
    {
        // Loops because ending one alert can bring up the next; pumping lets the ended one go
        // before openAlert() looks again.
        while (auto* alert = openAlert())
        {
            alert->exitModalState(0);
            pumpPendingMessages();
        }
    }

    /** Clicks the row of a list of this text, scrolling it into view first. */
    template <typename List>
    static bool clickRow(List& list, const juce::String& text)
    {
        // Either text may match, and the first matching row wins when texts repeat.
        const auto& rows = list.getVisibleEntries();

        for (int index = 0; index < static_cast<int>(rows.size()); ++index)
            if (rows[static_cast<size_t>(index)].text == text || rows[static_cast<size_t>(index)].secondaryText == text)
            {
                // A list box has components for the rows in view, so row 10 at a height of 24 is
                // reached by scrolling to 240.
                list.setViewPosition(0, index * list.getRowHeight());
                pumpPendingMessages();

                if (auto* row = list.getComponentForRow(index))
                {
                    Ui::click(*row);
                    return true;
                }
            }

        return false;
    }

    static juce::StringArray texts(std::initializer_list<juce::String> items)
    {
        juce::StringArray array;

        for (const auto& item : items)
            array.add(item);

        return array;
    }

    // Reads the list's entries rather than its row components, so rows scrolled out of view are
    // included.
    template <typename List>
    static juce::StringArray shownTexts(const List& list, bool primary = true)
    {
        juce::StringArray texts;

        for (const auto& row : list.getVisibleEntries())
            texts.add(primary ? row.text : row.secondaryText);

        return texts;
    }

    void saveScreenshots(juce::Component& component, const juce::String& name)
    {
        for (const auto scale : { 1.0f, 2.0f })
            saveScreenshot(component, name, scale);
    }

    // Declared first and so destroyed after the editor and the window.
    TestProcessor processor;
    std::unique_ptr<Plugin::PluginEditor> editor;
    std::unique_ptr<TestWindow> window;
    juce::StringArray warnings;
};
} // namespace Orvanta::Testing
