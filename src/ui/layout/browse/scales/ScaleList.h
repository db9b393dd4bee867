#pragma once

#include "ui/components/lists/List.h"
#include "ui/layout/browse/scales/ScaleListRow.h"

#include <functional>
#include <vector>

namespace Orvanta::Core::MusicTheory
{
struct AnalyseResult;
}

namespace Orvanta::Plugin
{
class PluginAudioProcessor;
}

namespace Orvanta::UI::Layout
{
/** A scrolling list of scales in five columns (name, notes matched, chords matched, mode, moods), searched by a text
    that takes effect 100 ms after the last change. Only the rows in view have components. The selected scale stays
    selected across searches and refills, wherever it moves, and without telling the owner again. Message thread only.
*/
class ScaleList final : public Components::List<ScaleListRow>
{
public:
    static constexpr int rowHeight = 44;

    explicit ScaleList(Plugin::PluginAudioProcessor& processor);
    ~ScaleList() override;

    /** Told the row the user or the owner selected, -1 when none. */
    std::function<void(int row)> onRowSelected;

    /** Kept for the owner, which sets and calls it; the list never does. */
    std::function<void(const std::vector<Core::MusicTheory::AnalyseResult>&)> onAnalysisChanged;

    /** After each filtering. */
    std::function<void()> onFilterApplied;

    /** Drops every entry; the remembered scale stays, to be selected again when it comes back. */
    void clear();

    /** Appends an entry: a of b notes matched, c of d chords matched, and the scale's styles. */
    void addRow(Core::MusicTheory::ScalePtr scale, const juce::String& name, int a, int b, int c, int d,
                const juce::String& mode, const juce::StringArray& styles);

    /** Filters now, and selects the remembered scale where it is. */
    void refresh();

    /** The same, 100 ms after the last call. */
    void setFilterText(const juce::String& text);

    /** Selects the row and scrolls it into view; onRowSelected is told only with notify. */
    void selectRow(int row, bool notify);

    /** The scale of a row of the filtered list; null outside it. */
    Core::MusicTheory::ScalePtr getScale(int row) const;

    /** The scale that is selected, or was before a search hid it. */
    Core::MusicTheory::ScalePtr getRememberedScale() const { return rememberedScale; }

    std::vector<ScaleListEntry> filterEntries(const std::vector<ScaleListEntry>& all) override;

protected:
    ScaleListRow* createRow() override;
    void bindRow(ScaleListRow& row, const ScaleListEntry& entry) override;

private:
    void rowSelectionChanged(int row);
    void selectRememberedScale();

    Plugin::PluginAudioProcessor& processor;
    std::vector<ScaleListEntry> allEntries;
    Core::MusicTheory::ScalePtr rememberedScale;
    juce::String filterText;

    /** The filter's own delay: List's timer serves List's own search text. */
    struct FilterTimer final : juce::Timer
    {
        std::function<void()> onFire;
        void timerCallback() override
        {
            stopTimer();
            onFire();
        }
    } filterTimer;
};
} // namespace Orvanta::UI::Layout
