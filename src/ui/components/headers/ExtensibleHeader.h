#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace Orvanta::UI::Components
{
/** A header background of any width, from pictures drawn for the editor's reference width: a fixed left part and a
    fixed right end taken from one picture, and between them the middle of a second picture, stretched. Message
    thread only. */
class ExtensibleHeader final : public juce::Component
{
public:
    /** The editor width, in logical pixels, that the pictures were drawn for. */
    static constexpr int referenceWidth = 1292;

    /** The widths are in reference pixels: the left part and the right end. */
    void setImages(const void* fixedData, int fixedSize, const void* extensionData, int extensionSize,
                   int fixedPartWidth, int endWidth);

    void setImages(juce::Image fixed, juce::Image extension, int fixedPartWidth, int endWidth);

    /** The number of header styles; setStyle ignores any number outside 0 to styleCount - 1. */
    static constexpr int styleCount = 8;

    /** One of the program's header backgrounds: 0 and 1 the Browse panels, 2 the main track, 3 the keyboard panel,
        4 the Arrange page, 5 and 6 the bar above the mixer and the clip editor, 7 the arranger. */
    void setStyle(int style);

    void paint(juce::Graphics&) override;

private:
    juce::Image fixedImage;
    juce::Image extensionImage;
    int pictureReferenceWidth = 0;
    int fixedWidth = 0;
    int extensionWidth = 0;
};
} // namespace Orvanta::UI::Components
