#pragma once

#include "core/data/guitar/InstrumentData.h"
#include "ui/components/lists/PopUpMenuComponent.h"
#include "ui/components/popups/PopUpComponent.h"
#include "ui/components/scrolling/ViewportWithScrollbar.h"

#include <map>

namespace Orvanta::UI::Layout
{
/** The "Guitar Settings" pop-up: three columns that choose what to set (the tuning or the labels of the notes), the
    tuning's category and the value, which goes to the fretboard at once. The highlighted items show the user's last
    choices. Message thread only. */
class GuitarSettingsPopUpComponent final : public Components::PopUpComponent
{
public:
    using Tuning = Core::Data::InstrumentData::Tuning;

    explicit GuitarSettingsPopUpComponent(Plugin::PluginAudioProcessor& processor);

    void visibilityChanged() override;
    void resized() override;

    Components::PopUpMenuComponent& getSectionMenu() { return sectionMenu; }
    Components::PopUpMenuComponent& getCategoryMenu() { return categoryMenu; }
    Components::PopUpMenuComponent& getValueMenu() { return valueMenu; }
    Components::ViewportWithScrollbar& getCategoryColumn() { return categoryColumn; }
    Components::ViewportWithScrollbar& getValueColumn() { return valueColumn; }

private:
    void loadTunings();
    void createMenu();
    void chooseSection(int index);
    void chooseCategory(int index);
    void chooseValue(int index);
    juce::StringArray getValueItems() const;

    Plugin::PluginAudioProcessor& processor;
    const juce::StringArray sections { "Tuning", "Fretboard View" };
    const juce::StringArray categories { "Standard", "Custom", "Regular", "Bass", "Baritone", "Other" };
    std::map<juce::String, std::vector<Tuning>> tuningsByCategory;
    juce::String sectionText = "Tuning";
    juce::String categoryText = "Standard";
    int selectedSection = -1;

    Components::ViewportWithScrollbar sectionColumn { true, false };
    Components::ViewportWithScrollbar categoryColumn { true, false };
    Components::ViewportWithScrollbar valueColumn { true, false };
    Components::PopUpMenuComponent sectionMenu;
    Components::PopUpMenuComponent categoryMenu;
    Components::PopUpMenuComponent valueMenu;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(GuitarSettingsPopUpComponent)
};
} // namespace Orvanta::UI::Layout
