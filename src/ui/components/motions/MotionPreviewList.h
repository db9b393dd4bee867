#pragma once

#include "core/sequencer/base/ScopedObserver.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/controls/FavouritesToggle.h"
#include "ui/components/lists/List.h"
#include "ui/components/motions/MotionPreviewComponent.h"

#include <any>
#include <functional>

namespace Orvanta::UI::Components::MotionPopUpMenu
{
/** One motion as the list sees it. */
struct PreviewListEntry
{
    /** The main label, and what a search matches. */
    juce::String text;

    /** Drawn instead of the text while the list's showMainText is off; never searched. */
    juce::String secondText;

    /** The motion's id among the motion favourites; the row's star reads and writes it. */
    juce::String favouriteId;

    /** Carried for the owner, which marks with it the entries that may appear among its favourites. */
    bool value = true;

    /** The owner's own data; not compared. */
    std::any payload;

    /** Equal for the list: the payload does not count. */
    bool isSameAs(const PreviewListEntry& other) const
    {
        return text == other.text && secondText == other.secondText && favouriteId == other.favouriteId
               && value == other.value;
    }
};

class PreviewList;

/** One row of the motion list: the drawing of the motion, which plays it while pressed, its name and a favourite star.
    The drawing and the star, and the preview clip behind them, exist only while the row is in view. The row takes no
    clicks itself, so that a click beside its children selects it. Message thread only. */
class PreviewListRow final : public ListRow<PreviewListEntry>, public Plugin::PluginAudioProcessor::Observer
{
public:
    static constexpr int previewLeft = 20;
    static constexpr int previewWidth = 147;
    static constexpr int starSize = 44;
    static constexpr int starColumn = 48;

    explicit PreviewListRow(PreviewList& owner);
    ~PreviewListRow() override;

    /** Asks the owner for a fresh preview clip and makes the drawing and the star for it. */
    void createPreview();

    /** Drops the drawing and the star, and hands the clip back. */
    void removePreview();

    void setShowsFavourite(bool shouldShow) override;

    /** An equal entry changes nothing; another one is taken whole, and a row in view makes its preview again. */
    void setEntry(const PreviewListEntry& newEntry) override;

    void onStateRestored() override;

    Core::Sequencer::Uid getPreviewClipUid() const { return previewClipUid; }
    MotionPreviewComponent* getPreview() const { return preview.get(); }
    LinkedFavouritesToggle* getStar() const { return star.get(); }

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    /** Keeps the row lit while the pointer is on its drawing or its star, which take it from the list. */
    struct ChildHover final : juce::MouseListener
    {
        explicit ChildHover(PreviewListRow& r) : row(r) {}
        void mouseEnter(const juce::MouseEvent&) override { row.setHovered(true); }
        void mouseExit(const juce::MouseEvent& event) override
        {
            row.setHovered(row.getLocalBounds().contains(event.getEventRelativeTo(&row).getPosition()));
        }
        PreviewListRow& row;
    };

    PreviewList& list;
    Core::Sequencer::ScopedObserver<PreviewListRow, Plugin::PluginAudioProcessor> stateObserver;
    Core::Sequencer::Uid previewClipUid = Core::Sequencer::noUid;
    std::unique_ptr<MotionPreviewComponent> preview;
    std::unique_ptr<LinkedFavouritesToggle> star;
    ChildHover childHover { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PreviewListRow)
};

/** The scrolling list of motions in the motion browser. It knows nothing of motions: its owner gives it the entries
    and two callbacks, which build a playable clip for an entry and throw it away again, so that only the rows in view
    hold one. Message thread only. */
class PreviewList final : public List<PreviewListRow>
{
public:
    using CreateClip = std::function<Core::Sequencer::Uid(const PreviewListEntry&)>;
    using ReleaseClip = std::function<bool(Core::Sequencer::Uid clipUid)>;

    static constexpr int rowHeight = 44;

    /** Either callback may be empty. */
    PreviewList(Plugin::PluginAudioProcessor& processor, CreateClip createPreviewClip, ReleaseClip releasePreviewClip);
    ~PreviewList() override;

    Plugin::PluginAudioProcessor& getProcessor() const { return processor; }

    /** Rows draw the text when true, the second text when false; refresh after changing it. */
    bool showMainText = true;

    const CreateClip createPreviewClip;
    const ReleaseClip releasePreviewClip;

    /** Rows get their previews when the panel around the list shows, and give them back when it hides. */
    void parentVisibilityChanged();

protected:
    PreviewListRow* createRow() override { return new PreviewListRow(*this); }
    void showFavouritesWithin(juce::Rectangle<int> area) override;

private:
    Plugin::PluginAudioProcessor& processor;
};
} // namespace Orvanta::UI::Components::MotionPopUpMenu
