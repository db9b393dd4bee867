#pragma once

#include "pluginmanager/scanner_app/CloseButton.h"
#include "pluginmanager/scanner_app/Panel.h"

#include <array>

namespace Dialogs
{
/** The scanner's first panel: which formats to scan, and up to three folders of the user's own. */
class SelectionDialog final : public Panel
{
public:
    explicit SelectionDialog(const juce::Font& panelFont);

    /** Adds a toggle, ticked. */
    void addFormat(const juce::String& name);

    /** A list that is too long for the rows shows none. */
    void setCustomPaths(const juce::FileSearchPath& folders);

    void paint(juce::Graphics& g) override;
    void resized() override;

    std::function<void(const juce::StringArray& formatNames)> onScan;
    std::function<void()> onSkip;
    std::function<void()> onAddPath;
    std::function<void(int row)> onRemovePath;

private:
    struct FolderRow
    {
        juce::TextEditor field;
        CloseButton removeButton;
    };

    static constexpr int numRows = 3;

    const std::function<void()>& getLeaveAction() const override { return onSkip; }

    void addRow(FolderRow& row, int index);
    juce::StringArray getTickedFormats() const;
    int getFormatsCaptionY() const;

    juce::OwnedArray<juce::ToggleButton> formatToggles;
    juce::TextButton addPathButton { "Add Custom VST Path" };
    std::array<FolderRow, numRows> rows;
    juce::TextButton scanButton { "Scan" };
};
} // namespace Dialogs
