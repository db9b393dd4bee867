/*
 * Lets the user bind one scene of the main arrangement or release it, and shows which state holds.
 * The arrangement is the source of truth: a click changes its bound scene, and refreshState then
 * copies the result into the toggle state that paintButton draws. The arrangement is fetched anew
 * for each use and may be null.
 */
#include "ui/components/controls/SceneBindButton.h"

#include "core/sequencer/arrangement/Arrangement.h"
#include "core/sequencer/base/ActionContext.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/utility/TooltipTexts.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
std::unique_ptr<juce::Drawable> drawable(const char* data, int size)
{
    return juce::Drawable::createFromImageData(data, (size_t)size);
}
} // namespace

SceneBindButton::SceneBindButton(Plugin::PluginAudioProcessor& processorToUse, const Core::Sequencer::Uid& uid)
    : processor(processorToUse),
      sceneUid(uid),
      offDrawable(drawable(Resources::Artwork::link_scenes_off_svg, Resources::Artwork::link_scenes_off_svgSize)),
      onDrawable(drawable(Resources::Artwork::link_scenes_on_svg, Resources::Artwork::link_scenes_on_svgSize))
{
    setTooltip(Tooltips::Arrange::bindScene);
    refreshState();

    onClick = [this]
    {
        auto* arrangement = processor.getMainArrangement();
        if (arrangement == nullptr)
            return;

        // The decision asks the arrangement, because the click has already flipped the toggle
        // state. Uid 0 stands for no scene: if scene 7 is bound, its button passes 0, while the
        // button of scene 9 passes 9.
        arrangement->setBoundScene(isBoundScene() ? 0 : sceneUid, Core::Sequencer::ActionContext::userEdit());
        refreshState();
    };
}

bool SceneBindButton::isBoundScene() const
{
    const auto* arrangement = processor.getMainArrangement();
    if (arrangement == nullptr)
        return false;

    const auto bound = arrangement->getBoundScene();
    return (bound != nullptr ? bound->getUid() : 0) == sceneUid;
}

void SceneBindButton::refreshState()
{
    // Set without a notification, so that showing the state does not run onClick and change the
    // binding.
    setToggleState(isBoundScene(), juce::dontSendNotification);
}

juce::Rectangle<int> SceneBindButton::getIdealBounds() const
{
    // A picture that could not be loaded gives an empty rectangle. Otherwise the off picture alone
    // decides, with fractions cut off: 18.6 becomes 18.
    if (offDrawable == nullptr)
        return {};

    const auto bounds = offDrawable->getDrawableBounds();
    return { 0, 0, (int)bounds.getWidth(), (int)bounds.getHeight() };
}

void SceneBindButton::paintButton(juce::Graphics& g, bool, bool)
{
    // The reference avoids copying a unique_ptr, and the condition skips drawing when the picture
    // for this state is null.
    if (const auto& picture = getToggleState() ? onDrawable : offDrawable)
        picture->drawWithin(g, getLocalBounds().toFloat(), juce::RectanglePlacement::centred, 1.0f);
}
} // namespace Orvanta::UI::Components
