/*
 * Shows what sits in one slot of a playback engine, either its instrument or one insert effect,
 * with a power toggle and an editor button. The constructor registers as an observer of the engine
 * and then calls instrumentChanged or insertChanged itself, so the first name takes the same path
 * as later ones. Both lead to showName, which also decides whether the missing mark is drawn. A
 * click on the combo itself opens the Plugins pop-up, while the button opens the editor of what
 * the slot holds.
 */
#include "ui/components/mixer/PluginCombo.h"

#include "playback/engines/EngineKeys.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "playback/sampler/SoundLibrary.h"
#include "playback/sampler/SoundManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "pluginmanager/PluginManager.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/layout/main/PopUpManager.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"
#include "ui/utility/TooltipTexts.h"
#include "ui/utility/ViewConstants.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
namespace Tips = Tooltips::Arrange;

constexpr float fontHeight = 12.0f;
constexpr int warningSize = 16;

juce::Image picture(const void* data, int size)
{
    // The cache shares one decoded image between combos instead of decoding it for each.
    return juce::ImageCache::getFromMemory(data, size);
}
} // namespace

PluginCombo::PluginCombo(Plugin::PluginAudioProcessor& processorToUse, Core::Sequencer::Uid engineToFollow,
                         bool instrument, int insert, bool border)
    : processor(processorToUse),
      engineUid(engineToFollow),
      instrumentSlot(instrument),
      insertSlot(insert),
      powerToggle(makeIconImages(12, 12, Resources::Artwork::power_on_icon_png,
                                 Resources::Artwork::power_on_icon_pngSize, Resources::Artwork::power_off_icon_png,
                                 Resources::Artwork::power_off_icon_pngSize)),
      editorButton(makeIconImages(27, 24, Resources::Artwork::dial_on_icon_png,
                                  Resources::Artwork::dial_on_icon_pngSize, Resources::Artwork::dial_off_icon_png,
                                  Resources::Artwork::dial_off_icon_pngSize)),
      drawsBorder(border),
      warning(picture(Resources::Artwork::missing_plugin_icon_png, Resources::Artwork::missing_plugin_icon_pngSize))
{
    auto* engine = findEngine();
    if (engine != nullptr)
        engineRegistration =
            std::make_unique<Core::Sequencer::ScopedObserver<PluginCombo, Playback::PlaybackEngine>>(*this, *engine);

    nameLabel.setText(ViewConstants::nothingChosenText, juce::dontSendNotification);
    nameLabel.setJustificationType(juce::Justification::centredLeft);
    nameLabel.setFont(Style::getMediumTypeface().withPointHeight(fontHeight));
    nameLabel.setColour(juce::Label::textColourId, Style::Palette::whiteAt90);
    // Clicks on the name go through to the combo, whose mouseUp accepts only events of its own.
    nameLabel.setInterceptsMouseClicks(false, false);
    nameLabel.setMinimumHorizontalScale(1.0f);
    addAndMakeVisible(nameLabel);

    setTooltip(instrumentSlot ? Tips::instrument : Tips::insertEffect);

    // Without an engine there is nothing to switch or edit, so the toggle and the button are not
    // added and the label keeps the text for nothing chosen.
    if (engine == nullptr)
        return;

    powerToggle.setTooltip(instrumentSlot ? Tips::instrumentOnOff : Tips::insertOnOff);
    addAndMakeVisible(powerToggle);
    // The instrument has a single power parameter, while the id for an insert also depends on its
    // slot number.
    const auto powerId =
        instrumentSlot
            ? Playback::EngineKeys::getParamId(Playback::EngineKeys::ParamType::powered)
            : Playback::EngineKeys::getInsertParamId(Playback::EngineKeys::InsertParamType::powered, insertSlot);
    if (auto parameter = engine->getParameter(powerId))
        powerAttachment = std::make_unique<Core::Parameters::ButtonAttachment>(parameter, powerToggle);
    powerToggle.onClick = [this] { nameLabel.setEnabled(powerToggle.getToggleState()); };
    // Run once by hand so that the label's enabled state matches the toggle from the start, not
    // only after a click.
    powerToggle.onClick();

    editorButton.setTooltip(instrumentSlot ? Tooltips::MainTrack::instrumentEditor : Tips::effectEditor);
    editorButton.onClick = [this] { openEditor(); };
    addAndMakeVisible(editorButton);

    if (instrumentSlot)
        instrumentChanged(*engine, engine->getInstrumentId(), engine->getInstrumentName());
    else
        insertChanged(*engine, engine->getInsertId(insertSlot), insertSlot, engine->getInsertName(insertSlot));
}

PluginCombo::~PluginCombo()
{
    // Ends the attachment while the toggle it was built on still exists, whatever the order of the
    // members.
    powerAttachment.reset();
}

Playback::PlaybackEngine* PluginCombo::findEngine() const
{
    // The engine is looked up by uid on each call and not kept as a pointer. The result can be
    // null, so callers check it before use.
    if (const auto manager = processor.getPlaybackEngineManager())
        return manager->getEngine(engineUid);
    return nullptr;
}

void PluginCombo::instrumentChanged(Playback::PlaybackEngine&, const juce::String& identifier, const juce::String& name)
{
    if (instrumentSlot)
        showName(identifier, name);
}

void PluginCombo::insertChanged(Playback::PlaybackEngine&, const juce::String& identifier, int slot,
                                const juce::String& name)
{
    // A change in any insert of the engine can arrive here, so a combo for slot 1 has to ignore
    // one in slot 0.
    if (!instrumentSlot && slot == insertSlot)
        showName(identifier, name);
}

void PluginCombo::showName(const juce::String& identifier, const juce::String& storedName)
{
    // Cleared first, so the mark disappears once the slot is emptied or gets something that can be
    // found.
    missing = false;

    // The order matters: an empty slot, then an installed plug-in, then a built-in sound, and last
    // the stored name. Index 0 means that the identifier is no built-in sound, and an insert skips
    // that case whatever the index.
    if (identifier.isEmpty())
        nameLabel.setText(ViewConstants::nothingChosenText, juce::dontSendNotification);
    else if (const auto description = processor.getPluginManager().findPluginDescription(identifier))
        nameLabel.setText(description->name, juce::sendNotification);
    else if (const auto index = Core::Sampler::SoundManager::getInternalInstrumentIndex(identifier.toStdString());
             instrumentSlot && index != 0)
        nameLabel.setText(processor.getSoundLibrary().getInstrumentName(index), juce::sendNotification);
    else
    {
        // A plug-in that the project refers to and that is not installed here.
        nameLabel.setText(storedName, juce::sendNotification);
        missing = true;
    }
    // The label redraws itself when its text changes, but the mark belongs to this component and
    // can change while the name stays the same.
    repaint();
}

void PluginCombo::openEditor()
{
    auto* engine = findEngine();
    if (engine == nullptr)
        return;

    if (!instrumentSlot)
    {
        engine->showInsertEditor(insertSlot);
        return;
    }

    // A built-in sound has no window of its own: its settings are a pop-up panel.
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

        // Without a main arrangement targetUid keeps its default, and the panel is still opened.
        if (const auto* arrangement = processor.getMainArrangement())
            options.targetUid = static_cast<int>(arrangement->getUid());

        popUps->showPopUp(Layout::PopUpManager::PianoSettings, std::move(options));
    }
}

void PluginCombo::mouseUp(const juce::MouseEvent& e)
{
    // mouseUp also arrives at the end of a drag, which mouseWasClicked rules out, and from
    // children that this component listens to.
    if (e.eventComponent != this || !e.mouseWasClicked() || e.mods.isRightButtonDown())
        return;

    auto* engine = findEngine();
    auto* popUps = PopUpOpener::of(processor);

    if (engine == nullptr || popUps == nullptr)
        return;

    PopUpComponent::Options options;
    options.forInstrument = instrumentSlot ? 1 : 0;
    options.engineUid = static_cast<int>(engine->getUid());
    options.insertSlot = insertSlot;
    popUps->showPopUp(Layout::PopUpManager::Plugins, std::move(options));
}

void PluginCombo::paint(juce::Graphics& g)
{
    if (!drawsBorder)
        return;

    // The stroke lies half a pixel to either side of the outline, so the inset keeps it inside the
    // component. Half the height as radius makes the ends round: a height of 27 gives an outline
    // of 25 and a radius of 12.5.
    const juce::Rectangle<float> outline(1.0f, 1.0f, (float)getWidth() - 2.0f, (float)getHeight() - 2.0f);
    g.setColour(Style::Palette::whiteAt20);
    g.drawRoundedRectangle(outline, outline.getHeight() / 2.0f, 1.0f);
}

void PluginCombo::paintOverChildren(juce::Graphics& g)
{
    // Painted after the children, so the mark lies on top of the stored name.
    if (missing)
        g.drawImage(warning, getLocalBounds().withSizeKeepingCentre(warningSize, warningSize).toFloat(),
                    juce::RectanglePlacement::centred);
}

void PluginCombo::resized()
{
    // Keeps 30 pixels free on each side for the toggle and the button: a combo of 150 by 27 gets a
    // label 90 wide at y = 7. Below a width of 60 the label shrinks to nothing instead of going
    // negative.
    labelBounds = { 30, (getHeight() - 12) / 2, std::max(getWidth() - 60, 0), 12 };
    nameLabel.setBounds(labelBounds);
    powerToggle.setBounds(5, 0, 24, 27);
    editorButton.setBounds(getWidth() - 30, 0, 24, 27);
}
} // namespace Orvanta::UI::Components
