/*
 * Lays out many widgets in their various states on two sheets, saves screenshots of both and
 * checks that each widget paints something. The first sheet arranges captioned rows by itself; the
 * second is placed by hand and holds panel headers, header styles and link toggles. States are set
 * up before the pictures are taken, partly through the processor and partly by setting widgets
 * directly. Both sheets share one background colour, since the pixel count treats any other colour
 * as drawn.
 */
#include "core/parameters/TestRegistry.h"
#include "core/parameters/controls/ParameterManagerAttachment.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "support/Screenshot.h"
#include "support/TestProcessor.h"
#include "ui/components/controls/ArrowComboComponent.h"
#include "ui/components/controls/CircleToggle.h"
#include "ui/components/controls/CurrentScaleCombo.h"
#include "ui/components/controls/FavouritesToggle.h"
#include "ui/components/controls/LinkToggle.h"
#include "ui/components/controls/SceneBindButton.h"
#include "ui/components/controls/ScrollableLabel.h"
#include "ui/components/controls/SidebarCombo.h"
#include "ui/components/controls/TextPillButton.h"
#include "ui/components/controls/VerticalSliderWithMeter.h"
#include "ui/components/headers/ExtensibleHeader.h"
#include "ui/components/headers/HeaderComponent.h"
#include "ui/components/headers/PlayToggle.h"
#include "ui/components/mixer/PluginCombo.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

#include <ArtworkResources.h>

#include <gtest/gtest.h>

namespace
{
using namespace Orvanta;
using namespace UI::Components;
namespace Palette = UI::Style::Palette;

/** One row of the gallery: a caption and the widget in each of its states. */
class Sheet final : public juce::Component
{
public:
    static constexpr int captionWidth = 130;
    // Has to be wider than the widest widget, or neighbours in a row would overlap; the plug-in
    // slots take 190 of these 210 px.
    static constexpr int cellWidth = 210;
    // Added once to the height of a row, so the tallest widget gets half of it, 12 px, above and
    // below.
    static constexpr int padding = 24;

    // Appends a row below the earlier ones and centres each widget in its cell. Only the size of
    // the given rectangle counts, as its position is replaced. For 46 by 120 faders the first row
    // is 120 + 24 = 144 px high and its first widget lands at x 130 + (210 - 46) / 2 = 212, y 12.
    // A following row starts at 144. The widgets are not owned, so the caller must keep them alive
    // while the sheet uses them.
    void addRow(const juce::String& caption, std::vector<std::pair<juce::Component*, juce::Rectangle<int>>> cells)
    {
        int rowHeight = 0;
        for (auto& cell : cells)
            rowHeight = std::max(rowHeight, cell.second.getHeight() + padding);

        const auto top = bottom;
        rows.push_back({ caption, top, rowHeight });
        int x = captionWidth;
        for (auto& [cell, size] : cells)
        {
            cell->setBounds(
                size.withPosition(x + (cellWidth - size.getWidth()) / 2, top + (rowHeight - size.getHeight()) / 2));
            addAndMakeVisible(*cell);
            x += cellWidth;
        }
        bottom += rowHeight;
        // The sheet is as wide as its longest row, so a shorter row added later does not shrink
        // it.
        setSize(std::max(getWidth(), x), bottom);
    }

    void paint(juce::Graphics& g) override
    {
        g.fillAll(Palette::grey1F);
        g.setFont(UI::Style::getMediumTypeface().withPointHeight(12.0f));
        for (const auto& row : rows)
        {
            g.setColour(Palette::whiteAt45);
            g.drawText(row.caption, 12, row.top, captionWidth - 12, row.height, juce::Justification::centredLeft);
            g.setColour(Palette::whiteAt5);
            // This line lies in the padding under the widgets, outside their bounds, so it never
            // counts as their ink.
            g.fillRect(0, row.top + row.height - 1, getWidth(), 1);
        }
    }

private:
    struct Row
    {
        juce::String caption;
        int top = 0;
        int height = 0;
    };

    std::vector<Row> rows;
    int bottom = 0;
};

/** How much of an area is painted in something other than the sheet's background. */
int inkedPixels(const juce::Image& image, juce::Rectangle<int> area)
{
    // Compares exact colours, so even a faint tint counts. The area must lie inside the image and
    // the background must be filled with this very grey, otherwise empty pixels count as well.
    int count = 0;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            count += image.getPixelAt(x, y) != Palette::grey1F ? 1 : 0;
    return count;
}

TEST(WidgetGallery, DrawsEveryWidgetInEachState)
{
    // The processor and the registry come before the widgets built on them, so they are destroyed
    // after them.
    Testing::TestProcessor processor;
    auto& parameters = processor->getParameterManager();
    Testing::TestRegistry registry;
    // Makes a new attachment for each fader, though all of them are bound to the same "zoom"
    // parameter.
    const auto volume = [&]
    { return std::make_shared<Core::Parameters::ParameterManagerAttachment>(registry.manager, "zoom"); };

    VerticalSliderWithMeter quiet(volume(), "Volume"), loud(volume(), "Volume"), off(volume(), "Volume");
    quiet.levelSource = [](int channel) { return channel == 0 ? 0.05f : 0.03f; };
    loud.levelSource = [](int channel) { return channel == 0 ? 1.4f : 0.9f; };
    loud.peakSource = [] { return 1.6f; };
    // Takes in the sources by hand, after they have been set, so that the 1.6 peak is there for
    // the picture.
    loud.readLevels();
    off.setEnabled(false);

    TextPillButton pill("Add to Sketch"), customPill("Apply"), pressedPill("Apply");
    customPill.setColours(Palette::teal5EADB2At15, Palette::teal5EADB2, Palette::teal75C8CD);
    pressedPill.setColours(Palette::teal5EADB2At15, Palette::teal5EADB2, Palette::teal75C8CD);
    // Sets the pressed look directly, with no mouse involved.
    pressedPill.setState(juce::Button::buttonDown);

    ArrowComboComponent arrows(registry.manager, "mode"), disabledArrows(registry.manager, "page");
    disabledArrows.setEnabled(false);

    FavouritesToggle starOff, starOn;
    starOn.setToggleState(true, juce::dontSendNotification);

    // An empty id leaves these toggles without a parameter, so the states set below are purely
    // local.
    CircleToggle circleOff(parameters, {}), circleOn(parameters, {}), circleDisabled(parameters, {});
    circleOn.setToggleState(true, juce::dontSendNotification);
    circleDisabled.setToggleState(true, juce::dontSendNotification);
    circleDisabled.setEnabled(false);

    ScrollableLabel shortLabel("Cmaj7"), longLabel("Lydian Dominant over Mixolydian b6"),
        scrolledLabel("Lydian Dominant over Mixolydian b6");
    for (auto* label : { &shortLabel, &longLabel, &scrolledLabel })
    {
        label->setFont(UI::Style::getMediumTypeface().withPointHeight(12.0f));
        label->setColour(juce::Label::textColourId, Palette::whiteAt90);
    }
    // Gives the label its final size before the progress is set; the row further down uses the
    // same 110 by 20.
    scrolledLabel.setBounds(0, 0, 110, 20);
    scrolledLabel.scrollProgress = 1.0f;

    CurrentScaleCombo scale(*processor), scaleWithoutIcon(*processor);
    scaleWithoutIcon.setShowArrow(false);

    PlayToggle playFilled(*processor, PlayToggle::Style::filled), playOutlined(*processor, PlayToggle::Style::outlined),
        playLit(*processor, PlayToggle::Style::outlined);
    playLit.setToggleState(true, juce::dontSendNotification);

    LinkToggle linkOff(*processor, Bind::Zone::chordSet), linkOn(*processor, Bind::Zone::mainTrack);
    // Makes the main track the bind zone, which is the zone of linkOn and not that of linkOff.
    processor.set(ParameterIds::bindZone, static_cast<int>(Bind::Zone::mainTrack));

    auto& arrangement = *processor->getMainArrangement();
    const auto edit = Core::Sequencer::ActionContext::userEdit();
    // Verse fills the first bar and Chorus starts where it ends, so the two scenes do not overlap.
    const auto verse = arrangement.createScene(0.0, Testing::bar, "Verse", edit);
    const auto chorus = arrangement.createScene(Testing::bar, Testing::bar, "Chorus", edit);
    SceneBindButton sceneFree(*processor, verse), sceneBound(*processor, chorus);
    arrangement.setBoundScene(chorus, edit);
    // Brings the button up to date with the binding just made, so that it is drawn as bound.
    sceneBound.refreshState();

    SidebarCombo plainCombo(*processor, registry.manager, "mode"), patternCombo(*processor, registry.manager, "mode"),
        fixedCombo(*processor, "Auto voice leading");
    patternCombo.setIsPatternSelector(true);
    SidebarCombo hoveredPatternCombo(*processor, registry.manager, "mode");
    hoveredPatternCombo.setIsPatternSelector(true);

    auto& masterEngine = *processor->getPlaybackEngineManager()->findEngineForTrack(processor.master().getUid());
    const auto master = masterEngine.getUid();
    PluginCombo instrument(*processor, master, true, 0, true), insert(*processor, master, false, 1, false),
        missingInsert(*processor, master, false, 2, false);
    // Calls the change handler directly with an insert for index 2, the index this combo was
    // constructed with.
    missingInsert.insertChanged(masterEngine, "VST3-Absent-1", 2, "Echo Box");

    // Declared after the widgets, so the sheet goes first and does not outlive the children it
    // points to.
    Sheet sheet;
    const juce::Rectangle<int> fader(0, 0, 46, 120), pillSize(0, 0, 116, 28), arrowSize(0, 0, 90, 28),
        starSize(0, 0, 20, 20), circleSize(0, 0, 12, 12), labelSize(0, 0, 110, 20), scaleSize(0, 0, 182, 34),
        playSize(0, 0, 38, 38), linkSize(0, 0, 44, 44);
    sheet.addRow("Fader", { { &quiet, fader }, { &loud, fader }, { &off, fader } });
    sheet.addRow("Pill button", { { &pill, pillSize }, { &customPill, pillSize }, { &pressedPill, pillSize } });
    sheet.addRow("Arrow combo", { { &arrows, arrowSize }, { &disabledArrows, arrowSize } });
    sheet.addRow("Favourite", { { &starOff, starSize }, { &starOn, starSize } });
    sheet.addRow("Circle toggle",
                 { { &circleOff, circleSize }, { &circleOn, circleSize }, { &circleDisabled, circleSize } });
    sheet.addRow("Scrolling label",
                 { { &shortLabel, labelSize }, { &longLabel, labelSize }, { &scrolledLabel, labelSize } });
    sheet.addRow("Current scale", { { &scale, scaleSize }, { &scaleWithoutIcon, scaleSize } });
    sheet.addRow("Play toggle", { { &playFilled, playSize }, { &playOutlined, playSize }, { &playLit, playSize } });
    sheet.addRow("Link toggle", { { &linkOff, linkSize }, { &linkOn, linkSize } });
    // These buttons state their own ideal size; the origin is dropped because addRow picks the
    // position.
    sheet.addRow("Scene bind", { { &sceneFree, sceneFree.getIdealBounds().withZeroOrigin() },
                                 { &sceneBound, sceneBound.getIdealBounds().withZeroOrigin() } });
    const juce::Rectangle<int> comboSize(0, 0, 159, 32), slotSize(0, 0, 190, 27);
    sheet.addRow("Sidebar combo",
                 { { &plainCombo, comboSize }, { &patternCombo, comboSize }, { &fixedCombo, comboSize } });
    sheet.addRow("Pattern arrows", { { &hoveredPatternCombo, comboSize } });
    sheet.addRow("Plug-in slot", { { &instrument, slotSize }, { &insert, slotSize }, { &missingInsert, slotSize } });
    // addRow gave the label the size it already had, and JUCE calls resized only when the size
    // changes. Calling it here lets the label lay itself out with the progress set above.
    scrolledLabel.resized();
    {
        // The arrows show while the pointer is on the combo.
        const auto now = juce::Time::getCurrentTime();
        // The event is made up and passed straight to the handler, so the real pointer plays no
        // part. It comes after addRow, when the combo has its final bounds.
        hoveredPatternCombo.mouseEnter(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 1.0f,
                                                        0.0f, 0.0f, 0.0f, 0.0f, &hoveredPatternCombo,
                                                        &hoveredPatternCombo, now, {}, now, 0, false));
    }

    for (const auto displayScale : { 1.0f, 2.0f })
        Testing::saveScreenshot(sheet, "controls", displayScale);

    // More than four differing pixels are asked for, which shows that a widget was drawn at all
    // but says nothing about its looks.
    const auto image = Testing::snapshot(sheet);
    for (auto* widget : sheet.getChildren())
        EXPECT_GT(inkedPixels(image, widget->getBounds()), 4)
            << widget->getName() << " at " << widget->getBounds().toString();
}

/** A panel header with its icon, title and track, as a section shows it. */
class SectionHeader final : public HeaderComponent
{
public:
    SectionHeader(Plugin::PluginAudioProcessor& processor, Bind::Zone zone, int style, const char* iconData,
                  int iconSize, const juce::String& text)
        : HeaderComponent(processor, zone)
    {
        setHeaderStyle(style);
        setImage(juce::ImageCache::getFromMemory(iconData, iconSize));
        setTitle(text);
    }

    // Hands out the toggle inherited from the base class, so that the test can light it without
    // starting playback.
    juce::Button& getPlayToggle() { return playToggle; }
};

TEST(WidgetGallery, DrawsThePanelHeadersEveryHeaderStyleAndTheLinkToggles)
{
    using namespace Resources::Artwork;
    Testing::TestProcessor processor;
    const auto track = processor.addTrack().getUid();
    // A bound track makes the main track the bind zone.
    processor->getBindModel().bindChildTrack(track);
    // Comes before the headers and toggles are constructed, so they are built on a finished
    // binding.
    processor.settle();

    SectionHeader chordSet(*processor, Bind::Zone::chordSet, 0, a_icon_png, a_icon_pngSize, "Chord Set"),
        scale(*processor, Bind::Zone::scaleSet, 1, b_icon_png, b_icon_pngSize, "Current Scale"),
        mainTrack(*processor, Bind::Zone::mainTrack, 2, c_icon_png, c_icon_pngSize, "Main Track");
    mainTrack.getPlayToggle().setToggleState(true, juce::dontSendNotification);

    std::array<ExtensibleHeader, ExtensibleHeader::styleCount> styles;
    // Indexed by style number, so each style needs its height at the matching place, and a new
    // style needs an entry here too.
    constexpr std::array styleHeights { 81, 81, 76, 61, 55, 53, 53, 74 };

    // One toggle of each pair matches the binding made above. track + 1 merely has to differ from
    // the bound track's id.
    LinkToggle trackOff(*processor, track + 1), trackOn(*processor, track), zoneOff(*processor, Bind::Zone::scaleSet),
        zoneOn(*processor, Bind::Zone::mainTrack);

    juce::Component sheet;
    // Everything is stacked downwards with 16 px between parts. The three 81 px headers start at
    // 16, 113 and 210, so the first plain style starts at 307.
    constexpr int width = UI::Components::ExtensibleHeader::referenceWidth, gap = 16;
    int y = gap;
    for (auto* header : { &chordSet, &scale, &mainTrack })
    {
        header->setBounds(gap, y, width, 81);
        sheet.addAndMakeVisible(*header);
        y += 81 + gap;
    }
    for (size_t style = 0; style < styles.size(); ++style)
    {
        styles[style].setStyle(static_cast<int>(style));
        styles[style].setBounds(gap, y, width, styleHeights[style]);
        sheet.addAndMakeVisible(styles[style]);
        y += styleHeights[style] + gap;
    }
    int x = gap;
    for (auto* toggle : { &trackOff, &trackOn, &zoneOff, &zoneOn })
    {
        toggle->setBounds(x, y, 44, 44);
        sheet.addAndMakeVisible(*toggle);
        x += 44 + gap;
    }
    // The toggle row did not advance y, so its 44 px and the closing gap are added here.
    sheet.setSize(width + 2 * gap, y + 44 + gap);

    // A plain component paints no background, and inkedPixels would then count every empty pixel.
    // This one supplies the grey that the count compares against.
    struct Ground final : public juce::Component
    {
        void paint(juce::Graphics& g) override { g.fillAll(Palette::grey1F); }
    } ground;
    // Copies the sheet's bounds, so it has to follow setSize.
    ground.setBounds(sheet.getLocalBounds());
    sheet.addAndMakeVisible(ground);
    // The ground was added last and would otherwise cover all the other parts.
    ground.toBack();

    for (const auto displayScale : { 1.0f, 2.0f })
        Testing::saveScreenshot(sheet, "headers", displayScale);

    const auto image = Testing::snapshot(sheet);
    // Asks for more ink than the part is wide, so a single one-pixel line across a header is not
    // enough. The ground is skipped because it consists of nothing but background.
    for (auto* part : sheet.getChildren())
        if (part != &ground)
            EXPECT_GT(inkedPixels(image, part->getBounds()), part->getWidth()) << part->getBounds().toString();

    EXPECT_TRUE(trackOn.getToggleState() && zoneOn.getToggleState());
    EXPECT_FALSE(trackOff.getToggleState() || zoneOff.getToggleState());
    // A clipped image shares its pixels with the source, so createCopy makes each picture
    // independent.
    const auto pixelsOf = [&](juce::Component& c) { return image.getClippedImage(c.getBounds()).createCopy(); };
    // Both toggles are 44 by 44 px on the same ground, so their pictures can be compared pixel by
    // pixel, and a difference comes from the toggles themselves.
    const auto offPicture = pixelsOf(trackOff), onPicture = pixelsOf(trackOn);
    int differing = 0;
    for (int py = 0; py < offPicture.getHeight(); ++py)
        for (int px = 0; px < offPicture.getWidth(); ++px)
            differing += offPicture.getPixelAt(px, py) != onPicture.getPixelAt(px, py) ? 1 : 0;
    // 40 of the 1936 pixels is a low bar that a few stray pixels still do not reach.
    EXPECT_GT(differing, 40) << "the bound toggle shows its other picture";
}
} // namespace
