#include "ui/layout/create/modulation/DestinationKey.h"

#include "core/music_theory/Note.h"
#include "core/music_theory/Scale.h"
#include "core/music_theory/tables/ScalesData.h"
#include "plugin/PluginAudioProcessor.h"
#include "state/create/Create.h"
#include "ui/layout/create/circle/CircleOfFifths.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Layout::Modulation
{
namespace
{
constexpr int soundIconSize = 32;
} // namespace

void chooseDestinationKey(Plugin::PluginAudioProcessor& processor, Components::CircleOfFifths& circle,
                          const Core::MusicTheory::NotePtr& key, bool minor, bool flat)
{
    if (key == nullptr)
        return;

    const auto name = (flat ? key->getFlatName() : key->getName()) + (minor ? " Minor scale" : " Major scale");
    const auto scale = Core::MusicTheory::ScalesData::getInstance()->getScale(name);

    if (scale == nullptr || scale->getId().isNull())
        return;

    circle.selectKey(key, minor);
    processor.getCreate().setSelectedCO5DestinationScale(scale->getId());
    circle.updateHighlights();
}

Components::IconImages soundIcon()
{
    using namespace Resources::Artwork;
    return Components::makeIconImages(soundIconSize, soundIconSize, sound_on_icon_png, sound_on_icon_pngSize,
                                      sound_off_icon_png, sound_off_icon_pngSize);
}

juce::Image arrowDownThenRight()
{
    using namespace Resources::Artwork;
    return juce::ImageCache::getFromMemory(prog_arrow_dest_png, prog_arrow_dest_pngSize);
}

juce::Image arrowDownThenLeft()
{
    using namespace Resources::Artwork;
    return juce::ImageCache::getFromMemory(prog_arrow_mod_png, prog_arrow_mod_pngSize);
}
} // namespace Orvanta::UI::Layout::Modulation
