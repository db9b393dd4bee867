/*
 * Builds one mixer strip, for a track or for a bus, and handles its painting, mouse input and drag
 * and drop. Both constructors settle the engine first and then call build, which makes the
 * controls from that engine's parameters; the fader's level source is attached after that. Insert
 * changes and track renames come back through observer callbacks. During a drag, itemDragMove
 * records the target in dropTarget and dropOnCentre, paintOverChildren draws it, and itemDropped
 * passes the result to the engine manager.
 */
#include "ui/layout/arrange/mixer/MixersComponent.h"

#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/base/PopupMenus.h"
#include "ui/components/controls/VerticalSliderWithMeter.h"
#include "ui/components/horizontal/SliderAttachedLabel.h"
#include "ui/components/mixer/PluginCombo.h"
#include "ui/components/sliders/RotarySlider.h"
#include "ui/style/Fonts.h"
#include "ui/style/PopupMenuOptions.h"
#include "ui/utility/TooltipTexts.h"
#include "ui/utility/clips/RenameTrackDialog.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout
{
using Playback::PlaybackEngine;
using ParamType = Playback::EngineKeys::ParamType;

namespace
{
constexpr int headerHeight = 24;
// These slots are shown from the start, even when empty; showInsertName reveals the others.
constexpr int visibleInsertSlots = 3;
// Must not be 0, which JUCE returns when a menu is closed without a choice.
constexpr int deleteTrackItem = 1;
constexpr int dragAutoRepeatMs = 33;

const juce::Colour selectedHeader { 0xFF5EADB2 };
const juce::Colour plainHeader { 0xFF232323 };
const juce::Colour selectedEdge { 0xFF396B6E };

// The width of 0 is a placeholder: resized replaces it with the strip's own width.
const juce::Rectangle<int> nameBounds { 0, 0, 0, headerHeight };
const juce::Rectangle<int> faderBounds { 81, 26, 28, 112 };
const juce::Rectangle<int> faderLabelBounds { 64, 130, 63, 29 };
const juce::Rectangle<int> panBounds { 31, 101, 30, 30 };
const juce::Rectangle<int> panLabelBounds { 20, 130, 52, 29 };
const juce::Rectangle<int> soloBounds { 31, 29, 30, 30 };
const juce::Rectangle<int> muteBounds { 31, 59, 30, 30 };
const juce::Rectangle<int> instrumentBounds { 8, 156, 132, 28 };

// Slots are stacked without gaps: slot 0 covers y 192 to 219, and slot 4 starts at 192 + 28 * 4 =
// 304.
juce::Rectangle<int> insertBounds(int slot)
{
    return { 8, 192 + 28 * slot, 132, 28 };
}

Components::IconImages icon(const void* on, int onSize, const void* off, int offSize)
{
    return { 30, 30, juce::ImageCache::getFromMemory(on, onSize), juce::ImageCache::getFromMemory(off, offSize) };
}

Components::IconImages soloIcon()
{
    using namespace Resources::Artwork;
    return icon(solo_on_icon_png, solo_on_icon_pngSize, solo_off_icon_png, solo_off_icon_pngSize);
}

Components::IconImages muteIcon()
{
    using namespace Resources::Artwork;
    return icon(mute_on_icon_png, mute_on_icon_pngSize, mute_off_icon_png, mute_off_icon_pngSize);
}

// Looks the engine up afresh at each call. The result is null when there is no manager, so callers
// have to check it.
Playback::PlaybackEngine* engineOfTrack(Plugin::PluginAudioProcessor& processor, Core::Sequencer::Uid trackUid)
{
    const auto manager = processor.getPlaybackEngineManager();
    return manager != nullptr ? manager->findEngineForTrack(trackUid) : nullptr;
}

// Lets the choosers be made for a strip without an engine too; they are then given noUid.
Core::Sequencer::Uid uidOf(const Playback::PlaybackEngine* engine)
{
    return engine != nullptr ? engine->getUid() : Core::Sequencer::noUid;
}
} // namespace

// Uses volumeFader and panKnob, so it may be called only after build has made them.
void MixersComponent::Channel::setTooltips(Channel& channel)
{
    channel.volumeFader->setTooltip(Tooltips::Arrange::volume);
    channel.panKnob->setTooltip(Tooltips::Arrange::pan);
    channel.soloToggle.setTooltip(Tooltips::Arrange::solo);
    channel.muteToggle.setTooltip(Tooltips::Arrange::mute);
}

// The order matters: build takes the parameters, observer and insert names from engine, and the
// tooltips and level source need the fader that build makes. The track is held weakly, so the
// strip does not keep it alive.
MixersComponent::Channel::Channel(Plugin::PluginAudioProcessor& processorToUse,
                                  const std::shared_ptr<Track>& trackToShow)
    : processor(processorToUse), track(trackToShow), soloToggle(soloIcon()), muteToggle(muteIcon()), isBus(false)
{
    nameLabel.setText(juce::String(trackToShow->getProperties().get<std::string>(Track::Keys::name)),
                      juce::dontSendNotification);
    engine = engineOfTrack(processor, trackToShow->getUid());

    instrumentChooser = std::make_unique<Components::PluginCombo>(processor, uidOf(engine), true, 0, true);
    addAndMakeVisible(*instrumentChooser);
    // Nested children are included, so clicks anywhere on the chooser also reach the strip's mouse
    // handlers; eventComponent tells them what was hit.
    instrumentChooser->addMouseListener(this, true);

    trackObservation = std::make_unique<Core::Sequencer::ScopedObserver<Channel, Track>>(*this, *trackToShow);
    build();

    if (processor.getPlaybackEngineManager() != nullptr)
    {
        setTooltips(*this);

        // The engine of a track may be replaced; the meter asks for the current one each time.
        volumeFader->levelSource = [this, trackUid = trackToShow->getUid()](int channel)
        {
            const auto* current = engineOfTrack(processor, trackUid);
            return current != nullptr ? current->getOutputLevel(channel) : 0.0f;
        };
    }
}

// The strip keeps a plain pointer to the engine, and the level source reads it without a check, so
// the engine must outlive the strip. The track pointer stays empty, which is why getTrack gives
// null for a bus.
MixersComponent::Channel::Channel(Plugin::PluginAudioProcessor& processorToUse, PlaybackEngine& busEngine)
    : processor(processorToUse), engine(&busEngine), soloToggle(soloIcon()), muteToggle(muteIcon()), isBus(true)
{
    nameLabel.setText(busEngine.getName(), juce::dontSendNotification);
    build();
    volumeFader->levelSource = [this](int channel) { return engine->getOutputLevel(channel); };
}

// Shared by both constructors and run once each time. It copes with a null engine: the sliders are
// handed null parameters, the toggles get no attachment and the inserts start with empty names.
void MixersComponent::Channel::build()
{
    nameLabel.setFont(Style::getMediumTypeface().withPointHeight(12.0f));
    nameLabel.setJustificationType(juce::Justification::centred);
    nameLabel.setColour(juce::Label::textColourId, juce::Colour(0xFFFFFFFF).withAlpha(0.6f));
    // Clicks on the name fall through to the strip itself; mouseDown chooses the live input track
    // only when eventComponent is the strip.
    nameLabel.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(nameLabel);
    setRepaintsOnMouseActivity(true);

    if (engine != nullptr)
        engineObservation = std::make_unique<Core::Sequencer::ScopedObserver<Channel, PlaybackEngine>>(*this, *engine);

    const auto parameter = [this](ParamType type)
    { return engine != nullptr ? engine->getParameter(PlaybackEngine::getParamId(type)) : nullptr; };

    volumeFader = std::make_unique<Components::VerticalSliderWithMeter>(parameter(ParamType::volume), "Volume");
    volumeLabel = std::make_unique<Components::SliderAttachedLabel>(*volumeFader);
    panKnob = std::make_unique<Components::RotarySlider>(parameter(ParamType::pan), "Pan",
                                                         Components::RotarySlider::ArcOrigin::top);
    panLabel = std::make_unique<Components::SliderAttachedLabel>(*panKnob);

    // Without a parameter there is nothing to attach, and the toggle stays a plain button.
    if (const auto solo = parameter(ParamType::solo))
        soloAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(solo, soloToggle);
    if (const auto mute = parameter(ParamType::mute))
        muteAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(mute, muteToggle);

    for (auto* child : std::initializer_list<juce::Component*> { volumeFader.get(), volumeLabel.get(), panKnob.get(),
                                                                 panLabel.get(), &soloToggle, &muteToggle })
        addAndMakeVisible(*child);

    // A bus's inserts are its own chain, after all the tracks: the choosers name the engine, never a track.
    for (int slot = 0; slot < numInsertSlots; ++slot)
    {
        auto& chooser = insertChoosers[static_cast<size_t>(slot)];
        chooser = std::make_unique<Components::PluginCombo>(processor, uidOf(engine), false, slot, false);
        chooser->addMouseListener(this, true);
        addChildComponent(*chooser);
        chooser->setVisible(slot < visibleInsertSlots);
    }

    // A separate loop, because showInsertName may reveal the following slot as well, whose chooser
    // must already exist.
    for (int slot = 0; slot < numInsertSlots; ++slot)
        showInsertName(slot, engine != nullptr ? engine->getInsertName(slot) : juce::String());
}

// The observations end first. They are declared before the label and the choosers, so the default
// reverse order would destroy those controls while a callback could still reach them.
MixersComponent::Channel::~Channel()
{
    engineObservation.reset();
    trackObservation.reset();
    soloAttachment.reset();
    muteAttachment.reset();
}

// Defined here because the header only forward-declares the slider class, and the conversion to
// juce::Slider needs its full definition.
juce::Slider& MixersComponent::Channel::getVolumeFader()
{
    return *volumeFader;
}

juce::Slider& MixersComponent::Channel::getPanKnob()
{
    return *panKnob;
}

// Decides only which choosers are visible; the name is tested for being empty and is not passed
// on. With slots 0 to 2 showing, a name in slot 2 reveals slot 3, and a name in slot 3 reveals
// slot 4.
void MixersComponent::Channel::showInsertName(int slot, const juce::String& name)
{
    if (slot < 0 || slot >= numInsertSlots)
        return;

    // A slot that holds something, and the one after it, are shown; slots are never hidden again.
    auto& chooser = *insertChoosers[static_cast<size_t>(slot)];
    if (!chooser.isVisible() && (name.isNotEmpty() || slot < visibleInsertSlots))
        chooser.setVisible(true);

    // The slots after 0 and 1 are visible from the start, and slot 4 has none after it. The range
    // also keeps slot + 1 inside the array.
    if (slot >= 2 && slot <= 3 && name.isNotEmpty())
        insertChoosers[static_cast<size_t>(slot + 1)]->setVisible(true);
}

void MixersComponent::Channel::insertChanged(PlaybackEngine&, const juce::String&, int slot, const juce::String& name)
{
    showInsertName(slot, name);
}

// Only the name matters to the strip; the text is read back from the track's properties rather
// than from the value passed in.
void MixersComponent::Channel::onTrackPropertyChanged(Track& changed, const std::string& key, const std::any&,
                                                      const std::optional<std::any>&)
{
    if (key == Track::Keys::name)
    {
        nameLabel.setText(juce::String(changed.getProperties().get<std::string>(Track::Keys::name)),
                          juce::dontSendNotification);
        repaint();
    }
}

void MixersComponent::Channel::resized()
{
    nameLabel.setBounds(nameBounds.withWidth(getWidth()));
    volumeFader->setBounds(faderBounds);
    volumeLabel->setBounds(faderLabelBounds);
    panKnob->setBounds(panBounds);
    panLabel->setBounds(panLabelBounds);
    soloToggle.setBounds(soloBounds);
    muteToggle.setBounds(muteBounds);

    if (instrumentChooser != nullptr)
        instrumentChooser->setBounds(instrumentBounds);

    // Hidden choosers are placed too, so making one visible later needs no new layout.
    for (int slot = 0; slot < numInsertSlots; ++slot)
        insertChoosers[static_cast<size_t>(slot)]->setBounds(insertBounds(slot));
}

void MixersComponent::Channel::paint(juce::Graphics& g)
{
    const auto selected = isShownSelected();
    g.setColour(selected ? selectedHeader : plainHeader);
    g.fillRect(0, 0, getWidth() - 1, headerHeight);
    // The label is a child and is painted after the strip, so it takes up this colour in the same
    // pass. Dark text goes on the bright header of a selected strip.
    nameLabel.setColour(juce::Label::textColourId,
                        selected ? juce::Colour(0xFF000000).withAlpha(0.9f) : juce::Colour(0xFFFFFFFF).withAlpha(0.6f));

    g.setColour(juce::Colour(0xFF000000).withAlpha(0.45f));
    g.fillRect(0, headerHeight, getWidth(), 1);
    g.fillRect(getWidth() - 1, 0, 1, getHeight());

    g.setColour(juce::Colour(0xFFFFFFFF).withAlpha(0.12f));
    for (const auto& chooser : insertChoosers)
        if (chooser->isVisible())
            g.fillRect(8, chooser->getBottom() - 1, 132, 1);
}

// Draws what must lie on top of the controls: the drop marker, then the hover and selection tint.
// A bus strip can be a drop target but has no tint, so it returns between the two.
void MixersComponent::Channel::paintOverChildren(juce::Graphics& g)
{
    g.setColour(juce::Colour(0xFFFFFFFF).withAlpha(0.7f));

    if (dropTarget == instrumentDropTarget && instrumentChooser != nullptr)
    {
        const auto area = instrumentChooser->getBounds().reduced(1).toFloat();
        g.drawRoundedRectangle(area, area.getHeight() / 2.0f, 1.0f);
    }
    else if (dropTarget >= 0)
    {
        const auto area = insertChoosers[static_cast<size_t>(dropTarget)]->getBounds();
        // A frame means that the slot's content will be replaced; a line along the top edge means
        // that the insert goes in at this slot.
        if (dropOnCentre)
            g.drawRoundedRectangle(area.toFloat(), 4.0f, 1.0f);
        else
            g.fillRect(area.getX(), area.getY(), area.getWidth(), 1);
    }

    if (isBus)
        return;

    const auto selected = isShownSelected();
    if (hovered || selected)
    {
        g.setColour(juce::Colour(0xFFFFFFFF).withAlpha(0.05f));
        g.fillRect(0, 0, getWidth() - 1, getHeight());
    }
    if (selected)
    {
        g.setColour(selectedEdge);
        g.fillRect(0, headerHeight, 1, getHeight() - headerHeight);
        // One column further in than the edge, because paint uses the last column for the line
        // between strips.
        g.fillRect(getWidth() - 2, headerHeight, 1, getHeight() - headerHeight);
    }
}

void MixersComponent::Channel::mouseEnter(const juce::MouseEvent& event)
{
    if (!isBus && event.eventComponent == this)
    {
        hovered = true;
        repaint();
    }
}

void MixersComponent::Channel::mouseExit(const juce::MouseEvent& event)
{
    if (!isBus && event.eventComponent == this)
    {
        // The strip also gets an exit when the mouse moves onto one of its own children. The
        // position is then still inside the strip, and the highlight stays.
        hovered = getLocalBounds().contains(event.getPosition());
        repaint();
    }
}

// The item is disabled for the master track and for a bus, so their menu opens but offers nothing
// to choose.
juce::PopupMenu MixersComponent::Channel::createPopUpMenu(bool isMaster) const
{
    juce::PopupMenu menu;
    menu.addItem(deleteTrackItem, "Delete Track", !isMaster && !isBus);
    return menu;
}

// A track's strip whose track is gone opens nothing. For a bus, the missing track is normal and
// the menu opens with its item disabled.
void MixersComponent::Channel::openMenu()
{
    const auto shown = track.lock();

    if (!isBus && shown == nullptr)
        return;

    prepareMenu();
    auto menu = createPopUpMenu(shown != nullptr && shown->isMaster());
    // The choice arrives later, when the strip may already have been destroyed, for example by
    // rebuildChannels. The safe pointer is therefore tested before any member is read through
    // this.
    Utility::showPopupMenuInEditor(menu, processor.getActiveEditor(), Style::defaultPopupMenuOptions(this),
                                   [safeThis = juce::Component::SafePointer<juce::Component>(this), this](int result)
                                   {
                                       if (safeThis != nullptr && result == deleteTrackItem && deleteTrackCallback)
                                           deleteTrackCallback();
                                   });
}

// Also called for clicks on the choosers. A popup click opens the menu wherever it lands, while a
// plain click selects the live input only on the strip's own surface.
void MixersComponent::Channel::mouseDown(const juce::MouseEvent& event)
{
    if (event.mods.isPopupMenu())
    {
        openMenu();
        return;
    }

    if (!isBus && event.eventComponent == this)
        if (const auto shown = track.lock())
            processor.setLiveInputTrack(shown->getUid());
}

void MixersComponent::Channel::mouseDoubleClick(const juce::MouseEvent& event)
{
    const auto shown = track.lock();

    if (isBus || shown == nullptr || shown->isMaster() || event.mods.isRightButtonDown())
        return;

    // The strip also hears its choosers' clicks: only one on the name renames.
    if (nameLabel.getBounds().contains(event.getEventRelativeTo(this).getPosition()))
        Utility::showRenameTrackDialog(processor, shown);
}

// Starts a drag only from a chooser. The engine's uid is the drag description, but the drop
// handlers read what they need from the source component.
void MixersComponent::Channel::mouseDrag(const juce::MouseEvent& event)
{
    auto* combo = dynamic_cast<Components::PluginCombo*>(event.eventComponent);
    auto* container = juce::DragAndDropContainer::findParentDragContainerFor(this);

    // Auto-repeat keeps calling mouseDrag while the button is held; the last test stops a second
    // drag from starting.
    if (combo == nullptr || container == nullptr || container->isDragAndDropActive())
        return;

    const auto image = combo->createComponentSnapshot(combo->getLocalBounds(), true, 1.0f);
    const auto offset = juce::Point<int>(image.getWidth() / 2, image.getHeight() / 2) - event.getPosition();
    container->startDragging(static_cast<int>(combo->getEngineUid()), combo, juce::ScaledImage(image), false, &offset,
                             &event.source);
    beginDragAutoRepeat(dragAutoRepeatMs);
}

void MixersComponent::Channel::mouseUp(const juce::MouseEvent&)
{
    dropTarget = noDropTarget;
    repaint();
}

// Any plugin chooser is accepted, whether instrument or insert; itemDragMove decides which part of
// the strip can take it.
bool MixersComponent::Channel::isInterestedInDragSource(const SourceDetails& details)
{
    return dynamic_cast<Components::PluginCombo*>(details.sourceComponent.get()) != nullptr;
}

// Works the target out anew at each move, so leaving a valid area clears the marker. Instruments
// can land only on the instrument chooser of a track's strip, and inserts only on insert slots.
void MixersComponent::Channel::itemDragMove(const SourceDetails& details)
{
    auto* source = dynamic_cast<Components::PluginCombo*>(details.sourceComponent.get());
    const auto p = details.localPosition;
    dropTarget = noDropTarget;

    if (source == nullptr)
    {
    }
    else if (source->isInstrumentSlot())
    {
        if (!isBus && instrumentChooser != nullptr && instrumentChooser->getBounds().contains(p))
            dropTarget = instrumentDropTarget;
    }
    else
    {
        for (int slot = 0; slot < numInsertSlots; ++slot)
        {
            const auto area = insertChoosers[static_cast<size_t>(slot)]->getBounds();

            if (!area.contains(p))
                continue;

            // The nearest of centre, top and bottom decides. In slot 0, y 192 to 220 with its
            // centre at 206, a pointer at 200 is 6 from the centre and 8 from the top, so it
            // replaces. At 195 the top is nearest, so it inserts at slot 0; at 217 the bottom is
            // nearest, so it inserts at slot 1.
            const auto centre = std::abs(area.getY() + area.getHeight() / 2 - p.y);
            const auto bottom = std::abs(area.getBottom() - p.y);
            const auto top = std::abs(p.y - area.getY());

            if (centre < bottom && centre < top)
            {
                dropOnCentre = true;
                dropTarget = slot;
            }
            else
            {
                dropOnCentre = false;
                // No slot follows the last one, so its lower edge gives the last slot itself.
                dropTarget = bottom >= top ? slot : std::min(slot + 1, numInsertSlots - 1);
            }
            break;
        }
    }

    repaint();
}

void MixersComponent::Channel::itemDragExit(const SourceDetails&)
{
    dropTarget = noDropTarget;
    repaint();
}

// Takes its target from the last itemDragMove rather than from the drop position, so the result
// matches the marker that was drawn.
void MixersComponent::Channel::itemDropped(const SourceDetails& details)
{
    // Copied before the reset, which removes the marker even when the checks below reject the
    // drop.
    const auto target = dropTarget;
    dropTarget = noDropTarget;
    repaint();

    auto* source = dynamic_cast<Components::PluginCombo*>(details.sourceComponent.get());
    const auto manager = processor.getPlaybackEngineManager();

    if (source == nullptr || manager == nullptr || engine == nullptr || (!isBus && track.expired()))
        return;

    const auto sourceEngine = source->getEngineUid();

    if (source->isInstrumentSlot())
    {
        // An instrument is copied and the source keeps its own, whereas an insert is moved.
        if (!isBus && target == instrumentDropTarget)
            manager->copyInstrument(sourceEngine, engine->getUid());
    }
    else if (target >= 0 && target < numInsertSlots)
    {
        manager->moveInsert(source->getInsertSlot(), sourceEngine, target, engine->getUid(),
                            dropOnCentre ? Playback::PlaybackEngineManager::OccupiedSlot::replace
                                         : Playback::PlaybackEngineManager::OccupiedSlot::makeRoom);
    }
}
} // namespace Orvanta::UI::Layout
