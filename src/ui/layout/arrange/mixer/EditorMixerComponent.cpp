/*
 * Lays out the inspector, the two tabs and the piano roll or mixer, and keeps them in step with
 * the arrangement, the selections and the edit mode parameter. A click on a tab only writes the
 * parameter; the views switch when the parameter's change comes back through parameterChanged and
 * updateEditMode. Track changes rebuild the mixer's channels and then lay everything out again,
 * because the mixer's width follows its number of channels. The end of a clip selection gesture
 * passes the chosen clips to the inspector.
 */
#include "ui/layout/arrange/mixer/EditorMixerComponent.h"

#include "core/parameters/ParameterIds.h"
#include "core/sequencer/clips/Clip.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"
#include "ui/layout/arrange/sidebar/ArrangeSidebar.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
namespace Ids = ParameterIds;
using namespace Core::Sequencer;

namespace
{
// Horizontal layout in pixels. Neighbours overlap on purpose of their pictures: the sidebar
// picture ends at 194, past the tab column's start at 187, and the column runs to 291 while the
// content starts at 284. Only 97 of a tab's 104 pixels therefore stay in view.
constexpr int sidebarWidth = 187;
constexpr int sidebarPictureWidth = 194;
constexpr int columnHeight = 757;
constexpr int tabColumnX = 187;
constexpr int tabColumnWidth = 104;
constexpr int tabHeight = 101;
constexpr int tabHitWidth = 99;
constexpr int contentX = 284;
constexpr int pianoRollInset = 280;
constexpr int iconSize = 28;

juce::Image picture(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}

/** The column pictures keep their proportions and hang from the top of their place. */
constexpr auto atTheTop = juce::RectanglePlacement::xLeft | juce::RectanglePlacement::yTop;

/** A tab as wide as the tab column: its icon centred in the part left of the piano roll and the mixer, which cover
    the rest, on a light wash when it is the chosen one. */
juce::Image makeTab(const juce::Image& icon, bool selected)
{
    // Drawn at twice the size, 208 by 202 pixels, so that the tab stays sharp on high-density
    // screens; the transform lets the code below work in layout units.
    constexpr int scale = 2;
    constexpr int shownWidth = contentX - tabColumnX;
    juce::Image tab(juce::Image::ARGB, tabColumnWidth * scale, tabHeight * scale, true);
    juce::Graphics g(tab);
    g.addTransform(juce::AffineTransform::scale(static_cast<float>(scale)));

    if (selected)
    {
        g.setColour(juce::Colour(0xFFFFFFFF).withAlpha(0.06f));
        g.fillRect(0, 0, shownWidth, tabHeight);
        g.setColour(juce::Colour(0xFF5EADB2));
        // A two-pixel stripe along the left edge marks the chosen tab.
        g.fillRect(0, 0, 2, tabHeight);
    }

    // The icon is centred in the visible 97 pixels, not in the full 104: its left edge is (97 -
    // 28) / 2 = 34.5 and its top (101 - 28) / 2 = 36.5.
    const juce::Rectangle<float> place((shownWidth - iconSize) / 2.0f, (tabHeight - iconSize) / 2.0f,
                                       static_cast<float>(iconSize), static_cast<float>(iconSize));
    g.drawImage(icon, place, juce::RectanglePlacement::centred);
    return tab;
}
} // namespace

EditorMixerComponent::EditorMixerComponent(Plugin::PluginAudioProcessor& processorToUse, TrackSelection& tracks,
                                           Utility::ClipSelection& clips, Components::NoteSelection& notes)
    : processor(processorToUse),
      trackSelection(tracks),
      clipSelection(clips),
      midiEditor(processorToUse, &clips, &notes)
{
    using namespace Resources::Artwork;

    // Without a main arrangement there is nothing to observe, and the component works on without
    // track updates.
    if (auto* main = processor.getMainArrangement())
        arrangementObservation = std::make_unique<ScopedObserver<EditorMixerComponent, Arrangement>>(*this, *main);

    sidebarBackground.setImage(picture(arrange_sidebar_bg_png, arrange_sidebar_bg_pngSize), atTheTop);
    sidebarBackground.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(sidebarBackground);

    sidebar = std::make_unique<ArrangeSidebar>(processor);
    sidebarScroller = std::make_unique<Components::ViewportWithScrollbar>(true, false);
    // False leaves ownership with the unique_ptr; the viewport only refers to the sidebar. The
    // mixer's viewport below is set up the same way.
    sidebarScroller->setViewedComponent(sidebar.get(), false);
    addAndMakeVisible(*sidebarScroller);

    tabColumn.setImage(picture(arrange_edi_mix_menu_bg_png, arrange_edi_mix_menu_bg_pngSize), atTheTop);
    tabColumn.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(tabColumn);

    const std::array icons { std::pair { picture(midi_editor_off_icon_png, midi_editor_off_icon_pngSize),
                                         picture(midi_editor_on_icon_png, midi_editor_on_icon_pngSize) },
                             std::pair { picture(mixer_off_icon_png, mixer_off_icon_pngSize),
                                         picture(mixer_on_icon_png, mixer_on_icon_pngSize) } };

    for (std::size_t i = 0; i < icons.size(); ++i)
    {
        for (auto* image : { &unselectedTabs[i], &selectedTabs[i] })
        {
            // The pictures let clicks through, so that they reach this component's mouseUp, which
            // does the hit test.
            image->setInterceptsMouseClicks(false, false);
            addChildComponent(*image);
        }
        unselectedTabs[i].setImage(makeTab(icons[i].first, false), atTheTop);
        selectedTabs[i].setImage(makeTab(icons[i].second, true), atTheTop);
    }

    // Added hidden, like the mixer's viewport and the tab pictures; updateEditMode shows the ones
    // that fit the mode.
    addChildComponent(midiEditor);

    mixers = std::make_unique<MixersComponent>(processor, &trackSelection);
    mixerScroller = std::make_unique<Components::ViewportWithScrollbar>(true, true);
    mixerScroller->setViewedComponent(mixers.get(), false);
    addChildComponent(*mixerScroller);
    mixers->rebuildChannels();

    processor.getParameterManager().addListener(Ids::arrangeEditMode, this);
    trackSelectionObservation = std::make_unique<ScopedObserver<EditorMixerComponent, TrackSelection>>(*this, tracks);
    clipSelectionObservation =
        std::make_unique<ScopedObserver<EditorMixerComponent, Utility::ClipSelection>>(*this, clips);

    // The inspector's preferred height depends on its content, so a change there needs a new
    // layout.
    sidebar->onContentChanged = [this] { resized(); };
    // The owner's callback is looked up when a deletion is asked for, so it may be set after
    // construction.
    mixers->deleteTrackCallback = [this]
    {
        if (deleteTrackCallback)
            deleteTrackCallback();
    };

    updateEditMode();

    // The Arrange page is made when it is first shown, which may be after clips were chosen on another page: the
    // inspector starts with them, as the gesture that chose them would have left it.
    if (const auto uids = inspectedClipUids(); !uids.empty())
        sidebar->setSelectedClips(uids);
}

// Observers and the parameter listener go first, since their callbacks use the mixer and the
// sidebar. Each viewport goes before the component it shows, because it holds only a plain pointer
// to it.
EditorMixerComponent::~EditorMixerComponent()
{
    cancelPendingUpdate();
    processor.getParameterManager().removeListener(Ids::arrangeEditMode, this);
    clipSelectionObservation.reset();
    trackSelectionObservation.reset();
    arrangementObservation.reset();
    mixerScroller.reset();
    mixers.reset();
    sidebarScroller.reset();
    sidebar.reset();
}

juce::Viewport& EditorMixerComponent::getMixerScroller()
{
    return *mixerScroller;
}

juce::Viewport& EditorMixerComponent::getSidebarScroller()
{
    return *sidebarScroller;
}

void EditorMixerComponent::updateEditMode()
{
    // Every value other than mixer counts as piano roll, so exactly one of the two views is
    // visible.
    editMode = processor.getParameterManager().getInt(Ids::arrangeEditMode) == mixer ? mixer : pianoRoll;
    midiEditor.setVisible(editMode == pianoRoll);
    mixerScroller->setVisible(editMode == mixer);

    for (std::size_t i = 0; i < tabAreas.size(); ++i)
    {
        const auto chosen = static_cast<int>(i) == editMode;
        selectedTabs[i].setVisible(chosen);
        unselectedTabs[i].setVisible(!chosen);
    }

    repaint();
}

// Components may be touched only on the message thread; a change from another thread is deferred.
// updateEditMode reads the parameter again, so several changes in a row end in the latest mode.
void EditorMixerComponent::parameterChanged(const juce::String&, float)
{
    if (juce::MessageManager::existsAndIsCurrentThread())
        updateEditMode();
    else
        triggerAsyncUpdate();
}

void EditorMixerComponent::rebuildMixer()
{
    mixers->rebuildChannels();
    // The new number of strips changes the mixer's width, which only resized sets.
    resized();
}

void EditorMixerComponent::onClipRemoved(Arrangement&, const std::shared_ptr<Clip>&)
{
    resized();
}

void EditorMixerComponent::onTrackAdded(Arrangement&, Uid)
{
    rebuildMixer();
}

void EditorMixerComponent::onTrackDeleted(Arrangement&, const std::shared_ptr<Track>& track)
{
    // The selection is cleared before the rebuild, so that the new strips are not built with a
    // deleted track still selected. Tracks are compared by uid, not by pointer.
    if (const auto& selected = trackSelection.getSelectedItem();
        selected != nullptr && track != nullptr && selected->getUid() == track->getUid())
        trackSelection.setSelectedItem({});

    rebuildMixer();
}

void EditorMixerComponent::onTrackReordered(Arrangement&, Uid)
{
    rebuildMixer();
}

void EditorMixerComponent::onArrangementDeserialized(Arrangement&)
{
    rebuildMixer();
}

void EditorMixerComponent::selectedItemChanged(const std::shared_ptr<Track>&)
{
    repaint();
}

std::set<std::uint32_t> EditorMixerComponent::inspectedClipUids() const
{
    // Only clips of the main arrangement are inspected here; a selection elsewhere leaves the inspector empty.
    std::set<std::uint32_t> uids;
    const auto* main = processor.getMainArrangement();

    for (const auto& clip : clipSelection.getItems())
    {
        // One null clip or one from another arrangement empties the whole result; there is no
        // partial selection.
        if (clip == nullptr || main == nullptr || &clip->getArrangement() != main)
            return {};

        uids.insert(clip->getUid());
    }

    return uids;
}

// Runs once at the end of a gesture, so the inspector is not refilled for each clip added along
// the way.
void EditorMixerComponent::selectionGestureFinished()
{
    sidebar->setSelectedClips(inspectedClipUids());
    repaint();
}

void EditorMixerComponent::resized()
{
    const auto height = getHeight();

    sidebarBackground.setBounds(0, 0, sidebarPictureWidth, columnHeight);
    // Setting the bounds can move the view, so the scroll position is saved first and put back
    // once the sidebar has its new height.
    const auto scrolled = sidebarScroller->getViewPosition();
    sidebarScroller->setBounds(0, 0, sidebarWidth, height);
    sidebar->setBounds(0, 0, sidebarWidth, sidebar->getPreferredHeight());
    sidebarScroller->setViewPosition(scrolled);

    tabColumn.setBounds(tabColumnX, 0, tabColumnWidth, columnHeight);
    for (std::size_t i = 0; i < tabAreas.size(); ++i)
    {
        const auto y = static_cast<int>(i) * tabHeight;
        unselectedTabs[i].setBounds(tabColumnX, y, tabColumnWidth, tabHeight);
        selectedTabs[i].setBounds(tabColumnX, y, tabColumnWidth, tabHeight);
        // Index i is both the tab and its EditMode value. The second area starts at y = 101, so a
        // click at (200, 150) chooses index 1, the mixer.
        tabAreas[i] = { tabColumnX, y, tabHitWidth, tabHeight };
    }

    // The maximum keeps widths from going negative while the component is narrower than the
    // columns on the left.
    midiEditor.setBounds(contentX, 0, std::max(0, getWidth() - pianoRollInset), height);
    mixerScroller->setBounds(contentX, 0, std::max(0, getWidth() - contentX), height);
    // The full width of all strips, which may exceed the viewport and then scrolls.
    mixers->setSize(std::max(0, MixersComponent::stripWidth * static_cast<int>(mixers->getChannels().size())),
                    std::max(0, height));
}

void EditorMixerComponent::paint(juce::Graphics& g)
{
    // Behind the mixer's strips and past the last of them.
    g.setColour(juce::Colour(0xFF1B1B1B));
    g.fillRect(getLocalBounds().withTrimmedLeft(contentX));
}

void EditorMixerComponent::mouseUp(const juce::MouseEvent& event)
{
    // Only the parameter is written here, so a click takes the same path as a change from anywhere
    // else.
    for (std::size_t i = 0; i < tabAreas.size(); ++i)
        if (tabAreas[i].contains(event.getPosition()))
            processor.getParameterManager().setValue(Ids::arrangeEditMode, static_cast<float>(i));
}
} // namespace Orvanta::UI::Layout
