#pragma once

#include "ui/components/cells/ClipComponent.h"
#include "ui/utility/ClipSelection.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

namespace Orvanta::UI::Base
{
/** What a lasso over clip cells selects: the clips of the cells in its area, combined as its keys say with the clips
    that were selected when it began. Shift adds to them, Ctrl or Alt toggles against them, and a plain lasso replaces
    them. JUCE's lasso combines the keys only with the cells its own set held as it began, and a selected clip out of
    view or too narrow for a cell has none: so that set starts empty and holds the cells in the lasso's area alone, and
    this does the combining. Message thread only. */
class LassoCombiner final
{
public:
    using ClipPtr = std::shared_ptr<Core::Sequencer::Clip>;
    using Cell = Components::ClipComponent;
    using CellSet = juce::SelectedItemSet<Cell*>;

    /** As the lasso begins: remembers the selected clips and the keys, and empties the lasso's set without telling
        its listener, since that is no change of what the user selects. */
    void begin(const Utility::ClipSelection* selection, juce::ModifierKeys keys, CellSet& cells,
               juce::ChangeListener& listener);

    /** The keys of the lasso's latest step, which decide how it combines. */
    void setKeys(juce::ModifierKeys keys) { lassoKeys = keys; }

    /** As the lasso ends, once its set's last change has been handled: what changes the set later replaces the
        selection, as a plain lasso does. */
    void end();

    /** The cells a lasso found, as they were found, so that one deleted with its clip since is skipped, never touched.
     */
    using FoundCells = std::map<Cell*, juce::Component::SafePointer<Cell>>;

    /** Ends a lasso that is under way: its last step still combines with the selection it began with, its steps were
        one gesture, which ends here, and its set forgets the cells it found without telling its listener, since a
        change after the lasso ended would replace the selection. */
    void finish(juce::LassoComponent<Cell*>& lasso, CellSet& cells, juce::ChangeListener& listener,
                Utility::ClipSelection* selection, FoundCells& found);

    /** The clips too narrow for a cell that the lasso's latest step met; true when they differ from the step's before,
        since then the lasso's set may not change while the selection must. */
    bool meetNarrowClips(std::set<ClipPtr> clips);

    /** The clips to select, for those of the cells in the lasso's area and the narrow clips it met. */
    std::set<ClipPtr> combine(std::set<ClipPtr> lassoed) const;

    /** The clips of the live cells in the lasso's set; the cells found that are dead or left the set are forgotten. */
    static std::set<ClipPtr> clipsOfLiveCells(const CellSet& cells, FoundCells& found);

    /** Makes the lasso's set hold these cells without telling its listener. */
    static void setQuietly(CellSet& cells, juce::ChangeListener& listener, const std::vector<Cell*>& wanted);

    /** The area of a lasso whose view has scrolled by this many pixels since it began, stretched back to the place in
        the content where it began, which it keeps. */
    static juce::Rectangle<int> keptInContent(juce::Rectangle<int> area, int scrolledBy);

private:
    std::vector<std::weak_ptr<Core::Sequencer::Clip>> selectedAtStart;
    std::set<ClipPtr> narrowMet;
    juce::ModifierKeys lassoKeys;
    bool active = false;
};
} // namespace Orvanta::UI::Base
