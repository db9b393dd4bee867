/*
 * Implements one toggle with two data sources. The track form observes the bind model and binds or
 * unbinds its track; the zone form listens to the bind zone parameter and writes its zone number
 * or 0. A null bindModel marks the zone form and an empty parameterId the track form, and the
 * shared methods test these to ignore calls meant for the other.
 */
#include "ui/components/controls/LinkToggle.h"

#include "core/parameters/ParameterIds.h"
#include "plugin/PluginAudioProcessor.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
juce::Image picture(const void* data, int size)
{
    return juce::ImageCache::getFromMemory(data, size);
}
} // namespace

LinkToggle::LinkToggle(Plugin::PluginAudioProcessor& processor, Core::Sequencer::Uid uid)
    : parameterManager(&processor.getParameterManager()),
      bindModel(&processor.getBindModel()),
      trackUid(uid),
      offImage(picture(Resources::Artwork::link_off_icon_png, Resources::Artwork::link_off_icon_pngSize)),
      onImage(picture(Resources::Artwork::link_on_icon_png, Resources::Artwork::link_on_icon_pngSize))
{
    modelRegistration = std::make_unique<Core::Sequencer::ScopedObserver<LinkToggle, Bind::Model>>(*this, *bindModel);
    // Registration reports later changes, so the present binding is read once here.
    setToggleState(bindModel->isChildTrackBound(trackUid), juce::dontSendNotification);

    onClick = [this]
    {
        if (getToggleState())
            bindModel->bindChildTrack(trackUid);
        else
            bindModel->unbindChildTrack(trackUid);
    };
}

LinkToggle::LinkToggle(Plugin::PluginAudioProcessor& processor, Bind::Zone zoneToSelect)
    : parameterManager(&processor.getParameterManager()),
      zone(static_cast<int>(zoneToSelect)),
      parameterId(ParameterIds::bindZone),
      offImage(picture(Resources::Artwork::link_off_icon_png, Resources::Artwork::link_off_icon_pngSize)),
      onImage(picture(Resources::Artwork::link_on_icon_png, Resources::Artwork::link_on_icon_pngSize))
{
    parameterManager->addListener(parameterId, this);
    // The parameter is 0 when no zone is bound. Comparing it with a zone of 0 would light the
    // toggle just then, so zone 0 stays off here and in the methods below.
    if (zone != 0)
        showZoneState();

    // With toggles for zones 1 and 2, switching on 2 writes 2; the first toggle then finds that 2
    // is not its zone and goes off. Switching 2 off writes 0.
    onClick = [this] { parameterManager->setValue(parameterId, getToggleState() ? static_cast<float>(zone) : 0.0f); };
}

LinkToggle::~LinkToggle()
{
    // The listener goes first, so that no further parameter change can queue an update after the
    // cancel below.
    if (parameterId.isNotEmpty())
        parameterManager->removeListener(parameterId, this);
    cancelPendingUpdate();
}

void LinkToggle::setZone(int newZone)
{
    if (parameterId.isEmpty())
        return;

    zone = newZone;
    setToggleState(zone != 0 && static_cast<int>(parameterManager->getValue(parameterId)) == zone,
                   juce::dontSendNotification);
}

void LinkToggle::showZoneState()
{
    setToggleState(static_cast<int>(parameterManager->getValue(parameterId)) == zone, juce::dontSendNotification);
}

void LinkToggle::onBoundChildTracksChanged(const std::set<Core::Sequencer::Uid>& boundTrackUids)
{
    if (bindModel == nullptr)
        return;

    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
    {
        setToggleState(boundTrackUids.contains(trackUid), juce::dontSendNotification);
        return;
    }

    // The set is captured by value because the caller's reference may be gone when the message
    // runs.
    juce::MessageManager::callAsync(
        [safe = self, boundTrackUids]
        {
            if (safe != nullptr)
                safe->setToggleState(boundTrackUids.contains(safe->trackUid), juce::dontSendNotification);
        });
}

void LinkToggle::parameterChanged(const juce::String&, float)
{
    if (zone == 0)
        return;

    // Another thread only requests an update. The value is read on the message thread, so several
    // quick changes end in the latest one.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        showZoneState();
    else
        triggerAsyncUpdate();
}

void LinkToggle::handleAsyncUpdate()
{
    // Tested again, since setZone may have cleared the zone between the request and this call.
    if (zone != 0)
        showZoneState();
}

void LinkToggle::paintButton(juce::Graphics& g, bool, bool)
{
    g.drawImage(getToggleState() ? onImage : offImage, getLocalBounds().toFloat(),
                juce::RectanglePlacement::fillDestination);
}
} // namespace Orvanta::UI::Components
