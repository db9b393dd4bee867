#pragma once

#include "ui/components/lists/List.h"

#include <any>

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Components
{

struct TextListEntry
{
    /** The shown text, and what a search matches. */
    juce::String text;
    /** Shown instead of text when the list's showPrimaryText is off. */
    juce::String secondaryText;
    /** The owner's data for the row. */
    std::any payload;
    /** False for an entry that opens a further level, such as a folder. */
    bool isLeaf = true;
};

class TextList;

/** A row of text, with a chevron on a folder row that is selected or under the pointer. */
class TextListRow final : public ListRow<TextListEntry>
{
public:
    explicit TextListRow(TextList& owner);

    void paint(juce::Graphics& g) override;

private:
    TextList& list;
    std::unique_ptr<juce::Drawable> chevron;
};

/** The list of plain text rows, 44 pixels high. */
class TextList final : public List<TextListRow>
{
public:
    explicit TextList(Plugin::PluginAudioProcessor& processor);

    bool showPrimaryText = true;

protected:
    TextListRow* createRow() override { return new TextListRow(*this); }
};

/** Gives a text list the colours of its rows. */
void setTextRowColours(juce::Component& list);

/** Gives a new row the colours of its list. */
void copyRowColours(juce::Component& row, const juce::Component& list);

/** Paints a text row's background, edges and text; shared by the text lists. */
void paintTextRow(juce::Graphics& g, const juce::Component& row, const juce::String& text, bool highlighted,
                  bool selected, int rightMargin);

} // namespace Orvanta::UI::Components
