#pragma once

#include "support/MessageLoop.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/layout/browse/BrowseComponent.h"
#include "ui/layout/browse/ChordSetComponent.h"
#include "ui/layout/browse/ChordSetList.h"
#include "ui/layout/browse/ChordSetListColumns.h"
#include "ui/layout/browse/ScaleComponent.h"
#include "ui/layout/main/PluginEditor.h"

#include <gtest/gtest.h>

namespace Orvanta::Testing
{
/** A processor with its editor open on the Browse page, in a window at the editor's own size. */
class BrowsePage : public testing::Test
{
protected:
    using BrowseComponent = UI::Layout::BrowseComponent;
    using ChordSetList = BrowseComponent::ChordSetList;
    using MenuComponent = ChordSetList::MenuComponent;
    using EntriesComponent = ChordSetList::EntriesComponent;
    using Category = ChordSetList::Category;

    BrowsePage();
    ~BrowsePage() override;

    /** The page as it is now: a restore makes it again. */
    BrowseComponent& page() const;
    ChordSetList& list() const;
    UI::Layout::ChordSetComponent& chordSetPanel() const;
    UI::Layout::MainEditorComponent& layout() const { return editor->getMainEditor(); }

    /** Clicks a row as the user does. */
    static void clickRow(MenuComponent& column, int row);
    static void clickRow(EntriesComponent& column, int row);
    void clickCategory(Category category) const;

    /** Opens "Common Progressions", the subfolder with this text, and clicks its first set. */
    void chooseCommonProgression(const juce::String& subfolderText) const;

    /** The names of the scales of the last ranking, best first. */
    juce::StringArray rankedScaleNames() const;

    std::vector<double> mainTrackStarts() const;

    TestProcessor processor;
    std::unique_ptr<Plugin::PluginEditor> editor;
    std::optional<TestWindow> window;
};
} // namespace Orvanta::Testing
