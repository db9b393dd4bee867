#pragma once

#include "core/parameters/controls/SliderAttachment.h"
#include "ui/base/ControlAttachedLabelEmitter.h"
#include "ui/base/TimerWhileShowing.h"
#include "ui/components/drag/ContinuousDrag.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** The volume fader of a mixer channel: a vertical slider whose track is a stereo level meter with a peak line and
    whose thumb is a picture. Shift gives a finer drag; the caption shows the value while the pointer is on it. The
    owner supplies the levels, which the meter reads only while it shows. Message thread only, and so are the level
    callables. */
class VerticalSliderWithMeter final : public juce::Slider, public Utility::ControlAttachedLabelEmitter
{
public:
    VerticalSliderWithMeter(std::shared_ptr<Core::Parameters::IAttachment> attachment, const juce::String& name);
    ~VerticalSliderWithMeter() override;

    /** Linear level of channel 0 (left) or 1 (right). */
    std::function<float(int channel)> levelSource;

    /** Linear peak level. */
    std::function<float()> peakSource;

    /** Where a linear level stands on the meter, 0 (-60 dB and below) to 1 (+6 dB). */
    static float meterProportion(float level);

    static constexpr int meterWidth = 4;
    static constexpr int meterHeight = 87;

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;
    void valueChanged() override;

    /** The emitter's tick. */
    void timerCallback() override;

    /** The meter's tick: reads the levels and repaints when one changed. */
    void readLevels();
    bool isMeterRunning() const { return meterTimer.isTimerRunning(); }

    void valueTextEntered(const juce::String& text) override;

private:
    class VerticalSliderWithMeterLnf final : public juce::LookAndFeel_V4
    {
    public:
        VerticalSliderWithMeterLnf();

        void drawLinearSlider(juce::Graphics&, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                              float maxSliderPos, juce::Slider::SliderStyle, juce::Slider&) override;
        juce::Slider::SliderLayout getSliderLayout(juce::Slider&) override;

    private:
        juce::Image thumb;
    };

    void setDragDistance(bool fine);
    int dragDistance() const;
    void fillBar(juce::Graphics&, juce::Rectangle<float> bar, float proportion) const;

    float leftLevel = 0.0f;
    float rightLevel = 0.0f;
    float peak = 0.0f;
    std::shared_ptr<Core::Parameters::IAttachment> attachment;
    std::unique_ptr<Core::Parameters::SliderAttachment> sliderAttachment;
    VerticalSliderWithMeterLnf lookAndFeel;
    bool fineDrag = false;
    ContinuousDrag continuousDrag { -1.0f };
    float fineDragDistance = 600.0f;
    float normalDragDistance = 200.0f;
    juce::Rectangle<float> leftBar;
    juce::Rectangle<float> rightBar;
    juce::Rectangle<float> meter;
    juce::ColourGradient meterGradient;

    static constexpr int meterIntervalMs = 33;

    struct MeterTimer final : juce::Timer
    {
        explicit MeterTimer(VerticalSliderWithMeter& owner) : fader(owner) {}
        void timerCallback() override { fader.readLevels(); }
        VerticalSliderWithMeter& fader;
    };
    MeterTimer meterTimer { *this };
    Base::TimerWhileShowing meterWhileShowing { *this, meterTimer, meterIntervalMs };
};
} // namespace Orvanta::UI::Components
