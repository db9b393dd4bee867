/*
 * Shows one engine's sound parameters as faders and knobs under four painted section headers. The
 * tables below hold each control's caption, parameter, kind and place; setEngine turns them into
 * live controls, resized places these, and paint draws the frame they sit in. The engine itself is
 * not kept, just the uid of its track. That uid is what carries the pop-up through a state change:
 * unload drops the controls but keeps the uid, and load uses it to find the engine to bind to
 * next.
 */
#include "ui/layout/popups/sounds/PianoSettingsPopUpComponent.h"

#include "playback/engines/PlaybackEngine.h"
#include "playback/engines/PlaybackEngineManager.h"
#include "plugin/PluginAudioProcessor.h"
#include "ui/style/Fonts.h"
#include "ui/style/Palette.h"

namespace Orvanta::UI::Layout
{
namespace
{
using ParamType = Playback::EngineKeys::ParamType;

enum class Kind
{
    fader,
    knob
};

// One row per control. The caption is also the key that getControl and getCaption search by, so
// two rows must not share one.
struct ControlSpec
{
    const char* caption;
    ParamType type;
    Kind kind;
    juce::Rectangle<int> slider;
    juce::Rectangle<int> label;
};

// In the order they are made; the bounds are from the content area's top-left corner.
const std::array controlSpecs {
    ControlSpec { "A", ParamType::attack, Kind::fader, { 51, 63, 16, 102 }, { 31, 169, 56, 12 } },
    ControlSpec { "D", ParamType::decay, Kind::fader, { 90, 63, 16, 102 }, { 70, 169, 56, 12 } },
    ControlSpec { "S", ParamType::sustain, Kind::fader, { 129, 63, 16, 102 }, { 109, 169, 56, 12 } },
    ControlSpec { "R", ParamType::release, Kind::fader, { 168, 63, 16, 102 }, { 148, 169, 56, 12 } },
    ControlSpec { "Amount", ParamType::reverb, Kind::knob, { 428, 101, 38, 38 }, { 418, 150, 58, 12 } },
    ControlSpec { "Cutoff", ParamType::cutoff, Kind::knob, { 287, 101, 38, 38 }, { 267, 150, 78, 12 } },
    ControlSpec { "Delay", ParamType::delay, Kind::knob, { 569, 101, 38, 38 }, { 549, 150, 78, 12 } },
};

constexpr std::array sectionTexts { "AMP", "FILTER", "REVERB", "DELAY" };
// Runs in step with sectionTexts and with the four sectionLabels, which are all read by the same
// index. From the second section on, the left edges are the x values in sectionBorders (236, 377,
// 518), so a moved section needs its border moved too.
const std::array sectionBounds { juce::Rectangle<int> { 0, 0, 235, 42 }, juce::Rectangle<int> { 236, 0, 140, 42 },
                                 juce::Rectangle<int> { 377, 0, 140, 42 }, juce::Rectangle<int> { 518, 0, 140, 42 } };
constexpr std::array sectionBorders { 236, 377, 518 };
// Matches the height of 42 in sectionBounds, which centres the section texts in the painted
// header.
constexpr float headerHeight = 42.0f;
// The captions' rows are only as high as their type; this much more above and below keeps the descender of a caption
// such as "Delay" from being cut, with the text where the rows put it.
constexpr int captionOverhang = 3;
constexpr float cornerSize = 12.0f;
} // namespace

PianoSettingsPopUpComponent::PianoSettingsPopUpComponent(Plugin::PluginAudioProcessor& owner)
    : PopUpComponent(owner), processor(owner)
{
    // Added hidden; addSectionLabel shows them once there is an engine.
    for (auto& label : sectionLabels)
        addChildComponent(label);

    setPanelSize(690, 293);
    setTitle("Sound Settings");
    setModeless(true);
}

PianoSettingsPopUpComponent::~PianoSettingsPopUpComponent()
{
    removeControls();
}

// Deleting a JUCE component also takes it out of its parent, so no removeChildComponent is needed
// here.
void PianoSettingsPopUpComponent::removeControls()
{
    // A caption listens to its control, and so goes first.
    for (auto& control : controls)
        control.label.reset();

    controls.clear();
}

void PianoSettingsPopUpComponent::addSectionLabel(juce::Label& label, const juce::String& text)
{
    label.setText(text, juce::dontSendNotification);
    label.setJustificationType(juce::Justification::centred);
    label.setFont(Style::getMediumTypeface().withPointHeight(12.0f));
    label.setColour(juce::Label::textColourId, Style::Palette::whiteAt90);
    // Clicks on a header text go through to the pop-up behind it.
    label.setInterceptsMouseClicks(false, false);
    label.setVisible(true);
}

// Starts from nothing each time: the old controls go first, and with them their ties to the
// previous engine's parameters. A null engine leaves no controls and sets trackUid to noUid.
void PianoSettingsPopUpComponent::setEngine(Playback::PlaybackEngine* engine)
{
    removeControls();
    trackUid = engine != nullptr ? engine->getTrackUid() : Core::Sequencer::noUid;

    if (engine != nullptr)
    {
        for (size_t index = 0; index < sectionLabels.size(); ++index)
            addSectionLabel(sectionLabels[index], sectionTexts[index]);

        for (const auto& spec : controlSpecs)
        {
            const auto parameter = engine->getParameter(Playback::PlaybackEngine::getParamId(spec.type));

            // A parameter that the engine does not have gets no control, so getNumControls can be
            // lower than the number of specs and a lookup by that caption gives null.
            if (parameter == nullptr)
                continue;

            Control control { .caption = spec.caption, .sliderBounds = spec.slider, .labelBounds = spec.label };
            // The caption needs the control as an emitter, a type that is lost once it is stored
            // as a juce::Slider. The pointer is therefore taken before the move, which hands over
            // ownership but leaves the object where it is.
            Utility::ControlAttachedLabelEmitter* emitter = nullptr;

            if (spec.kind == Kind::fader)
            {
                auto fader = std::make_unique<Components::VerticalSlider>(parameter, spec.caption);
                emitter = fader.get();
                control.slider = std::move(fader);
            }
            else
            {
                auto knob = std::make_unique<Components::RotarySlider>(parameter, spec.caption,
                                                                       Components::RotarySlider::ArcOrigin::start);
                emitter = knob.get();
                control.slider = std::move(knob);
            }

            // The caption is tied to the object that control.slider owns. Pushing the Control into
            // the vector moves just the pointers, so the tie holds even when the vector grows.
            control.label = std::make_unique<Components::SliderAttachedLabel>(*emitter);
            addAndMakeVisible(*control.slider);
            addAndMakeVisible(*control.label);
            controls.push_back(std::move(control));
        }

        // The faders tell their captions their values once, so that a look shows where each stands.
        for (auto& control : controls)
            if (auto* fader = dynamic_cast<Components::VerticalSlider*>(control.slider.get()))
                fader->valueChanged();
    }

    // New controls have empty bounds, and the pop-up's own size has not changed, so the layout has
    // to be asked for here.
    resized();
    repaint();
}

void PianoSettingsPopUpComponent::unload()
{
    // The engines go with the state; the track is found again in the new one.
    const auto track = trackUid;
    // This resets trackUid to noUid, which is why the uid is saved before and put back after.
    setEngine(nullptr);
    trackUid = track;
}

void PianoSettingsPopUpComponent::load()
{
    // No engine was set before the unload, so there is nothing to bind again.
    if (trackUid == Core::Sequencer::noUid)
        return;

    const auto engines = processor.getPlaybackEngineManager();
    auto* engine = engines != nullptr ? engines->findEngineForTrack(trackUid) : nullptr;

    // A track without an engine in the new state closes the pop-up; trackUid stays, so a later
    // load looks for it again.
    if (engine != nullptr)
        setEngine(engine);
    else
        setVisible(false);
}

// The pointer belongs to this component and is good until the next setEngine, which deletes the
// controls.
juce::Slider* PianoSettingsPopUpComponent::getControl(const juce::String& caption) const
{
    for (const auto& control : controls)
        if (control.caption == caption)
            return control.slider.get();

    return nullptr;
}

const Components::SliderAttachedLabel* PianoSettingsPopUpComponent::getCaption(const juce::String& caption) const
{
    for (const auto& control : controls)
        if (control.caption == caption)
            return control.label.get();

    return nullptr;
}

void PianoSettingsPopUpComponent::resized()
{
    PopUpComponent::resized();
    const auto origin = getContentArea().getTopLeft().roundToInt();

    for (size_t index = 0; index < sectionLabels.size(); ++index)
        sectionLabels[index].setBounds(sectionBounds[index] + origin);

    for (auto& control : controls)
    {
        control.slider->setBounds(control.sliderBounds + origin);
        // With an overhang of 3, a row at y 169 and 12 high becomes one at y 166 and 18 high, so
        // its centre does not move.
        control.label->setBounds((control.labelBounds + origin).expanded(0, captionOverhang));
    }
}

void PianoSettingsPopUpComponent::paint(juce::Graphics& g)
{
    PopUpComponent::paint(g);

    const auto area = getContentArea();
    const auto x = area.getX();
    const auto y = area.getY();
    // The sizes are held at zero or above, here and after each inset below, so a very small panel
    // gives no negative widths or heights.
    const auto w = std::max(0.0f, area.getWidth());
    const auto h = std::max(0.0f, area.getHeight());

    juce::Path header;
    // Just the two top corners are rounded; the lower edge stays straight to meet the line drawn
    // under it.
    header.addRoundedRectangle(x + 1.0f, y + 1.0f, std::max(0.0f, w - 2.0f), headerHeight, cornerSize, cornerSize, true,
                               true, false, false);
    g.setColour(juce::Colour(0xff626262));
    g.fillPath(header);

    g.setColour(juce::Colours::black.withAlpha(0.55f));
    // The header runs from y + 1 to y + 43, so this line covers its last row of pixels.
    g.fillRect(x + 1.0f, y + headerHeight, std::max(0.0f, w - 2.0f), 1.0f);

    for (const auto border : sectionBorders)
        g.fillRect(x + static_cast<float>(border), y + 1.0f, 1.0f, std::max(0.0f, h - 2.0f));

    g.setColour(juce::Colours::black.withAlpha(0.25f));
    // The inset of 1.5 puts the middle of the 1 pixel stroke on a half pixel: it covers 1 to 2 and
    // stays sharp when x and y are whole.
    g.drawRoundedRectangle(x + 1.5f, y + 1.5f, std::max(0.0f, w - 3.0f), std::max(0.0f, h - 3.0f), cornerSize, 1.0f);
}
} // namespace Orvanta::UI::Layout
