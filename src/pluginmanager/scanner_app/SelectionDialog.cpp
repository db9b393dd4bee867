#include "pluginmanager/scanner_app/SelectionDialog.h"

#include "platform/Product.h"
#include "pluginmanager/scanner_app/PanelStyle.h"

namespace Dialogs
{
namespace
{
using namespace Style;

constexpr int rowHeight = 24;
constexpr int togglePitch = 120;
constexpr int addButtonWidth = 150;
constexpr int crossSize = 15;
constexpr int fieldWidth = windowWidth - 2 * marginX - crossSize;

juce::String shortenedPath(const juce::File& folder)
{
    constexpr int maxLength = 58;
    const auto& path = folder.getFullPathName();
    return path.length() > maxLength ? path.substring(0, maxLength) + "..." : path;
}
} // namespace

SelectionDialog::SelectionDialog(const juce::Font& panelFont) : Panel(panelFont)
{
    setOpaque(true);

    constexpr float addButtonDarkening = 0.2f;
    addPathButton.setColour(juce::TextButton::buttonColourId, buttonColour.darker(addButtonDarkening));
    addPathButton.onClick = [this] { juce::NullCheckedInvocation::invoke(onAddPath); };
    addAndMakeVisible(addPathButton);

    scanButton.onClick = [this] { juce::NullCheckedInvocation::invoke(onScan, getTickedFormats()); };
    addAndMakeVisible(scanButton);

    for (int index = 0; auto& row : rows)
        addRow(row, index++);
}

void SelectionDialog::addRow(FolderRow& row, int index)
{
    constexpr int leftIndent = 10;
    constexpr int topIndent = 3;

    row.field.setReadOnly(true);
    row.field.setCaretVisible(false);
    row.field.setIndents(leftIndent, topIndent);
    row.field.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    addChildComponent(row.field);

    row.removeButton.onClick = [this, index] { juce::NullCheckedInvocation::invoke(onRemovePath, index); };
    addChildComponent(row.removeButton);
}

void SelectionDialog::addFormat(const juce::String& name)
{
    auto* toggle = formatToggles.add(std::make_unique<juce::ToggleButton>(name));
    toggle->setToggleState(true, juce::dontSendNotification);
    toggle->setAlpha(secondaryAlpha);
    addAndMakeVisible(toggle);
    resized();
}

void SelectionDialog::setCustomPaths(const juce::FileSearchPath& folders)
{
    const int numFolders = folders.getNumPaths();

    for (int index = 0; auto& [field, removeButton] : rows)
    {
        const bool isShown = index < numFolders && numFolders <= numRows;
        field.setText(isShown ? shortenedPath(folders[index]) : juce::String(), false);
        field.setVisible(isShown);
        removeButton.setVisible(isShown);
        ++index;
    }

    addPathButton.setVisible(numFolders < numRows);
}

juce::StringArray SelectionDialog::getTickedFormats() const
{
    juce::StringArray names;

    for (const auto* toggle : formatToggles)
        if (toggle->getToggleState())
            names.add(toggle->getButtonText());

    return names;
}

int SelectionDialog::getFormatsCaptionY() const
{
    return marginY + getLineHeight() + spacing + spacing / 2;
}

void SelectionDialog::paint(juce::Graphics& g)
{
    constexpr int textInset = 2;
    constexpr int maxLines = 4;
    const juce::Rectangle line(marginX + textInset, marginY, getWidth() * 3 / 4, getLineHeight());

    g.fillAll(backgroundColour);
    g.setFont(font);

    g.setColour(textColour);
    g.drawFittedText(juce::String(Orvanta::Platform::productName) + " would like to scan your system for plug-ins.",
                     line, juce::Justification::centredLeft, maxLines);

    g.setColour(textColour.withAlpha(secondaryAlpha));
    g.drawFittedText("Plug-in formats to scan:", line.withY(getFormatsCaptionY()), juce::Justification::centredLeft,
                     maxLines);
}

void SelectionDialog::resized()
{
    constexpr int rowPitch = rowHeight + spacing;
    int y = getFormatsCaptionY() + getLineHeight();

    for (int index = 0; index < formatToggles.size(); ++index)
        formatToggles[index]->setBounds(marginX + index * togglePitch, y, togglePitch - toggleInset, rowHeight);

    y += rowPitch;
    addPathButton.setBounds(marginX, y, addButtonWidth, rowHeight);

    for (auto& [field, removeButton] : rows)
    {
        y += rowPitch;
        field.setBounds(marginX, y, fieldWidth, rowHeight);
        removeButton.setBounds(fieldWidth, y + (rowHeight - crossSize) / 2, crossSize, crossSize);
    }

    scanButton.setBounds(getFooterSlot(getWidth() / 4, juce::Justification::left));
    leaveButton.setBounds(getFooterSlot(getWidth() / 4, juce::Justification::right));
}
} // namespace Dialogs
