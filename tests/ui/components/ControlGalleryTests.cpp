/*
 * Draws the controls of the component library in their various states, saves the pictures and
 * checks that something is visible in each. The fixture installs the look and feel for all
 * components; shoot() sets a control on a page, opens a window around it, saves it at both scales
 * and counts the pixels that differ from the page colour. State comes from the parameters of a
 * test processor, from setters on the control or, for knobs and faders, from attachments holding a
 * fixed value.
 */
#include "ui/components/combos/HighlightCombo.h"
#include "ui/components/combos/PopUpComboBox.h"
#include "ui/components/fields/SearchTextEditor.h"
#include "ui/components/horizontal/SliderAttachedLabel.h"
#include "ui/components/sliders/GridSlider.h"
#include "ui/components/sliders/RotarySlider.h"
#include "ui/components/sliders/SmallTextSlider.h"
#include "ui/components/sliders/TextSlider.h"
#include "ui/components/sliders/VerticalSlider.h"
#include "ui/components/switches/ChoiceToggle.h"
#include "ui/components/switches/PlusMinusModifier.h"
#include "ui/components/switches/ThreeWayToggle.h"

#include "core/parameters/PropertyParameters.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "support/UiDriver.h"
#include "ui/components/HeldAttachment.h"
#include "ui/style/OrvantaLnf.h"
#include "ui/style/Palette.h"

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace UI::Components;

/** The page colour behind a control, as the editor shows it. */
class Page final : public juce::Component
{
public:
    // The page is larger than the control by the margin on all sides: a control of 48 by 48 gets a
    // page of 64 by 64. It does not own the control.
    Page(juce::Component& shown, int width, int height)
    {
        setSize(width + 2 * margin, height + 2 * margin);
        shown.setBounds(margin, margin, width, height);
        addAndMakeVisible(shown);
    }

    void paint(juce::Graphics& g) override { g.fillAll(UI::Style::Palette::grey1A); }

    static constexpr int margin = 8;
};

/** How many pixels of the control differ from the page: a control that draws nothing, or draws outside its bounds
    only, is caught. */
int inkOf(juce::Component& page)
{
    const auto image = Testing::snapshot(page);
    const auto background = UI::Style::Palette::grey1A;
    int count = 0;
    // Skipping the margin limits the count to the control's bounds. For a knob of 48 by 48 both
    // loops run from 8 to 55.
    for (int y = Page::margin; y < image.getHeight() - Page::margin; ++y)
        for (int x = Page::margin; x < image.getWidth() - Page::margin; ++x)
            count += image.getPixelAt(x, y) != background ? 1 : 0;
    return count;
}

// Makes the look and feel the default before a test body creates its controls, which pick it up
// without being told. The members are constructed before the constructor body runs, so lnf exists
// by the time it is installed.
struct Gallery : ::testing::Test
{
    Gallery() { juce::LookAndFeel::setDefaultLookAndFeel(&lnf); }
    // The default is cleared while lnf is still alive, since members are destroyed after this
    // body; otherwise JUCE would be left pointing at a destroyed object.
    ~Gallery() override { juce::LookAndFeel::setDefaultLookAndFeel(nullptr); }

    /** Leaves the control at scales 1 and 2 for people to look at, and checks that it shows. */
    void shoot(juce::Component& control, int width, int height, const juce::String& name, int minimumInk = 20)
    {
        Page page(control, width, height);
        // Declared after the page, so the window is gone before the page it shows.
        Testing::TestWindow window(page);
        Testing::saveScreenshot(page, name, 1.0f);
        Testing::saveScreenshot(page, name, 2.0f);
        EXPECT_GE(inkOf(page), minimumInk) << name;
        // The control belongs to the caller, and some tests shoot the same one again in another
        // state, so it is taken off the page before the page is destroyed.
        page.removeChildComponent(&control);
    }

    ParameterManager& parameters() { return processor->getParameterManager(); }

    UI::Style::OrvantaLnf lnf { nullptr };
    Testing::TestProcessor processor;
};

TEST_F(Gallery, PageSwitchInEachPage)
{
    ThreeWayToggle tabs(parameters(), ParameterIds::mainTabs);
    // One toggle serves for all three pictures, and between them only the parameter changes. A
    // picture shows the right page only if the toggle follows its parameter.
    for (int page = 0; page < 3; ++page)
    {
        parameters().setValue(ParameterIds::mainTabs, static_cast<float>(page));
        shoot(tabs, 254, 44, "tabs_" + juce::String(page));
    }
}

TEST_F(Gallery, SearchFieldsEmptyAndFilled)
{
    // Two styles, empty and filled, at two scales make eight pictures. The style is part of the
    // file name, so none overwrites another.
    for (const auto style : { SearchTextEditor::Style::standard, SearchTextEditor::Style::pill })
    {
        const juce::String name = style == SearchTextEditor::Style::pill ? "search_pill" : "search_standard";
        SearchTextEditor field("Search chord sets");
        field.setStyle(style);
        shoot(field, 240, 28, name + "_empty");
        field.setText("Dorian", true);
        shoot(field, 240, 28, name + "_filled");
    }
}

TEST_F(Gallery, HighlightCombos)
{
    HighlightCombo withArrows(HighlightCombo::Background::standard, HighlightCombo::Arrows::shown);
    withArrows.setText("Arpeggio Up 1/16");
    shoot(withArrows, 182, 31, "highlight_combo_arrows");

    HighlightCombo plain(HighlightCombo::Background::alternative, HighlightCombo::Arrows::none);
    plain.setText("Strum Down");
    shoot(plain, 159, 31, "highlight_combo_alternative");
}

TEST_F(Gallery, SegmentedToggleAndStepper)
{
    SegmentedToggle segments(*processor, ParameterIds::sectionCTrackSelection);
    for (const auto section : { 0, 1, 4 })
    {
        parameters().setValue(ParameterIds::sectionCTrackSelection, static_cast<float>(section));
        shoot(segments, 420, 24, "segments_" + juce::String(section));
    }

    // The stepper is built from a caption alone and needs no parameter.
    PlusMinusModifier octave("Oct");
    shoot(octave, 127, 24, "plus_minus");
}

TEST_F(Gallery, ComboBoxesInEachStyle)
{
    // Set before the boxes are created, so both styles show the same choice and their pictures
    // differ in style alone.
    parameters().setValue(ParameterIds::sectionCTrackSelection, 2.0f);
    PopUpComboBox plain(*processor, parameters(), ParameterIds::sectionCTrackSelection);
    shoot(plain, 160, 30, "combo_plain");

    PopUpComboBox pill(*processor, parameters(), ParameterIds::sectionCTrackSelection);
    pill.setStyle(PopUpComboBox::Style::pill);
    shoot(pill, 160, 30, "combo_pill");
    // The same box is shot again, so this picture differs from the one before in the enabled state
    // alone.
    pill.setEnabled(false);
    shoot(pill, 160, 30, "combo_pill_disabled");
}

TEST_F(Gallery, TextSliders)
{
    TextSlider framed(parameters(), ParameterIds::bpm);
    shoot(framed, 90, 32, "text_slider_framed");
    framed.setDrawsBackgroundImage(false);
    shoot(framed, 90, 32, "text_slider_outlined");

    SmallTextSlider small(*processor, parameters(), ParameterIds::timeSignatureNumerator);
    shoot(small, 40, 24, "small_text_slider");
    small.setEnabled(false);
    shoot(small, 40, 24, "small_text_slider_disabled");

    GridSlider grid(*processor, parameters(), ParameterIds::gridSize);
    shoot(grid, 60, 24, "grid_slider");
}

TEST_F(Gallery, KnobsAndFaders)
{
    // Gives a control a value of its own without touching the processor's parameters. The record
    // is made with a range of 0 to 1 and 0.5 to begin with, then overwritten with the wanted
    // value. Each call makes a separate attachment, so controls do not share state.
    const auto held = [](float value)
    {
        auto record = Core::Parameters::makeFloatParameter("mix", "Mix", { 0.0f, 1.0f }, 0.5f);
        record.value = value;
        return std::make_shared<Testing::HeldAttachment>(record);
    };

    // The first knob stands at 0 and must still leave enough ink to pass, so it cannot rely on the
    // filled part of its arc to be seen.
    const struct
    {
        float value;
        RotarySlider::ArcOrigin origin;
        const char* name;
    } knobs[] { { 0.0f, RotarySlider::ArcOrigin::start, "knob_empty" },
                { 0.7f, RotarySlider::ArcOrigin::start, "knob_from_start" },
                { 0.2f, RotarySlider::ArcOrigin::top, "knob_from_top" } };
    for (const auto& [value, origin, name] : knobs)
    {
        RotarySlider knob(held(value), "Mix", origin);
        shoot(knob, 48, 48, name);
    }

    // A knob with its caption beneath, at rest and while the pointer is on it.
    for (const auto showingValue : { false, true })
    {
        // Knob and caption are put in one component because shoot() takes a single control. Both
        // are members, so they are created and destroyed together with it.
        struct Captioned final : juce::Component
        {
            explicit Captioned(std::shared_ptr<Core::Parameters::IAttachment> value)
                : knob(std::move(value), "Reverb", RotarySlider::ArcOrigin::start)
            {
                addAndMakeVisible(knob);
                addAndMakeVisible(caption);
            }
            void resized() override
            {
                // The knob is centred in the width of 60 with 6 pixels on either side. The caption
                // starts 2 pixels below it and ends at 66, the height given to shoot().
                knob.setBounds(6, 0, 48, 48);
                caption.setBounds(0, 50, 60, 16);
            }
            // Must come before the caption, which is constructed from a reference to the knob and
            // is destroyed first.
            RotarySlider knob;
            SliderAttachedLabel caption { knob };
        } captioned(held(0.35f));
        if (showingValue)
            captioned.knob.beginShowingValue();
        shoot(captioned, 60, 66, showingValue ? "knob_caption_value" : "knob_caption_name");
        // Compares two truths: the caption reads Reverb exactly when no value is being shown. What
        // it reads instead is not pinned down.
        EXPECT_EQ(captioned.caption.getText() == "Reverb", !showingValue);
    }

    for (const auto value : { 0.0f, 0.6f })
    {
        VerticalSlider fader(held(value), "Attack");
        // Rounded because 0.6 has no exact float form; the names come out as fader_0 and fader_60.
        shoot(fader, 24, 120, "fader_" + juce::String(juce::roundToInt(value * 100)));
    }
}
} // namespace
