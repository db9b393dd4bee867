/*
 * Shows which sound plays the main track and lets the user change it. The engine is looked up
 * through the processor for each action, and every change goes to the engine; the label follows
 * only when the engine reports back through instrumentChanged. An instrument id is read in one of
 * two ways: as a plug-in, or as a built-in sound with an index other than 0. That decides whether
 * the arrows appear on hover and which editor the button opens. The buttons forward their mouse
 * events here, so the hover handlers also run for them.
 */
#include "ui/layout/main/maintrack/MainTrackCombo.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/sampler/SoundLibrary.h"
#include "playback/sampler/SoundManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "pluginmanager/PluginManager.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
constexpr int nameInset = 12;
constexpr int nameHeight = 12;
constexpr int hoveredNameWidth = 84;
constexpr float namePointHeight = 12.0f;
const juce::String noSound { "None" };

// Compares the text, not the pointers, since juce::String does so with a C string. Empty for a
// category that is not in the table.
std::optional<int> groupOfCategory(const juce::String& category)
{
    for (const auto& entry : soundGroupIndex)
        if (category == entry.category)
            return entry.groupIndex;

    return {};
}

// The reverse of groupOfCategory; an unknown group gives an empty string, which positionInOrder
// then places at 0.
juce::String categoryOfGroup(int groupIndex)
{
    for (const auto& entry : soundGroupIndex)
        if (entry.groupIndex == groupIndex)
            return entry.category;

    return {};
}

// An unknown category counts as the first, so stepping from it goes on to "Synth" or back to
// "Bass".
int positionInOrder(const juce::String& category)
{
    for (size_t i = 0; i < soundCategoryOrder.size(); ++i)
        if (category == soundCategoryOrder[i])
            return static_cast<int>(i);

    return 0;
}

IconImages editorIcon()
{
    using namespace Resources::Artwork;
    return makeIconImages(27, 24, dial_on_icon_png, dial_on_icon_pngSize, dial_off_icon_png, dial_off_icon_pngSize);
}
} // namespace

MainTrackCombo::MainTrackCombo(Plugin::PluginAudioProcessor& processorToUse)
    : processor(processorToUse), editorButton(editorIcon())
{
    auto* engine = findMainEngine();

    if (engine != nullptr)
        engineRegistration.emplace(*this, *engine);

    background.setImage(juce::ImageCache::getFromMemory(Resources::Artwork::header_combo_bg_png,
                                                        Resources::Artwork::header_combo_bg_pngSize),
                        juce::RectanglePlacement::stretchToFit);
    background.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(background);

    nameLabel.setText(noSound, juce::dontSendNotification);
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    nameLabel.setFont(Style::getMediumTypeface().withPointHeight(namePointHeight));
    nameLabel.setColour(juce::Label::textColourId, Style::Palette::whiteAt90);
    // A scale of 1 forbids squeezing: a name too long for its space is cut short instead of drawn
    // narrower.
    nameLabel.setMinimumHorizontalScale(1.0f);
    nameLabel.setBorderSize({});
    // Clicks on the name and the background have to reach the combo itself, because mouseDown
    // accepts no other event component.
    nameLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameLabel);

    // Added without being shown; the arrows become visible in mouseEnter.
    addChildComponent(previousButton);
    addChildComponent(nextButton);
    addAndMakeVisible(editorButton);
    editorButton.setTooltip(Tooltips::MainTrack::instrumentEditor);

    previousButton.onClick = [this] { selectPreviousSound(); };
    nextButton.onClick = [this] { selectNextSound(); };
    editorButton.onClick = [this] { openInstrumentEditor(); };

    // The arrows stay while the mouse moves onto them.
    for (auto* button : { &previousButton, &nextButton, &editorButton })
        button->addMouseListener(this, false);

    if (engine != nullptr)
        showName(engine->getInstrumentId(), engine->getInstrumentName());
}

MainTrackCombo::~MainTrackCombo()
{
    for (auto* button : { &previousButton, &nextButton, &editorButton })
        button->removeMouseListener(this);
}

// Null while the main arrangement, its master track or the engine manager is absent, or when the
// manager finds no engine. Callers test for it each time, as any of these can change between two
// clicks.
Playback::PlaybackEngine* MainTrackCombo::findMainEngine() const
{
    auto* main = processor.getMainArrangement();
    const auto track = main != nullptr ? main->getMasterTrack() : nullptr;
    const auto engines = processor.getPlaybackEngineManager();

    if (track == nullptr || engines == nullptr)
        return nullptr;

    return engines->findEngineForTrack(track->getUid());
}

//======================================================================================================================
void MainTrackCombo::instrumentChanged(Playback::PlaybackEngine&, const juce::String& id, const juce::String& name)
{
    showName(id, name);
}

// Takes the name from the plug-in list or the sound library by id and ignores the name it is
// handed. The plug-in list is asked first.
void MainTrackCombo::showName(const juce::String& id, const juce::String&)
{
    auto text = noSound;
    // Means "not a plug-in": it stays true for an empty id and for one that is found nowhere, both
    // of which show "None".
    builtInSound = true;

    if (id.isNotEmpty())
    {
        if (const auto plugin = processor.getPluginManager().findPluginDescription(id))
        {
            text = plugin->name;
            builtInSound = false;
        }
        else if (const auto index = Core::Sampler::SoundManager::getInternalInstrumentIndex(id.toStdString());
                 index != 0)
        {
            text = processor.getSoundLibrary().getInstrumentName(index);
        }
    }

    nameLabel.setText(text, juce::dontSendNotification);

    // The change can come while the mouse is over the combo, when the arrows are out and the name
    // is narrowed. Both are undone here, as mouseExit does nothing for a plug-in.
    if (!builtInSound)
    {
        previousButton.setVisible(false);
        nextButton.setVisible(false);
        nameLabel.setBounds(nameBounds);
    }
}

//======================================================================================================================
void MainTrackCombo::selectNextSound()
{
    step(1);
}

void MainTrackCombo::selectPreviousSound()
{
    step(-1);
}

// Moves to the neighbour within the sound's group, and at the group's edge to the next category in
// soundCategoryOrder: its first sound going forward, its last going back. Does nothing for a
// plug-in or when there is no sound.
void MainTrackCombo::step(int direction)
{
    auto* engine = findMainEngine();

    if (engine == nullptr)
        return;

    const auto current =
        Core::Sampler::SoundManager::getInternalInstrumentIndex(engine->getInstrumentId().toStdString());

    if (current == 0)
        return;

    const auto& library = processor.getSoundLibrary();
    const auto group = library.getGroupOfInstrument(current);
    const auto list = library.getGroup(group);

    auto position = 0;
    auto found = false;

    for (size_t i = 0; i < list.size(); ++i)
        if (list[i].id == current)
        {
            position = static_cast<int>(i);
            found = true;
            break;
        }

    std::optional<int> target;
    const auto neighbour = position + direction;

    if (direction > 0 ? neighbour < static_cast<int>(list.size()) : (found && neighbour >= 0))
    {
        target = list[static_cast<size_t>(neighbour)].id;
    }
    else
    {
        const auto count = static_cast<int>(soundCategoryOrder.size());
        const auto k = positionInOrder(categoryOfGroup(group));
        // Adding count keeps the dividend from going negative, since % in C++ keeps the sign. From
        // "Piano" at 0, a step back gives (0 - 1 + 6) % 6 = 5, "Bass"; from "Bass", a step forward
        // gives (5 + 1 + 6) % 6 = 0, "Piano".
        const auto next = soundCategoryOrder[static_cast<size_t>((k + direction + count) % count)];

        // If the neighbouring category holds no sounds, target stays empty and the engine keeps
        // what it has.
        if (const auto nextGroup = groupOfCategory(next))
            if (const auto entries = library.getGroup(*nextGroup); !entries.empty())
                target = direction > 0 ? entries.front().id : entries.back().id;
    }

    if (target)
        engine->setInstrumentId(Core::Sampler::SoundManager::makeInternalInstrumentId(*target));
}

void MainTrackCombo::openInstrumentEditor()
{
    auto* engine = findMainEngine();

    if (engine == nullptr)
        return;

    // A built-in sound has its settings in a pop-up; a plug-in its own window.
    if (Core::Sampler::SoundManager::getInternalInstrumentIndex(engine->getInstrumentId().toStdString()) == 0)
    {
        engine->showInstrumentEditor();
        return;
    }

    if (auto* popUps = PopUpOpener::of(processor))
    {
        PopUpComponent::Options options;
        options.forInstrument = 0;
        options.trackUid = static_cast<int>(engine->getTrackUid());
        // An engine was found, so the main arrangement exists: findMainEngine returns null without
        // one.
        options.targetUid = static_cast<int>(processor.getMainArrangement()->getUid());
        popUps->showPopUp(Layout::PopUpManager::PianoSettings, std::move(options));
    }
}

//======================================================================================================================
void MainTrackCombo::mouseDown(const juce::MouseEvent& event)
{
    // The listeners on the three buttons bring their presses here too; without this test a click
    // on an arrow would also open the plug-in list.
    if (event.eventComponent != this)
        return;

    auto* engine = findMainEngine();
    auto* popUps = PopUpOpener::of(processor);

    if (engine == nullptr || popUps == nullptr)
        return;

    PopUpComponent::Options options;
    options.forInstrument = 1;
    options.engineUid = static_cast<int>(engine->getUid());
    popUps->showPopUp(Layout::PopUpManager::Plugins, std::move(options));
}

void MainTrackCombo::mouseEnter(const juce::MouseEvent&)
{
    if (!builtInSound)
        return;

    previousButton.setVisible(true);
    nextButton.setVisible(true);
    nameLabel.setBounds(nameBounds.withWidth(hoveredNameWidth));
}

void MainTrackCombo::mouseExit(const juce::MouseEvent&)
{
    // Moving from the combo onto one of its buttons is an exit as well. Counting the children in
    // isMouseOver keeps the arrows from vanishing under the pointer.
    if (!builtInSound || isMouseOver(true))
        return;

    previousButton.setVisible(false);
    nextButton.setVisible(false);
    nameLabel.setBounds(nameBounds);
}

void MainTrackCombo::resized()
{
    const auto bounds = getLocalBounds();
    const auto w = bounds.getWidth();
    const auto h = bounds.getHeight();

    background.setBounds(bounds);
    // The two pixels at the bottom are left out when centring: at a height of 34 the name starts
    // at (34 - 2 - 12) / 2 = 10. This full-width area is kept so that the hover handlers can go
    // back to it.
    nameBounds = { bounds.getX() + nameInset, bounds.getY() + (std::max(h - 2, 0) - nameHeight) / 2,
                   std::max(w - nameInset, 0), nameHeight };
    // A resize during a hover keeps the name narrowed while the arrows are out.
    nameLabel.setBounds(previousButton.isVisible() ? nameBounds.withWidth(hoveredNameWidth) : nameBounds);
    previousButton.setBounds(w - 77, 4, 24, 24);
    nextButton.setBounds(w - 53, 4, 24, 24);
    editorButton.setBounds(w - 29, 2, 24, 27);
}
} // namespace Orvanta::UI::Components
