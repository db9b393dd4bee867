/*
 * Lays out five entries of fixed height, each a pair of stacked pictures of which one is visible.
 * A click only writes the parameter; the change comes back through parameterChanged, and
 * updateValue then stores the index and swaps the pictures, so clicks and changes from elsewhere
 * take the same path. The pictures and the hit test share entryBounds, which resized fills. An
 * entry's position in the column is its parameter value.
 */
#include "ui/layout/browse/panels/LeftMenuComponent.h"

#include <ArtworkResources.h>

namespace Orvanta::UI::Components
{
namespace
{
// More than the 510 the five entries take; the background gets this height whatever the menu's
// own.
constexpr int backgroundHeight = 608;
constexpr int rightMargin = 7;

// The encoded pictures of one entry, unchosen and chosen, each as a pointer to its data and a byte
// count. The struct owns nothing.
struct EntryPictures
{
    const void* off;
    int offSize;
    const void* on;
    int onSize;
};

/** In the order of the Create page's tools. */
const std::array<EntryPictures, LeftMenuComponent::numEntries>& entryPictures()
{
    using namespace Resources::Artwork;
    // Built once, on the first call. The row number is also the value mouseUp writes, so moving a
    // row without the parameter's choices would put a picture on the wrong entry.
    static const std::array<EntryPictures, LeftMenuComponent::numEntries> pictures { {
        { create_menu_circle_off_png, create_menu_circle_off_pngSize, create_menu_circle_on_png,
          create_menu_circle_on_pngSize },
        { create_menu_modulation_off_png, create_menu_modulation_off_pngSize, create_menu_modulation_on_png,
          create_menu_modulation_on_pngSize },
        { create_menu_explore_off_png, create_menu_explore_off_pngSize, create_menu_explore_on_png,
          create_menu_explore_on_pngSize },
        { create_menu_colours_off_png, create_menu_colours_off_pngSize, create_menu_colours_on_png,
          create_menu_colours_on_pngSize },
        { create_menu_sketch_off_png, create_menu_sketch_off_pngSize, create_menu_sketch_on_png,
          create_menu_sketch_on_pngSize },
    } };
    return pictures;
}
} // namespace

LeftMenuComponent::LeftMenuComponent(ParameterManager& parametersToUse, const juce::String& id)
    : parameters(parametersToUse), parameterId(id)
{
    using namespace Resources::Artwork;

    if (parameterId.isNotEmpty())
        parameters.addListener(parameterId, this);

    background.setImage(juce::ImageCache::getFromMemory(create_menu_bg_png, create_menu_bg_pngSize),
                        juce::RectanglePlacement::xMid | juce::RectanglePlacement::yTop);
    background.setInterceptsMouseClicks(false, false);
    addAndMakeVisible(background);

    for (size_t index = 0; index < numEntries; ++index)
    {
        const auto& pictures = entryPictures()[index];
        offImages[index].setImage(juce::ImageCache::getFromMemory(pictures.off, pictures.offSize),
                                  juce::RectanglePlacement::centred);
        onImages[index].setImage(juce::ImageCache::getFromMemory(pictures.on, pictures.onSize),
                                 juce::RectanglePlacement::centred);
        for (auto* image : { &offImages[index], &onImages[index] })
        {
            // The pictures lie over the menu; letting clicks through makes the menu itself the
            // target, so mouseUp gets positions in the coordinates of entryBounds.
            image->setInterceptsMouseClicks(false, false);
            addChildComponent(*image);
        }
    }

    currentIndex = parameters.getInt(parameterId);
    showCurrentEntry();
}

LeftMenuComponent::~LeftMenuComponent()
{
    cancelPendingUpdate();
    if (parameterId.isNotEmpty())
        parameters.removeListener(parameterId, this);
}

void LeftMenuComponent::parameterChanged(const juce::String&, float)
{
    // On the message thread the pictures follow at once; from any other, components may not be
    // touched, so the work is scheduled.
    if (juce::MessageManager::getInstance()->isThisTheMessageThread())
        updateValue();
    else
        triggerAsyncUpdate();
}

void LeftMenuComponent::updateValue()
{
    const auto value = parameters.getInt(parameterId);
    if (value != currentIndex)
    {
        currentIndex = value;
        showCurrentEntry();
        repaint();
    }
}

void LeftMenuComponent::showCurrentEntry()
{
    for (size_t index = 0; index < numEntries; ++index)
    {
        // An index outside 0 to 4 matches no entry and leaves all five unchosen.
        const auto chosen = static_cast<int>(index) == currentIndex;
        offImages[index].setVisible(!chosen);
        onImages[index].setVisible(chosen);
    }
}

void LeftMenuComponent::resized()
{
    const auto bounds = getLocalBounds();
    background.setBounds(bounds.withHeight(backgroundHeight));
    for (size_t index = 0; index < numEntries; ++index)
    {
        entryBounds[index] = { bounds.getX(), bounds.getY() + entryHeight * static_cast<int>(index),
                               std::max(bounds.getWidth() - rightMargin, 0), entryHeight };
        offImages[index].setBounds(entryBounds[index]);
        onImages[index].setBounds(entryBounds[index]);
    }
}

void LeftMenuComponent::mouseUp(const juce::MouseEvent& event)
{
    if (parameterId.isEmpty())
        return;

    // A click at height 250 falls in entry 2, which covers 204 to 305, and writes 2.0. The strip
    // of 7 at the right and the space from 510 down belong to no entry, so a click there changes
    // nothing.
    for (size_t index = 0; index < numEntries; ++index)
        if (entryBounds[index].contains(event.getPosition()))
        {
            parameters.setValue(parameterId, static_cast<float>(index));
            return;
        }
}
} // namespace Orvanta::UI::Components
